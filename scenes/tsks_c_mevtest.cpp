// The script test: one start, then idling.
#include "scenes/tsks_c_mevtest.h"

#include "core/task_registry.h"
#include "script/meve_sys.h"
#include "windows/win_man.h"

CV5_TASK_FACTORY(Tsks_c_mevtest)

int Tsks_c_mevtest::Main(Tsks*) {
  ReadInput();
  if (state == 0) {
    if (cWinMan) cWinMan->SetActive(CalWinHandle, 1);
    // A failed load has been reported by the script system; the bank is then not run.
    if (cMeveSys && cMeveSys->Load(6, "test\\main") == 0) cMeveSys->Run(6);
    state = 1;
  }
  return 0;
}
