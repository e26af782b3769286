// The calendar, flag, schedule and game-reaching general commands run from assembled scripts over the
// game model: results against the model's own state and its save blocks, the waits (day advance, the
// skip to a date, the month report, the notebook), abandoned waits, and a table of bad operands.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "core/byte_stream.h"
#include "core/env.h"
#include "core/save_transfer.h"
#include "core/task_registry.h"
#include "core/timer_man.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/cvx_yotei.h"
#include "model/sch_man.h"
#include "script/task_link_gnt.h"
#include "script_harness.h"
#include "support/game_folder_mount.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

std::vector<std::string> SampleLines(const std::string& name) {
  std::ifstream in(std::string(CV5_SOURCE_DIR) + "/sample/et/" + name + ".txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A task that lives until the test ends it, standing in for the scene task of its code.
class StandIn : public Tsks_task {
 public:
  explicit StandIn(int code) : code_(code) {}
  int GetCode() override { return code_; }
  int Main(Tsks*) override { return CloseRequested() ? kFinished : 0; }

 private:
  int code_;
};

// The notebook task's stand-in: it keeps what the script handed it.
class NotebookStandIn : public StandIn, public TaskLinkGnt {
 public:
  NotebookStandIn() : StandIn(kTaskCodeNotebook) {}
  // Static because the script creates the task and the test has no pointer to it. The values
  // outlive the task, so a test resets the call count before it relies on it.
  static inline int32_t got[4] = {};
  static inline int calls = 0;
  int SetParam(int32_t year, int32_t month, int32_t day, int32_t value) override {
    got[0] = year, got[1] = month, got[2] = day, got[3] = value;
    ++calls;
    return 0;
  }
};

// A factory takes no arguments, so the task code is fixed at compile time and each code gets its
// own function.
template <int Code>
Tsks_task* NewStandIn() {
  return new StandIn(Code);
}
Tsks_task* NewNotebook() { return new NotebookStandIn(); }

class ModelCommands : public testing::Test {
 protected:
  // The table is written and the folder mounted before the managers are built, so they find the
  // sample data if they read it while starting up.
  void SetUp() override {
    WriteTable(game_, "et/40.b", SampleLines("40.b"));
    MountTestGameFolder(game_.slash());
    cCalendar = &cal;
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    sch_ = std::make_unique<SchMan>();
    cSchMan = sch_.get();
    tsks_ = std::make_unique<Tsks>();
    cTsks = tsks_.get();
    // The settings are a global shared with other tests. They are copied whole and put back in
    // TearDown; clearing the progress bits gives each test a known start.
    env_ = EnvSettings;
    EnvSettings.progress = 0;
    // Each entry keeps the factory that was replaced, together with its code, for TearDown to
    // restore.
    factories_.push_back({0x1F01, SetTaskFactory(0x1F01, &NewStandIn<0x1F01>)});
    factories_.push_back({0x1030, SetTaskFactory(0x1030, &NewStandIn<0x1030>)});
    factories_.push_back({0x102C, SetTaskFactory(0x102C, &NewStandIn<0x102C>)});
    factories_.push_back({0x102B, SetTaskFactory(0x102B, &NewStandIn<0x102B>)});
    factories_.push_back({kTaskCodeNotebook, SetTaskFactory(kTaskCodeNotebook, &NewNotebook)});
  }
  // Factories and settings go back first, then the managers go in reverse order of creation, each
  // global being cleared before its object is destroyed.
  void TearDown() override {
    for (auto [code, f] : factories_) SetTaskFactory(code, f);
    EnvSettings = env_;
    cTsks = nullptr;
    tsks_.reset();
    cSchMan = nullptr;
    sch_.reset();
    cCharaMan = nullptr;
    chara_.reset();
    cCalendar = nullptr;
    UnmountTestGameFolder();
  }
  // The main context runs src in 1 ms frames (so that waits end on the millisecond) until it ends.
  void Run(const std::string& src, int max_frames = 100000) {
    ASSERT_TRUE(h.LoadSource(0, "t\\main", src));
    ASSERT_EQ(cMeveSys->Run(0), 0);
    // The limit turns a wait that never ends into a failed check instead of a hang. At 1 ms a
    // frame the default allows 100 seconds of script time.
    for (int n = 0; cMeveSys->IsRunning() && n < max_frames; ++n) Step();
    EXPECT_FALSE(cMeveSys->IsRunning()) << "still waiting";
  }
  // Scripts run before tasks, so a task that a script opens can run in the same frame. The clock
  // moves last, which means that a script sees the first frame at the starting time.
  void Step() {
    cMeveSys->Exec();
    if (cTsks) cTsks->Main();
    ++h.now;
  }
  // A running day number, so dates can be compared across months and years with a single integer.
  int Today() const {
    int y, m, d;
    cal.GetDate(&y, &m, &d);
    return Calendar::GetDayIndex(y, m, d);
  }
  static int Index(int y, int m, int d) { return Calendar::GetDayIndex(y, m, d); }

  ScriptHarness h;
  Calendar cal;

 private:
  TempDir game_;
  std::unique_ptr<CharaMan> chara_;
  std::unique_ptr<SchMan> sch_;
  std::unique_ptr<Tsks> tsks_;
  EnvSettingsBlock env_{};
  std::vector<std::pair<int, TaskFactory>> factories_;
};

// ---- calendar ----------------------------------------------------------------------------------

TEST_F(ModelCommands, CalendarQueriesReadTodaysDate) {
  cal.SetDate(2003, 11, 3);
  cal.SetHour(14);
  Run("CalGetDate M, D\nCalGetWeekday W\nCalGetWeek K\nCalGetDayIndex X\nCalGetTerm T\nCalGetSeason S, 7\n"
      "CalGetMonth N\nCalGetHour H\nCalGetYear Y");
  int term = 0;
  cal.GetTerm(&term);
  EXPECT_EQ(h.Var("M"), 1100);
  EXPECT_EQ(h.Var("D"), 300);
  EXPECT_EQ(h.Var("W"), Calendar::GetWeekdayOf(2003, 11, 3) * 100);
  EXPECT_EQ(h.Var("K"), cal.GetWeekCount() * 100);
  EXPECT_EQ(h.Var("X"), Index(2003, 11, 3) * 100);
  EXPECT_EQ(h.Var("T"), term * 100);
  EXPECT_EQ(h.Var("S"), 3300);
  // Months are counted from April 2001, which is 1: 4 + 12 * 2001 - 24015. November 2003 gives 11
  // + 24036 - 24015 = 32.
  EXPECT_EQ(h.Var("N"), (11 + 12 * 2003 - 24015) * 100);
  EXPECT_EQ(h.Var("H"), 1400);
  EXPECT_EQ(h.Var("Y"), 200300);
  EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();
}

// The kind of a day by its flags: a vacation before a holiday, a holiday before a plain Sunday.
TEST_F(ModelCommands, DayKindFollowsTheFlagsInOrder) {
  struct Want {
    // A day fits when it has every flag of the first mask and none of the second. `kind` is the
    // plain number the script should get, before scaling.
    int flags_all, flags_none, kind;
  };
  // Each row shuts out the flags that rank above it, so its kind cannot come from one of those.
  // The first row asks for spring and holiday together, which proves that the vacation wins with
  // 3. The last one allows no flag besides Sunday.
  const Want wants[] = {{kDaySpring | kDayHoliday, 0, 3},
                        {kDayWinter, kDaySpring, 2},
                        {kDaySummer, kDaySpring | kDayWinter, 1},
                        {kDayHoliday, kDaySpring | kDayWinter | kDaySummer, 4},
                        {kDaySunday, ~kDaySunday, 0}};
  for (const Want& w : wants) {
    int found = -1;
    // Takes the first day that fits instead of a fixed date, and the ASSERT below fails if the
    // range holds none.
    for (int i = Index(2001, 4, 8); i <= Index(2009, 3, 31) && found < 0; ++i) {
      int y, m, d, f = 0;
      Calendar::DayIndexToDate(i, &y, &m, &d);
      cal.GetSpecialDay(y, m, d, &f);
      if ((f & w.flags_all) == w.flags_all && (f & w.flags_none) == 0) found = i;
    }
    ASSERT_GE(found, 0) << "no day with flags " << w.flags_all;
    int y, m, d;
    Calendar::DayIndexToDate(found, &y, &m, &d);
    cal.SetDate(y, m, d);
    Run("CalGetDayKind K");
    EXPECT_EQ(h.Var("K"), w.kind * 100) << y << "-" << m << "-" << d;
  }
}

TEST_F(ModelCommands, SetHourTakesZeroToTwentyThree) {
  struct Case {
    int hour, want;
    bool box;
  };
  // Both ends of the range are accepted, and so is 3. With 24 or -1 the hour stays at the 10 set
  // before each run, and one box quotes the refused number.
  for (Case c : {Case{3, 3, false}, Case{0, 0, false}, Case{23, 23, false}, Case{24, 10, true}, Case{-1, 10, true}}) {
    cal.SetHour(10);
    h.boxes.boxes.clear();
    Run("CalSetHour " + std::to_string(c.hour));
    EXPECT_EQ(cal.GetHour(), c.want) << c.hour;
    ASSERT_EQ(h.boxes.boxes.size(), c.box ? 1u : 0u) << c.hour;
    if (c.box) {
      EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "時間請指定在４～２３點之間(" + std::to_string(c.hour) + ")");
    }
  }
}

TEST_F(ModelCommands, NextDayAdvancesAndPausesOneSecond) {
  // The last day of a month, so the step has to carry over into July.
  cal.SetDate(2002, 6, 30);
  const uint32_t start = h.now;
  Run("CalNextDay\nPOKE 5, 1");
  EXPECT_EQ(Today(), Index(2002, 7, 1));
  EXPECT_EQ(h.Peek(5), 100);
  EXPECT_EQ(h.now - start, 1001u);  // the frame that starts it, then 1000 ms
}

// The pause after each day by the days still to go: 130 ms from 13 on, 200, 300, then 400 for the last 4.
TEST_F(ModelCommands, SkipToShortensItsStepsWhileManyDaysAreLeft) {
  cal.SetDate(2002, 6, 1);
  ASSERT_TRUE(h.LoadSource(0, "t\\main", "CalSkipTo 6, 21\nPOKE 5, 1"));
  ASSERT_EQ(cMeveSys->Run(0), 0);
  // Clock readings at which the date changed. Each is taken after the frame's tick, an offset that
  // cancels out in the differences.
  std::vector<uint32_t> changes;
  int last = Today();
  for (int n = 0; cMeveSys->IsRunning() && n < 100000; ++n) {
    Step();
    if (Today() != last) changes.push_back(h.now), last = Today();
  }
  EXPECT_EQ(Today(), Index(2002, 6, 21));
  EXPECT_EQ(h.Peek(5), 100);
  ASSERT_EQ(changes.size(), 20u);
  std::vector<uint32_t> gaps;
  for (size_t i = 1; i < changes.size(); ++i) gaps.push_back(changes[i] - changes[i - 1]);
  // Twenty day changes leave nineteen gaps. Counting the days to go before each step, 20 to 13
  // pause 130 ms, 12 to 9 pause 200, 8 to 5 pause 300 and the last four 400. The fourth 400
  // follows the final change, so three of them can be seen here.
  const std::vector<uint32_t> want = {130, 130, 130, 130, 130, 130, 130, 130, 200, 200,
                                      200, 200, 300, 300, 300, 300, 400, 400, 400};
  EXPECT_EQ(gaps, want);
}

TEST_F(ModelCommands, SkipToTodayStillAdvancesOneDay) {
  cal.SetDate(2004, 9, 9);
  // The day moves on before the target is compared, so a skip to today ends on 10 September and
  // neither stays put nor runs on for a year.
  Run("CalSkipTo 9, 9");
  EXPECT_EQ(Today(), Index(2004, 9, 10));
}

// A target past the calendar's last day: the skip ends on that last day instead of waiting for ever.
TEST_F(ModelCommands, SkipToPastTheLastDayEndsThere) {
  cal.SetDate(2009, 12, 20);
  // 10 January has already passed in 2009, so the target falls in 2010, which the calendar does
  // not reach. The smaller frame limit is ample for the eleven days that remain.
  Run("CalSkipTo 1, 10\nPOKE 5, 1", 20000);
  EXPECT_EQ(Today(), Index(2009, 12, 31));
  EXPECT_EQ(h.Peek(5), 100);
}

// A skip abandoned half-way (the context stopped or started afresh) holds no stopwatch: all of them
// can still be taken.
TEST_F(ModelCommands, AnAbandonedSkipHoldsNoStopwatch) {
  // A manager of the test's own, published so that the skip takes its stopwatch from it. The
  // global is cleared at the end, before this local object goes away.
  TimerMan timers;
  cTimerMan = &timers;
  for (bool restart : {false, true}) {
    cal.SetDate(2002, 6, 1);
    ASSERT_TRUE(h.LoadSource(0, "t\\main", "CalSkipTo 6, 21"));
    ASSERT_EQ(cMeveSys->Run(0), 0);
    // Half a second is well inside a skip of twenty days, and the check that follows confirms that
    // the wait is still on.
    for (int n = 0; n < 500; ++n) Step();
    ASSERT_NE(cMeveSys->Context(0)->GetWait(), 0);
    if (restart)
      cMeveSys->Run(0);
    else
      cMeveSys->Context(0)->Stop();
    EXPECT_EQ(cMeveSys->Context(0)->GetWait(), 0);
    std::vector<uint32_t> taken;
    // Takes as many stopwatches as the manager has. If the abandoned skip still held one, the last
    // Create would fail.
    for (int i = 0; i < TimerMan::kStopwatches; ++i) {
      uint32_t handle = 0;
      EXPECT_EQ(timers.Create(&handle), 0) << i;
      taken.push_back(handle);
    }
    // Given back so that the second round, with the restart, begins with a full set.
    for (uint32_t t : taken) timers.Delete(t);
  }
  cTimerMan = nullptr;
}

TEST_F(ModelCommands, NextDayOffSkipsSchoolTripsAndNewYear) {
  // 2001-05-03..05 are holidays taken by the forest school; the 6th is a Sunday.
  Run("CalGetYasumi 5, 2, M, D, W");
  EXPECT_EQ(h.Var("M"), 500);
  EXPECT_EQ(h.Var("D"), 600);
  EXPECT_EQ(h.Var("W"), 700);
  cal.SetDate(2002, 11, 1);
  Run("CalGetYasumi 12, 31, M, D");
  // The search started on 31 December 2002, so the result lies in 2003. It has to fall after 3
  // January and carry at least one day flag.
  const int found = Index(2003, h.Var("M") / 100, h.Var("D") / 100);
  EXPECT_GT(found, Index(2003, 1, 3));
  int flags = 0;
  cal.GetSpecialDay(2003, h.Var("M") / 100, h.Var("D") / 100, &flags);
  EXPECT_NE(flags, 0);
  // None left before the play-through ends.
  cal.SetDate(2009, 3, 1);
  // With no day off left, month, day and weekday are all stored as 0, and no box is raised.
  Run("CalGetYasumi 4, 4, M, D, W");
  EXPECT_EQ(h.Var("M"), 0);
  EXPECT_EQ(h.Var("D"), 0);
  EXPECT_EQ(h.Var("W"), 0);
  // From the calendar's last day the walk ends too.
  cal.SetDate(2009, 12, 31);
  Run("CalGetYasumi 12, 31, M, D");
  EXPECT_EQ(h.Var("M"), 0);
  EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();
}

TEST_F(ModelCommands, DateArithmeticAndBirthdays) {
  cal.SetDate(2002, 12, 10);
  cMusume->SetBirthday(4, 8);
  cOya->SetBirthday(12, 24);
  // 25 days after 10 December is 4 January, across the year's end. Birthday ranges are written as
  // month * 100 + day, both ends included: 8 April lies in 401 to 430 but not in 409 to 430.
  // Person 1 is the daughter and 2 the parent; 3 is nobody, so even a whole year gives 0.
  Run("CalAddDays M, D, 25\nCalGetNextMonth N, S\nCalIsBirthday 1, 401, 430, A\nCalIsBirthday 1, 409, 430, B\n"
      "CalIsBirthday 2, 1201, 1231, C\nCalIsBirthday 3, 101, 1231, E\nCalGetSpringEnd P, Q");
  EXPECT_EQ(h.Var("M"), 100);
  EXPECT_EQ(h.Var("D"), 400);
  EXPECT_EQ(h.Var("N"), 100);
  // S matches the date of the month's first Sunday: 5 January 2003 here, and 3 January 2010 in the
  // last check.
  EXPECT_EQ(h.Var("S"), 500);  // 2003-01-01 was a Wednesday
  EXPECT_EQ(h.Var("A"), 100);
  EXPECT_EQ(h.Var("B"), 0);
  EXPECT_EQ(h.Var("C"), 100);
  EXPECT_EQ(h.Var("E"), 0);
  // The spring vacation's last day: in it, and the day after is not.
  int term = 0, f1 = 0, f2 = 0;
  cal.GetTerm(&term);
  const int p = h.Var("P") / 100, q = h.Var("Q") / 100;
  // The script gets a month and a day but no year, so the year is worked out from the term.
  const int year = 2001 + term;  // at the end of the school year
  cal.GetSpecialDay(year, p, q, &f1);
  int y = year, m = p, d = q;
  // One day further must have lost the spring flag, which shows that P and Q name the last day and
  // not just some day of the vacation.
  cal.AddDays(&y, &m, &d, 1);
  cal.GetSpecialDay(y, m, d, &f2);
  EXPECT_TRUE(f1 & kDaySpring) << year << "-" << p << "-" << q;
  EXPECT_FALSE(f2 & kDaySpring);
  cal.SetDate(2009, 12, 2);
  Run("CalGetNextMonth N, S");
  EXPECT_EQ(h.Var("N"), 100);
  EXPECT_EQ(h.Var("S"), 300);  // 2010-01-01 is a Friday
}

// ---- flags -------------------------------------------------------------------------------------

TEST_F(ModelCommands, EventFlagsReachTheDaughterAndHerSaveBlock) {
  // Flag 11 is set and then cleared, so its 0 shows that FlgClr worked. SchBlock1203 takes no flag
  // number and sets flag 403, which is looked up in the reloaded characters below.
  Run("FlgSet 10\nFlgSet 11\nFlgClr 11\nFlgGet 10, A\nFlgGet 11, B\nSchBlock1203");
  EXPECT_EQ(h.Var("A"), 100);
  EXPECT_EQ(h.Var("B"), 0);
  ByteWriter w;
  ASSERT_EQ(cCharaMan->Save(w), 0);
  Characters saved;
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_EQ(saved.Load(r), 0);
  EXPECT_EQ(saved.daughter.Flags().Get(10), 1);
  EXPECT_EQ(saved.daughter.Flags().Get(11), 0);
  EXPECT_EQ(saved.daughter.Flags().Get(403), 1);
}

TEST_F(ModelCommands, ArtsFlagEntersTheLessonDays) {
  // Counts the schedule entries that carry the lesson's name. The count is 0 beforehand, so
  // whatever is found later was put in by setting flag 75.
  auto lessons = [] {
    int n = 0;
    for (int i = 0; i < CvxYotei::kEntries; ++i) n += std::string(cSchMan->Yotei().At(i).name) == "ei360";
    return n;
  };
  ASSERT_EQ(lessons(), 0);
  Run("FlgSet 75");
  EXPECT_GT(lessons(), 0);
}

TEST_F(ModelCommands, ProgressFlagsTakeTheLowFiveBits) {
  // The flag number is cut to the range 0 to 31: 33 & 31 is 1 and -1 & 31 is 31. Bits 1 and 31
  // together make 0x80000002, compared as unsigned because the top bit is set.
  Run("FlgSetProgress 33\nFlgSetProgress -1\nFlgGetProgress 1, A\nFlgGetProgress 31, B\nFlgGetProgress -31, C\n"
      "FlgGetProgress 2, D");
  EXPECT_EQ(static_cast<uint32_t>(EnvSettings.progress), 0x80000002u);
  EXPECT_EQ(h.Var("A"), 100);
  EXPECT_EQ(h.Var("B"), 100);
  EXPECT_EQ(h.Var("C"), 100);  // -31 & 31 is 1
  EXPECT_EQ(h.Var("D"), 0);
  ByteWriter w;
  // The progress bits are kept in the settings block, so the round trip goes through the settings'
  // own encoder and not through a save of the model.
  EnvEncode(EnvSettings, w);
  EnvSettingsBlock back{};
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_TRUE(EnvDecode(r, &back));
  EXPECT_EQ(back.progress, EnvSettings.progress);
}

// ---- schedule ----------------------------------------------------------------------------------

TEST_F(ModelCommands, CountersReachTheItemsAndTheScheduleBlock) {
  // 1001 is counted done twice and once for each of the other results. The count for 999 must not
  // show up in its numbers. SchGetDone and SchGetSkip give the period count first and the total
  // second.
  Run("SchIncDone 1001\nSchIncDone 1001\nSchIncGreat 1001\nSchIncGood 1001\nSchIncBad 1001\nSchIncSkip 1001\n"
      "SchIncDone 999\nSchGetDone 1001, A, B\nSchGetGreat 1001, C\nSchGetGood 1001, D\nSchGetBad 1001, E\n"
      "SchGetSkip 1001, F, G\nSchClearCount 1001\nSchGetDone 1001, H, I");
  EXPECT_EQ(h.Var("A"), 200);
  EXPECT_EQ(h.Var("B"), 200);
  EXPECT_EQ(h.Var("C"), 100);
  EXPECT_EQ(h.Var("D"), 100);
  EXPECT_EQ(h.Var("E"), 100);
  EXPECT_EQ(h.Var("F"), 100);
  EXPECT_EQ(h.Var("G"), 100);
  EXPECT_EQ(h.Var("H"), 0);    // the period counts are cleared
  EXPECT_EQ(h.Var("I"), 200);  // the totals stay
  ByteWriter w;
  ASSERT_EQ(cSchMan->SaveExtra(w), 0);
  SchMan saved;
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_EQ(saved.LoadExtra(r), 0);
  // Index 0 is the period count that SchClearCount emptied, and index 5 is the total of 2 that the
  // script read into I.
  EXPECT_EQ(saved.GetCount(1001, 0), 0);
  EXPECT_EQ(saved.GetCount(1001, 5), 2);
  EXPECT_EQ(saved.GetCount(1001, 9), 1);
}

TEST_F(ModelCommands, TheRankCycle) {
  // With 1000 points the first SchCalcPoint leaves a pending mark of 2. SchUpdateRank turns that
  // into rank 2, and after the next calculation the mark is 0 again while the total stays. F and G
  // read the mark before and after.
  Run("SchSetTotal 1001, 1000\nSchCalcPoint 1001, E\nSchGetRflg 1001, F\nSchUpdateRank 1001\n"
      "SchCalcPoint 1001, E\nSchGetRank 1001, R\nSchGetTotal 1001, T\nSchGetRflg 1001, G");
  EXPECT_EQ(h.Var("F"), 200);
  EXPECT_EQ(h.Var("R"), 200);
  EXPECT_EQ(h.Var("T"), 100000);
  EXPECT_EQ(h.Var("G"), 0);
  // Forcing the total raises a notice box even when it succeeds, so one box is expected here.
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "行程表(1001)的總和評價點數強制設定成1000");
  CvxSchedule* item = nullptr;
  ASSERT_EQ(cSchMan->GetItem(1001, &item), 0);
  EXPECT_EQ(item->GetRank(), 2);
}

