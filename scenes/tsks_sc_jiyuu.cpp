// The free action's steps: clear the hub's request, the asking script, the action script, the hour.
#include "scenes/tsks_sc_jiyuu.h"

#include "core/task_registry.h"
#include "model/calendar.h"
#include "scenes/hub_link.h"
#include "scenes/scene_script.h"

CV5_TASK_FACTORY(Tsks_sc_jiyuu)

int Tsks_sc_jiyuu::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0:
      BeginHome();
      if (HubLink* hub = FindHub()) hub->SetRequest(HubLink::kRequestNone);
      SceneRunScript("sys\\jiyuu");
      state = 1;
      return 0;
    case 1:
      if (SceneScriptRunning()) return 0;
      if (ScenePeek(0) == kDeclined) return EndHome();
      SceneRunScript("sys\\free");
      state = 2;
      return 0;
    default:
      if (SceneScriptRunning()) return 0;
      if (cCalendar) cCalendar->SetHour(kEveningHour);
      return EndHome();
  }
}
