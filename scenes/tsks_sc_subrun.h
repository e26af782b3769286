// The sub-context runner: runs a loaded script bank on a free sub-context beside the main one and
// finishes when it has stopped (at once when told to skip or when no sub-context could run it).
#pragma once
#include "scenes/scene_task.h"

class Tsks_sc_subrun : public SceneTask {
 public:
  int GetCode() override { return 0x1F03; }
  int Main(Tsks* scheduler) override;
  // The bank to run, and 1 to run nothing; before the first frame.
  int SetParam(int bank, int skip);

  int SubContext() const { return sub_; }

 private:
  int sub_ = 0;
  int bank_ = 0;
  int skip_ = 0;
};
