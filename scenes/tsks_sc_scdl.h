// The schedule information sub-task (0x1023): the week planner in its job (2) or lesson (1) mode, with
// "sys\scdl" commenting on each pick through cells 86 and 87. The mode is set through the setter it
// shares with the save/load task.
#pragma once
#include "scenes/file_mode_link.h"
#include "scenes/home_task.h"

class Tsks_sc_scdl : public HomeTask, public FileModeLink {
 public:
  static constexpr int kJobs = 2, kLessons = 1;
  static constexpr int kTalkCell = 86, kValueCell = 87;
  static constexpr int32_t kTalk = 100, kRefused = 9900;

  int GetCode() override { return 0x1023; }
  int Main(Tsks* scheduler) override;
  int SetMode(int mode) override;
  int Mode() const { return mode_; }

 private:
  // Hands a value to the script and waits for its comment.
  void Tell(int32_t value);
  int mode_ = kJobs;
};
