// Shumi: the daughter's interests (updates left, up to 20 interest codes 1-19 and a counter per code)
// with their names and the 168-byte save block.
#pragma once
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

class Shumi {
 public:
  static constexpr int kMax = 20;
  static constexpr size_t kSaveSize = 168;

  void Reset();
  int GetList(int* count, int* updates_left, int* codes) const;
  // The Big5 name of interest 1-19; other codes give an empty text and 0xffff.
  static int GetName(int code, char* buffer, size_t cap);
  // Replaces the interests by up to four codes; codes not above 0 are skipped.
  int SetDebug(const int* codes, int n);
  int Counter(int code) const { return code >= 0 && code < kMax ? counters_[code] : 0; }

  int Save(ByteWriter& w) const;
  // Reads the block as it stands; a short block refuses the load and changes nothing.
  int Load(ByteReader& r);
  // The block's fields in their saved order, for both directions (see core/save_transfer.h).
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  int32_t updates_left_ = 0;
  int32_t count_ = 0;
  int32_t codes_[kMax] = {};
  int32_t counters_[kMax] = {};
};
