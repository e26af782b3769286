// The narrow links from the holiday hub to the home sub-tasks it starts: the schedule information's
// mode (jobs or lessons) and the system menu's main-menu item. The sub-task classes implement them next
// to Tsks_task; the hub reaches them from the created task object, and a task without the link is
// started as it is.
#pragma once

struct SubTaskLinkMode {
  virtual ~SubTaskLinkMode() = default;
  // 2 jobs, 1 lessons.
  virtual int SetMode(int mode) = 0;
};

struct SubTaskLinkMenuItem {
  virtual ~SubTaskLinkMenuItem() = default;
  // 40015 save, 40016 load, 40019 back to the title (the main menu's items), 0 the menu itself.
  virtual int SetMenuItem(int id) = 0;
};
