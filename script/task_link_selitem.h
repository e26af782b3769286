// What the item commands ask of the item-select task (task code 0x1F02): the ids it lists, its title,
// mode and window value, its start and the player's choice. The item-select task implements it; the
// commands reach it through the task object the scheduler holds.
#pragma once
#include <cstdint>

constexpr int kTaskCodeSelItem = 0x1F02;

struct TaskLinkSelItem {
  virtual ~TaskLinkSelItem() = default;
  virtual int AddItem(int id) = 0;              // appends an id to the list
  virtual int Refresh() = 0;                    // redraws the list after additions
  virtual int SetTitle(const char* title) = 0;  // Big5, copied
  virtual int SetParam1(int32_t value) = 0;     // the window value the script set beforehand
  virtual int SetParam3(int32_t mode) = 0;      // the screen's mode (1 unless the script names one)
  virtual int Start() = 0;                      // shows the screen on what was handed over
  virtual int GetResult() = 0;                  // 0 while undecided, the chosen id, or -1 cancelled
};
