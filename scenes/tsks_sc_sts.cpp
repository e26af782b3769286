// The status sub-task's steps: open the window, wait for its cancel or the close request.
#include "scenes/tsks_sc_sts.h"

#include "core/task_registry.h"

CV5_TASK_FACTORY(Tsks_sc_sts)

int Tsks_sc_sts::Main(Tsks*) {
  ReadInput();
  if (state == 0) {
    BeginHome();
    OpenWindow(WinKind::StsWin);
    state = 1;
    return 0;
  }
  if (PollWindowOrClose() == kWinResCancelled) return EndHome();
  return 0;
}
