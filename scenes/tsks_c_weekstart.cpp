// The week start's states (hexadecimal): the night's music, its scripts in order, the settlement and
// the event when they are due, the fade-out, then the weekdays.
#include "scenes/tsks_c_weekstart.h"

#include "core/snd_man.h"
#include "core/task_registry.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/room_scene.h"
#include "scenes/scene_script.h"

CV5_TASK_FACTORY(Tsks_c_weekstart)

namespace {

// The last day of the month or the last week of a school year.
bool SettlementDue() {
  if (!cCalendar) return false;
  if (cCalendar->IsMonthEnd()) return true;
  const int week = cCalendar->GetWeekCount();
  for (int last : {52, 104, 156, 208, 261, 313, 365})
    if (week == last) return true;
  return false;
}

bool EventDue() { return cMusume && cMusume->Flags().Get(160) != 0 && cMusume->Flags().Get(46) <= 0; }

bool MusicPlaying() { return lpcSndMan && lpcSndMan->IsMusicPlaying(); }

}  // namespace

void Tsks_c_weekstart::Run(const char* name, int wait) {
  SceneRunScript(name);
  state = wait;
}

int Tsks_c_weekstart::Main(Tsks* scheduler) {
  ReadInput();
  // The states that wait for a script go on to the next step once it has ended.
  if (state == 0x1001 || state == 0x2001 || state == 0x3001 || state == 0x4001 || state == 0x4801) {
    if (SceneScriptRunning()) return 0;
    state = state == 0x1001   ? 0x2000
            : state == 0x2001 ? 0x3000
            : state == 0x3001 ? 0x4000
            : state == 0x4001 ? 0x4800
                              : 0x5000;
    return 0;
  }
  switch (state) {
    case 0x0:
      if (cCalendar && cCalendar->GetHour() > 21) {
        state = 0x3000;
        return 0;
      }
      if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
      if (cCalendar) cCalendar->SetHour(21);
      state = 0x1;
      return 0;
    case 0x1:
      if (MusicPlaying() || (cRoomScene && cRoomScene->IsBusy() == 1)) return 0;
      if (lpcSndMan) lpcSndMan->LoadPlayMusic(kMusic, 1);
      state = 0x1000;
      return 0;
    case 0x1000: Run("sys\\07sun1c1", 0x1001); return 0;
    case 0x2000:
      if (cMusume) cMusume->SpendAllowance();
      Run("sys\\07sun1c2", 0x2001);
      return 0;
    case 0x3000: Run("ec310", 0x3001); return 0;
    case 0x4000:
      if (SettlementDue())
        Run("sys\\m_seisan", 0x4001);
      else
        state = 0x4800;
      return 0;
    case 0x4800:
      if (EventDue())
        Run("es301", 0x4801);
      else
        state = 0x5000;
      return 0;
    case 0x5000:
      if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
      state = 0x5001;
      return 0;
    case 0x5001:
      if (MusicPlaying()) return 0;
      if (cRoomScene) cRoomScene->RoomFadeOut(1500);
      state = 0x5002;
      return 0;
    case 0x5002:
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      state = 0x8000;
      return 0;
    default: return FinishTo(scheduler, 0x05);
  }
}
