// Calendar: date arithmetic through the day index, terms, counts, special days and the save block.
#include "model/calendar.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/owner_hooks.h"
#include "core/save_transfer.h"
#include "model/musume.h"
#include "platform/big5.h"

// Keeps the game's current date and answers date questions by turning a date into a day index,
// doing whole-day arithmetic on it and turning it back. Terms, weeks and special days are worked
// out from that index, and a date outside 2001-2009 counts as index 0. The fixed holiday table
// feeds both the special-day list built in the constructor and the period search. SetDate renews
// weekday and term together with the date, while a load takes all of them as saved.
Calendar* cCalendar = nullptr;

namespace {

constexpr int kFail = 0xffff;
constexpr int kMonthLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Day index at which each term begins: 461 is 2002-04-07, so index 460 is still term 1 and 461 is
// term 2. The last entry lies beyond any date ValidDate accepts.
constexpr int kTermStart[] = {0, 461, 825, 1189, 1553, 1924, 2288, 2652, 3017, 999999};

// Divisibility by 4 is enough here, since no century year lies in 2001-2009.
bool IsLeap(int year) { return year % 4 == 0; }
int MonthLen(int year, int month) { return month == 2 && IsLeap(year) ? 29 : kMonthLength[month - 1]; }
int YearLen(int year) { return IsLeap(year) ? 366 : 365; }
bool ValidDate(int year, int month, int day) {
  // The month is tested before MonthLen runs, because MonthLen uses it as an array index.
  return year >= 2001 && year <= 2009 && month >= 1 && month <= 12 && day >= 1 && day <= MonthLen(year, month);
}

// Per school year 2001-2008 (columns), the month*100+day of each row's dates.
struct YearRows {
  int sea, respect, sports, adult, spring_eq;  // rows 5, 6, 8, 11, 13
  int summer_from, summer_to, winter_from, winter_to, spring_from, spring_to;
};
constexpr YearRows kYears[8] = {
    {716, 917, 1008, 114, 321, 722, 902, 1223, 107, 324, 407},
    {715, 915, 1014, 113, 321, 721, 901, 1222, 107, 316, 406},
    {721, 915, 1013, 112, 320, 720, 831, 1223, 107, 320, 404},
    {719, 920, 1011, 110, 320, 725, 905, 1223, 107, 320, 403},
    {718, 919, 1010, 109, 321, 724, 904, 1223, 109, 319, 409},
    {717, 918, 1009, 108, 321, 723, 903, 1223, 108, 325, 408},
    {716, 917, 1008, 114, 320, 722, 902, 1223, 107, 323, 406},
    {721, 915, 1013, 112, 320, 720, 831, 1223, 107, 315, 405},
};

std::array<HolidayRow, 129> BuildTable() {
  std::array<HolidayRow, 129> t{};
  size_t n = 0;
  for (int i = 0; i < 8; ++i) {
    // One pass covers a school year, so dates from January to the spring vacation take the next
    // calendar year: for i = 0 the winter vacation runs from 20011223 to 20020107.
    const int y = (2001 + i) * 10000, ny = (2002 + i) * 10000;
    const YearRows& r = kYears[i];
    auto day = [&](const char* name, int date) { t[n++] = {B5(name), 1, date, date}; };
    day("昭和之日", y + 429);
    day("憲法紀念日", y + 503);
    day("綠色之日", y + 504);
    day("兒童節", y + 505);
    day("海之日", y + r.sea);
    day("敬老之日", y + r.respect);
    day("秋分之日", y + 923);
    day("體育之日", y + r.sports);
    day("文化之日", y + 1103);
    day("勞動感謝日", y + 1123);
    day("成人之日", ny + r.adult);
    day("建國紀念日", ny + 211);
    day("春分之日", ny + r.spring_eq);
    t[n++] = {B5("暑假"), 4, y + r.summer_from, y + r.summer_to};
    t[n++] = {B5("寒假"), 8, y + r.winter_from, ny + r.winter_to};
    t[n++] = {B5("春假"), 16, ny + r.spring_from, ny + r.spring_to};
  }
  // Eight years of 16 rows fill 128 entries; the loops in the constructor and in GetEventPeriod
  // stop at this null name.
  t[n] = {nullptr, 0, 0, 0};
  return t;
}

int IndexOf(int yyyymmdd) { return Calendar::GetDayIndex(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100); }

}  // namespace

const HolidayRow* HolidayTable() {
  static const std::array<HolidayRow, 129> table = BuildTable();
  return table.data();
}

