// The one-line information labels: Info1Win (kind 9, fixed above the money corner) and Info2Win
// (kind 10, placed by its opener, with an optional icon). Both are backmost frames from "winparts"
// with one white text centred in them; several may be open at once.
#pragma once
#include <string>

#include "windows/base_win.h"

class WMparts_StaticText;

class InfoWin : public StdWin {
 public:
  static constexpr int kMaxText = 30;
  static constexpr int kTextId = 1;

  int SetActive(int) override { return 0; }
  int ToggleFold() override { return 0; }
  // The label text: null empties it; at most 30 bytes are kept, drawn centred.
  int SetText(const char* text) override;
  int Restore() override;

  const std::string& Label() const { return text_; }
  WMparts_StaticText* TextPart() const;
  WinSprite* Frame() const { return frame_; }

 protected:
  // The frame at (x, y), `pieces` frame pieces (the icon second), the text `cells` bytes wide.
  int OpenLabel(const WinOpenParam& p, int x, int y, int pieces, int cells);

  WinSprite* frame_ = nullptr;

 private:
  void Draw();
  std::string text_;
  int cells_ = 0;
};

class Info1Win : public InfoWin {
 public:
  static constexpr int kX = 576, kY = 328;
  int Open(WinOpenParam& p) override;
};

class Info2Win : public InfoWin {
 public:
  static constexpr int kDefaultX = 32, kDefaultY = 192;
  int Open(WinOpenParam& p) override;
  // 1 shows the icon at the label's right end; anything else hides it.
  int SetIcon(int on);
};