TEST_F(ModelCommands, PlansAndCancellingAnItem) {
  // Day 2 holds 1001 in its first and third slot with 2001 between them, so the cancel has to
  // replace both ends and keep the middle. Day 4 has it in the first slot alone.
  ASSERT_EQ(cSchMan->SetPlanDay(2, 1001, 2001, 1001), 0);
  ASSERT_EQ(cSchMan->SetPlanDay(4, 1001, 4000, 4000), 0);
  // Slots count from 0, and slot 3 does not exist and gives 0. With the last operand set to 1 the
  // answer matches GetPlanInfo, and without it GetPlan.
  Run("SchGetPlan 2, 1, A, 1\nSchGetPlan 2, 3, B, 1\nSchCancelItem 1001\nSchGetPlan 2, 0, C, 1\n"
      "SchGetPlan 2, 1, D, 1\nSchGetPlan 4, 0, E, 1\nSchGetPlan 1, 0, F");
  int c[3];
  EXPECT_EQ(h.Var("A"), 200100);
  EXPECT_EQ(h.Var("B"), 0);
  cSchMan->GetPlanInfo(2, &c[0], &c[1], &c[2]);
  EXPECT_EQ(h.Var("C"), c[0] * 100);
  EXPECT_NE(c[0], 1001);
  EXPECT_NE(c[2], 1001);
  EXPECT_EQ(h.Var("D"), 200100);
  cSchMan->GetPlanInfo(4, &c[0], &c[1], &c[2]);
  EXPECT_EQ(h.Var("E"), c[0] * 100);
  EXPECT_NE(c[0], 1001);
  cSchMan->GetPlan(1, &c[0], &c[1], &c[2]);
  EXPECT_EQ(h.Var("F"), c[0] * 100);
}

