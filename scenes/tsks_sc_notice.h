// The parameter-change notice: the daughter's logged changes, three at a time, as animated bars in the
// parameter-change window; each window stays for the time-out of the progress setting (or until the
// player releases the mouse or holds fast-forward) and the next three follow.
#pragma once
#include <cstdint>

#include "scenes/scene_task.h"
#include "scenes/scene_window.h"

class ParamLog;

class Tsks_sc_notice : public SceneTask {
 public:
  static constexpr int kPerWindow = 3;

  int GetCode() override { return 0x1F00; }
  int Main(Tsks* scheduler) override;

  // How long a finished window stays: by the notice timing mode, the progress settings and the
  // automatic wait; 0 waits for the player.
  static uint32_t TimeoutMs();
  uint32_t Timeout() const { return timeout_; }

 private:
  // Takes up to three changes from the log into a new window; false when the log is empty.
  bool OpenNext(ParamLog* log);

  SceneWindow window_;
  uint32_t since_ = 0;
  uint32_t timeout_ = 0;
};
