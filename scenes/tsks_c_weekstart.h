// The week start: Sunday night after the hub. The week-start music, the night's scripts with the
// daughter's weekly spending, the month's (or school year's) settlement when it ends, her event, then
// the room fades out and the weekdays begin.
#pragma once
#include "scenes/scene_task.h"

class Tsks_c_weekstart : public SceneTask {
 public:
  static constexpr int kMusic = 8;
  int GetCode() override { return 0x04; }
  int Main(Tsks* scheduler) override;

 private:
  // Runs the script and goes to `wait`, which passes once it has ended (at once when it did not load).
  void Run(const char* name, int wait);
};