TEST_F(ModelCommands, AppointmentsAreSetReadAndDeleted) {
  cal.SetDate(2002, 5, 10);
  // Today is 10 May 2002. The 20th stays in this year, the 9th has passed and goes to 2003, and
  // the 10th counts as today. An entry without a code gets 8000, which C reads as 800000.
  Run("SchSetYotei 5, 20, 17, 0x6603, \"tm03\", \"meet\"\n"
      "SchGetYotei 5, 20, H, T, N$, X$, C\n"
      "SchSetYotei 5, 9, 8, 2, \"ev\", \"next year\", 1234\n"
      "SchSetYotei 5, 10, 8, 4, \"today\", \"now\"\n"
      "SchGetTodayYotei Y$\n"
      "H2 = 77\nSchGetYotei 1, 1, H2, T2, N2$, X2$, C2\n"
      "SchDelYotei 5, 20\nSchGetYotei 5, 20, H3, T3");
  EXPECT_EQ(h.Var("H"), 1700);
  EXPECT_EQ(h.Var("T"), 0x6603 * 100);
  EXPECT_EQ(h.StrVar("N$"), "tm03");
  EXPECT_EQ(h.StrVar("X$"), "meet");
  EXPECT_EQ(h.Var("C"), 800000);
  EXPECT_EQ(h.StrVar("Y$"), "today");
  // New Year's entries are hidden ("*"): type and code 0, the hour as it was.
  EXPECT_EQ(h.Var("T2"), 0);
  EXPECT_EQ(h.Var("C2"), 0);
  EXPECT_EQ(h.Var("H2"), 7700);
  EXPECT_EQ(h.Var("T3"), 0);
  CvxYotei& y = cSchMan->Yotei();
  YoteiEntry e;
  // The deleted entry must be gone from the model too, not just read as type 0 by the script.
  EXPECT_NE(y.GetEntry(2002, 5, 20, &e), 0);
  ASSERT_EQ(y.GetEntry(2003, 5, 9, &e), 0);  // before today: next year
  EXPECT_EQ(e.code, 1234);
  // The schedule block keeps them.
  ByteWriter w;
  ASSERT_EQ(cSchMan->SaveExtra(w), 0);
  SchMan saved;
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_EQ(saved.LoadExtra(r), 0);
  ASSERT_EQ(saved.Yotei().GetEntry(2002, 5, 10, &e), 0);
  EXPECT_STREQ(e.name, "today");
  EXPECT_EQ(e.type, 4);
}

