// The status sub-task (0x1021): the daughter's status window beside the room until the window is
// cancelled or the hub closes the task.
#pragma once
#include "scenes/home_task.h"

class Tsks_sc_sts : public HomeTask {
 public:
  int GetCode() override { return 0x1021; }
  int Main(Tsks* scheduler) override;
};
