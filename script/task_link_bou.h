// What the battle task, the adventure windows and the adventure commands ask of the adventure task
// (task code 0x102C). The adventure task implements it; others find it with FindTaskLinkBou.
#pragma once
#include <cstdint>

#include "core/tsks_find.h"

constexpr int kTaskCodeBou = 0x102C;

struct TaskLinkBou {
  virtual ~TaskLinkBou() = default;
  virtual int32_t GetLayer() = 0;  // the adventure screen's texture ("bou\bouken"), 0 while none
  virtual int32_t GetSpot() = 0;   // the current event id (enemy kind or event number)
  // The eight action-use points of the battle just ended, into the pending gains.
  virtual int SetBattleResult(const int32_t points[8]) = 0;
  virtual int AddGains() = 0;  // adds the pending gains to the totals and clears them
  virtual int AddBattleTotals(const int32_t totals[6]) = 0;
  virtual int ClearEvent() = 0;  // clears the current event's goal flag
};

inline TaskLinkBou* FindTaskLinkBou() { return FindTaskAs<TaskLinkBou>(kTaskCodeBou); }
