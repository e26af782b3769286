// The sample's scripts for the scenes an ordinary play-through does not reach, in-process on the
// sample game as it is: the three Saturday-night events and the holiday after them, the game over
// and the logo after it, the holiday's debug screen, the script test scene and the appointment the
// schedule demo makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "scenes/hub_fixture.h"
#include "scenes/scene_script.h"
#include "support/sample_app.h"
#include "windows/talk_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

struct Day {
  int y, m, d;
  bool operator==(const Day&) const = default;
  friend void PrintTo(const Day& d, std::ostream* os) { *os << d.y << '-' << d.m << '-' << d.d; }
};

Day Today() {
  Day t{};
  cCalendar->GetDate(&t.y, &t.m, &t.d);
  return t;
}

// The rows the message window shows now (UTF-8), empty when it is not open.
std::vector<std::string> MessageRows() {
  BaseWin* w = nullptr;
  if (cWinMan->SearchKind(WinKindNumber(WinKind::MsgWin), &w) != 0) return {};
  auto* talk = dynamic_cast<TalkWin*>(w);
  if (!talk) return {};
  std::vector<std::string> rows;
  for (int r = 0; r < talk->Text().Rows(); ++r) rows.push_back(plat::Big5ToUtf8(talk->Text().Row(r)));
  return rows;
}

bool Shows(const std::string& line) {
  for (const std::string& row : MessageRows())
    if (row == line) return true;
  return false;
}

class SideScripts : public Hub {
 protected:
  // Every line the message window shows while running until `done`, each once, in order.
  bool RunNoting(const std::function<bool()>& done, int limit) {
    return Until(
        [&] {
          for (const std::string& row : MessageRows())
            if (!row.empty() && !WasShown(row)) shown.push_back(row);
          return done();
        },
        limit);
  }
  bool WasShown(const std::string& line) const { return std::find(shown.begin(), shown.end(), line) != shown.end(); }
  // A new game on a Saturday evening, the talk of the coming Sunday's week done (so the holiday
  // brings no notice).
  void SaturdayNight(Day day) {
    NewGameOn(day.y, day.m, day.d);
    if (HasFatalFailure()) return;
    cCalendar->NextDay();  // the Sunday's week counts the talk too
    cCharaMan->Parent().SetParam(4, cCalendar->GetWeekCount());
    cCalendar->SetDate(day.y, day.m, day.d);
    cCalendar->SetHour(19);
  }
  std::vector<std::string> shown;
};

// Saturday night with an event set in cell 102: its script runs from its label TOP2, moves the
// day on to Sunday and sets the hour, and the holiday that follows keeps both.
struct EventCase {
  const char* name;
  int32_t cell102;  // raw
  const char* first_line;
  int hour;
};

class SaturdayEvents : public SideScripts, public ::testing::WithParamInterface<EventCase> {};

