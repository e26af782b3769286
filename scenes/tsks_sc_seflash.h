// The sound effect with a shaking background: after a first delay a sound effect plays and the room's
// background picture shakes (while the room shows it); after a second delay the shake stops.
#pragma once
#include <cstdint>
#include <utility>

#include "scenes/scene_task.h"
#include "script/task_link_seflash.h"

class Tsks_sc_seflash : public SceneTask, public TaskLinkSeFlash {
 public:
  static constexpr int kChannel = 17;
  static constexpr int kVolume = 128;

  int GetCode() override { return 0x1F04; }
  int Main(Tsks* scheduler) override;
  // The delays in ms and the effect's name (played from "snd\<name>.wav").
  int SetParam(int first_ms, int second_ms, const char* name) override;

  const char* Path() const { return path_; }
  std::pair<int32_t, int32_t> Delays() const { return {first_ms_, second_ms_}; }

 private:
  int32_t first_ms_ = 0, second_ms_ = 0;
  uint32_t start_ = 0;
  char path_[256] = {};
};
