// ConfDispWin, the display and progress settings window (kind 29): option dots for automatic event
// and schedule progress, the automatic wait, the schedule animation, the fast-forward mode and the
// screen mode, changed in the program settings at once (the settings the main menu edits).
#pragma once
#include <cstdint>

#include "windows/conf_win_parts.h"

class WinSprite;

class ConfDispWin : public ConfWin {
 public:
  // Option buttons: the group's first id plus the value (the wait: 29 plus the value).
  static constexpr int kEventAuto = 10, kScheduleAuto = 20, kWait = 30, kFastMode = 40, kScreen = 50,
                       kScheduleAnim = 60;

  int Open(WinOpenParam& param) override;
  int SetActive(int) override { return 0; }
  int ToggleFold() override { return 0; }
  int Restore() override;

  const WinSprite* FrameSprite() const { return frame_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void DrawDots();

  WinSprite* frame_ = nullptr;
};
