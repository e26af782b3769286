// Calendar: day index and date arithmetic across month and year ends, terms, week and month counts,
// special days and names, zodiac signs, event periods and the save block.
#include "model/calendar.h"

#include <gtest/gtest.h>

#include "core/byte_stream.h"
#include "core/owner_hooks.h"
#include "platform/big5.h"

namespace {

// Tests the calendar as date arithmetic and as an object with a current date and hour. Dates are
// turned into a day index that counts from 0 on 2001-01-01, and the expected weekdays, weeks and
// event periods can be checked against that index. Refused input returns 0xffff and leaves the
// current date alone. The last tests pass the state through its 24-byte save block, which Load
// takes over without recomputing the weekday or checking the month.
struct DateCase {
  int y, m, d;
  int index, weekday, term, week;
};

// Weekdays run from 1 for Monday to 7 for Sunday. The week is (index - 97) / 7 + 1: index 104
// gives 7 / 7 + 1 = 2, and index 0 gives -13 + 1 = -12. Because of the truncation, the six days
// before index 97 also fall in week 1.
TEST(Calendar, DayIndexWeekdayTermAndWeek) {
  const DateCase cases[] = {
      {2001, 1, 1, 0, 1, 1, -12},  // (0 - 97) / 7 truncates toward zero
      {2001, 4, 8, 97, 7, 1, 1},     {2001, 4, 14, 103, 6, 1, 1},    {2001, 4, 15, 104, 7, 1, 2},
      {2001, 12, 31, 364, 1, 1, 39}, {2002, 1, 1, 365, 2, 1, 39},    {2002, 4, 6, 460, 6, 1, 52},
      {2002, 4, 7, 461, 7, 2, 53},   {2004, 2, 29, 1154, 7, 3, 152}, {2009, 4, 6, 3017, 1, 9, 418},
  };
  for (const DateCase& c : cases) {
    Calendar cal;
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    EXPECT_EQ(Calendar::GetDayIndex(c.y, c.m, c.d), c.index);
    EXPECT_EQ(Calendar::GetWeekdayOf(c.y, c.m, c.d), c.weekday);
    EXPECT_EQ(Calendar::GetTermOf(c.y, c.m, c.d), c.term);
    EXPECT_EQ(cal.GetWeekOf(c.y, c.m, c.d), c.week);
    int y, m, d;
    Calendar::DayIndexToDate(c.index, &y, &m, &d);
    // Packing the date as yyyymmdd compares three values at once and lets a failure print a
    // readable date.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
}

TEST(Calendar, ConstructionAndCounts) {
  Calendar cal;
  int y, m, d, w, term;
  cal.GetDateEx(&y, &m, &d, &w, nullptr);
  cal.GetTerm(&term);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20010408);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(term, 1);
  EXPECT_EQ(cal.GetHour(), 10);
  EXPECT_EQ(cal.GetWeekCount(), 1);
  EXPECT_EQ(cal.GetMonthCount(), 1);
  cal.SetDate(2009, 3, 31);
  // Months count from April 2001 as 1, so March 2009 is 8 * 12 = 96.
  EXPECT_EQ(cal.GetMonthCount(), 96);
  EXPECT_EQ(cal.SpecialDays().count, 128);
}

TEST(Calendar, SetDateValidatesAndNextDayCrossesEnds) {
  Calendar cal;
  EXPECT_EQ(cal.SetDate(2004, 2, 29), 0);
  EXPECT_EQ(cal.SetDate(2008, 2, 29), 0);
  // A leap day in a common year, the days just outside 2001 to 2009, month 13, April 31 and day 0.
  for (auto [y, m, d] :
       {std::tuple{2005, 2, 29}, {2010, 1, 1}, {2000, 12, 31}, {2003, 13, 1}, {2003, 4, 31}, {2003, 4, 0}}) {
    EXPECT_EQ(cal.SetDate(y, m, d), 0xffff) << y << "-" << m << "-" << d;
  }
  int y, m, d;
  cal.GetDate(&y, &m, &d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20080229);  // refused dates changed nothing

  // Month ends with and without a leap day, a year end, and the last supported day, where NextDay
  // stays put.
  const int steps[][2] = {{20040228, 20040229}, {20040229, 20040301}, {20050228, 20050301},
                          {20011231, 20020101}, {20010430, 20010501}, {20091231, 20091231}};
  for (const auto& s : steps) {
    cal.SetDate(s[0] / 10000, s[0] / 100 % 100, s[0] % 100);
    cal.NextDay();
    cal.GetDate(&y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, s[1]) << s[0];
  }
  int w, term;
  cal.SetDate(2002, 4, 6);
  // NextDay has to refresh the weekday and term too: this step goes from Saturday to Sunday and
  // from term 1 to 2.
  cal.NextDay();
  cal.GetDateEx(nullptr, nullptr, nullptr, &w, nullptr);
  cal.GetTerm(&term);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(term, 2);
}

TEST(Calendar, AddDaysMonthInfoAndLengths) {
  Calendar cal;
  int y = 2003, m = 12, d = 25;
  // AddDays works in place on the caller's variables, so the second call starts from 2004-01-04
  // and goes back over the year end.
  cal.AddDays(&y, &m, &d, 10);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20040104);
  cal.AddDays(&y, &m, &d, -35);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20031130);
  int wd, len;
  EXPECT_EQ(cal.GetMonthInfo(2001, 4, &wd, &len), 0);
  EXPECT_EQ(wd, 7);  // 2001-04-01 was a Sunday
  EXPECT_EQ(len, 30);
  EXPECT_EQ(cal.GetMonthInfo(2010, 1, &wd, &len), 0xffff);
  // A refused query overwrites the length with 0, so the 30 from the earlier call does not
  // survive.
  EXPECT_EQ(len, 0);
  EXPECT_EQ(Calendar::GetMonthLength(2008, 2, &len), 0);
  EXPECT_EQ(len, 29);
  EXPECT_EQ(Calendar::GetMonthLength(2008, 0, &len), 0xffff);
  EXPECT_EQ(len, 0);
  cal.SetDate(2004, 2, 29);
  EXPECT_EQ(cal.IsMonthEnd(), 1);
  cal.SetDate(2005, 2, 28);
  EXPECT_EQ(cal.IsMonthEnd(), 1);
  cal.SetDate(2004, 2, 28);
  EXPECT_EQ(cal.IsMonthEnd(), 0);
}

