// What the adventure task asks of its map walk (task code 0x1050). The map walk implements it; the
// adventure finds it with FindBouMapLink.
#pragma once
#include <cstdint>

#include "core/tsks_find.h"

constexpr int kTaskCodeBouMap = 0x1050;

// The event a check point drew. `present` is the roll's result (0: no event).
struct BouMapEvent {
  int32_t present = 0;
  int32_t enemy = 0;  // 1 an enemy or area event, 0 a find
  int32_t find = 0;   // 1 when a find carries a treasure
  int32_t value = 0;  // the enemy kind, or the find value / 100
  int32_t right = 0;  // the picture number of the screen right of the position
  int32_t goal = 0;   // the step's goal flag
};

struct BouMapLink {
  virtual ~BouMapLink() = default;
  virtual int Halt() = 0;
  virtual int Resume() = 0;  // 0xFFFF when already walking
  virtual int ShowEvent() = 0;
  virtual int IsEventShown() = 0;
  virtual int IsWalking() = 0;
  virtual int GetEvent(BouMapEvent* out) = 0;  // 1 when an event is present, else 0
  virtual int SavePos() = 0;
  virtual int RestorePos() = 0;
  virtual int UpdateStrips() = 0;
  virtual int ResetEncounters() = 0;
  virtual int GetProgress(int32_t* walked, int32_t* length) = 0;  // step index and step count
};

inline BouMapLink* FindBouMapLink() { return FindTaskAs<BouMapLink>(kTaskCodeBouMap); }
