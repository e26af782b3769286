// Start-up and teardown in the program itself (in-process, headless, fixed step): the order of the
// steps, what a task still finds while it is deleted, the quit protocol, the full-screen close that
// waits for the flip parity, the frame gate, the cursor and menu band, and the debug marker.
#include "core/app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/grp_window.h"
#include "core/message.h"
#include "core/task_registry.h"
#include "core/timer_man.h"
#include "core/tpx.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "support/msgbox_recorder.h"
#include "support/temp_dir.h"

namespace {

// What the stand-in boot task saw.
struct Probe {
  int mains = 0;
  std::function<void(int frame)> on_main;  // frame counts from 1
  bool destroyed = false;
  bool timer_alive_at_delete = false;
  bool calendar_alive_at_delete = false;
  bool scheduler_alive_at_delete = false;
  bool texture_alive_at_delete = false;
  int quit_result_at_delete = -1;
  int32_t texture = 0;
};
Probe* g_probe = nullptr;

class ProbeTask : public Tsks_task {
 public:
  int GetCode() override { return 0x70; }
  int Main(Tsks*) override {
    if (!g_probe) return 0;
    ++g_probe->mains;
    if (g_probe->mains == 1) TPXcreate(&g_probe->texture, 16, 16, "probe");
    if (g_probe->on_main) g_probe->on_main(g_probe->mains);
    return 0;
  }
  ~ProbeTask() override {
    if (!g_probe) return;
    g_probe->destroyed = true;
    g_probe->timer_alive_at_delete = cTimerMan != nullptr;
    g_probe->calendar_alive_at_delete = cCalendar != nullptr;
    Tsks_task* found = nullptr;
    // The scheduler still answers; the task being deleted is no longer in its slot.
    g_probe->scheduler_alive_at_delete = cTsks != nullptr && cTsks->Search(0x70, &found) == 0xFFFF && !found;
    g_probe->texture_alive_at_delete = g_probe->texture && TPXgetTexture(g_probe->texture) != nullptr;
    g_probe->quit_result_at_delete = AppGetQuitResult();
  }
};
Tsks_task* NewProbe() { return new ProbeTask; }

struct AppFixture : ::testing::Test {
  void SetUp() override {
    g_probe = &probe;
    previous_factory = SetTaskFactory(0x70, &NewProbe);
    AppSetInstanceKey("cv5 app test " + std::to_string(getpid()));
    AppSetGameFolder(game.slash());  // its own settings file, not one shared with other tests
    Settings(100);
  }
  void TearDown() override {
    AppSetStepLog(nullptr);
    AppSetInstanceKey("");
    AppSetGameFolder("");
    SetTaskFactory(0x70, previous_factory);
    g_probe = nullptr;
    plat::SetTestSettings({});
    plat::SetFixedStep(false);
  }
  void Settings(long max_frames) {
    plat::TestSettings s;
    s.headless = true;
    s.fixed_step = true;
    s.max_frames = max_frames;
    plat::SetTestSettings(s);
  }
  // A frame step at the next fixed tick, as the loop runs it.
  void Tick() {
    plat::SetFixedStepTick(static_cast<uint64_t>(AppLoopTicks()) + 1);
    AppFrame();
  }
  void DispatchAll() {
    plat::Message m;
    while (plat::PeekMessage(&m))
      if (m.id != plat::kMsgQuit) plat::DispatchMessage(m);
  }
  // Start-up without the loop; the test steps frames itself.
  void Start() {
    int code = -1;
    ASSERT_EQ(AppStartup(nullptr, 1, &code), 1);
    DispatchAll();
  }
  void Stop() {
    if (cTsks) AppTeardown();
    plat::ClearMessages();
    AppShutdown();
  }
  TempDir game;
  Probe probe;
  TaskFactory previous_factory = nullptr;
  MsgBoxRecorder boxes;
};

TEST_F(AppFixture, StartUpAndTeardownRunInTheirOrders) {
  std::vector<std::string> steps;
  AppSetStepLog(&steps);
  Settings(10);
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  const std::vector<std::string> want = {
      "GalleryMan", "GRPcreate",  "PADinit",       "TPXinit",    "SPRinit",   "TimerMan",
      "Tsks",       "HitAreaMan", "Calendar",      "Mscsr",      "Tips",      "Tsks::Create(0x70)",
      "~Mscsr",     "~Tips",      "~HitAreaMan",   "~Tsks",      "~Calendar", "~TimerMan",
      "SPRterm",    "PADrelease", "TPXreleaseAll", "GRPrelease", "window",    "AppShutdown"};
  EXPECT_EQ(steps, want);
  EXPECT_EQ(probe.mains, 10);  // one step a tick up to the limit, then the close without a box
  EXPECT_TRUE(boxes.boxes.empty());
  // A task deleted by the teardown still finds the frame clock, the calendar, its scheduler and the
  // textures; the pointers are cleared after.
  EXPECT_TRUE(probe.destroyed);
  EXPECT_TRUE(probe.timer_alive_at_delete);
  EXPECT_TRUE(probe.calendar_alive_at_delete);
  EXPECT_TRUE(probe.scheduler_alive_at_delete);
  EXPECT_TRUE(probe.texture_alive_at_delete);
  EXPECT_EQ(probe.quit_result_at_delete, 1);
  EXPECT_EQ(cTsks, nullptr);
  EXPECT_EQ(cTimerMan, nullptr);
  EXPECT_EQ(cCalendar, nullptr);
  EXPECT_EQ(GRPgetDevice(), nullptr);
  EXPECT_FALSE(plat::WindowIsOpen());
}

TEST_F(AppFixture, TheApplicationStateStartsAsThePartsSay) {
  // The game folder is the running program's (here the test's own folder stands in for it).
  char exe[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
  std::string folder(exe);
  folder.resize(folder.rfind('/') + 1);
  AppSetGameFolder("");
  char found[1024] = {};
  FindGameFolder("CV5.EXE", found, sizeof found);
  EXPECT_EQ(std::string(found), folder);
  AppSetGameFolder(game.slash());
  Start();
  EXPECT_EQ(std::string(GameFolder), game.slash());
  EXPECT_STREQ(App.ExportFolderName, "_CV5DAT");
  EXPECT_EQ(App.SystemCursorShown, 1);
  EXPECT_EQ(PopupSwitch, 1);
  EXPECT_EQ(App.CloseRequest, 0);
  EXPECT_EQ(GRPstate().initialised, 1);
  EXPECT_EQ(GRPstate().active, 1);
  EXPECT_EQ(GRPisWindowed(), 1);
  EXPECT_EQ(GRPgetRenderEnable(), 1);
  Stop();
}

struct QuitCase {
  const char* name;
  int ask;
  plat::MsgAnswer answer;
  bool box;
  bool ends;
};

TEST_F(AppFixture, TheQuitProtocolAsksOrNotAndNoKeepsTheGameRunning) {
  const std::vector<QuitCase> cases = {
      {"ask, no", 1, plat::MsgAnswer::No, true, false},
      {"ask, yes", 1, plat::MsgAnswer::Yes, true, true},
      {"no ask", 0, plat::MsgAnswer::No, false, true},
  };
  for (const QuitCase& c : cases) {
    SCOPED_TRACE(c.name);
    probe = Probe{};
    boxes.boxes.clear();
    boxes.answers = {c.answer};
    std::vector<int> results;  // AppGetQuitResult seen from frame 3 on
    probe.on_main = [&](int frame) {
      if (frame >= 3) results.push_back(AppGetQuitResult());
      if (frame == 3) AppSetQuitNoAsk(c.ask);
    };
    Settings(20);
    EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
    if (c.box) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "確認");
      EXPECT_EQ(boxes.boxes[0].TextUtf8(), "要結束Corvanta５嗎？");
      EXPECT_EQ(boxes.boxes[0].buttons, plat::MsgButtons::YesNo);
    } else {
      EXPECT_TRUE(boxes.boxes.empty());
    }
    if (c.ends) {
      EXPECT_EQ(probe.mains, 3);  // closed before the next frame ran
      EXPECT_EQ(probe.quit_result_at_delete, 1);
    } else {
      // Refused: the game runs on to the frame limit, and the result stays 2 until the next request.
      EXPECT_EQ(probe.mains, 20);
      ASSERT_GE(results.size(), 3u);
      EXPECT_EQ(results[0], 0);
      EXPECT_EQ(results[1], 2);
      EXPECT_EQ(results[2], 2);
      EXPECT_EQ(probe.quit_result_at_delete, 1);  // the limit's close, without a box
    }
  }
}

