// The opening movie's states: wait for the first presented frames, play, stop, restore the screen.
#include "scenes/tsks_c_opening.h"

#include <cstdio>

#include "core/app.h"
#include "core/grp_device.h"
#include "core/task_registry.h"
#include "core/vp.h"
#include "platform/paths.h"
#include "platform/window.h"

CV5_TASK_FACTORY(Tsks_c_opening)

std::string Tsks_c_opening::MoviePath() {
  std::string local = std::string(GameFolder) + "CV5OP.MPG";
  if (std::FILE* f = plat::OpenGameFile(local, "rb")) {
    std::fclose(f);
    return local;
  }
  // The disc's copy is played even when it does not open: the failed play then reads as ended.
  if (App.CdDriveLetter) {
    char path[16];
    std::snprintf(path, sizeof path, "%c:\\CV5OP.MPG", static_cast<char>(App.CdDriveLetter));
    return path;
  }
  return {};
}

int Tsks_c_opening::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0: {
      if (GRPgetFlipParity() == 0) return 0;
      const std::string path = MoviePath();
      if (path.empty()) {
        state = 16;
        return 0;
      }
      VPplay(path.c_str(), 0, 0);
      state = 1;
      return 0;
    }
    case 1:
      if (mouse_ && (mouse_->pressed & (kPadMouseLeft | kPadMouseRight))) {
        VPstop();
        state = 16;
      } else if (KeyHit(kPadSpace)) {
        VPstop();
        state = 16;
      } else if (!VPisPlay()) {
        state = 16;
      }
      return 0;
    case 16:
    case 17:
    case 18:
    case 19: ++state; return 0;
    case 20:
      plat::ShowSystemCursor(false);
      App.SystemCursorShown = 0;
      GRPsetRenderEnable(1);
      state = 21;  // not a listed state: the next frame finishes
      return 0;
    default: return FinishTo(scheduler, 0x02);
  }
}
