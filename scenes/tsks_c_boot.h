// The boot scene: loads the resident script bank and opens the three windows that live for the whole
// run (calendar, command buttons, custom status), then chains to the logo.
#pragma once
#include "scenes/scene_task.h"

class Tsks_c_boot : public SceneTask {
 public:
  Tsks_c_boot();
  int GetCode() override { return 0x70; }
  int Main(Tsks* scheduler) override;
};
