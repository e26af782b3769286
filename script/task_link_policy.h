// The narrow link from a script command or a scene to the upbringing-policy scene task: the caller
// creates the task and sets the mode it opens in (and whether it shows the money line). The scene task
// implements this next to Tsks_task, and the caller reaches it from the created task object.
#pragma once

struct TaskLinkPolicy {
  virtual ~TaskLinkPolicy() = default;
  // 0: the policy screen for next month; other modes belong to the scene.
  virtual int SetMode(int mode) = 0;
  // 1: the money line with the parent's extra amounts. A task without that line ignores it.
  virtual int SetOption(int) { return 0; }
};
