// The talk sub-task (0x102A): the daughter's standing picture over the room while "talk\main" runs,
// then the picture slides out and the parent's record of the last talk takes this week.
#pragma once
#include "scenes/home_task.h"

class Tsks_sc_talk : public HomeTask {
 public:
  static constexpr int kSlideSide = 2, kSlideMs = 500;
  static constexpr int kLastTalkWeek = 4;  // the parent's parameter
  ~Tsks_sc_talk() override;
  int GetCode() override { return 0x102A; }
  int Main(Tsks* scheduler) override;
  int32_t Picture() const { return picture_; }

 private:
  int32_t picture_ = 0;
};