Calendar::Calendar() {
  const HolidayRow* rows = HolidayTable();
  int n = 0;
  while (rows[n].name) ++n;
  special_.count = n;
  special_.days.reserve(n);
  for (int i = 0; i < n; ++i) {
    const int a = IndexOf(rows[i].start), b = IndexOf(rows[i].end);
    special_.days.push_back({rows[i].name, rows[i].kind, std::min(a, b), std::max(a, b)});
  }
}

int Calendar::GetTimeBand() const {
  if (hour_ >= 6 && hour_ <= 9) return 1;
  if (hour_ >= 10 && hour_ <= 16) return 2;
  if (hour_ == 17) return 3;
  // Hours 0-5 and 18 onwards end here, as does any value outside the day, since SetHour does not
  // check.
  return 4;
}

int Calendar::GetSeason() const {
  if (month_ >= 3 && month_ <= 5) return 1;
  if (month_ >= 6 && month_ <= 8) return 17;
  if (month_ >= 9 && month_ <= 11) return 33;
  return 49;
}

int Calendar::TermOfIndex(int index) {
  int n = 0;
  for (int start : kTermStart)
    if (start <= index) ++n;
  return n;
}

// A refused date changes nothing. The school stage is updated last, when date, weekday and term
// already agree; the hour is left alone.
int Calendar::SetDate(int year, int month, int day) {
  if (!ValidDate(year, month, day)) return kFail;
  year_ = year;
  month_ = month;
  day_ = day;
  const int index = GetDayIndex(year, month, day);
  weekday_ = GetWeekday(index);
  term_ = TermOfIndex(index);
  if (cMusume) cMusume->UpdateSchoolStage();
  return 0;
}

// Going through the day index makes month and year ends need no special case. After 2009-12-31
// SetDate refuses 2010-01-01, so the date stays and 0 is still returned.
int Calendar::NextDay() {
  int y, m, d;
  DayIndexToDate(GetDayIndex(year_, month_, day_) + 1, &y, &m, &d);
  SetDate(y, m, d);
  return 0;
}

void Calendar::GetDate(int* year, int* month, int* day) const {
  if (year) *year = year_;
  if (month) *month = month_;
  if (day) *day = day_;
}

int Calendar::GetDateEx(int* year, int* month, int* day, int* weekday, int* flags) const {
  GetDate(year, month, day);
  if (weekday) *weekday = weekday_;
  if (flags) GetSpecialDay(year_, month_, day_, flags);
  return 0;
}

int Calendar::GetTerm(int* term) const {
  if (term) *term = term_;
  return 0;
}

// Weeks run from Sunday to Saturday, with 2001-04-08 opening week 1: 2001-04-14 gives 6 / 7 + 1 =
// 1 and 2001-04-15 gives 7 / 7 + 1 = 2.
int Calendar::GetWeekOf(int year, int month, int day) const {
  return (GetDayIndex(year, month, day) - GetDayIndex(2001, 4, 8)) / 7 + 1;
}

int Calendar::GetMonthInfo(int year, int month, int* weekday, int* length) const {
  if (year < 2001 || year > 2009 || month < 1 || month > 12) {
    if (weekday) *weekday = 0;
    if (length) *length = 0;
    return kFail;
  }
  if (weekday) *weekday = GetWeekdayOf(year, month, 1);
  if (length) *length = MonthLen(year, month);
  return 0;
}

// Changes only the caller's date, never the calendar's own; n may be negative.
int Calendar::AddDays(int* year, int* month, int* day, int n) const {
  if (!year || !month || !day) return kFail;
  DayIndexToDate(GetDayIndex(*year, *month, *day) + n, year, month, day);
  return 0;
}

// Combines the flags of all matching rows but reports only the first in table order. On 2003-07-21
// a holiday falls inside the summer vacation: the flags are 1 | 4 = 5 and the first match is the
// holiday, whose row comes earlier.
int Calendar::Flags(int index, int weekday, const SpecialDay** first_match) const {
  int flags = weekday == 7 ? kDaySunday : 0;
  if (first_match) *first_match = nullptr;
  for (const SpecialDay& s : special_.days) {
    int c = weekday == 7 ? kDaySunday : 0;
    // A holiday on a Sunday also marks the Monday after it: 2001-09-23 is a Sunday, so 2001-09-24
    // gets kDaySubstitute with that holiday as its match.
    if (s.kind == 1 && weekday == 1 && index == s.first + 1) {
      c = kDaySubstitute;
    } else if (index < s.first || index > s.last) {
      continue;
    } else {
      c |= s.kind;
    }
    flags |= c;
    if (first_match && !*first_match) *first_match = &s;
  }
  return flags;
}

