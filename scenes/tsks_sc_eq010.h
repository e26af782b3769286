// The sub-task of home command 10 (0x1029): runs the script "eq010" and ends with it.
#pragma once
#include "scenes/home_task.h"

class Tsks_sc_eq010 : public HomeTask {
 public:
  int GetCode() override { return 0x1029; }
  int Main(Tsks* scheduler) override;
};
