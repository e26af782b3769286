// The narrow link from the item-select commands to the item-selection scene task: the commands create
// the task, fill its list, hand it the title and window parameters, start it and read the choice. The
// scene task implements this next to Tsks_task, and the commands reach it from the created task.
#pragma once

struct TaskLinkItemSelect {
  virtual ~TaskLinkItemSelect() = default;
  // Appends an id unless listed already; 0xFFFF (reported) when the list is full.
  virtual int AddItem(int id) = 0;
  virtual int Refresh() = 0;
  virtual int SetTitle(const char* text) = 0;
  virtual int SetParam1(int mode) = 0;
  virtual int SetParam2(int x, int y) = 0;
  virtual int SetParam3(int close_button) = 0;
  // 0xFFFF when already started.
  virtual int Start() = 0;
  // 0 while undecided, the chosen item id, or -1 when cancelled.
  virtual int GetResult() const = 0;
};
