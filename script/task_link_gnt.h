// What the script engine asks of the notebook task (task code 0x1025): the date and value it opens
// the notebook window on. The notebook task implements it; the script command that starts the task
// reaches it through the task object the scheduler made.
#pragma once
#include <cstdint>

constexpr int kTaskCodeNotebook = 0x1025;

struct TaskLinkGnt {
  virtual ~TaskLinkGnt() = default;
  // Year, month, day and the script's value; the task opens on them once they are set.
  virtual int SetParam(int32_t year, int32_t month, int32_t day, int32_t value) = 0;
};
