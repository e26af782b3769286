// The shared scene step helpers: the frame's input, the chaining finish and the frame clock.
#include "scenes/scene_task.h"

#include "core/timer_man.h"
#include "core/tsks.h"

void SceneTask::ReadInput() {
  mouse_ = PADgetMouse();
  keys_ = PADgetKeys();
}

int SceneTask::FinishTo(Tsks* scheduler, int next) {
  if (scheduler && next != 0) scheduler->SetNext(next);
  return kFinished;
}

uint32_t SceneTask::Now() { return cTimerMan ? cTimerMan->GetNow() : 0; }
