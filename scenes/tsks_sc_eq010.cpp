// Command 10's sub-task: the script on bank 0 with cell 0 cleared, then the end.
#include "scenes/tsks_sc_eq010.h"

#include "core/task_registry.h"
#include "scenes/scene_script.h"

CV5_TASK_FACTORY(Tsks_sc_eq010)

int Tsks_sc_eq010::Main(Tsks*) {
  ReadInput();
  if (state == 0) {
    BeginHome();
    ScenePoke(0, 0);
    SceneRunScript("eq010");
    state = 1;
    return 0;
  }
  return SceneScriptRunning() ? 0 : EndHome();
}
