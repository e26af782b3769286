// Shumi: the daughter's interests (updates left, up to 20 interest codes 1-19 and a counter per code),
// how they are chosen anew from her logic and sociability, the items each interest makes her buy, their
// names and the 168-byte save block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;
class Musume;

class Shumi {
 public:
  static constexpr int kMax = 20;
  static constexpr size_t kSaveSize = 168;

  Shumi() = default;
  // Copies take the record only: the interests belong to the daughter that holds them.
  Shumi(const Shumi& o) { CopyRecord(o); }
  Shumi& operator=(const Shumi& o) {
    CopyRecord(o);
    return *this;
  }
  // The daughter whose personality values choose the interests.
  void SetOwner(const Musume* owner) { owner_ = owner; }

  void Reset();
  // Once per holiday at home: counts the updates down, chooses new interests when they run out, and
  // counts each chosen interest once.
  int MonthlyUpdate();
  int GetList(int* count, int* updates_left, int* codes) const;
  // The Big5 name of interest 1-19; other codes give an empty text and 0xffff.
  static int GetName(int code, char* buffer, size_t cap);
  // The interest counted most often (a random one of a tie), 0 when none was counted.
  int GetTop() const;
  // Replaces the interests by up to four codes; codes not above 0 are skipped.
  int SetDebug(const int* codes, int n);
  // The items of the chosen interests, in their order, ended by 0; count excludes the end.
  int CollectItems(std::vector<int>* list, int* count) const;
  int Counter(int code) const { return code >= 0 && code < kMax ? counters_[code] : 0; }

  int Save(ByteWriter& w) const;
  // Reads the block as it stands; a short block refuses the load and changes nothing.
  int Load(ByteReader& r);
  // The block's fields in their saved order, for both directions (see core/save_transfer.h).
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  void CopyRecord(const Shumi& o);
  void Choose();
  int Param(int code) const;

  int32_t updates_left_ = 0;
  int32_t count_ = 0;
  int32_t codes_[kMax] = {};
  int32_t counters_[kMax] = {};
  const Musume* owner_ = nullptr;
};
