// What the battle commands and the battle windows ask of the battle task (task code 0x1030). The
// battle task implements it; others find it with FindTaskLinkBtl.
#pragma once
#include <cstdint>

#include "core/tsks_find.h"

constexpr int kTaskCodeBtl = 0x1030;

struct TaskLinkBtl {
  virtual ~TaskLinkBtl() = default;
  virtual int SetEnemy(const char* name) = 0;  // the battle name, at most 31 bytes kept
  virtual int SetHidden() = 0;                 // the command window opens off screen
  virtual int Start() = 0;                     // begins a turn
  virtual int IsRunning() = 0;                 // 1 while a turn runs
  // The turn's four result words, already scaled: class·100, value·100, MP cost·100, raw cost·100.
  virtual int GetResult(int32_t out[4]) = 0;
  virtual int DisTalk() = 0;  // talk disabled for this battle
  virtual int SetSpareFlag() = 0;
  virtual int GetSpareFlag() = 0;   // 1 or 0
  virtual int32_t GetTex() = 0;     // the battle windows' sheet ("win_btl"), 0 while none
};

inline TaskLinkBtl* FindTaskLinkBtl() { return FindTaskAs<TaskLinkBtl>(kTaskCodeBtl); }
