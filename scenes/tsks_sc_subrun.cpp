// The sub-context runner's two states.
#include "scenes/tsks_sc_subrun.h"

#include "core/task_registry.h"
#include "scenes/scene_script.h"
#include "script/meve_sys.h"

// Starts the bank on the first frame, then stays alive while the sub-context in sub_ runs.
CV5_TASK_FACTORY(Tsks_sc_subrun)

int Tsks_sc_subrun::SetParam(int bank, int skip) {
  bank_ = bank;
  skip_ = skip;
  return 0;
}

int Tsks_sc_subrun::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0:
      // A failed start resets sub_ to 0, the same value a skip leaves.
      if (!skip_ && cMeveSys && cMeveSys->RunSub(&sub_, bank_) != 0) sub_ = 0;
      state = 1;
      return 0;
    case 1: return SceneSubRunning(sub_) ? 0 : kFinished;
    default: return kFinished;
  }
}
