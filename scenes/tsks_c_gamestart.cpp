// The game start's states: two idle frames, the fade-out, then the hub.
#include "scenes/tsks_c_gamestart.h"

#include "core/task_registry.h"
#include "model/room_scene.h"

CV5_TASK_FACTORY(Tsks_c_gamestart)

int Tsks_c_gamestart::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0:
    case 1: ++state; return 0;
    case 2:
      if (cRoomScene) cRoomScene->FadeBgOut(2000);
      state = 3;
      return 0;
    case 3:
      if (cRoomScene && cRoomScene->IsBusy() == 1) return 0;
      state = 4;
      return 0;
    default: return FinishTo(scheduler, 0x03);
  }
}
