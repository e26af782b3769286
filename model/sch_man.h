// The schedule manager as the daughter's club setting reaches it: only what it calls.
// To be completed by the schedule work (plans, items, appointments, save block); the global pointer
// stays null until that manager is created, and a club change then updates no plan.
#pragma once

class SchMan {
 public:
  int SetClubPlan(int club);
  int EnterContestDays(int term, int club);
};

inline SchMan* cSchMan = nullptr;
