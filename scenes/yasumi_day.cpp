// The holiday's model rules: the updates at the start of a Sunday, its music and special days, and
// the day counts, the sociability streak and the talk rule at its end.
#include "scenes/yasumi_day.h"

#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/item_man.h"
#include "model/moe.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/oya.h"
#include "model/room_scene.h"
#include "model/sch_man.h"
#include "model/spot_man.h"
#include "scenes/scene_script.h"

namespace {

// Applies the rules of a holiday to the shared model objects and to the numbered work cells that
// scripts read. HubStartOfDay zeroes cell 94 and refreshes the daughter's state, and HubEndOfDay
// later reads that cell to judge how the day was spent. Model pointers are tested before use, so a
// missing object skips its rule.
constexpr int kAdventureFlag = 27;
constexpr int kTendencyFiveDress = 81;  // slipped on while she is well and of tendency 5

void Today(int* y, int* m, int* d) {
  *y = *m = *d = 0;
  if (cCalendar) cCalendar->GetDate(y, m, d);
}

// These cells count in hundredths: an amount of 100 adds 1.00.
void AddCell(int cell, int32_t amount) { ScenePoke(cell, ScenePeek(cell) + amount); }

}  // namespace

void HubEnterDay() {
  if (HubAdventureOpen() && cBouData) cBouData->VisitArea(1);
  if (cSchMan) cSchMan->EnterLessonDays();
}

void HubStartOfDay() {
  if (cSpotMan) cSpotMan->ClearComeIn();
  ScenePoke(96, 0);
  ScenePoke(94, 0);
  if (cMusume) {
    cMusume->UpdateHealth(1);
    cMusume->UpdateBodyType();
    cMusume->UpdateCondition();
    cMusume->UpdatePersonality();
    cMusume->UpdateGrowthStage();
    Shumi* interests = nullptr;
    cMusume->GetShumi(&interests);
    if (interests) interests->MonthlyUpdate();
    cMusume->UpdatePopularity();
    cMusume->UpdateTitle();
  }
  if (cCharaMan) cCharaMan->MonthlyUpdate();
  if (cSchMan) cSchMan->CountRepeats();
  ScenePoke(80, DaughterParamValue(mp::kWeight));
  // Tests the condition and personality recomputed above, so this has to stay behind those
  // updates.
  if (cMusume && cMusume->GetCondition() == 0 && cMusume->GetPersonality() == 5 && cItemMan)
    cItemMan->SlipOnItem(kTendencyFiveDress);
  Moe* figure = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&figure);
  if (figure) {
    if (ScenePeek(100) > 0)
      figure->EndSpecial();
    else
      figure->PlayDefaultMotion();
  }
}

int HubSeasonMusic() {
  const int condition = HubBadCondition();
  // Her condition outranks the season. Without a calendar the month is 0 and the result is 7, as
  // in winter.
  if (condition == 11 || condition == 12) return 13;
  int y = 0, m = 0, d = 0;
  Today(&y, &m, &d);
  if (m >= 3 && m <= 6) return 4;
  if (m >= 7 && m <= 9) return 5;
  if (m >= 10 && m <= 11) return 6;
  return 7;
}

bool HubDayEndsGame() {
  int y = 0, m = 0, d = 0;
  Today(&y, &m, &d);
  return y == 2009 && m == 4 && d >= 5;
}

bool HubPolicyDay() {
  int y = 0, m = 0, d = 0;
  Today(&y, &m, &d);
  if (d == 1) return true;
  const int week = cCalendar ? cCalendar->GetWeekCount() : 0;
  for (int first : {53, 105, 157, 209, 262, 314, 366})
    if (week == first) return true;
  return false;
}

int HubBadCondition() { return cMusume ? cMusume->GetCondition() : 0; }

bool HubAdventureOpen() { return cMusume && cMusume->Flags().Get(kAdventureFlag) != 0; }

bool HubEndOfDay(int day_flags) {
  if (day_flags & 1) AddCell(126, 100);
  if (day_flags & 4) AddCell(128, 100);
  const int week = cCalendar ? cCalendar->GetWeekCount() : 0;
  if (ScenePeek(94) < 1) {
    ScenePoke(83, 0);
  } else {
    // A streak of Sundays with time used: +1.00 for its first four weeks, +3.00 from then on.
    AddCell(127, 100);
    // Cell 83 keeps the week the streak began, times 100, and 0 means no streak. Begun in week 10
    // it holds 1000; weeks 10 to 13 add 100 to her sociability, and from week 14 on it is 300.
    int start = ScenePeek(83) / 100;
    if (start == 0) {
      ScenePoke(83, week * 100);
      start = week;
    }
    if (cMusume)
      cMusume->SetParam(mp::kSociability, DaughterParamValue(mp::kSociability) + (week < start + 4 ? 100 : 300));
  }
  int last_talk = 0;
  if (cOya) cOya->GetParam(4, &last_talk);
  // Weeks since the last talk: 3 costs 200, 6 costs 400, 9 costs 500. A talk this week gives 0 and
  // leaves her unchanged.
  const int weeks = week - last_talk;
  if (weeks <= 0 || !cMusume) return false;
  const int change = weeks <= 4 ? -200 : weeks <= 8 ? -400 : -500;
  // Emptied first, so that what was logged before does not stand beside this change.
  cMusume->ClearParamLog();
  cMusume->SetParam(mp::kParentFriendliness, DaughterParamValue(mp::kParentFriendliness) + change);
  return true;
}
