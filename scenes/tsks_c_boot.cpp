// The boot scene's two idle frames, then the shared windows, then the logo.
#include "scenes/tsks_c_boot.h"

#include "core/task_registry.h"
#include "script/meve_sys.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

CV5_TASK_FACTORY(Tsks_c_boot)

// Bank 10 stays loaded for the whole run: scripts reach its labels with the bank operand 10. A failed
// load has already been reported by the script system; boot goes on without it.
Tsks_c_boot::Tsks_c_boot() {
  if (cMeveSys) cMeveSys->Load(10, "sys\\sub10");
}

namespace {
int32_t OpenShared(WinKind kind) {
  int32_t handle = 0;
  WinOpenParam p;
  p.kind = static_cast<int32_t>(kind);
  if (cWinMan) cWinMan->Open(&handle, &p);
  return handle;
}
}  // namespace

int Tsks_c_boot::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0: state = 16; return 0;
    case 16: state = 17; return 0;
    case 17:
      CalWinHandle = OpenShared(WinKind::CalWin);
      if (cWinMan) cWinMan->SetActive(CalWinHandle, 0);
      CmdBarWinHandle = OpenShared(WinKind::CmdBarWin);
      if (cWinMan) cWinMan->SetActive(CmdBarWinHandle, 0);
      CstWinHandle = OpenShared(WinKind::CstWin);
      if (cWinMan) cWinMan->HideCstWin();
      state = kFinishing;
      return 0;
    default: return FinishTo(scheduler, 0x01);
  }
}
