// The narrow link from a script command or a scene to the upbringing-policy scene task: the caller
// creates the task and sets the mode it opens in (and, from a scene, its option). The scene task implements this next
// to Tsks_task, and the command reaches it from the created task object.
#pragma once

struct TaskLinkPolicy {
  virtual ~TaskLinkPolicy() = default;
  // 0: the policy screen for next month; other modes belong to the scene.
  virtual int SetMode(int mode) = 0;
  // 1 shows the money line with the parent's extra amounts; a task without that line ignores it.
  virtual int SetOption(int /*option*/) { return 0; }
};
