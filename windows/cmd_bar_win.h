// CmdBarWin, the command bar (kind 4): ten icon buttons in a column that slides out from the right
// screen edge (4 pixels a frame) while the mouse is on the strip there, and back when it leaves. A tab
// stays on screen while it is in. It reports the command clicked (1-10); on the first day of a new
// game the town information button is left out.
#pragma once
#include "windows/base_win.h"

class CmdBarWin : public StdWin {
 public:
  static constexpr int kButtons = 10;
  static constexpr int kInX = 800, kOutX = 768, kW = 32, kStep = 4;
  static constexpr int kStripId = 10, kButtonId = 100;
  static constexpr int kComingOut = 112, kGoingBack = 120;
  static constexpr int kTownButton = 4;

  int Open(WinOpenParam& p) override;
  int Main(WinInput& in) override;
  int SetActive(int flag) override;
  int Restore() override { return 0; }

  int Shown() const { return shown_; }
  WinSprite* Tab() const { return tab_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  bool OnClosing() override;

 private:
  void Layout();
  bool MouseOnStrip() const;
  void Slide(int dx);
  WinSprite* tab_ = nullptr;
  int shown_ = kButtons;
};