TEST_F(AppFixture, AFullScreenCloseWaitsUntilTheFlipParityIsOne) {
  Start();
  GRPupdateDisplayMode(0);
  EXPECT_EQ(GRPisWindowed(), 0);
  EXPECT_EQ(GRPgetFlipParity(), 1);  // the reset of the mode switch
  GRPflip();
  ASSERT_EQ(GRPgetFlipParity(), 0);
  boxes.answers = {plat::MsgAnswer::No};
  AppSetQuitNoAsk(1);
  const int mains = probe.mains;
  Tick();
  // The close waited: one more frame ran and presented, which brought the parity back to 1.
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(probe.mains, mains + 1);
  EXPECT_EQ(GRPgetFlipParity(), 1);
  EXPECT_EQ(App.CloseRequest, 1);
  Tick();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(App.CloseRequest, 0);
  EXPECT_EQ(AppGetQuitResult(), 2);
  // Back to a window: the client area is 800 x 600 again.
  GRPupdateDisplayMode(1);
  int w = 0, h = 0;
  plat::GetWindowClientSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  Stop();
}

TEST_F(AppFixture, TheFrameGateAndTheActiveFlagDecideWhetherAFrameRuns) {
  Start();
  Tick();
  ASSERT_EQ(probe.mains, 1);
  const long ticks = AppLoopTicks();
  // The same fixed tick again: no frame is due, nothing runs and no tick is counted.
  AppFrame();
  EXPECT_EQ(probe.mains, 1);
  EXPECT_EQ(AppLoopTicks(), ticks);
  // Deactivated: due frames count as ticks but the managers do not run.
  plat::SendMessage(plat::kMsgActivate, 0);
  EXPECT_EQ(GRPstate().active, 0);
  Tick();
  EXPECT_EQ(AppLoopTicks(), ticks + 1);
  EXPECT_EQ(probe.mains, 1);
  // Re-activated: ScreenChanged holds for the one frame that then runs.
  plat::SendMessage(plat::kMsgActivate, 1);
  EXPECT_EQ(GRPstate().active, 1);
  EXPECT_EQ(App.ScreenChanged, 1);
  int changed_in_frame = -1;
  probe.on_main = [&](int) { changed_in_frame = App.ScreenChanged; };
  Tick();
  EXPECT_EQ(probe.mains, 2);
  EXPECT_EQ(changed_in_frame, 1);
  EXPECT_EQ(App.ScreenChanged, 0);
  // A windowed close request is served before the gate, at once.
  boxes.answers = {plat::MsgAnswer::No};
  AppSetQuitNoAsk(1);
  AppFrame();
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(probe.mains, 2);
  Stop();
}

