// Calendar commands: the date, weekday, week, term, season, hour and special days of today, the day
// advance with its pause, the animated skip to a date, the next day off, date arithmetic, birthdays
// and the calendar window's hour span.
#include <cstring>

#include "core/message.h"
#include "model/calendar.h"
#include "model/cvx_yotei.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"
#include "script/mvx_date.h"
#include "windows/cal_win.h"
#include "windows/win_kinds.h"

namespace {

constexpr int kCalKind = WinKindNumber(WinKind::CalWin);

CalWin* OpenCalWin() {
  BaseWin* w = nullptr;
  if (!cWinMan || cWinMan->SearchKind(kCalKind, &w) != 0) return nullptr;
  return dynamic_cast<CalWin*>(w);
}

void SetCalAnimate(int v) {
  if (CalWin* cal = OpenCalWin()) cal->SetAnimate(v);
}

int TodayIndex() {
  const MvxDate t = MvxToday();
  return Calendar::GetDayIndex(t.year, t.month, t.day);
}

void StoreDate(MvxIntRef month, MvxIntRef day, int index) {
  int y = 0, mo = 0, d = 0;
  Calendar::DayIndexToDate(index, &y, &mo, &d);
  month.Store(mo * 100);
  day.Store(d * 100);
}

struct PauseState {
  uint32_t start;
};

struct SkipState {
  int32_t resume, target, interval;
  uint32_t start;
};

}  // namespace

void MVX_cmd_CalGetDate(Meve&, MvxOps_CalGetDate& ops) {
  const MvxDate t = MvxToday();
  ops.IntVar<0>().Store(t.month * 100);
  ops.IntVar<1>().Store(t.day * 100);
}

void MVX_cmd_CalGetWeekday(Meve&, MvxOps_CalGetWeekday& ops) {
  int weekday = 0;
  if (cCalendar) cCalendar->GetDateEx(nullptr, nullptr, nullptr, &weekday, nullptr);
  ops.IntVar<0>().Store(weekday * 100);
}

void MVX_cmd_CalGetWeek(Meve&, MvxOps_CalGetWeek& ops) {
  if (cCalendar) ops.IntVar<0>().Store(cCalendar->GetWeekCount() * 100);
}

void MVX_cmd_CalGetDayIndex(Meve&, MvxOps_CalGetDayIndex& ops) { ops.IntVar<0>().Store(TodayIndex() * 100); }

void MVX_cmd_CalGetTerm(Meve&, MvxOps_CalGetTerm& ops) {
  int term = 0;
  if (cCalendar) cCalendar->GetTerm(&term);
  ops.IntVar<0>().Store(term * 100);
}

void MVX_cmd_CalGetSeason(Meve&, MvxOps_CalGetSeason& ops) {
  if (cCalendar) ops.IntVar<0>().Store(cCalendar->GetSeason() * 100);
}

// 3 spring vacation, 2 winter, 1 summer, 4 a national or substitute holiday, else 0.
void MVX_cmd_CalGetDayKind(Meve&, MvxOps_CalGetDayKind& ops) {
  int flags = 0;
  if (cCalendar) cCalendar->GetDateEx(nullptr, nullptr, nullptr, nullptr, &flags);
  int kind = 0;
  if (flags & kDaySpring)
    kind = 3;
  else if (flags & kDayWinter)
    kind = 2;
  else if (flags & kDaySummer)
    kind = 1;
  else if (flags & (kDayHoliday | kDaySubstitute))
    kind = 4;
  ops.IntVar<0>().Store(kind * 100);
}

// CalNextDay: the next day, then a pause of one second.
void MVX_cmd_CalNextDay(Meve& m, MvxOps_CalNextDay&) {
  MvxResume<PauseState> w(m);
  if (m.GetWait() == 0) {
    if (cCalendar) cCalendar->NextDay();
    w->start = mev::NowMs();
    m.SetWait(1);
  }
  if (mev::NowMs() - w->start < 1000) {
    m.SetYield();
    return;
  }
  m.SetWait(0);
}

// The calendar window rolls its date pictures in again when a skip is abandoned half-way.
static void RestoreAnimation(Meve&) { SetCalAnimate(1); }

// One step of the skip: a day further, then a pause that shortens the more days are left.
static void SkipStep(Meve& m, SkipState& s) {
  const int left = s.target - TodayIndex();
  s.interval = left > 12 ? 130 : left > 8 ? 200 : left > 4 ? 300 : 400;
  const int before = TodayIndex();
  if (cCalendar) cCalendar->NextDay();
  // On the calendar's last day the date stays: nothing is left to wait for.
  if (TodayIndex() == before) s.target = before;
  s.start = mev::NowMs();
  m.SetWait(2);
}

// CalSkipTo month, day: advances day by day up to the date, at least one day.
void MVX_cmd_CalSkipTo(Meve& m, MvxOps_CalSkipTo& ops) {
  MvxResume<SkipState> s(m);
  if (m.GetWait() == 0) {
    const int month = ops.Int<0>(), day = ops.Int<1>();
    const int year = MvxDateYear(month, day, false);
    if (!MvxCheckDate(m, "CalSkipTo", year, month, day)) return;
    s->resume = m.pos;
    s->target = MvxDayNumber(year, month, day);
    SetCalAnimate(0);
    m.SetAbandon(RestoreAnimation);
    SkipStep(m, *s);
    m.SetYield();
    return;
  }
  if (m.GetWait() == 2) {
    if (mev::NowMs() - s->start >= static_cast<uint32_t>(s->interval)) {
      if (s->target - TodayIndex() <= 0) {
        SetCalAnimate(1);
        m.SetAbandon(nullptr);
        m.SetWait(3);
      } else {
        SkipStep(m, *s);
      }
    }
    m.SetYield();
    return;
  }
  m.SetPos(s->resume);
  m.SetWait(0);
}

