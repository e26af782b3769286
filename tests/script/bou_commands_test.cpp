// The adventure commands run from assembled scripts: the stage choice window (picked, cancelled,
// armed again, closed), the walk the map commands build, the progress queries, and the goal flag of
// the adventure task through a stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "script/task_link_bou.h"
#include "window_script_fixture.h"
#include "windows/stg_win.h"

namespace {

// The adventure task's stand-in: counts the goal-flag clears.
class BouStandIn : public Tsks_task, public TaskLinkBou {
 public:
  // Static because the task is made through the factory and the tests hold no pointer to it. SetUp
  // resets it, or counts would carry over between tests.
  static inline int clears = 0;
  int GetCode() override { return kTaskCodeBou; }
  // Keeps the task alive until it is asked to close, so it is still there when a later script runs
  // BouClearEvent.
  int Main(Tsks*) override { return CloseRequested() ? kFinished : 0; }
  int32_t GetLayer() override { return 0; }
  int32_t GetSpot() override { return 0; }
  int SetBattleResult(const int32_t*) override { return 0; }
  int AddGains() override { return 0; }
  int AddBattleTotals(const int32_t*) override { return 0; }
  int ClearEvent() override { return ++clears, 0; }
};
Tsks_task* NewBou() { return new BouStandIn(); }

class BouCommands : public WindowScriptTest {
 protected:
  static void SetUpTestSuite() {
    WindowScriptTest::SetUpTestSuite();
    folder->Write("win_stg.bm", TpxWriteBm(TexelImage(512, 512)));
  }
  // The globals are pointed at this fixture's own members, so each test starts with fresh
  // adventure data, calendar and task list. The previous factory is kept for TearDown.
  void SetUp() override {
    WindowScriptTest::SetUp();
    cBouData = &bou;
    cCalendar = &cal;
    cTsks = &tsks;
    prev_ = SetTaskFactory(kTaskCodeBou, &NewBou);
    BouStandIn::clears = 0;
    cMeveSys->Poke(StgWin::kUnlockCell, 0b1111);  // all five stages open
  }
  // Undoes SetUp in reverse. The globals are cleared before the members they point to are
  // destroyed, and the factory is put back because the registry outlives this fixture.
  void TearDown() override {
    SetTaskFactory(kTaskCodeBou, prev_);
    cTsks = nullptr;
    cCalendar = nullptr;
    cBouData = nullptr;
    WindowScriptTest::TearDown();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  StgWin* Stage() { return Find<StgWin>(WinKind::StgWin); }
  // Returns a reference to the map inside bou, not a copy, so a test can hold it and see what a
  // later script changes.
  BouMap& Walk() {
    BouMap* map = nullptr;
    bou.GetMap(&map);
    return *map;
  }

  BouData bou;
  Calendar cal;
  Tsks tsks;
  TaskFactory prev_ = nullptr;
};

constexpr int kStgX = 192, kStgY = 48;
// The middle of the k-th stage panel (0 the top one).
constexpr int PanelX() { return kStgX + 8 + 200; }
// Panels are 96 pixels apart: k = 0 gives y = 120 and k = 2 gives 312.
constexpr int PanelY(int k) { return kStgY + 32 + 96 * k + 40; }

TEST_F(BouCommands, StageChoiceStoresThePickKeepsTheWindowInactiveAndArmsItAgain) {
  Start("BouSelectStage S\nA = 1\nBouSelectStage T\nB = 1\nBouCloseStage\nC = 1");
  Frame();
  StgWin* w = Stage();
  ASSERT_NE(w, nullptr);
  Frames(20);
  // A click takes two frames, one with the button down and one with it up at the same place.
  Frame(PanelX(), PanelY(2), kPadMouseLeft);  // the third stage
  Frame(PanelX(), PanelY(2));
  for (int n = 0; n < 5; ++n) Frame();
  EXPECT_EQ(Var("S"), 300);
  EXPECT_EQ(Var("A"), 100);
  // The window stayed, inactive after the pick; the second choice armed the same one again.
  ASSERT_EQ(Stage(), w);
  // B is still 0 because the script is waiting inside the second BouSelectStage.
  EXPECT_EQ(Var("B"), 0);
  EXPECT_EQ(w->IsActive(), 1);
  // A right press cancels the second choice: 0.
  Frame(700, 580, kPadMouseRight);
  Frame(700, 580);
  RunOut();
  EXPECT_EQ(Var("T"), 0);
  EXPECT_EQ(Var("B"), 100);
  EXPECT_EQ(Var("C"), 100);
  EXPECT_EQ(Stage(), nullptr) << "closed, and the script waited for it";
}

TEST_F(BouCommands, PickedStageLeavesTheWindowOpenButInactive) {
  // The endless loop keeps the script running after the pick, so the window is examined while its
  // script is alive. StopMain is needed at the end because this script never runs out.
  Start("BouSelectStage S\nA = 1\n*L\nWait 1\nGOTO *L");
  Frames(20);
  Frame(PanelX(), PanelY(0), kPadMouseLeft);
  Frame(PanelX(), PanelY(0));
  Frames(5);
  EXPECT_EQ(Var("S"), 100);
  EXPECT_EQ(Var("A"), 100);
  ASSERT_NE(Stage(), nullptr);
  EXPECT_EQ(Stage()->IsActive(), 0);
  StopMain();
}

TEST_F(BouCommands, StageChoiceCancelledStoresZero) {
  // S starts at 5 so that the 0 read afterwards can only come from the cancelled choice.
  Start("S = 5\nBouSelectStage S\nA = 1");
  Frames(20);
  Frame(700, 580, kPadMouseRight);
  Frame(700, 580);
  RunOut();
  EXPECT_EQ(Var("S"), 0);
  EXPECT_EQ(Var("A"), 100);
  EXPECT_NE(Stage(), nullptr) << "open until BouCloseStage";
}

TEST_F(BouCommands, MapCommandsBuildTheWalk) {
  // Script indices count from 1, while StepAt counts from 0: BouSetEvent0 1 fills StepAt(0). Its
  // operands after the index are position, treasure and chance.
  Start(R"(BouMapClear
BouSetLink0 1, 100, 101
BouSetLink0 2, 101, 102
BouSetLink2 1, 105, 106
BouSetEnemy 0.03, 60, 0.05, 40
BouSetTreasure 2, "a01=30,x02"
BouSetEvent0 1, 5, 2, 50
BouSetEvent0 2, 9, 0, 0
BouSetEvent2 1, 12, 0, 101
BouBuild 1
BouGetMode M
)");
  RunOut();
  BouMap& map = Walk();
  EXPECT_EQ(map.GetMode(), 1);
  EXPECT_EQ(Var("M"), 100);
  // Position operands count 80-pixel steps: 5 -> 400.
  EXPECT_EQ(map.StepAt(0).position, 400);
  EXPECT_EQ(map.StepAt(0).treasure, 2);
  EXPECT_EQ(map.StepAt(0).chance, 50);
  EXPECT_EQ(map.StepAt(1).position, 720);
  EXPECT_EQ(map.StepAt(2).position, 960) << "mode 1 adds the kind-2 steps";
  EXPECT_EQ(map.StepAt(2).chance, 101);
  EXPECT_EQ(map.GetStepCount(), 3);
  // Mode 1: the kind-2 link in place of the last kind-0 link.
  EXPECT_EQ(map.BuiltLinks(), 2);
  EXPECT_EQ(map.GetLeft(640), 100);
  // The second link was set as 101, 102 for kind 0; 105 here shows that the kind-2 link took its
  // place.
  EXPECT_EQ(map.GetLeft(1280), 105);
  const BouMap::Treasure* t = map.FindTreasure(2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->codes[0], 1);
  EXPECT_EQ(t->rates[0], 30);
  // The letter picks a range of codes: a01 becomes 1 and x02 becomes 102.
  EXPECT_EQ(t->codes[1], 102);
  // BouMapClear takes it all away again.
  Start("BouMapClear\nBouGetMode M");
  // The map reference from the first script stays valid here, since both scripts work on the same
  // bou.
  RunOut();
  EXPECT_EQ(map.GetStepCount(), 0);
  EXPECT_EQ(map.FindTreasure(2), nullptr);
  EXPECT_EQ(Var("M"), 0);
}

TEST_F(BouCommands, EnemyKindsAreTakenInHundredthsAndMissingPairsAreZero) {
  Start("BouSetEnemy 0.03, 100\nBouSetEvent0 1, 1, 0, 0\nBouBuild 0");
  RunOut();
  // Both start at -1, so the 0 in item proves that the roll wrote it. Operand 0.03 arrives as 3
  // hundredths, and that 3 is the enemy kind as it stands.
  int item = -1, enemy = -1;
  ASSERT_EQ(Walk().RollEncounter(1, 100, &item, &enemy), 1);
  EXPECT_EQ(enemy, 3);
  EXPECT_EQ(item, 0);
}

TEST_F(BouCommands, ProgressQueriesGiveHundredths) {
  bou.SetArea(3);
  bou.CountArea(2);
  bou.CountArea(2);
  bou.CountDefeat(7);
  cal.SetDate(2001, 4, 8);
  // The visit is made with the calendar on April 8, then the date moves to July 8: three months,
  // read by the script as 300.
  bou.VisitArea(4);
  cal.SetDate(2001, 7, 8);
  Start("BouGetArea A\nBouGetAreaCount 2, C\nBouGetDefeats 7, D\nBouGetDefeats 4, E\nBouGetAreaMonths 4, M");
  RunOut();
  EXPECT_EQ(Var("A"), 300);
  EXPECT_EQ(Var("C"), 200);
  EXPECT_EQ(Var("D"), 100);
  EXPECT_EQ(Var("E"), 0) << "kind 4 has no counter";
  EXPECT_EQ(Var("M"), 300);
}

TEST_F(BouCommands, ClearEventReachesTheAdventureWhileItRuns) {
  // With no adventure task running, the command must do nothing and still let the script finish.
  // Once the task exists, two commands give two clears.
  Start("BouClearEvent");
  RunOut();
  EXPECT_EQ(BouStandIn::clears, 0);
  ASSERT_EQ(tsks.Create(kTaskCodeBou), 0);
  Start("BouClearEvent\nBouClearEvent");
  RunOut();
  EXPECT_EQ(BouStandIn::clears, 2);
}

}  // namespace
