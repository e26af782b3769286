// The link to a task that opens in a mode set from outside before its first frame: the save/load task
// (0 save, 1 load, with a result word it writes when done) and the schedule information task (2 jobs,
// 1 lessons) share one setter, so a caller sets either through this base.
#pragma once
#include <cstdint>

#include "scenes/sub_task_link.h"

struct FileModeLink : SubTaskLinkMode {
  // The word the task writes its result into (the save/load task only); 0.
  virtual int SetResultPtr(int32_t* word) {
    (void)word;
    return 0;
  }
};
