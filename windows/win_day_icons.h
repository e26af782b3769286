// The texts behind a calendar day's icons, shared by the notebook's month page and the calendar cell:
// plan item names of a family, the appointment of a type, and the birthdays of the date.
#pragma once
#include <string>

// Source x of each day icon in the calendar sheet (row y kDayIconY, 24 x 24).
enum DayIconX : int {
  kDayIconJob = 648,
  kDayIconLesson = 680,
  kDayIconOther = 712,
  kDayIconDate = 744,
  kDayIconBirthday = 776
};
constexpr int kDayIconY = 976;
constexpr int kDayIconSize = 24;

// Appends the names (name type 1) of those of the plan cells whose item family is `family` (1000 jobs,
// 2000 lessons), each after "／" when the text is not empty.
void DayAppendPlanNames(std::string& text, const int* cells, int n, int family);
// The text of the date's first appointment of the type (0x6601-0x660F count as 1), empty when there is
// none; *code gets its code (0 when none) and *found whether there is one.
std::string DayAppointmentText(int type, int year, int month, int day, int* code = nullptr, bool* found = nullptr);
// The date's birthdays joined by "／": the daughter's, the parent's, and the met friend's.
std::string DayBirthdayText(int month, int day);