TEST_F(ModelCommands, PickRandomGivesPlanItems) {
  Run("SchPickRandom J, L");
  int job = -1, lesson = -1;
  // Plays the draw again from a known seed. It matches as long as the script's own draw began at
  // that seed, so a random draw added before it would break this test.
  plat::SeedRand(12345);
  // Works on a copy, so the second pick cannot disturb the manager that the script used.
  SchMan fresh = *cSchMan;
  fresh.PickRandomPlan(&job, &lesson);
  EXPECT_EQ(h.Var("J"), job * 100);
  EXPECT_EQ(h.Var("L"), lesson * 100);
}

// ---- tasks -------------------------------------------------------------------------------------

TEST_F(ModelCommands, NotebookOpensOnTheDateAndIsWaitedFor) {
  cal.SetDate(2003, 6, 15);
  NotebookStandIn::calls = 0;
  // 3 February has already passed by 15 June 2003, so the notebook has to open on 2004. The 9 is
  // handed through unchanged.
  ASSERT_TRUE(h.LoadSource(0, "t\\main", "SchGntOpen 2, 3, 9\nPOKE 5, 1"));
  ASSERT_EQ(cMeveSys->Run(0), 0);
  for (int n = 0; n < 10; ++n) Step();
  ASSERT_EQ(NotebookStandIn::calls, 1);
  EXPECT_EQ(NotebookStandIn::got[0], 2004);
  EXPECT_EQ(NotebookStandIn::got[1], 2);
  EXPECT_EQ(NotebookStandIn::got[2], 3);
  EXPECT_EQ(NotebookStandIn::got[3], 9);
  EXPECT_TRUE(cMeveSys->IsRunning());
  EXPECT_EQ(h.Peek(5), 0);
  cTsks->End(kTaskCodeNotebook);
  for (int n = 0; n < 10 && cMeveSys->IsRunning(); ++n) Step();
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(h.Peek(5), 100);
}

