// The text test (debug; nothing creates it): a texture with a line of mixed text drawn twice, moved
// by the arrow keys and the wheel.
#pragma once
#include <cstdint>

#include "core/spr.h"
#include "scenes/scene_task.h"

class Tsks_c_test : public SceneTask {
 public:
  static constexpr int kMove = 16;

  Tsks_c_test();
  ~Tsks_c_test() override;
  int GetCode() override { return 0x10; }
  int Main(Tsks* scheduler) override;

 private:
  int32_t texture_ = 0;
  int32_t sprite_ = 0;
  SprPart part_{};
};
