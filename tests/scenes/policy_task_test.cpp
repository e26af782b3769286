// The upbringing-policy sub-task in the running game, opened by the script command and by an owner:
// its work-cell talk with "sys\edu", the editable and view-only modes, a close the script accepts
// (the policies applied and the week's plan rebuilt) and one it refuses (the task and window stay).
#include <gtest/gtest.h>

#include <filesystem>

#include "core/pad.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_edu.h"
#include "subtask_app.h"
#include "windows/edu_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

namespace {

constexpr int kPolicy = 0x1022;
constexpr int kCurfew = 2;

// Answers 0 to the first close and accepts the second; every choice is copied into cell 50.
constexpr const char* kRefusingEdu = R"(POKE 86, 1
R = 0
*LOOP
S = PEEK(86)
IF S = 100 THEN GOTO *CLOSE
IF S >= 10 THEN POKE 50, S : POKE 86, 1
Wait 1
GOTO *LOOP
*CLOSE
IF R = 0 THEN R = 1 : POKE 86, 0 : GOTO *LOOP
POKE 86, 1
END
)";

class PolicyApp : public SubtaskApp {
 protected:
  void SetUp() override {
    SubtaskApp::SetUp();
    StartQuiet();
    for (int g = 0; g < EduWin::kGroups; ++g) {
      cOya->SetPolicy(g, 1);
      cOya->SetNextPolicy(g, 1);
    }
    cOya->SetPolicy(kCurfew, 0);  // no curfew now: three periods a day
    cSchMan->SetPlanDay(1, 1001, 1001, 1001);
    cSchMan->BuildRunPlan();
    // The main script opens the policy screen with the command and marks cell 0 once it returns.
    WriteScript("test/policy", "POKE 0, 0\nOyaPolicy\nPOKE 0, 1\n");
  }
  static EduWin* Window() {
    BaseWin* w = nullptr;
    if (cWinMan->SearchKind(WinKindNumber(WinKind::EduWin), &w) != 0) return nullptr;
    return dynamic_cast<EduWin*>(w);
  }
  static int32_t WindowHandle() {
    int32_t h = 0;
    cWinMan->FindKind(WinKindNumber(WinKind::EduWin), &h);
    return h;
  }
  bool UntilChoosing() {
    return Until(
        [] {
          auto* t = Find<Tsks_sc_edu>(kPolicy);
          return t && t->GetState() == 32 && !cWinMan->IsBusy();
        },
        120);
  }
  // Picks row `row` of group g's list: held press opens it, the release over a row picks it.
  void Pick(int g, int row) {
    EduWin* w = Window();
    ASSERT_NE(w, nullptr);
    const int x = EduWin::kX + 192 + 40;
    const int y = EduWin::kY + 53 + 32 * g + 12;
    const int to = y + (row - (3 - w->Choice(g))) * 24;
    Frame(x, y, kPadMouseLeft);
    Frame(x, y, kPadMouseLeft);
    Frame(x, to, kPadMouseLeft);
    Frame(x, to, 0);
    Frame(0, 599);
  }
  void ClickClose() { Click(EduWin::kX + 224 + 56, EduWin::kY + 368 + 20); }
  static int Policy(int i) {
    int v = -1;
    cOya->GetPolicy(i, &v);
    return v;
  }
  static int Next(int i) {
    int v = -1;
    cOya->GetNextPolicy(i, &v);
    return v;
  }
  static std::array<int32_t, 3> Day(const SchMan::Plan& plan) { return {plan[0][0], plan[0][1], plan[0][2]}; }
};

