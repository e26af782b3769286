// ConfSndWin, the sound settings window (kind 30): voice on or off as two option dots and the master,
// music, effect and voice volumes as sliders. Changes go straight into the program settings, the same
// ones the main menu edits, and the sound manager hears them at once.
#pragma once
#include <cstdint>

#include "windows/conf_win_parts.h"

class ConfSndWin : public ConfWin {
 public:
  static constexpr int kX = 120, kY = 104;
  static constexpr int kVoiceOff = 10, kVoiceOn = 11, kFirstSlider = 20, kSliders = 4;
  static constexpr int kTestChannel = 16;

  ConfSndWin() = default;

  int Open(WinOpenParam& param) override;
  int SetActive(int) override { return 0; }
  int ToggleFold() override { return 0; }
  int Restore() override;

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void DrawDots();
};
