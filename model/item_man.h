// The item manager as the save container and the new game reach it: only what they call.
// To be completed by the items work (catalogue, item box, equipment, save block); the global pointer
// stays null until that manager is created, and a save then holds no items block.
#pragma once

class ByteReader;
class ByteWriter;

class ItemMan {
 public:
  int Clear();
  int AddItem(int id, int count);
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
};

inline ItemMan* cItemMan = nullptr;
