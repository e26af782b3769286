// The date rule of the calendar and schedule commands: a month and day a script names lie in this
// game year, or in the next when they come before today; day numbers that go on past the calendar's
// last year; and the check of a month and day a script hands a command.
#pragma once

class Meve;

struct MvxDate {
  int year, month, day;
};

// Today's date (the game's first day while no calendar exists).
MvxDate MvxToday();
// The year of month/day: this year, or the next when the month (by_day: the month, then the day) lies
// before today's.
int MvxDateYear(int month, int day, bool by_day);
// Days since 2001-01-01 of any valid date, past 2009 as well (the calendar's own day index stops there).
int MvxDayNumber(int year, int month, int day);
// Whether the date exists; otherwise the month's or the day's box under the command's name.
bool MvxCheckDate(Meve& m, const char* command, int year, int month, int day);