void MVX_cmd_CalGetMonth(Meve&, MvxOps_CalGetMonth& ops) {
  if (cCalendar) ops.IntVar<0>().Store(cCalendar->GetMonthCount() * 100);
}

// The hours 0-23 are taken (the box names 4-23, the range the day's scenes use).
void MVX_cmd_CalSetHour(Meve& m, MvxOps_CalSetHour& ops) {
  const int hour = ops.Int<0>();
  if (hour < 0 || hour > 23) {
    MEVEerror(&m, "CalSetHour", FormatMessage(B5("時間請指定在４～２３點之間(%d)"), hour));
    return;
  }
  if (cCalendar) cCalendar->SetHour(hour);
}

// A day off: a Sunday, holiday or vacation day other than January 1-3 that no school trip or
// school event and no holiday entry claims.
static bool IsFreeDay(int year, int month, int day) {
  int flags = 0;
  cCalendar->GetSpecialDay(year, month, day, &flags);
  if (flags == 0 || (month == 1 && day <= 3)) return false;
  if (!cSchMan) return true;
  YoteiEntry e;
  if (cSchMan->Yotei().GetEntry(year, month, day, &e) != 0) return true;
  return !(e.code >= 3501 && e.code <= 3590) && e.code != 5001;
}

// CalGetYasumi month, day, month var, day var [, weekday var]: the next day off after the date; 0/0
// when none comes before April 5th 2009.
void MVX_cmd_CalGetYasumi(Meve& m, MvxOps_CalGetYasumi& ops) {
  const int month = ops.Int<0>(), day = ops.Int<1>();
  if (month < 1 || month > 12)
    MEVEerror(&m, "CalGetYasumi", FormatMessage(B5("指定的月有問題(指定=%d/%d)"), month, day));
  if (day < 1 || day > 31) MEVEerror(&m, "CalGetYasumi", FormatMessage(B5("指定的日有問題(指定=%d/%d)"), month, day));
  if (!cCalendar) return;
  int index = Calendar::GetDayIndex(MvxDateYear(month, day, false), month, day);
  int y = 0, mo = 0, d = 0;
  for (;;) {
    Calendar::DayIndexToDate(++index, &y, &mo, &d);
    // The walk ends with the play-through, and at the latest with the calendar's last day.
    if ((y == 2009 && mo > 3 && d > 4) || y > 2009) {
      mo = d = 0;
      break;
    }
    if (IsFreeDay(y, mo, d)) break;
  }
  ops.IntVar<2>().Store(mo * 100);
  ops.IntVar<3>().Store(d * 100);
  if (ops.Has<4>()) ops.IntVar<4>().Store(mo ? Calendar::GetWeekdayOf(y, mo, d) * 100 : 0);
}

void MVX_cmd_CalGetHour(Meve&, MvxOps_CalGetHour& ops) {
  if (cCalendar) ops.IntVar<0>().Store(cCalendar->GetHour() * 100);
}

void MVX_cmd_CalAddDays(Meve&, MvxOps_CalAddDays& ops) {
  MvxDate t = MvxToday();
  if (cCalendar) cCalendar->AddDays(&t.year, &t.month, &t.day, ops.Int<2>());
  ops.IntVar<0>().Store(t.month * 100);
  ops.IntVar<1>().Store(t.day * 100);
}

// The last day of this term's spring vacation.
void MVX_cmd_CalGetSpringEnd(Meve&, MvxOps_CalGetSpringEnd& ops) {
  if (!cCalendar) return;
  int term = 0, first = 0, last = 0;
  cCalendar->GetTerm(&term);
  cCalendar->GetEventPeriod(term, kDaySpring, &first, &last);
  StoreDate(ops.IntVar<0>(), ops.IntVar<1>(), last);
}

void MVX_cmd_CalSetHourSpan(Meve&, MvxOps_CalSetHourSpan& ops) {
  if (CalWin* cal = OpenCalWin()) cal->SetHourSpan(ops.Int<0>());
}

// The month after this one and the day of its first Sunday.
void MVX_cmd_CalGetNextMonth(Meve&, MvxOps_CalGetNextMonth& ops) {
  const MvxDate t = MvxToday();
  const int year = t.month == 12 ? t.year + 1 : t.year, month = t.month == 12 ? 1 : t.month + 1;
  const int weekday = Calendar::GetWeekday(MvxDayNumber(year, month, 1));
  ops.IntVar<0>().Store(month * 100);
  ops.IntVar<1>().Store((8 - weekday) * 100);
}

// CalIsBirthday who, from, to, var: whether the daughter's (1) or the parent's (2) birthday lies in
// from..to, both written month * 100 + day.
void MVX_cmd_CalIsBirthday(Meve&, MvxOps_CalIsBirthday& ops) {
  const int who = ops.Int<0>(), from = ops.Int<1>(), to = ops.Int<2>();
  const Profile* p = who == 1 ? static_cast<const Profile*>(cMusume) : who == 2 ? cOya : nullptr;
  int month = 0, day = 0;
  if (p) p->GetBirthday(&month, &day);
  const int date = month * 100 + day;
  ops.IntVar<3>().Store(p && date >= from && date <= to ? 100 : 0);
}

void MVX_cmd_CalGetYear(Meve&, MvxOps_CalGetYear& ops) { ops.IntVar<0>().Store(MvxToday().year * 100); }
