// The logo scene's states: load and fade in, voice and minimum time, fade out.
#include "scenes/tsks_c_logo.h"

#include "core/app.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "model/room_scene.h"
#include "platform/random.h"

// Main does one step a frame and keeps its place in state, so no wait blocks. The voice is loaded
// with the picture but starts only once the picture is in. kFinishing has no case of its own, so
// the scene leaves through the default branch.
CV5_TASK_FACTORY(Tsks_c_logo)

namespace {
constexpr uint32_t kMinimumMs = 5000;
// There is no 1006.
constexpr const char* kVoices[] = {"sys1001a", "sys1001b", "sys1002a", "sys1002b", "sys1003a", "sys1003b",
                                   "sys1004a", "sys1004b", "sys1005a", "sys1005b", "sys1007a", "sys1007b"};
}  // namespace

const char* Tsks_c_logo::PickVoice() {
  if (!(EnvSettings.progress & kProgressNewGame)) return kVoices[0];
  // The remainder keeps the index within the table: a random 14 gives 2, "sys1002a".
  return kVoices[plat::Rand() % std::size(kVoices)];
}

int Tsks_c_logo::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0:
      if (lpcSndMan) lpcSndMan->LoadVoice(PickVoice());
      if (cRoomScene) cRoomScene->SetBg("logo", 500);
      state = 1;
      return 0;
    case 1:
      if (cRoomScene && cRoomScene->IsBusy() == 1) return 0;
      if (lpcSndMan) lpcSndMan->PlayVoice();
      // The minimum time runs from here, so the fade-in does not count towards it.
      voice_start_ = Now();
      state = 16;
      return 0;
    case 16:
      if (lpcSndMan && lpcSndMan->IsVoicePlaying()) return 0;
      if (Now() - voice_start_ < kMinimumMs) return 0;
      state = 32;
      return 0;
    case 32:
      if (cRoomScene) cRoomScene->FadeBgOut(500);
      // Set before the first wait, so that the fade is asked for once and later frames only poll.
      state = 33;
      [[fallthrough]];
    case 33:
      if (cRoomScene && cRoomScene->IsBusy() == 1) return 0;
      state = kFinishing;
      return 0;
    default: return FinishTo(scheduler, 0x18);
  }
}
