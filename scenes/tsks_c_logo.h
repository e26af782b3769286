// The logo scene: the logo picture fades in, a voice plays, and after the voice and at least five
// seconds the picture fades out and the opening movie follows.
#pragma once
#include <cstdint>

#include "scenes/scene_task.h"

class Tsks_c_logo : public SceneTask {
 public:
  int GetCode() override { return 0x01; }
  int Main(Tsks* scheduler) override;

  // The voice of this start: the first one until a new game has been registered, then one of twelve.
  static const char* PickVoice();

 private:
  uint32_t voice_start_ = 0;
};
