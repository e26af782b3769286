// The notebook's steps: the room as it was is put back at the end (the item-symbol mode, the figure only
// when it had been moving).
#include "scenes/tsks_sc_gnt.h"

#include "core/task_registry.h"
#include "model/moe.h"
#include "model/room_scene.h"
#include "windows/gnt_win.h"
#include "windows/win_sprite.h"

CV5_TASK_FACTORY(Tsks_sc_gnt)

int Tsks_sc_gnt::SetParam(int32_t year, int32_t month, int32_t day, int32_t count) {
  param_ = {year, month, day, count};
  valid_ = true;
  return 0;
}

namespace {
Moe* Figure() {
  Moe* m = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&m);
  return m;
}
}  // namespace

int Tsks_sc_gnt::Main(Tsks*) {
  ReadInput();
  if (state == 0) {
    symbols_ = cRoomScene ? cRoomScene->GetItemSymbolsMode() : 0;
    if (cRoomScene) cRoomScene->SetItemSymbols(0);
    Moe* m = Figure();
    halted_ = m && m->State() == 1;
    if (halted_) m->Halt();
    OpenWindow(WinKind::GntWin);
    if (auto* w = dynamic_cast<GntWin*>(Window()); w && valid_) {
      w->SetDate(param_[0], param_[1], param_[2], param_[3]);
      w->ShowPage(GntWin::kCalendar);
      w->SetTabsEnabled(0);
    }
    state = 1;
    return 0;
  }
  if (!CloseRequested() && !WindowGone() && PollWindow() != kWinResCancelled) return 0;
  CloseWindow();
  if (cRoomScene) cRoomScene->SetItemSymbols(symbols_);
  if (Moe* m = Figure(); m && halted_) m->NextAction();
  CloseOk();
  return kFinished;
}
