// The notice's states: the time-out, a window of up to three bars, its wait, and the next window.
#include "scenes/tsks_sc_notice.h"

#include "core/env.h"
#include "core/task_registry.h"
#include "model/musume.h"
#include "model/param_log.h"
#include "script/mvx_musume.h"
#include "windows/para_change_win.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

// Changes are popped from the daughter's log into a window, and states 16 to 18 repeat until the
// log is empty: open, let the bars finish, hold, close. Because the log is read afresh for each
// window, changes added meanwhile are shown too. Seven changes give windows of three, three and
// one.
CV5_TASK_FACTORY(Tsks_sc_notice)

namespace {
// Slow, normal, fast.
constexpr uint32_t kScheduleMs[] = {4000, 1000, 500};
constexpr uint32_t kEventMs[] = {12000, 4000, 2000};

// Setting 1 is slow and 3 is fast; any other value counts as normal.
uint32_t ByWait(const uint32_t (&ms)[3]) {
  switch (EnvSettings[kEnvWaitTime]) {
    case 1: return ms[0];
    case 3: return ms[2];
    default: return ms[1];
  }
}

ParamLog* Log() {
  ParamLog* log = nullptr;
  if (cMusume) cMusume->GetParamLog(&log);
  return log;
}

bool WindowsIdle() { return !cWinMan || !cWinMan->IsBusy(); }
}  // namespace

uint32_t Tsks_sc_notice::TimeoutMs() {
  if (MVX_GetNoticeMode() == 1) return EnvSettings[kEnvScheduleAuto] ? ByWait(kScheduleMs) : 0;
  return EnvSettings[kEnvEventAuto] ? ByWait(kEventMs) : 0;
}

int Tsks_sc_notice::Main(Tsks*) {
  ReadInput();
  ParamLog* log = Log();
  switch (state) {
    case 0:
      if (!log || log->Count() == 0) return kFinished;
      // Read once, so every window of this notice stays equally long.
      timeout_ = TimeoutMs();
      state = 16;
      [[fallthrough]];
    case 16:
      // The window closed in state 18 must be gone before the next opens.
      if (!WindowsIdle()) return 0;
      if (!OpenNext(log)) {
        state = 19;
        return 0;
      }
      state = 17;
      return 0;
    case 17:
      if (auto* w = window_.As<ParaChangeWin>(); w && !w->IsFinished()) return 0;
      // The time-out counts from the end of the animation, not from the opening.
      since_ = Now();
      state = 18;
      [[fallthrough]];
    case 18:
      if (!KeyHeld(kPadFast) && !Released() && (timeout_ == 0 || Now() - since_ < timeout_)) return 0;
      window_.Close();
      state = 16;
      return 0;
    case 19:
      if (!WindowsIdle()) return 0;
      return kFinished;
    default: return kFinished;
  }
}

bool Tsks_sc_notice::OpenNext(ParamLog* log) {
  int code[kPerWindow], before[kPerWindow], after[kPerWindow];
  int n = 0;
  while (log && n < kPerWindow && log->Pop(&code[n], &before[n], &after[n]) == 0) ++n;
  if (n == 0) return false;
  window_.Open(WinKind::ParaChangeWin);
  if (auto* w = window_.As<ParaChangeWin>()) {
    for (int i = 0; i < n; ++i) w->AddChange(code[i], before[i], after[i]);
    w->StartAll();
  }
  return true;
}
