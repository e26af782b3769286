// The destination choice's steps: the script, then the area and the adventure unless declined.
#include "scenes/tsks_sc_stgsel.h"

#include "core/task_registry.h"
#include "core/tsks.h"
#include "model/bou_data.h"
#include "script/task_link_bou.h"

CV5_TASK_FACTORY(Tsks_sc_stgsel)

int Tsks_sc_stgsel::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0:
      script_.Start("sys\\stgsel");
      state = 1;
      return 0;
    case 1: {
      if (!script_.Done()) return 0;
      const int32_t answer = ScenePeek(0);
      if (answer != kDeclined) {
        if (cBouData) cBouData->SetArea(answer / 100);
        if (scheduler) scheduler->Create(kTaskCodeBou);
      }
      return FinishTo(scheduler, 0);
    }
    default: return FinishTo(scheduler, 0);
  }
}