TEST_F(AppFixture, TheWindowProcedureTurnsMessagesIntoFlags) {
  Start();
  plat::Device* device = GRPgetDevice();
  ASSERT_NE(device, nullptr);
  const uint64_t presents = device->PresentCount();
  plat::SendMessage(plat::kMsgPaint);
  EXPECT_EQ(device->PresentCount(), presents + 1);  // a paint redraws and presents
  EXPECT_EQ(plat::SendMessage(plat::kMsgSetCursor, plat::kHitClient), 1);
  EXPECT_FALSE(plat::SystemCursorVisible());
  plat::SendMessage(plat::kMsgSysCommand, plat::kSysCmdClose);
  EXPECT_EQ(App.CloseRequest, 1);  // only a request: the frame step serves it
  EXPECT_TRUE(boxes.boxes.empty());
  App.CloseRequest = 0;
  // Alt+Enter switches the mode and the screen-mode setting follows.
  plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);
  EXPECT_EQ(GRPisWindowed(), 0);
  EXPECT_EQ(App.EnvSettings[11], 1);
  EXPECT_TRUE(plat::WindowIsFullscreen());
  App.ScreenToggleRequest = 1;  // the same through the frame step's request
  AppFrame();
  EXPECT_EQ(GRPisWindowed(), 1);
  EXPECT_EQ(App.EnvSettings[11], 0);
  EXPECT_EQ(App.ScreenToggleRequest, 0);
  Stop();
}

