// The adventure's destination choice (0x102D): "sys\stgsel" asks for the area; unless it declines
// (cell 0 = 9900) the area (cell 0 / 100) is set and the adventure starts on it.
#pragma once
#include "scenes/scene_script.h"
#include "scenes/scene_task.h"

class Tsks_sc_stgsel : public SceneTask {
 public:
  static constexpr int32_t kDeclined = 9900;
  int GetCode() override { return 0x102D; }
  int Main(Tsks* scheduler) override;

 private:
  SceneScriptWait script_;
};
