// The item manager as the daughter's monthly rules reach it: catalogue records (for prices) and the
// worn dress. To be completed by the items work (catalogue, item box, equipment, save block); the
// global pointer stays null until that manager is created, and callers then find no prices and
// change no dress.
#pragma once

class ItemRecord {
 public:
  int GetPrice() const;
};

class ItemMan {
 public:
  // The catalogue record of an id: 0, or 0xffff and no record.
  int GetRecord(int id, ItemRecord** out);
  int SlipOnItem(int id);
};

inline ItemMan* cItemMan = nullptr;
