// The script test (debug, from the title): runs "test\main" in bank 6 with the calendar active and
// then stays for ever.
#pragma once
#include "scenes/scene_task.h"

class Tsks_c_mevtest : public SceneTask {
 public:
  int GetCode() override { return 0x11; }
  int Main(Tsks* scheduler) override;
};
