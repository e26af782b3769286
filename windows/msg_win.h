// MsgWin, the message window (kind 1): the talk window at the bottom of the screen, 400 x 120,
// framed from "winparts"; open mode 1 shows and removes it at once, without the scale animation.
#pragma once
#include "windows/talk_win.h"

class MsgWin : public TalkWin {
 public:
  static constexpr int kX = 200, kY = 456, kW = 400, kH = 120;
  int Open(WinOpenParam& p) override;
};
