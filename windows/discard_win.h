// DiscardWin, the count picker (kind 20): a number from 1 to a maximum in a small frame, stepped by an
// up and a down button that repeat while held and wrap at either end. Its owner sets the maximum and
// reads the number.
#pragma once
#include "windows/base_win.h"

class DiscardWin : public StdWin {
 public:
  static constexpr int kX = 568, kY = 360, kW = 72, kH = 56;
  static constexpr int kValueId = 8, kUpId = 10, kDownId = 11;
  static constexpr int kOpenMax = 99;

  int Open(WinOpenParam& param) override;
  int SetActive(int) override { return 0; }
  int SetDepth(int depth) override;
  int Restore() override { return SetValue(value_); }

  // The new maximum (below 1 counts as 1); a value above it comes down to it.
  int SetMax(int n);
  int SetValue(int v);
  int GetValue() const { return value_; }
  int GetMax() const { return max_; }

 protected:
  void OnActive(WinInput& in) override;

 private:
  int max_ = kOpenMax;
  int value_ = 1;
};