TEST(Calendar, HoursAndSeasons) {
  Calendar cal;
  // The hours sit on the edges of the bands: 6 to 9 is 1, 10 to 16 is 2, 17 is 3, and the rest,
  // including a negative hour, is 4.
  const int bands[][2] = {{5, 4}, {6, 1}, {9, 1}, {10, 2}, {16, 2}, {17, 3}, {18, 4}, {-3, 4}};
  for (const auto& b : bands) {
    cal.SetHour(b[0]);
    EXPECT_EQ(cal.GetTimeBand(), b[1]) << b[0];
  }
  // The season codes are 16 apart and change with the month; December belongs with the following
  // January and February.
  const int seasons[][2] = {{3, 1}, {5, 1}, {6, 17}, {8, 17}, {9, 33}, {11, 33}, {12, 49}, {1, 49}, {2, 49}};
  for (const auto& s : seasons) {
    cal.SetDate(2003, s[0], 1);
    EXPECT_EQ(cal.GetSeason(), s[1]) << s[0];
  }
}

struct SpecialCase {
  int date;
  int flags;
  const char* name;  // UTF-8, empty for none
};

// The flags add up: 33 is 32 for a Sunday plus 1. In these rows 2 marks a Monday after a Sunday
// holiday, and 2001-04-30 takes the name of the day before it.
TEST(Calendar, SpecialDaysAndNames) {
  const SpecialCase cases[] = {
      {20010429, 33, "昭和之日"}, {20010430, 2, "昭和之日"},  {20030721, 5, "海之日"}, {20030810, 36, ""},
      {20010408, 32, ""},         {20010410, 0, ""},          {20011225, 8, ""},       {20020107, 8, ""},
      {20030505, 3, "綠色之日"},  {20050321, 18, "春分之日"}, {20090406, 0, ""},  // 2005-03-20 fell on a Sunday
  };
  Calendar cal;
  char name[32];
  for (const SpecialCase& c : cases) {
    const int y = c.date / 10000, m = c.date / 100 % 100, d = c.date % 100;
    // Starting at -1 shows that a plain day really has 0 written to it.
    int flags = -1;
    cal.GetSpecialDay(y, m, d, &flags);
    cal.FindSpecialDay(y, m, d, name, sizeof name);
    EXPECT_EQ(flags, c.flags) << c.date;
    EXPECT_EQ(plat::Big5ToUtf8(name), c.name) << c.date;
  }
  cal.SetDate(2001, 4, 29);
  int flags = 0;
  cal.GetDateEx(nullptr, nullptr, nullptr, nullptr, &flags);
  EXPECT_EQ(flags, 33);
}

