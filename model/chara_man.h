// The character manager as the save container and the new game reach it: only what they call.
// To be completed by the characters work (daughter, parent, friends, princes, snapshot); the global
// pointer stays null until that manager is created, and a save then holds no characters block.
#pragma once

class ByteReader;
class ByteWriter;

class CharaMan {
 public:
  int Reset();
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
};

inline CharaMan* cCharaMan = nullptr;
