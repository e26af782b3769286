// The clickable buttons: the image button (one image per state; clicks in the frame after the left
// press), the one-line text button (clicks once on any left release over it, then stays pressed)
// and the text-and-frame button (a stretchable frame plus a text; left click selects, right click
// on a selected one deselects where allowed).
#pragma once
#include <array>
#include <string>

#include "core/tpx.h"
#include "windows/win_text_texture.h"
#include "windows/wm_parts.h"

class WMparts_ImageButton : public WMparts {
 public:
  static constexpr int kType = kPartImageButton;
  static constexpr int kLatchedByClick = 255;
  static constexpr int kLatchedByCall = 0xFFFF;

  void Setup() override;
  void ApplyLayout(const WinPartSpec& spec, int32_t tex, int w, int h) override;
  int Main(WinInput& in) override;
  int SetPos(int x, int y) override { return PlaceSprite(x, y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;

  int SetNormalImage(const SprPart& piece);
  int SetHoverImage(const SprPart& piece);
  int SetPressedImage(const SprPart& piece);
  int SetDisabledImage(const SprPart& piece);
  int Latch();
  int Unlatch();
  int SetSticky(int flag);
  int SetHoverReport(int flag);
  int SetIgnoreFront(int flag);
  int SetRepeat(int flag);

  enum Image { kNormal, kHover, kPressed, kDisabled };
  Image ShownImage() const { return image_; }
  int LatchState() const { return latch_; }
  bool IsShown() const { return shown_ != 0; }

 private:
  void Show(Image i);
  std::array<SprPart, 4> images_{};
  Image image_ = kNormal;
  int latch_ = 0;
  int sticky_ = 0;
  int right_press_ = 0;
  int hover_report_ = 0;
  int ignore_front_ = 0;
  int repeat_ = 0;
};

class WMparts_Sel1Button : public WMparts {
 public:
  static constexpr int kType = kPartSel1Button;
  static constexpr int kMaxText = 62;

  void Setup() override;
  void ApplyLayout(const WinPartSpec& spec, int32_t tex, int w, int h) override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int RedrawText() override;

  int SetImages(int32_t texture, int nx, int ny, int hx, int hy, int px, int py, int w, int h);
  int AllocTextSize(int w, int h);
  int SetText(int x, int y, const char* text);
  int SetTextColor(const TpxColor& c);
  int SetChecked(int flag);    // this button has the keyboard focus
  int SetCheckLock(int flag);  // keyboard mode: the focus decides, the mouse is not looked at

  int State() const { return state_; }
  enum Background { kNormal, kHover, kPressed };
  Background ShownBackground() const { return bg_; }
  const SprPart& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }
  int32_t TextTexture() const { return label_.Handle(); }

 private:
  void ShowBackground(Background b);
  WinButtonLabel label_{kMaxText};
  std::array<SprPart, 2> pieces_{};
  std::array<int, 6> sources_{};  // normal, hover, pressed (x, y)
  Background bg_ = kNormal;
  int state_ = 0;
  int key_mode_ = 0, key_focus_ = 0;
};

class WMparts_TandTButton : public WMparts {
 public:
  static constexpr int kType = kPartTandTButton;
  static constexpr int kMaxText = 128;
  enum Set { kNormal, kHover, kPressed, kSpare };

  void Setup() override;
  void ApplyLayout(const WinPartSpec& spec, int32_t tex, int w, int h) override;  // the size, then the frame
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPos(int x, int y) override { return PlaceSprite(x, y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;
  int RedrawText() override;

  int SetNormalImages(int count, const SprPart* pieces) { return SetImages(kNormal, count, pieces); }
  int SetHoverImages(int count, const SprPart* pieces) { return SetImages(kHover, count, pieces); }
  int SetPressedImages(int count, const SprPart* pieces) { return SetImages(kPressed, count, pieces); }
  int SetSpareImages(int count, const SprPart* pieces) { return SetImages(kSpare, count, pieces); }
  int BuildFrame();
  int AllocTextSize(int w, int h);
  int SetText(int x, int y, const char* text);
  int ClearText();
  int SetTextOffset(int x, int y);
  int SetTextColor(const TpxColor& c);
  int SetState(int state);
  int SetSelected(int flag);
  int SetHoverReport(int flag);
  int SetChecked(int flag);
  int SetCheckLock(int flag);

  int State() const { return state_; }
  Set ShownSet() const { return set_; }
  // The five drawn pieces: left cap, middle, second middle, right cap, text.
  const SprPart& Piece(int i) const { return shown_[static_cast<size_t>(i)]; }

 private:
  int SetImages(Set set, int count, const SprPart* pieces);
  void ShowSet(Set s);
  WinButtonLabel label_{kMaxText};
  std::array<std::array<SprPart, 4>, 4> sets_{};
  std::array<SprPart, 5> shown_{};  // what the sprite draws
  Set set_ = kNormal;
  int text_len_ = 0;
  int state_ = 0;
  int right_press_ = 0;
  int hover_report_ = 0;
  int key_mode_ = 0, key_focus_ = 0;
};
