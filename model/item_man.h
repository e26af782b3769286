// The item manager as the daughter's monthly rules, the save container and the new game reach it:
// catalogue records (for prices), the worn dress, the item box and its save block. To be completed by
// the items work; the global pointer stays null until that manager is created, and callers then find
// no prices, change no dress and save no items.
#pragma once

class ByteReader;
class ByteWriter;

class ItemRecord {
 public:
  int GetPrice() const;
};

class ItemMan {
 public:
  // The catalogue record of an id: 0, or 0xffff and no record.
  int GetRecord(int id, ItemRecord** out);
  int SlipOnItem(int id);
  int Clear();
  int AddItem(int id, int count);
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
};

inline ItemMan* cItemMan = nullptr;
