// The two title-bar buttons, close (event 1) and fold (event 2): 32 x 32 from "winparts", clicking
// only when the press and the release both happen inside, in the front window.
#pragma once
#include <array>

#include "windows/wm_parts.h"

class WMparts_TitleButton : public WMparts {
 public:
  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }

  enum Image { kNormal, kHover, kPressed, kDisabled };
  Image Shown() const { return shown_image_; }

  struct Sources {
    int nx, ny, hx, hy, px, py, dx, dy;
  };
  // Other 32 x 32 images from "winparts" than the button's own (a window's title bar that carries
  // the button in its corner); the hit size is the part's size.
  int SetImages(const Sources& s);
  // The same from a sheet of the window's own.
  int SetImages(int32_t tex, const Sources& s);
  // Images of another size, drawn at (x, y) inside the part.
  int SetImages(int32_t tex, const Sources& s, int x, int y, int w, int h);

 protected:
  virtual Sources Images() const = 0;
  virtual bool Usable() const = 0;
  virtual int32_t Event() const = 0;

 private:
  void Show(Image i);
  std::array<SprPart, 4> images_{};
  Image shown_image_ = kNormal;
};

class WMparts_CloseButton : public WMparts_TitleButton {
 public:
  static constexpr int kType = kPartCloseButton;

 protected:
  Sources Images() const override { return {176, 384, 176, 384, 176, 352, 176, 416}; }
  bool Usable() const override { return enabled_ != 0; }
  int32_t Event() const override { return kPartEvClose; }
};

class WMparts_FoldButton : public WMparts_TitleButton {
 public:
  static constexpr int kType = kPartFoldButton;

 protected:
  Sources Images() const override { return {416, 0, 448, 0, 480, 0, 416, 32}; }
  bool Usable() const override;
  int32_t Event() const override { return kPartEvFold; }
};