TEST(Calendar, EventPeriodsAndZodiac) {
  Calendar cal;
  int first = -1, last = -1;
  // Period 1 reaches from December 2001 into January 2002, so an event may cross the year end.
  EXPECT_EQ(cal.GetEventPeriod(1, 8, &first, &last), 0);
  EXPECT_EQ(first, Calendar::GetDayIndex(2001, 12, 23));
  EXPECT_EQ(last, Calendar::GetDayIndex(2002, 1, 7));
  EXPECT_EQ(cal.GetEventPeriod(8, 16, &first, &last), 0);
  EXPECT_EQ(first, Calendar::GetDayIndex(2009, 3, 15));
  EXPECT_EQ(cal.GetEventPeriod(9, 4, &first, &last), 0xffff);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);

  // Each pair tests a sign's last day and the next sign's first. Sign 10 spans the year end, and
  // February 30 is accepted, so the day is not checked against the month's length.
  const int signs[][3] = {{3, 20, 12},  {3, 21, 1},  {4, 19, 1},  {4, 20, 2}, {12, 21, 9},
                          {12, 22, 10}, {1, 19, 10}, {1, 20, 11}, {2, 30, 12}};
  for (const auto& s : signs) {
    int sign = -1;
    EXPECT_EQ(Calendar::GetZodiac(s[0], s[1], &sign), 0);
    EXPECT_EQ(sign, s[2]) << s[0] << "/" << s[1];
  }
  int sign = -1;
  EXPECT_EQ(Calendar::GetZodiac(13, 1, &sign), 0xffff);
  EXPECT_EQ(sign, 0);
}

TEST(Calendar, SaveBlockRoundTripsAsItStands) {
  Calendar cal;
  cal.SetDate(2005, 7, 30);
  cal.SetHour(19);
  ByteWriter w;
  cal.Save(w);
  ASSERT_EQ(w.Size(), 24u);
  EXPECT_EQ(w.Bytes()[0], 2005 & 0xff);

  // A block whose weekday is out of step with the date loads unchanged.
  std::vector<uint8_t> bytes = w.Bytes();
  // The saved weekday is 6, a Saturday. Changing the low byte is enough, since the value fits in
  // one byte.
  bytes[16] = 3;  // weekday
  Calendar fresh;
  // Static so that the hook's lambda can count without a capture; the reset below keeps repeated
  // runs of the test correct.
  static int redraws;
  redraws = 0;
  gOwnerHooks.calendar_loaded = [] { ++redraws; };
  ByteReader r(bytes);
  EXPECT_EQ(fresh.Load(r), 0);
  // Restored straight after the load so that later tests do not call this counter.
  gOwnerHooks = DefaultOwnerHooks();
  EXPECT_EQ(redraws, 1);
  int wd = 0;
  fresh.GetDateEx(nullptr, nullptr, nullptr, &wd, nullptr);
  EXPECT_EQ(wd, 3);
  EXPECT_EQ(fresh.GetHour(), 19);
  ByteWriter again;
  fresh.Save(again);
  // Saving writes the stored weekday as it is, so the mismatch survives a load and save.
  EXPECT_EQ(again.Bytes(), bytes);
  fresh.NextDay();  // the next date sets the weekday from the date again
  fresh.GetDateEx(nullptr, nullptr, nullptr, &wd, nullptr);
  EXPECT_EQ(wd, Calendar::GetWeekdayOf(2005, 7, 31));
}

TEST(Calendar, TruncatedOrDamagedBlocks) {
  Calendar cal;
  cal.SetDate(2003, 5, 5);
  ByteWriter w;
  cal.Save(w);
  // The lengths 0, 5, 10, 15 and 20 cut the block both between and inside its four-byte values.
  for (size_t n = 0; n < 24; n += 5) {
    Calendar fresh;
    ByteReader r(std::span(w.Bytes().data(), n));
    EXPECT_EQ(fresh.Load(r), 0xffff) << n;
    EXPECT_TRUE(r.Failed());
    int y, m, d;
    fresh.GetDate(&y, &m, &d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20010408) << n;  // nothing changed
  }
  // A month out of range taken from a save reads no month-length table.
  std::vector<uint8_t> bytes = w.Bytes();
  bytes[8] = 40;
  Calendar odd;
  ByteReader r(bytes);
  // Load accepts a month that SetDate would refuse, so code that uses the month afterwards must
  // cope with one outside 1 to 12.
  ASSERT_EQ(odd.Load(r), 0);
  EXPECT_EQ(odd.IsMonthEnd(), 0);
}

}  // namespace
