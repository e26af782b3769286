// ParaChangeWin (kind 21): up to four parameter-change bars shown after a period, filled by the
// notice, started together and polled until every bar has counted to its new value.
#pragma once
#include "windows/base_win.h"

class WMparts_ParaBar;

class ParaChangeWin : public StdWin {
 public:
  static constexpr int kBars = 4;
  static constexpr int kFirstBarId = 10;
  static constexpr int kDefaultX = 216, kDefaultY = 376;

  int Open(WinOpenParam& p) override;

  // 0xffff when four bars are in use; the bar's error when it refuses the code (nothing counted).
  int AddChange(int code, int before, int after);
  int StartAll();
  // 1 when every bar in use has finished, also when none is.
  int IsFinished() const;

  int BarsInUse() const { return used_; }
  WMparts_ParaBar* Bar(int i) const;

 private:
  int used_ = 0;
};
