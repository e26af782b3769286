// The notebook sub-task (0x1025): the daughter's notebook window; with parameters from a script it opens
// on the calendar page framing a span of days, its page tabs locked.
#pragma once
#include <array>
#include <cstdint>

#include "scenes/home_task.h"
#include "script/task_link_gnt.h"

class Tsks_sc_gnt : public HomeTask, public TaskLinkGnt {
 public:
  int GetCode() override { return 0x1025; }
  int Main(Tsks* scheduler) override;
  // Year, month, day and count of days for the calendar page; set before the first frame.
  int SetParam(int32_t year, int32_t month, int32_t day, int32_t count) override;
  bool Valid() const { return valid_; }

 private:
  bool valid_ = false;
  std::array<int, 4> param_{};
};
