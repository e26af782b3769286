// The holiday hub and the week start in-process on the sample game, from a game set up directly on a
// Sunday: the entry and its start-of-day updates, a click on the daughter and the holiday menu, rest
// through the rest script into the week start and on to the weekdays, the information menu, the
// requests sub-tasks leave, the policy on the first of a month, the close handshake with a running
// home command, planned events, and home commands whose tasks are not there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/save_game.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/cvx_yotei.h"
#include "model/moe.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/oya.h"
#include "model/room.h"
#include "model/room_scene.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "scenes/hub_fixture.h"
#include "scenes/scene_script.h"
#include "scenes/sub_task_link.h"
#include "scenes/tsks_c_yasumi.h"
#include "script/task_link_policy.h"
#include "support/sample_app.h"
#include "windows/cmd_menu_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

TEST_F(Hub, EntryRunsTheStartOfDayAndOpensTheCommandLoop) {
  ToHub();
  ScenePoke(94, 100);
  ScenePoke(96, 100);
  cCalendar->SetHour(15);
  ToLoop();
  const int weight = DaughterParamValue(mp::kWeight);
  EXPECT_EQ(cCalendar->GetHour(), 10);
  EXPECT_EQ(ScenePeek(80), weight);
  EXPECT_EQ(ScenePeek(94), 0);
  EXPECT_EQ(ScenePeek(96), 0);
  EXPECT_EQ(lpcSndMan->GetMusicNumber(), 4);  // April
  EXPECT_EQ(cWinMan->IsActive(CalWinHandle), 1);
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 1);
  EXPECT_EQ(HubTask()->DayFlags(), 0);
  // The room is on screen: its picture is drawn, not the black of an empty frame.
  Frames(30);
  EXPECT_NE(Pixel(200, 200) & 0xFFFFFF, 0u);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

TEST_F(Hub, SeasonMusicFollowsTheMonthAndHerBadDays) {
  Start();
  struct Case {
    int month, music;
  } cases[] = {{3, 4}, {6, 4}, {7, 5}, {9, 5}, {10, 6}, {11, 6}, {12, 7}, {1, 7}, {2, 7}};
  for (const Case& c : cases) {
    cCalendar->SetDate(c.month >= 4 ? 2002 : 2003, c.month, 10);
    EXPECT_EQ(Tsks_c_yasumi::SeasonBgm(), c.music) << c.month;
  }
  for (int condition : {11, 12}) {
    cMusume->SetDebugState(0, 0, condition, nullptr);
    EXPECT_EQ(Tsks_c_yasumi::SeasonBgm(), 13) << condition;
  }
}

TEST_F(Hub, CommandsAndHotSpotsMapToTheirTasks) {
  const int tasks[] = {0, 0x1021, 0x1022, 0x1023, 0x1023, 0x1024, 0x1025, 0x1026, 0x1027, 0x1028, 0x1029, 0};
  for (int c = 0; c <= 11; ++c) EXPECT_EQ(Tsks_c_yasumi::CommandToTask(c), tasks[c]) << c;
  const int commands[] = {0, 20, 7, 2, 8, 6, 21, 9, 1, 0};
  for (int s = 0; s <= 9; ++s) EXPECT_EQ(Tsks_c_yasumi::HotSpotCommand(s), commands[s]) << s;
}

