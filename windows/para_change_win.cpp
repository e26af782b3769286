// The parameter-change window: four hidden bars stacked 24 pixels apart, shown as changes come in.
#include "windows/para_change_win.h"

#include "windows/win_kinds.h"
#include "windows/wm_para_bar.h"

// Four hidden bars serve as slots that used_ hands out in order: AddChange fills and reveals the
// next one, StartAll starts those filled by then, and IsFinished polls the same ones. All
// AddChange calls therefore belong before StartAll.
int ParaChangeWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  state_ = kWinOpening;
  // The default place is taken when both coordinates are 0; x 0 with y 50 is used as given.
  x_ = p.x == 0 && p.y == 0 ? kDefaultX : p.x;
  y_ = p.x == 0 && p.y == 0 ? kDefaultY : p.y;
  w_ = h_ = 0;  // never hit by the mouse
  WMpartsList& parts = MakeParts();
  for (int i = 0; i < kBars; ++i)
    if (auto* bar = parts.Add<WMparts_ParaBar>(kFirstBarId + i, 0, 24 * i)) bar->SetHidden(1);
  return 0;
}

WMparts_ParaBar* ParaChangeWin::Bar(int i) const {
  return parts_ && i >= 0 && i < kBars ? parts_->Find<WMparts_ParaBar>(kFirstBarId + i) : nullptr;
}

int ParaChangeWin::AddChange(int code, int before, int after) {
  if (used_ >= kBars) return 0xFFFF;
  WMparts_ParaBar* bar = Bar(used_);
  if (!bar) return 0xFFFF;
  // A refused code leaves used_ as it was, so the next call fills this same bar.
  if (const int r = bar->SetParam(code, before, after); r != 0) return r;
  bar->SetHidden(0);
  ++used_;
  return 0;
}

int ParaChangeWin::StartAll() {
  for (int i = 0; i < used_; ++i)
    if (WMparts_ParaBar* bar = Bar(i)) bar->Start();
  return 0;
}

int ParaChangeWin::IsFinished() const {
  for (int i = 0; i < used_; ++i)
    if (const WMparts_ParaBar* bar = Bar(i); bar && !bar->IsDone()) return 0;
  return 1;
}

CV5_WIN_FACTORY(ParaChangeWin)
