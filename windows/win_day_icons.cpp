// The texts of a calendar day's icons, read from the schedule manager, the appointments and the
// characters.
#include "windows/win_day_icons.h"

#include <cstdio>

#include "model/chara_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "platform/big5.h"

namespace {
// Builds the strings for one calendar day from the managers, each of which may be null and then
// adds nothing. Plan names and birthdays are both strung together through Join, which drops empty
// parts so that no stray separator appears.
void Join(std::string& text, const std::string& part) {
  if (part.empty()) return;
  if (!text.empty()) text += B5("／");
  text += part;
}
}  // namespace

void DayAppendPlanNames(std::string& text, const int* cells, int n, int family) {
  if (!cSchMan) return;
  for (int i = 0; i < n; ++i) {
    if (SchMan::RoundItemId(cells[i]) != family) continue;
    CvxSchedule* item = nullptr;
    // Cleared for each cell, so when the item can't be fetched Join gets an empty part and skips
    // it.
    char name[256] = {};
    if (cSchMan->GetItem(cells[i], &item) == 0 && item) item->GetName(1, name, sizeof name);
    Join(text, name);
  }
}

std::string DayAppointmentText(int type, int year, int month, int day, int* code, bool* found) {
  char text[sizeof YoteiEntry::text + 1] = {};
  int c = 0;
  const bool has = cSchMan && cSchMan->Yotei().SearchEntry(type, year, month, day, nullptr, nullptr, text, &c) == 0;
  if (!has) {
    // Both are reset after a miss, so whatever the search left in them does not reach the caller.
    text[0] = '\0';
    c = 0;
  }
  if (code) *code = c;
  if (found) *found = has;
  return text;
}

std::string DayBirthdayText(int month, int day) {
  std::string text;
  if (cMusume && cMusume->IsBirthday(month, day)) Join(text, B5("女兒的生日"));
  if (cOya && cOya->IsBirthday(month, day)) Join(text, B5("父母的生日"));
  int id = 0;
  Tomodachi* f = nullptr;
  // An id of 0 counts as no friend even when the call returns 0.
  if (cCharaMan && cCharaMan->GetFriendByBirthday(month, day, &id) == 0 && id != 0 &&
      cCharaMan->GetFriend(id, &f) == 0 && f) {
    char buf[96];
    std::snprintf(buf, sizeof buf, B5("%s%s的生日"), f->FamilyName(), f->GivenName());
    Join(text, buf);
  }
  return text;
}
