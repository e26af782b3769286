// The ending's states: the music change, "sys\07sun1c9" and "ec311", the fade of the room with the
// status and calendar windows put away, the battle values and "end\echecker", then the progress flag
// and the close or the logo.
#include "scenes/tsks_c_ending.h"

#include "core/app.h"
#include "core/env.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/room_scene.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

// Plays the ending as a chain of states, one call to Main a frame, where a waiting state returns 0
// unchanged until the music, the room or a script has finished. Run starts a script through
// script_ and sets the state that waits for it, so a script that did not load is passed over. The
// last state acts on the answer left in work cell 0.
CV5_TASK_FACTORY(Tsks_c_ending)

namespace {
bool MusicPlaying() { return lpcSndMan && lpcSndMan->IsMusicPlaying(); }
}  // namespace

int Tsks_c_ending::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0:
      if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
      if (cCalendar) cCalendar->SetHour(21);
      state = 1;
      return 0;
    case 1:
      // Both the old music and the room must be finished before the new piece starts.
      if (MusicPlaying() || (cRoomScene && cRoomScene->IsBusy() == 1)) return 0;
      if (lpcSndMan) lpcSndMan->LoadPlayMusic(kMusic, 1);
      state = 128;
      [[fallthrough]];
    case 128: Run("sys\\07sun1c9", 129); return 0;
    case 129:
      if (!script_.Done()) return 0;
      [[fallthrough]];
    case 256: Run("ec311", 257); return 0;
    case 257:
      if (!script_.Done()) return 0;
      if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
      state = 3841;
      return 0;
    case 3841: {
      if (MusicPlaying()) return 0;
      if (cWinMan) {
        int32_t h = 0;
        // The status window lives for the whole run, so it is moved to 800, 800 rather than
        // closed.
        if (cWinMan->FindKind(WinKindNumber(WinKind::CstWin), &h) == kWinOk) cWinMan->Move(h, 800, 800);
        if (cWinMan->FindKind(WinKindNumber(WinKind::CalWin), &h) == kWinOk) cWinMan->SetActive(h, 0);
      }
      if (cRoomScene) cRoomScene->RoomFadeOut(1500);
      state = 3842;
      return 0;
    }
    case 3842:
      if (cRoomScene && cRoomScene->IsRoomBusy() == 1) return 0;
      // The values are updated before the script starts, so it works with the current ones.
      if (cMusume) cMusume->UpdateBattleValues(0);
      Run("end\\echecker", 4097);
      return 0;
    case 4097:
      if (!script_.Done()) return 0;
      // Set before the quit test, so both ways out record the ending.
      EnvSettings.progress |= kProgressEnding;
      if (ScenePeek(0) == kQuit) {
        AppSetQuitNoAsk(0);
        // Finishes without chaining a successor, because the program is closing.
        return kFinished;
      }
      return FinishTo(scheduler, 0x01);
    default: return FinishTo(scheduler, 0x01);
  }
}
