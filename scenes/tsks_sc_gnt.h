// The notebook sub-task (0x1025): the daughter's notebook window; with parameters from a script it opens
// on the calendar page framing a span of days, its page tabs locked.
#pragma once
#include <array>
#include <cstdint>

#include "scenes/home_task.h"

class Tsks_sc_gnt : public HomeTask {
 public:
  int GetCode() override { return 0x1025; }
  int Main(Tsks* scheduler) override;
  // Year, month, day and count of days for the calendar page; set before the first frame.
  int SetParam(int a, int b, int c, int d);
  bool Valid() const { return valid_; }

 private:
  bool valid_ = false;
  int symbols_ = 0;
  bool halted_ = false;
  std::array<int, 4> param_{};
};
