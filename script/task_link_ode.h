// What the outing commands ask of the outing task (task code 0x102B): the horizontal view position
// of its map and the layout that follows it. The outing task implements it; the commands reach it
// through the task object the scheduler holds.
#pragma once

constexpr int kTaskCodeOde = 0x102B;

struct TaskLinkOde {
  virtual ~TaskLinkOde() = default;
  virtual int SetPos(int x) = 0;   // the view's left edge in map pixels (0 or 800)
  virtual int UpdateLayout() = 0;  // places the map and its icons for the position
};