TEST_P(SaturdayEvents, TheHolidayFollowsOnTheDayTheEventLeaves) {
  const EventCase& c = GetParam();
  Stand<0x1022>();  // the policy, should the Sunday ask for it
  StandIn::frames_to_live = 3;
  SaturdayNight({2001, 4, 14});
  ASSERT_FALSE(HasFatalFailure());
  ScenePoke(102, c.cell102);
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(RunNoting([] { return State() == 1537; }, 2400)) << State();
  EXPECT_FALSE(cTsks->IsExist(0x05));
  EXPECT_TRUE(WasShown(c.first_line)) << (shown.empty() ? "nothing shown" : shown[0]);
  EXPECT_EQ(Today(), (Day{2001, 4, 15}));
  EXPECT_EQ(cCalendar->GetHour(), c.hour);
  EXPECT_EQ(ScenePeek(102), 0);  // taken by the holiday
  EXPECT_FALSE(cTsks->IsExist(0x01));
  EXPECT_EQ(OtherBoxes(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sample, SaturdayEvents,
                         ::testing::Values(EventCase{"StayingOver", 100, "同學邀女兒到家裡過夜。", 12},
                                           EventCase{"Festival", 200, "今晚是夏日祭典。", 10},
                                           EventCase{"LateTalk", 300, "女兒睡不著，和你聊到深夜。", 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game over: a month limit in cell 350 that the month count has reached ends the game on that
// Saturday night with the script's words; after a click the logo follows, on the same date.
TEST_F(SideScripts, TheGameOverSpeaksAndReturnsToTheLogo) {
  SaturdayNight({2001, 8, 4});
  ASSERT_FALSE(HasFatalFailure());
  ScenePoke(350, 300);
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(RunNoting([] { return Shows("養育到這裡結束了。"); }, 1200)) << (shown.empty() ? "" : shown[0]);
  EXPECT_TRUE(WasShown("女兒離開了這個家。"));
  // The words wait for the player.
  Frames(90);
  EXPECT_TRUE(Shows("養育到這裡結束了。"));
  EXPECT_FALSE(cTsks->IsExist(0x01));
  Click(400, 500);
  ASSERT_TRUE(UntilTask(0x01, 120));
  EXPECT_FALSE(cTsks->IsExist(0x05));
  EXPECT_FALSE(cTsks->IsExist(0x03));
  EXPECT_EQ(Today(), (Day{2001, 8, 4}));
  EXPECT_EQ(cWinMan->IsActive(CalWinHandle), 0);
  EXPECT_EQ(OtherBoxes(), std::vector<std::string>{});
}

// Below the limit the same Saturday goes on to the Sunday without the game over's words.
TEST_F(SideScripts, BeforeTheLimitTheWeekGoesOn) {
  SaturdayNight({2001, 7, 28});
  ASSERT_FALSE(HasFatalFailure());
  ScenePoke(350, 300);
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(RunNoting([] { return State() == 1537; }, 2400)) << State();
  EXPECT_FALSE(WasShown("女兒離開了這個家。"));
  EXPECT_EQ(Today(), (Day{2001, 7, 29}));
  EXPECT_FALSE(cTsks->IsExist(0x01));
  EXPECT_EQ(OtherBoxes(), std::vector<std::string>{});
}

// The debug escape at the holiday: the debug screen shows today's date, the hour and the money until
// a click, and the holiday's loop goes on with the request cleared.
TEST_F(SideScripts, TheDebugScreenShowsTheDayAndTheMoney) {
  ToHub(2001, 4, 8);
  ToLoop();
  ASSERT_FALSE(HasFatalFailure());
  cCalendar->SetHour(13);
  int money = 0;
  ASSERT_EQ(cCharaMan->Parent().GetParam(4352, &money), 0);
  App.DebugEscape = 1;
  ASSERT_TRUE(Until([] { return Shows("除錯設定"); }, 120)) << State();
  const std::vector<std::string> rows = MessageRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], "日期 2001/4/8 13時");
  EXPECT_EQ(rows[2], "金錢 " + std::to_string(money));
  Frames(60);
  EXPECT_NE(State(), 1537);  // held until the click
  Click(400, 500);
  ASSERT_TRUE(UntilState(1537, 120)) << State();
  EXPECT_EQ(App.DebugEscape, 0);
  EXPECT_EQ(cCalendar->GetHour(), 13);
  EXPECT_EQ(OtherBoxes(), std::vector<std::string>{});
}

// The script test scene: the test script's results until a click, then the scene idles on.
TEST_F(SideScripts, TheScriptTestShowsItsResults) {
  NewGameOn(2001, 4, 8);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(cTsks->Create(0x11), 0);
  ASSERT_TRUE(Until([] { return Shows("腳本測試"); }, 120));
  const std::vector<std::string> rows = MessageRows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1], "合計 55");  // 1 + 2 + ... + 10 through the subroutine
  EXPECT_EQ(rows[2], "長度 7，FF");
  EXPECT_EQ(cWinMan->IsActive(CalWinHandle), 1);
  Click(400, 500);
  ASSERT_TRUE(Until([] { return MessageRows().empty(); }, 120));
  Frames(30);
  EXPECT_FALSE(SceneScriptRunning());
  EXPECT_TRUE(cTsks->IsExist(0x11));
  EXPECT_EQ(OtherBoxes(), std::vector<std::string>{});
}

// The appointment the schedule demo makes, ten days on at five o'clock: on that day its script runs
// after school and leaves the hour at 19, where the evening takes it up.
TEST_F(SideScripts, TheScheduleDemosAppointmentRunsAtFive) {
  NewGameOn(2001, 4, 6);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(SceneRunScript("sample\\schedule"));
  ASSERT_TRUE(Until([] { return !SceneScriptRunning(); }, 60));
  cCalendar->SetDate(2001, 4, 15);  // the Sunday before
  ASSERT_EQ(cTsks->Create(0x05), 0);
  int evening_hour = -1;
  ASSERT_TRUE(RunNoting(
      [&] {
        if (Shows("晚上了，女兒回到家裡。")) evening_hour = cCalendar->GetHour();
        return evening_hour >= 0;
      },
      4000))
      << (shown.empty() ? "nothing shown" : shown.back());
  EXPECT_EQ(Today(), (Day{2001, 4, 16}));
  EXPECT_TRUE(WasShown("女兒和朋友在公園見面了。"));
  EXPECT_EQ(evening_hour, 19);
  EXPECT_EQ(OtherBoxes(), std::vector<std::string>{});
}

}  // namespace
