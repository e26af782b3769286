// BalloonWin, the speech balloon (kind 15): the talk window drawn from its own picture "fkds",
// 416 x 120; variant 1 is the balloon without a tail (frame row 120, text and wait icon further left).
#pragma once
#include "windows/talk_win.h"
#include "windows/win_owned_sheet.h"

class BalloonWin : public TalkWin {
 public:
  static constexpr int kX = 192, kY = 456, kW = 416, kH = 120;
  int Open(WinOpenParam& p) override;
  int32_t FrameTexture() const { return tex_; }

 private:
  WinOwnedSheet tex_;
};
