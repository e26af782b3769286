// The hub's end-of-day rules on the sample game's model: the day counts, the sociability streak of
// Sundays with time used, and the friendliness toward the parent after weeks without a talk, with the
// notice the hub shows for it.
#include "scenes/yasumi_day.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/save_game.h"
#include "core/task_registry.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/oya.h"
#include "model/room.h"
#include "model/room_scene.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_c_yasumi.h"
#include "support/sample_app.h"
#include "windows/win_man.h"

namespace {

class HubDay : public SampleAppTest {
 protected:
  void SetUp() override {
    SampleAppTest::SetUp();
    Start();
    NewGameReset();
  }
  // The Sunday of the week (week 1 is 2001-04-08).
  static void Week(int week) {
    int y = 0, m = 0, d = 0;
    Calendar::DayIndexToDate(Calendar::GetDayIndex(2001, 4, 8) + 7 * (week - 1), &y, &m, &d);
    cCalendar->SetDate(y, m, d);
  }
};

TEST_F(HubDay, TheDayFlagsCountTalksAndAdventures) {
  Week(3);
  cCharaMan->Parent().SetParam(4, 3);
  ScenePoke(126, 500);
  ScenePoke(128, 100);
  HubEndOfDay(Tsks_c_yasumi::kTalked | Tsks_c_yasumi::kAdventure);
  EXPECT_EQ(ScenePeek(126), 600);
  EXPECT_EQ(ScenePeek(128), 200);
  HubEndOfDay(Tsks_c_yasumi::kOuting | Tsks_c_yasumi::kRested);
  EXPECT_EQ(ScenePeek(126), 600);
  EXPECT_EQ(ScenePeek(128), 200);
}

// Time used on six Sundays in a row: +1.00 for the first four, +3.00 from the fifth; a Sunday
// without ends the streak.
TEST_F(HubDay, ASociabilityStreakRisesFasterFromItsFifthSunday) {
  const std::vector<int> expected = {100, 100, 100, 100, 300, 300};
  for (int i = 0; i < 6; ++i) {
    Week(10 + i);
    cCharaMan->Parent().SetParam(4, 10 + i);
    ScenePoke(94, 100);
    const int before = DaughterParamValue(mp::kSociability);
    EXPECT_FALSE(HubEndOfDay(0));
    EXPECT_EQ(DaughterParamValue(mp::kSociability) - before, expected[i]) << i;
    EXPECT_EQ(ScenePeek(83), 1000);
    EXPECT_EQ(ScenePeek(127), 100 * (i + 1));
  }
  Week(16);
  ScenePoke(94, 0);
  const int before = DaughterParamValue(mp::kSociability);
  HubEndOfDay(0);
  EXPECT_EQ(DaughterParamValue(mp::kSociability), before);
  EXPECT_EQ(ScenePeek(83), 0);
}

TEST_F(HubDay, WeeksWithoutATalkCostFriendliness) {
  struct Case {
    int weeks_since_talk, change;
  } cases[] = {{0, 0}, {-2, 0}, {1, -200}, {4, -200}, {5, -400}, {8, -400}, {9, -500}, {30, -500}};
  for (const Case& c : cases) {
    Week(40);
    cCharaMan->Parent().SetParam(4, 40 - c.weeks_since_talk);
    cMusume->SetParam(mp::kParentFriendliness, 5000);
    const int before = DaughterParamValue(mp::kParentFriendliness);
    EXPECT_EQ(HubEndOfDay(0), c.change != 0) << c.weeks_since_talk;
    EXPECT_EQ(DaughterParamValue(mp::kParentFriendliness) - before, c.change) << c.weeks_since_talk;
  }
}

struct NoticeStandIn : Tsks_task {
  static inline int made = 0;
  NoticeStandIn() { ++made; }
  int GetCode() override { return 0x1F00; }
  int Main(Tsks*) override { return ++frames > 3 ? kFinished : 0; }
  int frames = 0;
};
Tsks_task* NewNotice() { return new NoticeStandIn; }
struct WeekStartStandIn : Tsks_task {
  int GetCode() override { return 0x04; }
};
Tsks_task* NewWeekStart() { return new WeekStartStandIn; }

// In the hub: the day ended after ten weeks without a talk shows the notice, then the week starts.
TEST_F(HubDay, TheHubShowsTheNoticeBeforeTheWeekStarts) {
  const TaskFactory notice = SetTaskFactory(0x1F00, &NewNotice);
  const TaskFactory week = SetTaskFactory(0x04, &NewWeekStart);
  NoticeStandIn::made = 0;
  ASSERT_TRUE(UntilTask(0x01, 10));
  Week(11);
  cCalendar->SetHour(10);
  cCharaMan->Parent().SetParam(4, 1);
  cMusume->SetParam(mp::kParentFriendliness, 5000);
  ASSERT_EQ(cTsks->Create(0x03), 0);
  auto state = [] {
    Tsks_task* t = nullptr;
    return cTsks->Search(0x03, &t) == 0 ? t->GetState() : -1;
  };
  ASSERT_TRUE(Until([&] { return state() == 1537; }, 400));
  cRoomScene->GetRoom()->SetClick(1);
  ASSERT_TRUE(Until([&] { return state() == 1539; }, 60));
  // Rest is the fourth entry of the 10 o'clock menu.
  Frames(20);
  int32_t handle = 0;
  int x = 0, y = 0, w = 0, h = 0;
  cWinMan->GetHandleOfKind(16, &handle);
  cWinMan->GetRect(handle, &x, &y, &w, &h);
  Click(x + 80, y + 32 * 4 + 16);
  ASSERT_TRUE(Until([&] { return state() == 7937; }, 300)) << state();
  EXPECT_EQ(NoticeStandIn::made, 1);
  EXPECT_EQ(DaughterParamValue(mp::kParentFriendliness), 4500);
  EXPECT_TRUE(UntilTask(0x04, 30));
  SetTaskFactory(0x1F00, notice);
  SetTaskFactory(0x04, week);
}

}  // namespace
