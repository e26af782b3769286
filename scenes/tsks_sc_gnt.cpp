// The notebook's steps: the room as it was is put back at the end (the item-symbol mode, the figure only
// when it had been playing).
#include "scenes/tsks_sc_gnt.h"

#include "core/task_registry.h"
#include "windows/gnt_win.h"
#include "windows/win_sprite.h"

CV5_TASK_FACTORY(Tsks_sc_gnt)

int Tsks_sc_gnt::SetParam(int32_t year, int32_t month, int32_t day, int32_t count) {
  param_ = {year, month, day, count};
  valid_ = true;
  return 0;
}

int Tsks_sc_gnt::Main(Tsks*) {
  ReadInput();
  if (state == 0) {
    BeginHome(SceneHome::Room::kAsFound);
    OpenWindow(WinKind::GntWin);
    if (auto* w = dynamic_cast<GntWin*>(Window()); w && valid_) {
      w->SetDate(param_[0], param_[1], param_[2], param_[3]);
      w->ShowPage(GntWin::kCalendar);
      w->SetTabsEnabled(0);
    }
    state = 1;
    return 0;
  }
  if (PollWindowOrClose() != kWinResCancelled) return 0;
  return EndHome();
}