TEST_F(ModelCommands, MonthReportWaitsForItsTask) {
  // The script opens task 0x1F01 and holds there. Cell 5 stays 0 until that task has been ended.
  ASSERT_TRUE(h.LoadSource(0, "t\\main", "MonthReport\nPOKE 5, 1"));
  ASSERT_EQ(cMeveSys->Run(0), 0);
  for (int n = 0; n < 10; ++n) Step();
  EXPECT_EQ(cTsks->IsExist(0x1F01), 1);
  EXPECT_EQ(h.Peek(5), 0);
  cTsks->End(0x1F01);
  for (int n = 0; n < 10 && cMeveSys->IsRunning(); ++n) Step();
  EXPECT_EQ(h.Peek(5), 100);
}

TEST_F(ModelCommands, TaskStateNamesTheRunningScene) {
  struct Case {
    std::vector<int> tasks;
    int a, b;
  };
  // A is 1 with task 0x1030 and 2 with 0x102C, and 0x1030 wins when both exist. B depends on
  // 0x102B alone. The second command checks that B may be left out.
  const Case cases[] = {
      {{}, 0, 0}, {{0x102C}, 200, 0}, {{0x102C, 0x1030}, 100, 0}, {{0x102B}, 0, 100}, {{0x1030, 0x102B}, 100, 100}};
  for (const Case& c : cases) {
    // Ends what the case before it left. The single pass of the tasks afterwards lets them finish
    // before new ones with the same codes are created.
    for (int code : {0x1030, 0x102C, 0x102B}) cTsks->End(code);
    cTsks->Main();
    for (int code : c.tasks) ASSERT_EQ(cTsks->Create(code), 0);
    Run("GetTaskState A, B\nGetTaskState C");
    EXPECT_EQ(h.Var("A"), c.a);
    EXPECT_EQ(h.Var("B"), c.b);
    EXPECT_EQ(h.Var("C"), c.a);
  }
}