TEST_F(AppFixture, TheArrowShowsOnlyOutsideTheClientAreaInAWindow) {
  Start();
  auto move = [&](int x, int y) {
    plat::PostMessage(plat::kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(x)), y);
    DispatchAll();
    Tick();
  };
  move(400, 300);
  EXPECT_EQ(App.SystemCursorShown, 0);
  EXPECT_FALSE(plat::SystemCursorVisible());
  for (auto [x, y] : {std::pair{800, 10}, {-1, 10}, {10, 600}, {10, -1}}) {
    move(x, y);
    EXPECT_EQ(App.SystemCursorShown, 1) << x << "," << y;
    EXPECT_TRUE(plat::SystemCursorVisible());
    move(799, 599);
    EXPECT_EQ(App.SystemCursorShown, 0);
  }
  Stop();
}

TEST_F(AppFixture, TheTopTwoRowsInFullScreenShowTheMenuBandAndPauseTheGame) {
  Start();
  GRPupdateDisplayMode(0);
  auto at = [&](int y) {
    plat::PostMessage(plat::kMsgMouseMove, 300, y);
    DispatchAll();
    Tick();
  };
  at(300);
  const int mains = probe.mains;
  at(1);
  EXPECT_EQ(App.MenuBarShown, 1);
  EXPECT_EQ(App.SystemCursorShown, 1);
  EXPECT_EQ(GRPgetFlipParity(), 1);  // the band is drawn with the system's buffer in front
  at(0);
  EXPECT_EQ(probe.mains, mains);  // paused while the band shows
  at(2);
  EXPECT_EQ(App.MenuBarShown, 0);
  EXPECT_EQ(App.SystemCursorShown, 0);
  EXPECT_EQ(probe.mains, mains + 1);
  Stop();
}

TEST(DebugMarker, OnlyTheDebugWordInTheFirstEightBytesSwitchesDebugModeOn) {
  char dir[] = "/tmp/cv5dbgXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string word = B5("西川大橋");
  ASSERT_EQ(word.size(), 8u);
  const std::vector<std::pair<std::string, int>> cases = {
      {word, 1},
      {word + "\r\n", 1},
      {word + " and the rest of the line", 1},
      {word.substr(0, 7), 0},
      {word.substr(0, 7) + "\n" + word, 0},
      {B5("西川大樓"), 0},
      {"\n" + word, 0},
      {"", 0},
  };
  std::snprintf(GameFolder, kGameFolderSize, "%s/", dir);
  const std::string path = std::string(dir) + "/db.txt";
  for (const auto& [content, want] : cases) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    App.DebugMode = 0;
    DbgCheckFile();
    EXPECT_EQ(App.DebugMode, want) << plat::Big5ToUtf8(content);
  }
  std::remove(path.c_str());
  App.DebugMode = 0;
  DbgCheckFile();  // no file: off, silently
  EXPECT_EQ(App.DebugMode, 0);
  rmdir(dir);
  GameFolder[0] = '\0';
}

}  // namespace
