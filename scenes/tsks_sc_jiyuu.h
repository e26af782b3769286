// The free action sub-task (0x102E): "sys\jiyuu" asks; unless it declines (cell 0 = 9900), "sys\free"
// runs and the day goes on at 19 o'clock.
#pragma once
#include "scenes/home_task.h"

class Tsks_sc_jiyuu : public HomeTask {
 public:
  static constexpr int32_t kDeclined = 9900;
  static constexpr int kEveningHour = 19;
  int GetCode() override { return 0x102E; }
  int Main(Tsks* scheduler) override;
};
