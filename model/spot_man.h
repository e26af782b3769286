// The place manager as the save container reaches it: only what it calls.
// To be completed by the places work (places, visits, pictures, save block); the global pointer stays
// null until that manager is created, and a save then holds no places block.
#pragma once

class ByteReader;
class ByteWriter;

class SpotMan {
 public:
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
};

inline SpotMan* cSpotMan = nullptr;
