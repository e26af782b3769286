// The date rule shared by the calendar and schedule commands, and their date check.
#include "script/mvx_date.h"

#include <chrono>

#include "core/message.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "script/meve.h"

MvxDate MvxToday() {
  MvxDate d{2001, 4, 8};
  if (cCalendar) cCalendar->GetDate(&d.year, &d.month, &d.day);
  return d;
}

int MvxDateYear(int month, int day, bool by_day) {
  const MvxDate t = MvxToday();
  // Without by_day, an earlier day of the current month stays in this year: with today 2001-04-08,
  // 4/3 gives 2001, but 2002 with by_day.
  const bool before = month < t.month || (by_day && month == t.month && day < t.day);
  return before ? t.year + 1 : t.year;
}

int MvxDayNumber(int year, int month, int day) {
  using namespace std::chrono;
  // Counts from 0, so 2001-04-08 is 97. A day past the month's end rolls over (4/31 counts as May
  // 1); the month must be 1-12.
  const sys_days d{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
  return static_cast<int>((d - sys_days{std::chrono::year{2001} / January / 1}).count());
}

bool MvxCheckDate(Meve& m, const char* command, int year, int month, int day) {
  if (month < 1 || month > 12) {
    MEVEerror(&m, command, FormatMessage(B5("指定的月有問題(指定=%d/%d)"), month, day));
    return false;
  }
  using namespace std::chrono;
  // The range test comes first because the cast would wrap a negative day; ok() then rejects dates
  // such as 2/29 in 2001.
  if (day < 1 || day > 31 ||
      !(std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)).ok()) {
    MEVEerror(&m, command, FormatMessage(B5("指定的日有問題(指定=%d/%d)"), month, day));
    return false;
  }
  return true;
}
