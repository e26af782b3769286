// MoneyWin, the money corner (kind 24): the parent's money in a small frame and, in difference mode,
// a tab above it with how far the money moved from where it started; it can slide to a new place.
#pragma once
#include <memory>
#include <string>

#include "windows/base_win.h"

class ValueTrack;
class WinSprite;

class MoneyWin : public StdWin {
 public:
  static constexpr int kX = 576, kY = 328, kW = 168, kH = 40;
  static constexpr int kAmountId = 1, kChangeId = 2;
  static constexpr int kSliding = 144;

  MoneyWin();
  ~MoneyWin() override;

  int Open(WinOpenParam& param) override;
  int Main(WinInput& in) override;
  int SetActive(int) override { return 0; }
  int ToggleFold() override { return 0; }
  // Draws the text into the amount line, centred, without keeping it.
  int SetText(const char* text) override;
  int SlideTo(int x, int y, int time_ms) override;
  int Restore() override;

  // 1: the base stays and the tab shows the distance from it; 0: the base follows the money again.
  int SetDiffMode(int mode);

  int Base() const { return base_; }
  int Change() const { return change_; }
  const std::string& AmountText() const { return amount_text_; }
  const std::string& ChangeText() const { return change_text_; }  // empty while the tab is hidden
  WinSprite* FrameSprite() const { return frame_; }

 protected:
  void OnActive(WinInput& in) override;

 private:
  void Redraw();

  WinSprite* frame_ = nullptr;
  int diff_ = 0;
  int base_ = 0;
  int change_ = 0;
  int target_x_ = 0, target_y_ = 0, start_x_ = 0, start_y_ = 0, dx_ = 0, dy_ = 0;
  std::unique_ptr<ValueTrack> track_;
  std::string amount_text_, change_text_;
};