TEST_F(ModelCommands, SnapshotAndDebugOverwrite) {
  cMusume->SetParam(0x100, 4321);
  Run("TakeSnapshot\nDbgWrite1 2, 3, 4, 11, 12, 0, 0");
  ParamSnapshot* s = nullptr;
  cCharaMan->GetSnapshot(&s);
  int current = 0, stored = 0;
  // Compares the stored value with the current one and not with 4321, so the test does not depend
  // on how SetParam treats that number.
  ASSERT_EQ(s->GetParam(0x100, &current, &stored), 0);
  EXPECT_EQ(stored, current);
  EXPECT_EQ(cMusume->GetPersonality(), 3);
  EXPECT_EQ(cMusume->GetCondition(), 4);
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "身材、性格傾向、狀況不良、興趣等進行覆蓋");
}

// ---- bad operands ------------------------------------------------------------------------------

struct BadOperand {
  // Run between a line that sets A to 5 and a POKE to cell 5, so it may use A as its output.
  const char* src;
  const char* command;  // the box's command
  const char* text;     // the box's text
};
// Days are checked against their month, so 2/30 and 4/31 are refused although both are below 32.
// Flag numbers 0 and 1024 lie just outside the range that FlgSet takes.
const BadOperand kBadOperands[] = {
    // calendar
    {"CalSetHour 24", "CalSetHour", "時間請指定在４～２３點之間(24)"},
    {"CalSkipTo 13, 1", "CalSkipTo", "指定的月有問題(指定=13/1)"},
    {"CalSkipTo 2, 30", "CalSkipTo", "指定的日有問題(指定=2/30)"},
    {"CalGetYasumi 0, 5, M, D", "CalGetYasumi", "指定的月有問題(指定=0/5)"},
    {"CalGetYasumi 5, 32, M, D", "CalGetYasumi", "指定的日有問題(指定=5/32)"},
    // flags
    {"FlgSet 0", "FlgSet", "旗標編號異常"},
    {"FlgSet 1024", "FlgSet", "旗標編號異常"},
    {"FlgClr -3", "FlgClr", "旗標編號異常"},
    {"FlgGet -5, A", "FlgGet", "旗標編號異常(-5)"},
    {"FlgGet 5000, A", "FlgGet", "旗標編號異常(5000)"},
    // schedule
    {"SchCalcPoint 999, A", "SchCalcPoint", "行程表(999)不存在"},
    {"SchCancelItem 77", "SchCancelItem", "行程表(77)不存在"},
    {"SchGetTotal 1500, A", "SchGetTotal", "行程表(1500)不存在"},
    {"SchGetRank -1, A", "SchGetRank", "行程表(-1)不存在"},
    {"SchUpdateRank 5000", "SchUpdateRank", "行程表(5000)不存在"},
    {"SchGetRflg 0, A", "SchGetRflg", "行程表(0)不存在"},
    {"SchSetYotei 5, 20, 8, 7, \"a\", \"b\"", "SchSetYotei", "種類(7)有異常。無法登錄"},
    {"SchSetYotei 5, 20, 8, 0x6610, \"a\", \"b\"", "SchSetYotei", "種類(26128)有異常。無法登錄"},
    {"SchSetYotei 4, 31, 8, 2, \"a\", \"b\"", "SchSetYotei", "指定的日有問題(指定=4/31)"},
    {"SchGetYotei 13, 1, H, T", "SchGetYotei", "指定的月有問題(指定=13/1)"},
    {"SchDelYotei 6, 0", "SchDelYotei", "指定的日有問題(指定=6/0)"},
    {"SchGntOpen 0, 1, 0", "SchGntOpen", "指定的月有問題(指定=0/1)"},
};

