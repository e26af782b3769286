// The weekdays and the ending in-process on the sample game, created directly on a model set to the
// day under test: a school day from the morning through the after-school items to the next morning,
// Saturday night to the hub, the Saturday event, the month end and the policy on the first of a month,
// the game-over check, an item without hours and a day without a school record, the special-day
// caption, and the ending with both of its ways out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/env.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_c_weekday.h"
#include "script/mev_asm.h"
#include "script/task_link_policy.h"
#include "support/sample_app.h"
#include "windows/msg_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

// Stand-ins behind the codes the scenes chain to: they count their creations and end at once (the
// policy task after a few frames, keeping what it was told).
template <int Code>
struct CountingTask : Tsks_task {
  static inline int created = 0;
  CountingTask() { ++created; }
  int GetCode() override { return Code; }
  int Main(Tsks*) override { return kFinished; }
};
Tsks_task* NewLogo() { return new CountingTask<0x01>; }
Tsks_task* NewHub() { return new CountingTask<0x03>; }

struct PolicyTask : Tsks_task, TaskLinkPolicy {
  static inline int created = 0, mode = -1, option = -1;
  PolicyTask() { ++created; }
  int GetCode() override { return 0x1022; }
  int Main(Tsks*) override { return ++frames_ >= 5 ? kFinished : 0; }
  int SetMode(int m) override { return mode = m, 0; }
  int SetOption(int o) override { return option = o, 0; }
  int frames_ = 0;
};
Tsks_task* NewPolicy() { return new PolicyTask; }

struct Date {
  int y, m, d;
  bool operator==(const Date&) const = default;
};

// One after-school item as the task started it.
struct Slot {
  int code, hour, cell97;
  bool operator==(const Slot&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Slot& s) {
  return o << "{" << s.code << " at " << s.hour << ", cell 97 " << s.cell97 << "}";
}

class Weekdays : public SampleAppTest {
 protected:
  void SetUp() override {
    SampleAppTest::SetUp();
    CountingTask<0x01>::created = CountingTask<0x03>::created = 0;
    PolicyTask::created = 0, PolicyTask::mode = PolicyTask::option = -1;
    logo_ = SetTaskFactory(0x01, &NewLogo);
    hub_ = SetTaskFactory(0x03, &NewHub);
    policy_ = SetTaskFactory(0x1022, &NewPolicy);
  }
  void TearDown() override {
    SampleAppTest::TearDown();
    SetTaskFactory(0x01, logo_);
    SetTaskFactory(0x03, hub_);
    SetTaskFactory(0x1022, policy_);
  }
  // Start-up and the boot task; the logo's stand-in ends at once, so nothing else runs.
  void Boot() {
    Start();
    ASSERT_TRUE(Until([] { return CountingTask<0x01>::created == 1; }, 30));
    Frames(2);
    CountingTask<0x01>::created = 0;
  }
  // A test's own script in the game folder, "MEV\<name>.BBN".
  void Script(const std::string& name, const std::string& source) {
    const mev::AsmResult r = mev::Assemble(source);
    ASSERT_TRUE(r.ok) << r.Report();
    Write("MEV/" + name + ".BBN", std::string(r.bytes.begin(), r.bytes.end()));
  }
  void SetDay(Date d, int hour = 10) {
    cCalendar->SetDate(d.y, d.m, d.d);
    cCalendar->SetHour(hour);
  }
  static Date Today() {
    Date d{};
    cCalendar->GetDate(&d.y, &d.m, &d.d);
    return d;
  }
  static Tsks_c_weekday* Weekday() {
    Tsks_task* t = nullptr;
    return cTsks && cTsks->Search(0x05, &t) == 0 ? dynamic_cast<Tsks_c_weekday*>(t) : nullptr;
  }
  static int State(int code) {
    Tsks_task* t = nullptr;
    return cTsks && cTsks->Search(code, &t) == 0 ? t->GetState() : -1;
  }
  // Frames until `done`, keeping every state the task passed through.
  bool Run(int code, const std::function<bool()>& done, int limit) {
    return Until(
        [&] {
          if (const int s = State(code); s >= 0) states.insert(s);
          return done();
        },
        limit);
  }
  // Frames until the Tuesday morning after Monday 2001-04-09, noting each after-school item as it starts.
  bool UntilTuesday(std::vector<Slot>* slots) {
    int last = -1;
    return Run(
        0x05,
        [&] {
          const int s = State(0x05);
          if (s == 386 && last != 386)
            slots->push_back({Weekday()->ScheduleCode(), cCalendar->GetHour(), ScenePeek(97)});
          last = s;
          return Today() == Date{2001, 4, 10} && s == 197;
        },
        6000);
  }
  // Frames until the task has finished, then the frame in which the scheduler creates its successor.
  bool UntilGone(int code, int limit) {
    const bool gone = Run(
        code, [code] { return !cTsks->IsExist(code); }, limit);
    Frames(5);
    return gone;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const RecordedBox& b : boxes.boxes) out.push_back(b.CaptionUtf8() + ": " + b.TextUtf8());
    return out;
  }