TEST_F(PolicyApp, TheCommandOpensAnEditableScreenAndAnAcceptedCloseAppliesThePolicies) {
  ASSERT_TRUE(SceneRunScript("test\\policy"));
  ASSERT_TRUE(UntilChoosing());
  EXPECT_EQ(ScenePeek(Tsks_sc_edu::kEditable), 100) << "mode 0 tells the script the policies may change";
  EXPECT_EQ(Find<Tsks_sc_edu>(kPolicy)->Mode(), 0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->ViewOnly(), 0);
  EXPECT_EQ(Window()->MoneyMode(), 0);
  EXPECT_EQ(ScenePeek(0), 0) << "the command waits while the screen is open";

  Pick(kCurfew, 1);  // "晚上７點": value 2, two periods a day
  EXPECT_EQ(Window()->Choice(kCurfew), 2);
  ClickClose();
  ASSERT_TRUE(Until([] { return !Exists(kPolicy); }, 120));
  EXPECT_EQ(Next(kCurfew), 2);
  EXPECT_EQ(Policy(kCurfew), 2) << "the choices are in force";
  EXPECT_EQ(Policy(0), 1);
  EXPECT_EQ(Day(cSchMan->WeekPlan()), (std::array<int32_t, 3>{1001, 1001, SchMan::kNothing}));
  EXPECT_EQ(Day(cSchMan->RunPlan()), (std::array<int32_t, 3>{1001, 1001, SchMan::kNothing}));
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 100; }, 60)) << "the command has returned";
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PolicyApp, ARefusedCloseKeepsTheScreenAndAnswersTheHubWithARefusal) {
  WriteScript("sys/edu", kRefusingEdu);
  cOya->SetNextPolicy(kCurfew, 3);
  ASSERT_TRUE(SceneRunScript("test\\policy"));
  ASSERT_TRUE(UntilChoosing());
  Pick(0, 0);  // meals, first row: value 3, reported as 13
  EXPECT_EQ(Window()->Choice(0), 3);
  // Each choice goes to the script as (group + 1) x 10 + value.
  EXPECT_TRUE(Until([] { return ScenePeek(50) == 1300; }, 10)) << ScenePeek(50);

  int32_t word = Tsks_task::kNotifyPending;
  ASSERT_EQ(cTsks->Close(kPolicy, &word), 0);
  ASSERT_TRUE(Until([&] { return word != Tsks_task::kNotifyPending; }, 60));
  EXPECT_EQ(word, Tsks_task::kNotifyRefused);
  Frames(3);
  EXPECT_TRUE(Exists(kPolicy));
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(cWinMan->IsActive(WindowHandle()), 1) << "the window takes input again";
  EXPECT_EQ(Policy(kCurfew), 0) << "nothing applied";
  EXPECT_EQ(Day(cSchMan->RunPlan()), (std::array<int32_t, 3>{1001, 1001, 1001}));
  EXPECT_EQ(ScenePeek(0), 0);

  // The second close is accepted.
  word = Tsks_task::kNotifyPending;
  ASSERT_EQ(cTsks->Close(kPolicy, &word), 0);
  ASSERT_TRUE(Until([] { return !Exists(kPolicy); }, 120));
  EXPECT_EQ(word, Tsks_task::kNotifyAccepted);
  EXPECT_EQ(Policy(0), 3);
  EXPECT_EQ(Policy(kCurfew), 3);
  EXPECT_EQ(Day(cSchMan->WeekPlan()), (std::array<int32_t, 3>{1001, SchMan::kNothing, SchMan::kNothing}));
  EXPECT_EQ(Day(cSchMan->RunPlan()), (std::array<int32_t, 3>{1001, SchMan::kNothing, SchMan::kNothing}));
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 100; }, 60));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PolicyApp, FromTheRoomTheScreenIsViewOnlyWithThePay) {
  auto* task = Create<Tsks_sc_edu>(kPolicy);
  ASSERT_NE(task, nullptr);
  task->SetMode(1);
  task->SetOption(1);
  cWinMan->SetActive(CmdBarWinHandle, 1);
  ASSERT_TRUE(UntilChoosing());
  EXPECT_EQ(ScenePeek(Tsks_sc_edu::kEditable), 0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->ViewOnly(), 1);
  EXPECT_EQ(Window()->MoneyMode(), 1);
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 1) << "the command bar is back once the screen is up";
  // A pick in a view-only list changes nothing.
  Pick(kCurfew, 3);
  EXPECT_EQ(Window()->Choice(kCurfew), 1);

  // The right button over the window closes it; the sample script accepts.
  Click(EduWin::kX + 100, EduWin::kY + 200, kPadMouseRight);
  ASSERT_TRUE(Until([] { return !Exists(kPolicy); }, 120));
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 1) << "the command bar back as it was";
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(PolicyApp, AScriptThatQuitsEndsTheTaskWithoutAWindow) {
  WriteScript("sys/edu", "POKE 86, 9999\nWait 3\n");
  auto* task = Create<Tsks_sc_edu>(kPolicy);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(Until([] { return !Exists(kPolicy); }, 60));
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Policy(kCurfew), 0);
}

// Without its script the waits pass at once: the screen opens editable and a close goes through.
TEST_F(PolicyApp, WithoutItsScriptTheScreenStillOpensAndCloses) {
  std::filesystem::remove(Path("MEV/sys/edu.BBN"));
  auto* task = Create<Tsks_sc_edu>(kPolicy);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(UntilChoosing());
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->ViewOnly(), 0);
  EXPECT_EQ(boxes.boxes.size(), 1u) << "the failed load is reported once";
  int32_t word = Tsks_task::kNotifyPending;
  ASSERT_EQ(cTsks->Close(kPolicy, &word), 0);
  ASSERT_TRUE(Until([] { return !Exists(kPolicy); }, 60));
  EXPECT_EQ(word, Tsks_task::kNotifyAccepted);
  EXPECT_EQ(Window(), nullptr);
}

}  // namespace