// Combines the model fixture with the table, so each row gets a newly built model and cannot be
// influenced by another row.
class BadOperands : public ModelCommands, public testing::WithParamInterface<BadOperand> {};

// Each is refused with its box, changes nothing a script could see, stores no value but 0 and lets
// the script go on.
TEST_P(BadOperands, AreReportedAndChangeNothing) {
  const BadOperand& c = GetParam();
  // The three save blocks serve as a picture of the model. Comparing them byte for byte afterwards
  // catches any saved change, even one in a field that no command reads.
  ByteWriter before_sch, before_chara, before_cal;
  cSchMan->SaveExtra(before_sch);
  cCharaMan->Save(before_chara);
  cal.Save(before_cal);
  Run(std::string("A = 5\n") + c.src + "\nPOKE 5, 1");
  ASSERT_EQ(h.boxes.boxes.size(), 1u) << h.BoxLog();
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), c.text);
  // rfind from position 0 gives 0 when the caption begins with the command's name, so whatever
  // follows the name is left open.
  EXPECT_EQ(h.boxes.boxes[0].CaptionUtf8().rfind(std::string(c.command) + "指令", 0), 0u)
      << h.boxes.boxes[0].CaptionUtf8();
  EXPECT_EQ(h.Peek(5), 100);
  // A either keeps its 5 or is set to 0. Rows that do not use A keep it at 500.
  EXPECT_TRUE(h.Var("A") == 500 || h.Var("A") == 0);
  ByteWriter after_sch, after_chara, after_cal;
  cSchMan->SaveExtra(after_sch);
  cCharaMan->Save(after_chara);
  cal.Save(after_cal);
  EXPECT_EQ(after_sch.Bytes(), before_sch.Bytes());
  EXPECT_EQ(after_chara.Bytes(), before_chara.Bytes());
  EXPECT_EQ(after_cal.Bytes(), before_cal.Bytes());
  // A refused SchGntOpen must not leave an open notebook behind, which the save blocks would not
  // show.
  EXPECT_EQ(cTsks->IsExist(kTaskCodeNotebook), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BadOperands, testing::ValuesIn(kBadOperands));

}  // namespace
