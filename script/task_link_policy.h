// The narrow link from a script command to the upbringing-policy scene task: the command creates the
// task and sets the mode it opens in. The scene task implements this next to Tsks_task, and the command
// reaches it from the created task object.
#pragma once

struct TaskLinkPolicy {
  virtual ~TaskLinkPolicy() = default;
  // 0: the policy screen for next month; other modes belong to the scene.
  virtual int SetMode(int mode) = 0;
};
