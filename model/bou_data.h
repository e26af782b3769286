// The adventure progress manager as the daughter's parameters reach it: only what they call.
// To be completed by the adventure-progress work (areas, defeat counters, save block); the global
// pointer stays null until that manager is created, and callers then read no defeats.
#pragma once

class BouData {
 public:
  int GetTotalDefeats() const;
};

inline BouData* cBouData = nullptr;