  std::set<int> states;

 private:
  TaskFactory logo_ = nullptr, hub_ = nullptr, policy_ = nullptr;
};

TEST_F(Weekdays, ASchoolDayRunsItsItemsHourByHourAndTheNextMorningFollows) {
  Boot();
  SetDay({2001, 4, 8});
  ASSERT_EQ(cSchMan->SetPlanDay(1, 1001, 2001, 4000), 0);  // Monday: job, lesson, nothing
  cOya->SetPolicy(3, 0);                                   // no free periods drawn
  int money = 0;
  cMusume->GetMoney(&money);
  ASSERT_EQ(cTsks->Create(0x05), 0);
  std::vector<Slot> slots;
  ASSERT_TRUE(UntilTuesday(&slots)) << State(0x05);
  EXPECT_EQ(cCalendar->GetHour(), 8);
  EXPECT_EQ(lpcSndMan->GetMusicNumber(), 9);  // school stage 0
  EXPECT_TRUE(lpcSndMan->IsMusicPlaying());
  // Each item starts when the one before has used its hours (2 each).
  EXPECT_EQ(slots, (std::vector<Slot>{{1001, 15, 100100}, {2001, 17, 200100}, {4000, 19, 400000}}));
  int after = 0;
  cMusume->GetMoney(&after);
  EXPECT_EQ(after, money + 300);  // the job's pay
  // The waits of the day's parts (the states a frame ends in).
  for (int s : {1, 129, 197, 257, 353, 386, 388, 1025, 4096, 128}) EXPECT_TRUE(states.count(s)) << s;
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

TEST_F(Weekdays, AWholeWeekEndsAtTheHubOnSunday) {
  Boot();
  SetDay({2001, 4, 8});
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(UntilGone(0x05, 6000)) << State(0x05);
  EXPECT_EQ(CountingTask<0x03>::created, 1);
  EXPECT_EQ(Today(), (Date{2001, 4, 15}));
  EXPECT_EQ(cCalendar->GetHour(), 21);
  // The sample's week plan is empty: every afternoon ran item 4000 or 4001 and ended.
  EXPECT_TRUE(states.count(386));
  EXPECT_TRUE(states.count(2305));
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

// The parent's appointment at 17 o'clock on a Monday with a six-hour lesson planned at 15.
struct AppointmentCase {
  const char* name;
  const char* script;  // the entry's script name
  std::vector<Slot> slots;
  int32_t ran;  // cell 607 set by the appointment's script
};

class Appointment : public Weekdays, public ::testing::WithParamInterface<AppointmentCase> {};

TEST_P(Appointment, KeepsFiveOClockFree) {
  const AppointmentCase& c = GetParam();
  Boot();
  // The appointment's script skips the evening script through cell 99.
  Script("sch/appt", "POKE 607, 1\nPOKE 99, 1\nEND\n");
  Script("sys/ktzengo", "POKE 608, 1\nEND\n");
  SetDay({2001, 4, 8});
  cOya->SetPolicy(3, 0);
  ASSERT_EQ(cSchMan->SetPlanDay(1, 2101, 3, 3), 0);
  ASSERT_EQ(cSchMan->Yotei().SetEntryYotei(6, 2001, 4, 9, 17, c.script, "", 8000), 0);
  ASSERT_EQ(cTsks->Create(0x05), 0);
  std::vector<Slot> slots;
  ASSERT_TRUE(UntilTuesday(&slots)) << State(0x05);
  EXPECT_EQ(slots, c.slots);
  EXPECT_EQ(ScenePeek(607), c.ran);
  // With the appointment the evening script is skipped; without it, it runs.
  EXPECT_EQ(ScenePeek(608), c.ran ? 0 : 100);
  EXPECT_EQ(ScenePeek(99), 0);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Appointment,
    ::testing::Values(AppointmentCase{"Kept", "sch\\appt", {{4000, 15, 400000}}, 100},
                      // A name beginning with '*' is no appointment: the lesson takes the afternoon.
                      AppointmentCase{"Marked", "*sch\\appt", {{2101, 15, 210100}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Saturday nights: the settlements, then the hub on Sunday, the game over or the Saturday event.
struct SaturdayCase {
  const char* name;
  Date day;
  int32_t cell350, cell102;
  int logos, hubs;
  Date after;
  int32_t settled;  // cell 602: 100 = the weekly settlement ran, 200 = the month's followed it
};

class SaturdayNight : public Weekdays, public ::testing::WithParamInterface<SaturdayCase> {};

TEST_P(SaturdayNight, EndsTheWeekWhereTheCellsSay) {
  const SaturdayCase& c = GetParam();
  Boot();
  Script("sys/w_seisan", "POKE 601, 1\nPOKE 602, 1\nEND\n");
  Script("sys/m_seisan", "POKE 602, PEEK(601) + 1\nEND\n");
  Script("ep200", "POKE 603, 1\nEND\n");
  Script("ef026", "POKE 604, 9\nEND\n*TOP2\nPOKE 604, 1\nEND\n");
  SetDay(c.day, 19);
  ScenePoke(350, c.cell350);
  ScenePoke(102, c.cell102);
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(UntilGone(0x05, 600)) << State(0x05);
  EXPECT_EQ(CountingTask<0x01>::created, c.logos);
  EXPECT_EQ(CountingTask<0x03>::created, c.hubs);
  EXPECT_EQ(Today(), c.after);
  EXPECT_EQ(cCalendar->GetHour(), 21);
  EXPECT_EQ(ScenePeek(602), c.settled);
  EXPECT_EQ(ScenePeek(603), c.logos ? 100 : 0);           // "ep200" ran for the game over
  EXPECT_EQ(ScenePeek(604), c.cell102 == 100 ? 100 : 0);  // the event ran from its label
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaturdayNight,
    ::testing::Values(SaturdayCase{"Ordinary", {2001, 4, 14}, 0, 0, 0, 1, {2001, 4, 15}, 100},
                      SaturdayCase{"MonthEnd", {2001, 6, 30}, 0, 0, 0, 1, {2001, 7, 1}, 200},
                      // Limit month 3: the fifth month counted ends the game, the fourth does not.
                      SaturdayCase{"GameOver", {2001, 8, 4}, 300, 0, 1, 0, {2001, 8, 4}, 100},
                      SaturdayCase{"BeforeTheLimit", {2001, 7, 28}, 300, 0, 0, 1, {2001, 7, 29}, 100},
                      // The event's script keeps the date: the hub takes it as it is.
                      SaturdayCase{"SaturdayEvent", {2001, 4, 14}, 300, 100, 0, 1, {2001, 4, 14}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Weekdays, TheMonthEndsOnAWeekdayEveningAndThePolicyOpensOnTheFirst) {
  Boot();
  Script("sys/m_seisan", "POKE 602, 1\nEND\n");
  SetDay({2001, 4, 30}, 19);  // a Monday: the task begins with that evening
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(Run(
      0x05, [] { return State(0x05) == 197; }, 2000))
      << State(0x05);
  EXPECT_EQ(ScenePeek(602), 100);
  EXPECT_EQ(Today(), (Date{2001, 5, 1}));
  EXPECT_EQ(PolicyTask::created, 1);
  EXPECT_EQ(PolicyTask::mode, 0);
  EXPECT_EQ(PolicyTask::option, 1);
  EXPECT_TRUE(states.count(193));
  EXPECT_FALSE(states.count(2305));
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

TEST_F(Weekdays, AnItemWithoutHoursIsReportedAndEndsTheAfternoon) {
  Boot();
  Script("sch/sc1999", "POKE 605, PEEK(605) + 1\nEND\n");
  SetDay({2001, 4, 8});
  ASSERT_EQ(cSchMan->SetPlanDay(1, 1999, 1001, 2001), 0);  // 1999 has no schedule item
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(Run(
      0x05,
      [] {
        return Today() == Date{2001, 4, 10} && State(0x05) == 197;
      },
      6000))
      << State(0x05);
  // One run, one report, and the later items of the afternoon are not reached.
  EXPECT_EQ(ScenePeek(605), 100);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "平日處理");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "行程表代碼07CFh的經過時間發生異常");
  EXPECT_FALSE(states.count(388));
}

TEST_F(Weekdays, ADayWithoutASchoolRecordGoesOnToLunch) {
  Boot();
  std::filesystem::remove(Path("et/01.b"));
  SetDay({2001, 4, 8});
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(Run(
      0x05,
      [] {
        return Today() == Date{2001, 4, 10} && State(0x05) == 197;
      },
      6000))
      << State(0x05);
  EXPECT_EQ(cSchMan->DayCount(), 0);
  EXPECT_TRUE(states.count(353));
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

TEST_F(Weekdays, ASickDayRunsTheDayScriptAfterTheFourthPeriod) {
  Boot();
  Script("sys/jf", "POKE 606, 1\nEND\n");
  SetDay({2001, 4, 8});
  ScenePoke(100, 100);
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(Run(
      0x05, [] { return State(0x05) == 1025; }, 3000))
      << State(0x05);
  EXPECT_EQ(ScenePeek(606), 100);
  EXPECT_EQ(cSchMan->TextCursor(), 4);
  EXPECT_TRUE(states.count(321));
  // Straight to the evening: no lunch, no after school.
  EXPECT_FALSE(states.count(353));
  EXPECT_FALSE(states.count(386));
}

// The first Monday of the calendar that is a substitute holiday.
Date SubstituteMonday() {
  for (int i = Calendar::GetDayIndex(2001, 4, 9); i < Calendar::GetDayIndex(2009, 3, 31); i += 7) {
    Date d{};
    Calendar::DayIndexToDate(i, &d.y, &d.m, &d.d);
    int flags = 0;
    cCalendar->GetSpecialDay(d.y, d.m, d.d, &flags);
    if (flags & kDaySubstitute) return d;
  }
  return {};
}

TEST_F(Weekdays, ASubstituteHolidayShowsItsCaptionUntilAClick) {
  Boot();
  const Date monday = SubstituteMonday();
  ASSERT_NE(monday.y, 0);
  int y = monday.y, m = monday.m, d = monday.d;
  cCalendar->AddDays(&y, &m, &d, -1);
  SetDay({y, m, d});
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(Run(
      0x05, [] { return State(0x05) == 130; }, 600));
  EXPECT_EQ(Today(), monday);
  const uint32_t before = Pixel(400, 470);
  Frames(30);  // the window has grown
  int32_t h = 0;
  ASSERT_EQ(cWinMan->FindKind(WinKindNumber(WinKind::MsgWin), &h), kWinOk);
  BaseWin* w = nullptr;
  cWinMan->GetWindow(h, &w);
  auto* msg = dynamic_cast<MsgWin*>(w);
  ASSERT_NE(msg, nullptr);
  char name[64] = {};
  cCalendar->FindSpecialDay(monday.y, monday.m, monday.d, name, sizeof name);
  const std::string shown = plat::Big5ToUtf8(std::string(msg->Text().Row(0)) + msg->Text().Row(1));
  EXPECT_NE(shown.find(plat::Big5ToUtf8(name)), std::string::npos) << shown;
  EXPECT_NE(shown.find("（轉帳假日）"), std::string::npos) << shown;
  // The frame shows the message window where the room was.
  EXPECT_NE(Pixel(400, 470), before);
  EXPECT_EQ(State(0x05), 130);
  Click(400, 500);
  ASSERT_TRUE(Run(
      0x05, [] { return State(0x05) >= 192; }, 60));
  Frames(20);
  EXPECT_NE(cWinMan->FindKind(WinKindNumber(WinKind::MsgWin), &h), kWinOk);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

TEST_F(Weekdays, AnUnansweredCaptionClosesAfterTwoSeconds) {
  Boot();
  const Date monday = SubstituteMonday();
  int y = monday.y, m = monday.m, d = monday.d;
  cCalendar->AddDays(&y, &m, &d, -1);
  SetDay({y, m, d});
  ASSERT_EQ(cTsks->Create(0x05), 0);
  ASSERT_TRUE(Run(
      0x05, [] { return State(0x05) == 130; }, 600));
  int frames = 0;
  while (State(0x05) == 130 && frames < 400) {
    Frames(1);
    ++frames;
  }
  EXPECT_GE(frames, 119);
  EXPECT_LE(frames, 122);
}

// The ending: its scripts in turn, then the logo or the close without asking, by cell 0.
struct EndingCase {
  const char* name;
  const char* checker;
  int logos;
  int32_t close_no_ask;
};

class Ending : public Weekdays, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Ending, RecordsTheEndingAndLeavesByTheChecker) {
  const EndingCase& c = GetParam();
  Boot();
  Script("sys/07sun1c9", "POKE 610, 1\nWait 5\nEND\n");
  Script("ec311", "POKE 611, PEEK(610) + 1\nWait 5\nEND\n");
  Script("end/echecker", c.checker);
  EnvSettings.progress &= ~kProgressEnding;
  SetDay({2009, 4, 5});
  ASSERT_EQ(cTsks->Create(0x07), 0);
  bool music8 = false;
  ASSERT_TRUE(Run(
      0x07,
      [&] {
        music8 |= lpcSndMan->GetMusicNumber() == 8 && lpcSndMan->IsMusicPlaying();
        return !cTsks->IsExist(0x07);
      },
      1200))
      << State(0x07);
  EXPECT_TRUE(music8);
  EXPECT_EQ(ScenePeek(611), 200);  // "ec311" after "sys\07sun1c9"
  EXPECT_EQ(cCalendar->GetHour(), 21);
  EXPECT_TRUE(EnvSettings.progress & kProgressEnding);
  EXPECT_EQ(App.CloseNoAsk, c.close_no_ask);
  EXPECT_EQ(App.CloseRequest, c.close_no_ask);
  int x = 0, y = 0, w = 0, h = 0;
  cWinMan->GetRect(CstWinHandle, &x, &y, &w, &h);
  EXPECT_EQ(x, 800);
  EXPECT_EQ(y, 800);
  EXPECT_EQ(cWinMan->IsActive(CalWinHandle), 0);
  Frames(5);
  EXPECT_EQ(CountingTask<0x01>::created, c.logos);
  // Closed without the confirmation box, or still running.
  EXPECT_EQ(AppGetQuitResult(), c.close_no_ask);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, Ending,
                         ::testing::Values(EndingCase{"ToTheLogo", "POKE 0, 0\nEND\n", 1, 0},
                                           EndingCase{"CloseWithoutAsking", "POKE 0, 1\nEND\n", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Weekdays, TheSampleEndingGoesBackToTheLogo) {
  Boot();
  SetDay({2009, 4, 5});
  ScenePoke(0, 100);  // the sample's checker must write its answer
  ASSERT_EQ(cTsks->Create(0x07), 0);
  ASSERT_TRUE(UntilGone(0x07, 1500)) << State(0x07);
  EXPECT_EQ(CountingTask<0x01>::created, 1);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts()[0];
}

}  // namespace
