// The game start: after registration the background fades out over two seconds and the holiday hub
// begins.
#pragma once
#include "scenes/scene_task.h"

class Tsks_c_gamestart : public SceneTask {
 public:
  int GetCode() override { return 0x1D; }
  int Main(Tsks* scheduler) override;
};
