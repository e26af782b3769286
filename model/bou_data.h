// The adventure progress manager as the daughter's parameters, her new-game setup and the save
// container reach it: only what they call. To be completed by the adventure-progress work (areas,
// defeat counters, save block); the global pointer stays null until that manager is created, and
// callers then read no defeats, reset no areas and save no progress.
#pragma once

class ByteReader;
class ByteWriter;

class BouData {
 public:
  int GetTotalDefeats() const;
  int ResetAreas();
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
};

inline BouData* cBouData = nullptr;
