// The continue scene (task 0x24): the title's "continue". The save and load screen in load mode over
// the registration's picture; a chosen save is loaded and the holiday hub resumes it, a cancel goes
// back to the title.
#pragma once
#include <cstdint>

#include "scenes/scene_task.h"

class Tsks_c_continue : public SceneTask {
 public:
  ~Tsks_c_continue() override;
  int GetCode() override { return 0x24; }
  int Main(Tsks* scheduler) override;

 private:
  void DeleteLayer();

  int32_t layer_ = 0;
  int32_t result_ = 0;
};