int Calendar::GetSpecialDay(int year, int month, int day, int* flags) const {
  const int index = GetDayIndex(year, month, day);
  const int f = Flags(index, GetWeekday(index), nullptr);
  if (flags) *flags = f;
  return 0;
}

int Calendar::FindSpecialDay(int year, int month, int day, char* name, size_t cap) const {
  if (!name || cap == 0) return kFail;
  name[0] = '\0';
  const int index = GetDayIndex(year, month, day);
  const SpecialDay* match = nullptr;
  Flags(index, GetWeekday(index), &match);
  // Vacations have other kinds, so a day matched only by a vacation leaves the name empty. The
  // copy is limited to cap - 1 bytes to leave room for the terminator.
  if (match && match->kind == 1) {
    const size_t n = std::min(match->name.size(), cap - 1);
    std::memcpy(name, match->name.data(), n);
    name[n] = '\0';
  }
  return 0;
}

// Whole years, then whole months, then days: 2001-04-08 is 31 + 28 + 31 + 7 = 97. An impossible
// date gives 0, the same as 2001-01-01.
int Calendar::GetDayIndex(int year, int month, int day) {
  if (!ValidDate(year, month, day)) return 0;
  int index = 0;
  for (int y = 2001; y < year; ++y) index += YearLen(y);
  for (int m = 1; m < month; ++m) index += MonthLen(year, m);
  return index + day - 1;
}

// Undoes GetDayIndex for indices from 0 up: 461 less 365 leaves 96 in 2002, less 90 for January to
// March leaves 6, hence April 7. The result may pass 2009, which SetDate would refuse.
int Calendar::DayIndexToDate(int index, int* year, int* month, int* day) {
  int y = 2001, m = 1, rest = index;
  while (y < 2011 && rest >= YearLen(y)) rest -= YearLen(y++);
  while (m < 12 && rest >= MonthLen(y, m)) rest -= MonthLen(y, m++);
  if (year) *year = y;
  if (month) *month = m;
  if (day) *day = rest + 1;
  return 0;
}

int Calendar::GetWeekday(int index) {
  const int r = ((index % 7) + 7) % 7;  // a negative index still gives a weekday 1-7
  return r + 1;
}

int Calendar::GetMonthLength(int year, int month, int* length) {
  if (month < 1 || month > 12) {
    if (length) *length = 0;
    return kFail;
  }
  if (length) *length = MonthLen(year, month);
  return 0;
}

int Calendar::GetZodiac(int month, int day, int* sign) {
  static constexpr int kLimit[12] = {19, 18, 20, 19, 20, 21, 22, 22, 22, 23, 21, 21};
  static constexpr int kBefore[12] = {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  if (month < 1 || month > 12) {
    if (sign) *sign = 0;
    return kFail;
  }
  // kLimit holds the last day of the sign that is running when the month begins. March 20 gives
  // 12, and March 21 gives 12 % 12 + 1 = 1.
  const int s = day <= kLimit[month - 1] ? kBefore[month - 1] : kBefore[month - 1] % 12 + 1;
  if (sign) *sign = s;
  return 0;
}

int Calendar::IsMonthEnd() const {
  // The month comes from a save as it stands: out of range it is never a month end.
  if (month_ < 1 || month_ > 12) return 0;
  return day_ == MonthLen(year_, month_) ? 1 : 0;
}

// Finds the first row of the kind whose start lies in the term; the end is not tested. The first
// spring vacation starts at index 447 in term 1 and ends at 461, already term 2.
int Calendar::GetEventPeriod(int term, int kind, int* first, int* last) const {
  for (const HolidayRow* r = HolidayTable(); r->name; ++r) {
    if (r->kind != kind) continue;
    const int a = IndexOf(r->start);
    if (TermOfIndex(a) != term) continue;
    if (first) *first = a;
    if (last) *last = IndexOf(r->end);
    return 0;
  }
  if (first) *first = 0;
  if (last) *last = 0;
  return kFail;
}

// The order of these calls is the layout of the save block, so moving or adding a field makes
// existing saves unreadable. The special days are left out because the constructor rebuilds them.
template <class Self, class IO>
int Calendar::Transfer(Self& s, IO& io) {
  io.Field(s.year_);
  io.Field(s.term_);
  io.Field(s.month_);
  io.Field(s.day_);
  io.Field(s.weekday_);
  io.Field(s.hour_);
  return io.Ok() ? 0 : kFail;
}

int Calendar::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int Calendar::Load(ByteReader& r) {
  if (LoadBlock(*this, r, kFail) != 0) return kFail;
  // An open calendar window (kind 3) redraws its date.
  if (gOwnerHooks.calendar_loaded) gOwnerHooks.calendar_loaded();
  return 0;
}
