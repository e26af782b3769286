// The talk's steps: picture in, the script, picture out, the week of the talk recorded.
#include "scenes/tsks_sc_talk.h"

#include "core/task_registry.h"
#include "model/bdy.h"
#include "model/calendar.h"
#include "model/oya.h"
#include "scenes/scene_script.h"

// Shows a picture while the talk script runs, slides it out once the script stops, then records
// the current week count in cOya. If no picture could be created, the script still runs.
CV5_TASK_FACTORY(Tsks_sc_talk)

Tsks_sc_talk::~Tsks_sc_talk() {
  // Covers a task destroyed early; the last state zeroes picture_, so nothing is deleted twice.
  if (picture_ && cBdy) cBdy->Delete(picture_);
}

int Tsks_sc_talk::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0:
      BeginHome();
      if (cBdy && cBdy->Create(&picture_) == 0) {
        cBdy->Load(picture_);
        cBdy->Show(picture_);
      } else {
        picture_ = 0;
      }
      SceneRunScript("talk\\main");
      state = 1;
      return 0;
    case 1:
      if (SceneScriptRunning()) return 0;
      if (picture_ && cBdy) {
        cBdy->Hide(picture_);
        cBdy->SlideOut(picture_, kSlideSide, kSlideMs);
      }
      state = 2;
      return 0;
    default:
      // Waits for the slide to end before the picture is deleted.
      if (cBdy && cBdy->IsAnyMoving()) return 0;
      if (cOya && cCalendar) cOya->SetParam(kLastTalkWeek, cCalendar->GetWeekCount());
      if (picture_ && cBdy) cBdy->Delete(picture_);
      picture_ = 0;
      return EndHome();
  }
}
