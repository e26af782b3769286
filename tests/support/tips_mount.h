// A hit-area manager and a tooltip manager installed as the game's own for the object's lifetime,
// for tests of parts that carry tooltips.
#pragma once
#include "core/hit_area.h"
#include "core/tips.h"

struct TipsMount {
  TipsMount() {
    cHitAreaMan = &hits;
    cTips = &tips;
  }
  ~TipsMount() {
    cTips = nullptr;
    cHitAreaMan = nullptr;
  }
  TipsMount(const TipsMount&) = delete;
  TipsMount& operator=(const TipsMount&) = delete;

  HitAreaMan hits;
  Tips tips;
};