// The daughter clicked, the holiday menu at 10 o'clock, "在家休息": the rest script ends the day, the
// week start plays Sunday night and the weekdays follow.
TEST_F(Hub, RestFromTheHolidayMenuEndsTheDayIntoTheWeekStartAndTheWeekdays) {
  Stand<0x05>();
  ToHub();
  ToLoop();
  Frames(30);
  int x = 0, y = 0;
  ASSERT_TRUE(DaughterPoint(&x, &y));
  const uint32_t before = Pixel(400, 300);
  Click(x, y);
  ASSERT_TRUE(UntilState(1539)) << State();
  CmdMenuWin* menu = Menu();
  ASSERT_NE(menu, nullptr);
  // Talk, outing, free action, rest, friends (no adventure yet).
  EXPECT_EQ(menu->Count(), 5);
  Frames(20);
  EXPECT_NE(Pixel(400, 300), before);  // the menu is drawn over the room
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 0);
  ClickEntry(3);
  ASSERT_TRUE(UntilState(7952)) << State();
  EXPECT_EQ(HubTask()->DayFlags(), Tsks_c_yasumi::kRested);
  ASSERT_TRUE(UntilTask(0x04, 10));
  EXPECT_TRUE(Until([] { return lpcSndMan->GetMusicNumber() == 8; }, 200));
  EXPECT_EQ(cCalendar->GetHour(), 21);
  ASSERT_TRUE(UntilTask(0x05, 600));
  EXPECT_FALSE(cTsks->IsExist(0x04));
  EXPECT_EQ(StandIn::made, std::vector<int>{0x05});
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// At 19 o'clock the menu has three entries and rest is "晚安"; a declined rest goes back to the loop.
TEST_F(Hub, ADeclinedGoodNightGoesBackToTheLoop) {
  Script("sys/yukkuri", "POKE 0, 99\nEND\n");
  ToHub();
  ToLoop();
  cCalendar->SetHour(19);
  cRoomScene->GetRoom()->SetClick(1);
  ASSERT_TRUE(UntilState(1539)) << State();
  EXPECT_EQ(Menu()->Count(), 3);
  ClickEntry(1);
  ASSERT_TRUE(UntilState(4097));
  ASSERT_TRUE(UntilState(1537));
  EXPECT_EQ(HubTask()->DayFlags(), 0);
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 1);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// A Sunday check that moves the date sends the hub straight to the weekdays.
TEST_F(Hub, ASundayCheckThatMovesTheDateGoesToTheWeekdays) {
  Stand<0x05>();
  Script("sys/07sun0ck", "CalNextDay\nEND\n");
  ToHub();
  ASSERT_TRUE(UntilTask(0x05, 400)) << State();
  EXPECT_FALSE(cTsks->IsExist(0x03));
  EXPECT_FALSE(cTsks->IsExist(0x04));
  int y = 0, m = 0, d = 0;
  cCalendar->GetDate(&y, &m, &d);
  EXPECT_EQ(d, 9);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

// With the adventure open and her in good health the 10 o'clock menu has all six entries.
TEST_F(Hub, TheAdventureAddsItsEntryAtTenOClock) {
  ASSERT_NO_FATAL_FAILURE(ToAdventureMenu());
  EXPECT_EQ(Menu()->Count(), 6);
}

// Home commands whose tasks cannot be made give the scheduler's box and the hub goes on.
TEST_F(Hub, AHomeCommandWithoutItsTaskLeavesTheHubInItsLoop) {
  Unknown(0x102A);
  Unknown(0x1021);
  ToHub();
  ToLoop();
  cRoomScene->GetRoom()->SetClick(1);
  ASSERT_TRUE(UntilState(1539));
  ClickEntry(0);  // talk
  ASSERT_TRUE(UntilState(1537)) << State();
  EXPECT_EQ(HubTask()->DayFlags(), Tsks_c_yasumi::kTalked);
  cRoomScene->GetRoom()->SetClick(8);  // status
  Frames(3);
  EXPECT_EQ(State(), 1537);
  EXPECT_EQ(HubTask()->CurrentCommand(), 0);
  EXPECT_TRUE(OtherBoxes({"102A", "1021"}).empty()) << OtherBoxes({"102A", "1021"})[0];
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(Hub, TheInformationMenuStartsTheScheduleInJobOrLessonMode) {
  Stand<0x1023>();
  Stand<0x1024>();
  ToHub(2001, 4, 15);
  ToLoop();
  cRoomScene->GetRoom()->SetClick(6);
  ASSERT_TRUE(UntilState(1793));
  EXPECT_EQ(Menu()->Count(), 3);
  ClickEntry(1);  // lessons
  ASSERT_TRUE(Until([] { return cTsks->IsExist(0x1023) == 1; }, 60));
  EXPECT_EQ(StandIn::mode, 1);
  EXPECT_EQ(HubTask()->CurrentCommand(), 4);
  EXPECT_EQ(State(), 1537);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(Hub, OnTheFirstSundayTheInformationMenuHasNoTown) {
  ToHub();
  ToLoop();
  cRoomScene->GetRoom()->SetClick(6);
  ASSERT_TRUE(UntilState(1793));
  EXPECT_EQ(Menu()->Count(), 2);
}

// The first of a month: the policy task in mode 0 before the Sunday check, with the money line from
// the second week on.
TEST_F(Hub, TheFirstOfAMonthStartsThePolicyFirst) {
  Stand<0x1022>();
  StandIn::frames_to_live = 5;
  ToHub(2001, 7, 1);
  ASSERT_TRUE(UntilState(513));
  EXPECT_EQ(StandIn::made, std::vector<int>{0x1022});
  EXPECT_EQ(StandIn::mode, 0);
  EXPECT_EQ(StandIn::option, 1);
  ToLoop();
  EXPECT_TRUE(boxes.boxes.empty());
}

// A system-menu task that asks for a load: a slot that cannot be loaded keeps the game as it is (no
// resume, no second start of the day); a saved slot restarts the hub on it without the start-of-day.
TEST_F(Hub, ALoadRequestRestartsOnTheSaveAndAFailedOneKeepsTheGame) {
  Stand<0x1028>();
  ToHub();
  ToLoop();
  StandIn::request = 0x200 | 7;  // nothing saved there
  App.MenuLoadRequest = 1;
  ASSERT_TRUE(UntilState(2817));
  EXPECT_EQ(StandIn::menu_item, 40016);
  cCalendar->SetHour(13);
  bool restarted = false;
  ASSERT_TRUE(Until(
      [&] {
        restarted = restarted || State() == 0 || App.LoadResume != 0;
        return State() == 1537;
      },
      400))
      << State();
  EXPECT_FALSE(restarted);
  EXPECT_EQ(cCalendar->GetHour(), 13);  // the same day, not started again
  EXPECT_EQ(cWinMan->IsActive(CalWinHandle), 1);

  cCalendar->SetHour(15);
  ASSERT_EQ(SaveGame(3), 0);
  cCalendar->SetHour(11);
  StandIn::request = 0x200 | 3;
  App.MenuLoadRequest = 1;
  ASSERT_TRUE(UntilState(0, 400)) << State();
  EXPECT_EQ(App.LoadResume, 1);
  ASSERT_TRUE(UntilState(1537, 400)) << State();
  EXPECT_EQ(App.LoadResume, 0);
  EXPECT_EQ(cCalendar->GetHour(), 15);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

TEST_F(Hub, ATitleRequestGoesBackToTheTitle) {
  Stand<0x1028>();
  ToHub();
  ToLoop();
  StandIn::request = Tsks_c_yasumi::kRequestTitle;
  App.MenuTitleRequest = 1;
  ASSERT_TRUE(UntilTask(0x02, 200));
  EXPECT_FALSE(cTsks->IsExist(0x03));
  EXPECT_EQ(StandIn::menu_item, 40019);
  EXPECT_TRUE(boxes.boxes.empty());
}

// Another command while a home command runs closes it first; the same command again does nothing; a
// refused close keeps it and drops the new command.
TEST_F(Hub, AnotherCommandClosesTheRunningOneUnlessItRefuses) {
  Stand<0x1021>();
  Stand<0x1022>();
  Stand<0x1025>();
  ToHub();
  ToLoop();
  cRoomScene->GetRoom()->SetClick(8);  // status
  Frames(3);
  EXPECT_EQ(HubTask()->CurrentCommand(), 1);
  cRoomScene->GetRoom()->SetClick(8);
  Frames(3);
  EXPECT_EQ(StandIn::made, std::vector<int>{0x1021});
  cRoomScene->GetRoom()->SetClick(5);  // notebook
  Frames(10);
  EXPECT_FALSE(cTsks->IsExist(0x1021));
  EXPECT_EQ(HubTask()->CurrentCommand(), 6);

  cRoomScene->GetRoom()->SetClick(3);  // the policy, which will refuse to close
  Frames(10);
  EXPECT_EQ(HubTask()->CurrentCommand(), 2);
  EXPECT_EQ(StandIn::mode, 1);
  StandIn::refuse_close = true;
  cRoomScene->GetRoom()->SetClick(5);
  Frames(10);
  EXPECT_TRUE(cTsks->IsExist(0x1022));
  EXPECT_EQ(HubTask()->CurrentCommand(), 2);
  EXPECT_EQ(State(), 1537);
  EXPECT_EQ(StandIn::made, (std::vector<int>{0x1021, 0x1025, 0x1022}));
}

// The running command's task ends on its own in the frame the hub takes another command: the close
// finds no task, and the hub starts the new command instead of waiting for an answer.
TEST_F(Hub, ACommandWhoseTaskEndedMeanwhileCountsAsClosed) {
  Stand<0x1021>();
  Stand<0x1025>();
  ToHub();
  ToLoop();
  cRoomScene->GetRoom()->SetClick(8);
  Frames(3);
  ASSERT_EQ(HubTask()->CurrentCommand(), 1);
  StandIn::end_code = 0x1021;          // the status task goes after the hub's step of this frame
  cRoomScene->GetRoom()->SetClick(5);  // the notebook
  Frames(1);
  ASSERT_EQ(State(), 1664);  // the command was taken while the status task still ran
  EXPECT_FALSE(cTsks->IsExist(0x1021));
  Frames(4);
  EXPECT_EQ(HubTask()->CurrentCommand(), 6);
  EXPECT_EQ(StandIn::made, (std::vector<int>{0x1021, 0x1025}));
  EXPECT_EQ(State(), 1537);
}

// A task that goes on the close request without answering it counts as closed once it has gone.
TEST_F(Hub, ACommandThatEndsWithoutAnsweringTheCloseCountsAsClosed) {
  Stand<0x1021>();
  Stand<0x1025>();
  ToHub();
  ToLoop();
  cRoomScene->GetRoom()->SetClick(8);
  Frames(3);
  ASSERT_EQ(HubTask()->CurrentCommand(), 1);
  StandIn::silent_close = true;
  cRoomScene->GetRoom()->SetClick(5);
  Frames(10);
  EXPECT_EQ(HubTask()->CurrentCommand(), 6);
  EXPECT_EQ(StandIn::made, (std::vector<int>{0x1021, 0x1025}));
}

// Rest answered with today's planned event: its script runs; an entry whose name begins with '*' has
// none and is passed over (no box for a script of that name).
class PlannedEvent : public Hub {
 protected:
  void RestWith(const char* event_name) {
    Stand<0x04>();
    Script("sys/yukkuri", "POKE 0, 2\nEND\n");
    Script("evplan", "POKE 500, 7\nEND\n");
    ToHub();
    cSchMan->Yotei().SetEntryYotei(1, 2001, 4, 8, 14, event_name, "", 0);
    ToLoop();
    cRoomScene->GetRoom()->SetClick(1);
    ASSERT_TRUE(UntilState(1539));
    ClickEntry(3);
    ASSERT_TRUE(UntilTask(0x04, 300)) << State();
  }
};

TEST_F(PlannedEvent, RestRunsTodaysPlannedEvent) {
  RestWith("evplan");
  EXPECT_EQ(ScenePeek(500), 700);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

TEST_F(PlannedEvent, AStarredPlannedEventIsPassedOver) {
  RestWith("*");
  EXPECT_EQ(ScenePeek(500), 0);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].TextUtf8();
}

// The end of the day in April 2009 from the 5th on leads to the ending, and its start has no policy.
TEST_F(Hub, TheLastSundayEndsInTheEnding) {
  Stand<0x07>();
  Stand<0x1022>();
  ToHub(2009, 4, 5);
  ToLoop();
  EXPECT_TRUE(StandIn::made.empty());
  cRoomScene->GetRoom()->SetClick(1);
  ASSERT_TRUE(UntilState(1539));
  ClickEntry(3);
  ASSERT_TRUE(UntilTask(0x07, 300)) << State();
  EXPECT_FALSE(cTsks->IsExist(0x04));
}

}  // namespace
