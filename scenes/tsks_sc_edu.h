// The upbringing-policy sub-task: the policy window beside the script "sys\edu", which talks through
// work cells 86 and 87, comments on each choice and accepts or refuses the close; an accepted close
// applies the choices and rebuilds the week's plan. Editable at the start of a month (mode 0), view
// only from the room (mode 1). The only sub-task that can refuse the hub's close request.
#pragma once
#include <cstdint>

#include "scenes/scene_home.h"
#include "scenes/scene_task.h"
#include "scenes/scene_window.h"
#include "script/task_link_policy.h"

class Tsks_sc_edu : public SceneTask, public TaskLinkPolicy {
 public:
  static constexpr int kBank = 19;
  // Cell 86 (raw values): the task's requests and the script's answers; cell 87: editable.
  static constexpr int kChannel = 86, kEditable = 87;
  static constexpr int32_t kStart = 4900, kHold = 5000, kClosing = 10000, kQuit = 999900;

  ~Tsks_sc_edu() override;
  int GetCode() override { return 0x1022; }
  int Main(Tsks* scheduler) override;
  // Before the first frame: 0 editable at the start of a month, 1 view only.
  int SetMode(int mode) override;
  // 1 shows the money with this month's salary and bonus.
  int SetOption(int option);

  int Mode() const { return mode_; }
  int32_t Window() const { return window_.Handle(); }

 private:
  enum : int32_t { kWaitStart = 1, kWaitQuit = 2, kWaitShown = 16, kRunning = 32, kWaitAnswer = 48, kWaitGone = 64 };
  // The script's sub-context has moved cell 86 away from `value` (or is not running).
  bool Left(int32_t value) const;
  void OpenWindow(int view_only);
  int Finish();

  SceneWindow window_;
  SceneHome home_;
  int sub_ = 0;
  int mode_ = 0;
  int option_ = 0;
};
