// The adventure progress manager as the daughter's parameters and her new-game setup reach it: only
// what they call. To be completed by the adventure-progress work (areas, defeat counters, save
// block); the global pointer stays null until that manager is created, and callers then read no
// defeats and reset no areas.
#pragma once

class BouData {
 public:
  int GetTotalDefeats() const;
  int ResetAreas();
};

inline BouData* cBouData = nullptr;
