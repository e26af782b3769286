// The in-game calendar: date and hour (2001-2009), weekday, term, week and month counts, day index
// arithmetic (Monday 2001-01-01 is day 0), the holiday and vacation table with its special-day flags,
// and the 24-byte save block. One instance, reached through cCalendar.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

// Special-day flags of a date, combined by bitwise or.
enum SpecialDayFlag {
  kDayHoliday = 1,
  kDaySubstitute = 2,
  kDaySummer = 4,
  kDayWinter = 8,
  kDaySpring = 16,
  kDaySunday = 32,
};

struct SpecialDay {
  std::string name;  // Big5
  int kind = 0;
  int first = 0;  // day indices, first <= last
  int last = 0;
};

struct SpecialDayList {
  int count = 0;
  std::vector<SpecialDay> days;  // in HolidayTable order
};

// One row of the fixed holiday table: dates as yyyymmdd.
struct HolidayRow {
  const char* name;  // Big5
  int kind;
  int start;
  int end;
};
// The 128 rows followed by a row whose name is null.
const HolidayRow* HolidayTable();

class Calendar {
 public:
  Calendar();

  int SetHour(int hour) {
    hour_ = hour;
    return 0;
  }
  int GetHour() const { return hour_; }
  int GetTimeBand() const;
  int GetSeason() const;
  int SetDate(int year, int month, int day);
  int NextDay();
  void GetDate(int* year, int* month, int* day) const;
  int GetDateEx(int* year, int* month, int* day, int* weekday, int* flags) const;
  int GetTerm(int* term) const;
  // Saturated to the int range: a loaded date is taken as it stands.
  int GetMonthCount() const {
    const int64_t n = month_ + 12 * int64_t{year_} - 24015;
    return static_cast<int>(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
  }
  int GetWeekCount() const { return GetWeekOf(year_, month_, day_); }
  int GetWeekOf(int year, int month, int day) const;
  int GetMonthInfo(int year, int month, int* weekday, int* length) const;
  int AddDays(int* year, int* month, int* day, int n) const;
  int GetSpecialDay(int year, int month, int day, int* flags) const;
  // The holiday name of the date (Big5), or an empty text; cap is the buffer size.
  int FindSpecialDay(int year, int month, int day, char* name, size_t cap) const;
  static int GetDayIndex(int year, int month, int day);
  static int DayIndexToDate(int index, int* year, int* month, int* day);
  static int GetWeekdayOf(int year, int month, int day) { return GetWeekday(GetDayIndex(year, month, day)); }
  static int GetWeekday(int index);
  static int GetTermOf(int year, int month, int day) { return TermOfIndex(GetDayIndex(year, month, day)); }
  static int GetMonthLength(int year, int month, int* length);
  static int GetZodiac(int month, int day, int* sign);
  int IsMonthEnd() const;
  int GetEventPeriod(int term, int kind, int* first, int* last) const;

  // Six int32: year, term, month, day, weekday, hour.
  int Save(ByteWriter& w) const;
  // Reads the six values as they are (nothing recomputed); a short block refuses the load (0xffff,
  // stream failed) and changes nothing. An open calendar window is then told to redraw.
  int Load(ByteReader& r);
  // The block's fields in their saved order, for both directions (see core/save_transfer.h).
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

  const SpecialDayList& SpecialDays() const { return special_; }

 private:
  static int TermOfIndex(int index);
  int Flags(int index, int weekday, const SpecialDay** first_match) const;

  int year_ = 2001;
  int term_ = 1;
  int month_ = 4;
  int day_ = 8;
  int weekday_ = 7;
  int hour_ = 10;
  SpecialDayList special_;
};

extern Calendar* cCalendar;
