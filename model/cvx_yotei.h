// CvxYotei: the appointment calendar, a fixed table of 384 dated entries (type, code, date, hour,
// event name, display text) set up with New Year, the school's fixed events and the spring holidays,
// and kept in the schedule block as raw 108-byte records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;

#pragma pack(push, 1)
struct YoteiEntry {
  int16_t type = 0;
  int16_t code = 0;
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  char name[32] = {};
  char text[64] = {};
};
#pragma pack(pop)
static_assert(sizeof(YoteiEntry) == 108);

class CvxYotei {
 public:
  static constexpr int kEntries = 384;

  CvxYotei();

  int Setup();
  int SetEntryYotei(int type, int year, int month, int day, int hour, const char* name, const char* text, int code);
  int GetEntry(int year, int month, int day, YoteiEntry* out) const;
  int GetEntryAt(int year, int month, int day, int hour, int* type, int* code, char* name, char* text) const;
  int SearchEntry(int kind, int year, int month, int day, int* hour, char* name, char* text, int* code) const;
  int DeleteEntry(int year, int month, int day, int hour);
  int PurgeOld();
  // Appends one line per used entry to text, then a line break.
  int Dump(std::string& text) const;
  int UsedCount() const;
  const YoteiEntry& At(int i) const { return entries_[static_cast<size_t>(i)]; }

  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  const YoteiEntry* Find(int year, int month, int day, int hour) const;
  YoteiEntry entries_[kEntries] = {};
};
