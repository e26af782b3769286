// StgWin (kind 27): the choice of the adventure stage, one stage panel for each stage the daughter may
// enter (the first always, the others as their unlock bits in the script's work area are set), three
// at a time with a scroll bar beyond three; the adventure command reads the stage picked.
#pragma once
#include <array>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class StgWin : public StdWin {
 public:
  static constexpr int kX = 192, kW = 408;
  static constexpr int kCloseId = 1, kFirstPanelId = 200, kPanels = 3, kScrollId = 300;
  static constexpr int kUnlockCell = 138;  // bits 0-3: stages 2-5 open

  int Open(WinOpenParam& p) override;
  int32_t GetTexture() const override { return tex_; }
  int Restore() override { return Refresh(); }

  // Active again, and every shown stage panel pickable again.
  int Rearm();
  // Panels 200-202 show the stages from the scroll position on.
  int Refresh();

  int Count() const { return count_; }
  const std::array<int, 5>& Stages() const { return stages_; }
  WinSprite* Frame() const { return frame_; }

 protected:
  bool OnBeforeParts(WinInput&) override { return active_ != 0; }
  void OnActive(WinInput& in) override;

 private:
  void BuildFrame();
  WinOwnedSheet tex_;
  WinSprite* frame_ = nullptr;
  int count_ = 0;
  std::array<int, 5> stages_{};  // 0-ended
};
