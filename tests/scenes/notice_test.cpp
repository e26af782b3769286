// The parameter-change notice in the running game: the logged changes three to a window, the time-out
// each timing mode and progress setting gives, and the player's mouse release or fast-forward key
// ending a window that waits for the player.
#include <gtest/gtest.h>

#include <vector>

#include "core/env.h"
#include "model/musume.h"
#include "model/param_log.h"
#include "platform/input.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_notice.h"
#include "subtask_app.h"
#include "windows/para_change_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

namespace {

constexpr int kNotice = 0x1F00;

class NoticeApp : public SubtaskApp {
 protected:
  void SetUp() override {
    SubtaskApp::SetUp();
    StartQuiet();
  }
  void TearDown() override {
    SetTimingMode(0);
    SubtaskApp::TearDown();
  }
  // Logs n changes of the seven abilities (0x100 ...), each by +5.
  static void LogChanges(int n) {
    ParamLog* log = nullptr;
    ASSERT_EQ(cMusume->GetParamLog(&log), 0);
    log->Clear();
    for (int i = 0; i < n; ++i) log->Add(0x100 + i % 7, 1000, 1500 + i);
  }
  // The notice timing mode through the script command that sets it.
  void SetTimingMode(int mode) {
    if (!cTsks) return;
    WriteScript("test/nmode", "NoticeSetMode " + std::to_string(mode) + "\n");
    ASSERT_TRUE(SceneRunScript("test\\nmode"));
    ASSERT_TRUE(Until([] { return !SceneScriptRunning(); }, 10));
  }
  static void Progress(int event_auto, int schedule_auto, int wait) {
    EnvSettings[kEnvEventAuto] = static_cast<int16_t>(event_auto);
    EnvSettings[kEnvScheduleAuto] = static_cast<int16_t>(schedule_auto);
    EnvSettings[kEnvWaitTime] = static_cast<int16_t>(wait);
  }
  static int State() {
    Tsks_task* t = nullptr;
    return cTsks->Search(kNotice, &t) == 0 ? t->GetState() : -1;
  }
  static ParaChangeWin* Window() {
    BaseWin* w = nullptr;
    if (cWinMan->SearchKind(WinKindNumber(WinKind::ParaChangeWin), &w) != 0) return nullptr;
    return dynamic_cast<ParaChangeWin*>(w);
  }
  // Frames until the window's bars have run (the wait has begun); false when it never did.
  bool UntilWaiting() {
    return Until([] { return State() == 18; }, 600);
  }
  // Frames the waiting window stays, up to limit.
  int FramesWaiting(int limit) {
    int frames = 0;
    while (State() == 18 && frames < limit) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

TEST_F(NoticeApp, SevenChangesComeAsWindowsOfThreeThreeAndOne) {
  Progress(1, 1, 3);  // events automatic, fast: two seconds a window
  LogChanges(7);
  ASSERT_NE(Create<Tsks_sc_notice>(kNotice), nullptr);
  std::vector<int> bars;
  for (int window = 0; window < 3; ++window) {
    ASSERT_TRUE(UntilWaiting()) << window;
    ASSERT_NE(Window(), nullptr);
    bars.push_back(Window()->BarsInUse());
    FramesWaiting(200);
  }
  EXPECT_EQ(bars, (std::vector<int>{3, 3, 1}));
  ASSERT_TRUE(Until([] { return !Exists(kNotice); }, 120));
  EXPECT_EQ(Window(), nullptr) << "the last window closed before the notice finished";
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(NoticeApp, AnEmptyLogFinishesAtOnce) {
  LogChanges(0);
  ASSERT_NE(Create<Tsks_sc_notice>(kNotice), nullptr);
  Frames(2);
  EXPECT_FALSE(Exists(kNotice));
  EXPECT_EQ(Window(), nullptr);
}

// Timing mode 1 follows schedule progress, any other mode event progress; a manual progress waits.
TEST_F(NoticeApp, TheTimeOutFollowsTheTimingModeAndTheProgressSettings) {
  struct Case {
    int mode, event_auto, schedule_auto, wait;
    uint32_t ms;
  } const cases[] = {
      {1, 0, 1, 1, 4000}, {1, 0, 1, 2, 1000}, {1, 0, 1, 3, 500}, {1, 1, 0, 2, 0},    {0, 1, 0, 1, 12000},
      {0, 1, 0, 2, 4000}, {0, 1, 0, 3, 2000}, {0, 0, 1, 2, 0},   {2, 1, 1, 3, 2000},
  };
  for (const Case& c : cases) {
    SetTimingMode(c.mode);
    Progress(c.event_auto, c.schedule_auto, c.wait);
    LogChanges(1);
    auto* n = Create<Tsks_sc_notice>(kNotice);
    ASSERT_NE(n, nullptr);
    Frames(1);
    EXPECT_EQ(n->Timeout(), c.ms) << c.mode << " " << c.event_auto << c.schedule_auto << " wait " << c.wait;
    Delete(kNotice);  // its window closes with it
    ASSERT_TRUE(Until([] { return !cWinMan->IsBusy(); }, 60));
  }
}

// Measured on the frame clock (60 frames a second under the fixed step).
TEST_F(NoticeApp, AFinishedWindowStaysForItsTimeOut) {
  struct Case {
    int mode, wait, frames;
  } const cases[] = {{1, 3, 30}, {1, 1, 240}, {0, 3, 120}};
  for (const Case& c : cases) {
    SetTimingMode(c.mode);
    Progress(1, 1, c.wait);
    LogChanges(2);
    ASSERT_NE(Create<Tsks_sc_notice>(kNotice), nullptr);
    ASSERT_TRUE(UntilWaiting());
    const int stayed = FramesWaiting(1000);
    EXPECT_GE(stayed, c.frames) << c.mode << " wait " << c.wait;
    EXPECT_LE(stayed, c.frames + 1) << c.mode << " wait " << c.wait;
    ASSERT_TRUE(Until([] { return !Exists(kNotice); }, 120));
  }
}

TEST_F(NoticeApp, WithManualProgressTheWindowWaitsForAReleaseOrFastForward) {
  Progress(0, 0, 2);
  LogChanges(6);
  ASSERT_NE(Create<Tsks_sc_notice>(kNotice), nullptr);
  ASSERT_TRUE(UntilWaiting());
  EXPECT_EQ(FramesWaiting(900), 900) << "fifteen seconds and still waiting";
  // A press alone does not end it; the release does.
  Frame(400, 300, kPadMouseLeft);
  Frame(400, 300, kPadMouseLeft);
  EXPECT_EQ(State(), 18);
  Frame(400, 300, 0);
  EXPECT_NE(State(), 18);
  ASSERT_TRUE(UntilWaiting());
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->BarsInUse(), 3);
  EXPECT_EQ(FramesWaiting(120), 120);
  // Holding fast-forward (Ctrl) ends the second window.
  Frame(400, 300, 0, {plat::kKeyLCtrl});
  Frame(400, 300, 0, {plat::kKeyLCtrl});
  Frame(400, 300, 0, {});
  ASSERT_TRUE(Until([] { return !Exists(kNotice); }, 120));
  EXPECT_TRUE(boxes.boxes.empty());
}

// The script command that runs the notice waits until the last window has gone.
TEST_F(NoticeApp, TheRunCommandWaitsForTheNotice) {
  Progress(1, 1, 3);
  LogChanges(4);
  WriteScript("test/nrun", "POKE 0, 0\nNoticeRun\nPOKE 0, 1\n");
  ASSERT_TRUE(SceneRunScript("test\\nrun"));
  ASSERT_TRUE(UntilTask(kNotice, 5));
  int windows = 0;
  bool shown = false;
  while (Exists(kNotice)) {
    ASSERT_EQ(ScenePeek(0), 0) << "the script waits while the notice runs";
    const bool now = Window() != nullptr;
    if (now && !shown) ++windows;
    shown = now;
    Frames(1);
    ASSERT_LT(windows, 3);
  }
  EXPECT_EQ(windows, 2);
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 100; }, 10));
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
