// The sound-with-shake task's states: load, the first delay with the sound and the shake, the second
// delay and the stop.
#include "scenes/tsks_sc_seflash.h"

#include <cstdio>

#include "core/snd_man.h"
#include "core/task_registry.h"
#include "model/room_scene.h"

CV5_TASK_FACTORY(Tsks_sc_seflash)

int Tsks_sc_seflash::SetParam(int first_ms, int second_ms, const char* name) {
  first_ms_ = first_ms;
  second_ms_ = second_ms;
  std::snprintf(path_, sizeof path_, "snd\\%s.wav", name ? name : "");
  return 0;
}

int Tsks_sc_seflash::Main(Tsks*) {
  ReadInput();
  const int64_t elapsed = int64_t{Now()} - start_;
  switch (state) {
    case 0:
      if (lpcSndMan) lpcSndMan->LoadSe(kChannel, path_);
      start_ = Now();
      state = 1;
      return 0;
    case 1:
      if (elapsed < first_ms_) return 0;
      if (lpcSndMan) lpcSndMan->Play(kChannel, kVolume, 0);
      // The room scene shakes its background only while it shows it.
      if (cRoomScene) cRoomScene->StartShake();
      start_ = Now();
      state = 2;
      return 0;
    case 2:
      if (elapsed < second_ms_) return 0;
      if (cRoomScene) cRoomScene->StopShake();
      return kFinished;
    default: return kFinished;
  }
}
