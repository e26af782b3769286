// ItemMan: the item catalogue read from "et\20.b", the family's item box (up to 256 ids with counts,
// kept sorted), their effects on the daughter (ownership, equipment, dress), the item lists of the item
// windows, icon cells, item scripts and the owned-items save block. One instance, reached through cItemMan.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

struct ItemRecord {
  int32_t id = 0;
  std::string name;     // Big5
  std::string text[2];  // the two descriptions
  int32_t price = 0;
  int32_t group = 0;
  int32_t type = 0;
  int32_t season = 0;  // first term x 10 + last term
  std::string own_effect, equip_effect, dress_effect, text4, text5;
  int32_t flag_a = 0, flag_b = 0, flag_c = 0;

  int GetName(char* buffer, size_t cap) const;
  // Description 0 or 1; another index gives an empty text and 0xffff.
  int GetText(int index, char* buffer, size_t cap) const;
  int GetPrice() const { return price; }
  int GetType() const { return type; }
  int GetFlags() const { return flag_b; }
  // 1 before the season's first term, 2 after its last term, 0 inside (the calendar's term).
  int InSeason() const;
};

class ItemBox {
 public:
  static constexpr int kMax = 256;
  struct Entry {
    int32_t id = 0;
    int32_t count = 0;
  };

  int AddItem(int id, int n);
  // The count left (above 0), 0 when the entry was dropped, -1 for an id not held.
  int SubItem(int id, int n);
  int GetCount(int id) const;
  void Rewind() { iter_ = 0; }
  // The next owned id and its count, 0 at the end.
  int Next(int* count);
  int Clear();
  int Size() const { return count_; }
  const Entry& At(int i) const { return entries_[static_cast<size_t>(i)]; }

  // int32 n, then n x {id, count} in ascending id order (compacted and sorted first).
  int Save(ByteWriter& w) const;
  // Empties the box and reads the block; a short block, a negative n or one above 256 refuses the load
  // and leaves the box as it was.
  int Load(ByteReader& r);

 private:
  void CompactAndSort();
  int32_t count_ = 0;
  Entry entries_[kMax] = {};
  int32_t iter_ = 0;
};

class ItemMan {
 public:
  static constexpr int kMaxRecords = 256;
  static constexpr int kScriptBank = 19;

  ItemMan();

  int LoadItems();
  // The record of an id, or 0xffff and null.
  int GetRecord(int id, const ItemRecord** out) const;
  int GetRecord(int id, ItemRecord** out);
  int RecordCount() const { return static_cast<int>(records_.size()); }
  int Clear();
  int AddItem(int id, int n);
  // 0xffff when the id is not owned.
  int SubItem(int id, int n);
  int GetCount(int id) const { return box_.GetCount(id); }
  int Equip(int id);
  int Unequip(int id);
  int SlipOnItem(int id);
  // Each writes up to capacity matching owned ids (in box order) after clearing capacity entries, and
  // returns the number of matches, which may exceed the capacity.
  int ListByGroup(int group, int* list, int capacity) const;
  int ListByType(int type, int* list, int capacity) const;
  int ListFlagged(int* list, int capacity) const;
  int ListGifts(int* list, int capacity) const;
  int GetIconCell(int id, int* x, int* y) const;
  int RunItemScript(int id);
  int IsItemScriptRunning() const;

  const ItemBox& Box() const { return box_; }

  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  template <class Match>
  int List(int* list, int capacity, Match match) const;
  static int SlotOfType(int type);

  ItemBox box_;
  std::vector<ItemRecord> records_;
  int32_t script_ = 0;
};

inline ItemMan* cItemMan = nullptr;
