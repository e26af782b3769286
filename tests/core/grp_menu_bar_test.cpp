// Menu 104 as the main window's menu bar in the program itself (in-process, headless): the window
// holds the 800 x 600 client area and the bar above it, full screen and back, the game's mouse in
// client pixels below the bar, and a press on the bar running the menu loop without reaching the game.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/app.h"
#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/grp_window.h"
#include "core/pad.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "platform/clock.h"
#include "platform/gui_host.h"
#include "platform/menu_bar.h"
#include "platform/messages.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "platform/window_sdl.h"
#include "support/msgbox_recorder.h"
#include "support/temp_dir.h"
#include "support/window_probe.h"

namespace {

// The boot task, doing nothing: the frames run the input and the cursor only.
struct IdleTask : Tsks_task {
  int GetCode() override { return 0x70; }
  int Main(Tsks*) override { return 0; }
};
Tsks_task* NewIdle() { return new IdleTask; }

class GameMenuBarTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_factory = SetTaskFactory(0x70, &NewIdle);
    AppSetInstanceKey("cv5 menu bar test " + std::to_string(getpid()));
    AppSetGameFolder(game.slash());
    plat::TestSettings s;
    s.headless = true;
    s.fixed_step = true;
    plat::SetTestSettings(s);
    int code = -1;
    ASSERT_EQ(AppStartup(nullptr, 1, &code), 1);
    DispatchAll();
    bar = plat::WindowMenuBarHeight();
  }
  void TearDown() override {
    plat::gui::SetModalFrameHook({});
    if (cTsks) AppTeardown();
    plat::ClearMessages();
    AppShutdown();
    AppSetInstanceKey("");
    AppSetGameFolder("");
    plat::ReloadTestSettings();
    plat::SetFixedStep(false);
    SetTaskFactory(0x70, previous_factory);
  }
  static void DispatchAll() {
    plat::Message m;
    while (plat::PeekMessage(&m))
      if (m.id != plat::kMsgQuit) plat::DispatchMessage(m);
  }
  static void Tick() {
    plat::SetFixedStepTick(static_cast<uint64_t>(AppLoopTicks()) + 1);
    AppFrame();
  }
  TempDir game;
  MsgBoxRecorder boxes;
  int bar = 0;
  TaskFactory previous_factory = nullptr;
};

TEST_F(GameMenuBarTest, TheWindowIsTheClientAreaWithTheBarAboveItAndComesBackAfterFullScreen) {
  ASSERT_EQ(GRPisWindowed(), 1);
  EXPECT_EQ(bar, plat::gui::MenuBarHeight());
  ASSERT_GT(bar, 0);
  ExpectWindowedWithBar(bar);
  plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);  // Alt+Enter
  ASSERT_EQ(GRPisWindowed(), 0);
  EXPECT_EQ(plat::ClientTop(), 0);
  int w = 0, h = 0;
  plat::GetLogicalSize(&w, &h);
  EXPECT_EQ(h, 600);  // the frame alone is scaled to the screen
  plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);
  ASSERT_EQ(GRPisWindowed(), 1);
  ExpectWindowedWithBar(bar);
  EXPECT_EQ(plat::WindowMenuBarHeight(), bar);
}

TEST_F(GameMenuBarTest, TheGameSeesTheMouseInClientPixelsBelowTheBar) {
  PushMouse(SDL_MOUSEMOTION, 30, bar + 10);
  PushMouse(SDL_MOUSEBUTTONDOWN, 30, bar + 10);
  DispatchAll();
  Tick();
  const PadMouse* mouse = PADgetMouse();
  EXPECT_EQ(mouse->x, 30);
  EXPECT_EQ(mouse->y, 10);
  EXPECT_EQ(mouse->pressed & 1, 1);
  EXPECT_EQ(App.SystemCursorShown, 0);  // inside the client area: the game draws the cursor
  PushMouse(SDL_MOUSEBUTTONUP, 30, bar + 10);
  PushMouse(SDL_MOUSEMOTION, 30, bar - 3);  // over the bar: above the client area
  DispatchAll();
  Tick();
  EXPECT_EQ(mouse->y, -5000);
  EXPECT_EQ(App.SystemCursorShown, 1);
  EXPECT_EQ(App.MenuBarShown, 0);  // the full-screen band is not the window's bar
}

TEST_F(GameMenuBarTest, APressOnTheBarRunsTheMenuLoopAndNotTheGamesClick) {
  PushMouse(SDL_MOUSEMOTION, 20, bar / 2);
  DispatchAll();
  Tick();
  int loop_flag = -1;
  plat::gui::SetModalFrameHook([&](int f) {
    if (f == 1) loop_flag = App.MenuLoopActive;
    if (f == 2) PushMouse(SDL_MOUSEBUTTONUP, 20, bar / 2);
    if (f == 4) PushKey(SDL_SCANCODE_ESCAPE);
  });
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, bar / 2);
  DispatchAll();
  EXPECT_EQ(loop_flag, 1);  // the menu loop ran, entered and left by its messages
  EXPECT_EQ(App.MenuLoopActive, 0);
  Tick();
  EXPECT_EQ(PADgetMouse()->held & 1, 0);  // the game saw no press
  EXPECT_EQ(PADgetMouse()->pressed & 1, 0);
}

}  // namespace
