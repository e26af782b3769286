// The program with its settings file, menu commands and debug keys, run in-process headless with the
// fixed step and scripted input: the bytes of "CV5.env" written at exit, each menu command's effect,
// Alt+Enter, the debug keys and the private messages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/byte_stream.h"
#include "core/env.h"
#include "core/gallery_man.h"
#include "core/grp_state.h"
#include "core/menu.h"
#include "core/message.h"
#include "core/owner_hooks.h"
#include "core/pad.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "core/wnd_proc.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "support/msgbox_recorder.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

// A boot task that only records what it sees each frame.
struct Seen {
  std::vector<int> changed;  // SettingsChanged per frame
  std::vector<int> screen;   // the screen-mode setting per frame
  std::vector<int> windowed;
  std::vector<uint16_t> keys;
};
Seen* g_seen = nullptr;

class WatchTask : public Tsks_task {
 public:
  int GetCode() override { return 0x70; }
  int Main(Tsks*) override {
    if (g_seen) {
      g_seen->changed.push_back(App.SettingsChanged);
      g_seen->screen.push_back(App.EnvSettings[kEnvScreenMode]);
      g_seen->windowed.push_back(GRPstate().windowed);
      g_seen->keys.push_back(PADgetKeys()->triggered);
    }
    return 0;
  }
};
Tsks_task* NewWatch() { return new WatchTask; }

// A boot task that reads the registry and the settings in its first frame and unlocks a picture.
struct UnlockTask : Tsks_task {
  int GetCode() override { return 0x70; }
  int Main(Tsks*) override {
    if (cGalleryMan && !done) {
      opened_at_start = cGalleryMan->IsOpen(1001);
      volume = App.EnvSettings[kEnvMasterVolume];
      cGalleryMan->Unlock("EV\\A02");
      done = true;
    }
    return 0;
  }
  static inline bool done = false;
  static inline int opened_at_start = -1, volume = -1;
};

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    g_seen = &seen;
    previous_factory = SetTaskFactory(0x70, &NewWatch);
    AppSetInstanceKey("cv5 menu test " + std::to_string(getpid()));
    AppSetGameFolder(game.slash());
    // The game folder has none of the game's pictures: their reports are kept apart.
    boxes.set_aside = {B5("TPXload"), B5("Mime::LoadTexture")};
  }
  void TearDown() override {
    AppSetInstanceKey("");
    AppSetGameFolder("");
    SetTaskFactory(0x70, previous_factory);
    g_seen = nullptr;
    plat::ReloadTestSettings();
    plat::SetFixedStep(false);
    gOwnerHooks = DefaultOwnerHooks();
  }
  // Runs the whole program for max_frames ticks with a CV5_INPUT script.
  int Run(long max_frames, const std::string& input = "") {
    plat::TestSettings s;
    s.headless = true;
    s.fixed_step = true;
    s.max_frames = max_frames;
    std::string error;
    EXPECT_TRUE(s.input.Parse(input, &error)) << error;
    plat::SetTestSettings(s);
    return WinMain(nullptr, nullptr, "", 1);
  }
  std::vector<uint8_t> EnvFile() {
    std::string bytes = game.Read("CV5.env");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }
  static std::vector<uint8_t> Expected(const EnvSettingsBlock& s, const std::vector<int>& unlocked = {}) {
    ByteWriter w;
    EnvEncode(s, w);
    w.I32(144);
    for (int i = 0; i < 144; ++i) {
      bool on = false;
      for (int u : unlocked) on |= u == i;
      w.U8(on ? 1 : 0);
    }
    return w.Bytes();
  }
  TempDir game;
  Seen seen;
  TaskFactory previous_factory = nullptr;
  MsgBoxRecorder boxes;
};

TEST_F(ProgramTest, ARunWithoutASettingsFileWritesTheDefaultsAtExit) {
  EXPECT_EQ(Run(5), 0);
  const std::vector<uint8_t> bytes = EnvFile();
  ASSERT_EQ(bytes.size(), 180u);
  EXPECT_EQ(bytes, Expected(EnvDefaults()));
  const std::vector<uint8_t> head = {1, 0, 42, 0, 24, 0, 100, 0, 100, 0, 2, 0, 1, 0, 1,   0, 0, 0,
                                     0, 0, 0,  0, 0,  0, 0,   0, 0,   0, 0, 0, 0, 0, 144, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 36), head);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ProgramTest, ScriptedMenuCommandsChangeTheWrittenSettings) {
  EXPECT_EQ(Run(20,
                "3 menu 40003\n"   // already automatic: nothing changes
                "5 menu 40002\n"   // event progress manual
                "8 menu 40012\n"   // full screen
                "11 menu 40014\n"  // voice off
                ),
            0);
  // Index i is frame i + 1; a frame's scripted input is handled before its frame step. SettingsChanged
  // stays 0 through the first command, and is 1 from the second one on.
  ASSERT_GE(seen.changed.size(), 8u);
  EXPECT_EQ(seen.changed[2], 0);
  EXPECT_EQ(seen.changed[3], 0);
  EXPECT_EQ(seen.changed[4], 1);
  EXPECT_EQ(seen.windowed[6], 1);
  EXPECT_EQ(seen.windowed[7], 0);  // the menu item switched the screen
  EnvSettingsBlock want = EnvDefaults();
  want[kEnvEventAuto] = 0;
  want[kEnvScreenMode] = 1;
  want[kEnvVoice] = 0;
  EXPECT_EQ(EnvFile(), Expected(want));
  // The next start reads them back: it starts in full screen.
  seen = Seen{};
  EXPECT_EQ(Run(3), 0);
  ASSERT_FALSE(seen.windowed.empty());
  EXPECT_EQ(seen.windowed[0], 0);
  EXPECT_EQ(seen.changed[0], 0);
  EXPECT_EQ(EnvFile(), Expected(want));
}

TEST_F(ProgramTest, AltEnterSwitchesAndTheScreenModeFollows) {
  EXPECT_EQ(Run(12, "3 key down AltEnter\n3 key up AltEnter\n7 key up AltEnter\n"), 0);
  // Index i is frame i + 1.
  ASSERT_GE(seen.windowed.size(), 8u);
  EXPECT_EQ(seen.windowed[1], 1);
  EXPECT_EQ(seen.screen[1], 0);
  EXPECT_EQ(seen.windowed[2], 0);
  EXPECT_EQ(seen.screen[2], 1);
  EXPECT_EQ(seen.windowed[5], 0);
  EXPECT_EQ(seen.windowed[6], 1);
  EXPECT_EQ(seen.screen[6], 0);
  EXPECT_EQ(seen.changed[7], 0);  // the switch is not a menu setting change
  EXPECT_EQ(EnvFile(), Expected(EnvDefaults()));
}

TEST_F(ProgramTest, EndInDebugModeTogglesThePopupSwitch) {
  game.Write("db.txt", std::string(B5("西川大橋")) + "\r\n");
  EXPECT_EQ(Run(10, "3 key down End\n3 key up End\n5 key down End\n5 key up End\n6 key down Esc\n"), 0);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "debug");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "popup switch ON->OFF");
  EXPECT_EQ(boxes.boxes[1].CaptionUtf8(), "debug");
  EXPECT_EQ(boxes.boxes[1].TextUtf8(), "popup switch OFF->ON");
  EXPECT_EQ(PopupSwitch, 1);
  EXPECT_EQ(App.DebugEscape, 1);
  // The Esc key still reaches the input records.
  EXPECT_EQ(seen.keys.at(5) & kPadEsc, kPadEsc);
}

TEST_F(ProgramTest, DebugKeysDoNothingOutsideDebugMode) {
  game.Write("db.txt", "not the word\r\n");
  EXPECT_EQ(Run(6, "3 key down End\n3 key up End\n4 key down Esc\n"), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(App.DebugEscape, 0);
  EXPECT_EQ(PopupSwitch, 1);
}

TEST_F(ProgramTest, UnlockFlagsTravelInTheSettingsFile) {
  WriteTable(game, "et/11.b", {"1001,\"ev\\a01\",\"L\"", "1002,\"ev\\a02\",\"L\""});
  // A file whose validity word is 1: the settings stay the defaults, its unlock flags are loaded.
  EnvSettingsBlock odd = EnvDefaults();
  odd[kEnvMasterVolume] = 7;
  odd[kEnvValidity] = 1;
  const std::vector<uint8_t> file = Expected(odd, {0});
  game.Write("CV5.env", file);
  SetTaskFactory(0x70, [] { return static_cast<Tsks_task*>(new UnlockTask); });
  UnlockTask::done = false;
  UnlockTask::opened_at_start = UnlockTask::volume = -1;
  EXPECT_EQ(Run(3), 0);
  EXPECT_EQ(UnlockTask::opened_at_start, 1);
  EXPECT_EQ(UnlockTask::volume, 42);
  EXPECT_EQ(EnvFile(), Expected(EnvDefaults(), {0, 1}));
}

// The window procedure directly, during a run's frames.
class WndProcTest : public ProgramTest {
 protected:
  void Start() {
    plat::TestSettings s;
    s.headless = true;
    s.fixed_step = true;
    plat::SetTestSettings(s);
    int code = -1;
    ASSERT_EQ(AppStartup(nullptr, 1, &code), 1);
    plat::Message m;
    while (plat::PeekMessage(&m))
      if (m.id != plat::kMsgQuit) plat::DispatchMessage(m);
  }
  void Stop() {
    if (cTsks) AppTeardown();
    plat::ClearMessages();
    AppShutdown();
  }
};

TEST_F(WndProcTest, EachMenuCommandSetsItsSettingOrRequest) {
  Start();
  const struct {
    int id;
    int index;  // -1: a request flag
    int value;
    bool changes;  // from the defaults
  } cases[] = {
      {40002, kEnvEventAuto, 0, true},     {40003, kEnvEventAuto, 1, false},    {40004, kEnvScheduleAuto, 0, true},
      {40005, kEnvScheduleAuto, 1, false}, {40006, kEnvWaitTime, 1, true},      {40007, kEnvWaitTime, 2, false},
      {40008, kEnvWaitTime, 3, true},      {40017, kEnvScheduleAnim, 0, false}, {40018, kEnvScheduleAnim, 1, true},
      {40009, kEnvFastMode, 0, false},     {40010, kEnvFastMode, 1, true},      {40013, kEnvVoice, 1, false},
      {40014, kEnvVoice, 0, true},         {40011, kEnvScreenMode, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    App.EnvSettings = EnvDefaults();
    App.SettingsChanged = 0;
    MenuUpdate();
    EXPECT_EQ(plat::SendMessage(plat::kMsgCommand, static_cast<uintptr_t>(c.id)), 0);
    EXPECT_EQ(App.EnvSettings[c.index], c.value);
    EXPECT_EQ(App.SettingsChanged, c.changes ? 1 : 0);
    // The menu shows the new value ticked at once.
    EXPECT_TRUE(plat::WindowMenu().Find(c.id)->checked);
    EnvSettingsBlock rest = App.EnvSettings;
    rest[c.index] = EnvDefaults()[c.index];
    ByteWriter a, b;
    EnvEncode(rest, a);
    EnvEncode(EnvDefaults(), b);
    EXPECT_EQ(a.Bytes(), b.Bytes());  // no other setting moved
  }
  App.EnvSettings = EnvDefaults();
  App.SettingsChanged = 0;
  plat::SendMessage(plat::kMsgCommand, kMenuSave);
  plat::SendMessage(plat::kMsgCommand, kMenuLoad);
  plat::SendMessage(plat::kMsgCommand, kMenuTitle);
  EXPECT_EQ(App.MenuSaveRequest, 1);
  EXPECT_EQ(App.MenuLoadRequest, 1);
  EXPECT_EQ(App.MenuTitleRequest, 1);
  EXPECT_EQ(App.SettingsChanged, 0);
  EXPECT_EQ(App.CloseRequest, 0);
  plat::SendMessage(plat::kMsgCommand, kMenuExit);
  EXPECT_EQ(App.CloseRequest, 1);  // a request only; no box yet
  EXPECT_TRUE(boxes.boxes.empty());
  App.CloseRequest = 0;
  Stop();
}

TEST_F(WndProcTest, ScreenModeItemsSwitchOnlyWhenNeeded) {
  Start();
  App.SettingsChanged = 0;
  plat::SendMessage(plat::kMsgCommand, kMenuWindowed);  // already windowed
  EXPECT_EQ(GRPstate().windowed, 1);
  EXPECT_EQ(App.SettingsChanged, 0);
  plat::SendMessage(plat::kMsgCommand, kMenuFullScreen);
  EXPECT_EQ(GRPstate().windowed, 0);
  EXPECT_EQ(App.EnvSettings[kEnvScreenMode], 1);
  EXPECT_EQ(App.SettingsChanged, 1);
  EXPECT_TRUE(plat::WindowMenu().Find(kMenuFullScreen)->checked);
  App.SettingsChanged = 0;
  App.EnvSettings[kEnvScreenMode] = 0;  // a stale setting: the item writes it, nothing switches
  plat::SendMessage(plat::kMsgCommand, kMenuFullScreen);
  EXPECT_EQ(GRPstate().windowed, 0);
  EXPECT_EQ(App.EnvSettings[kEnvScreenMode], 1);
  EXPECT_EQ(App.SettingsChanged, 1);
  // Alt+Enter in full screen: windowed, setting 0, 視窗表示 ticked.
  plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);
  EXPECT_EQ(GRPstate().windowed, 1);
  EXPECT_EQ(App.EnvSettings[kEnvScreenMode], 0);
  EXPECT_TRUE(plat::WindowMenu().Find(kMenuWindowed)->checked);
  EXPECT_FALSE(plat::WindowMenu().Find(kMenuFullScreen)->checked);
  Stop();
}

TEST_F(WndProcTest, PrivateMessagesReachTheirHandlers) {
  Start();
  static int exported = 0, imported = 0, dialog = 0;
  exported = imported = dialog = 0;
  // The movie's notification with no movie playing, and the dialogs while their owners are not built.
  EXPECT_EQ(plat::SendMessage(plat::kMsgApp + 1), 0);
  EXPECT_EQ(plat::SendMessage(plat::kMsgApp + 8), 0);
  EXPECT_EQ(plat::SendMessage(plat::kMsgApp + 9), 0);
  gOwnerHooks.export_dialog = [] { ++exported; };
  gOwnerHooks.import_dialog = [] { ++imported; };
  gOwnerHooks.debug_dialog = [] { ++dialog; };
  plat::SendMessage(plat::kMsgApp + 8);
  plat::SendMessage(plat::kMsgApp + 9);
  plat::SendMessage(plat::kMsgApp + 9);
  EXPECT_EQ(exported, 1);
  EXPECT_EQ(imported, 2);
  plat::SendMessage(plat::kMsgKeyDown, plat::kKeyHome);
  EXPECT_EQ(dialog, 0);  // Home opens the debug dialog only in debug mode
  App.DebugMode = 1;
  plat::SendMessage(plat::kMsgKeyDown, plat::kKeyHome);
  EXPECT_EQ(dialog, 1);
  App.DebugMode = 0;
  Stop();
}

TEST_F(WndProcTest, MenuLoopFlags) {
  Start();
  plat::SendMessage(plat::kMsgEnterMenuLoop);
  EXPECT_EQ(App.MenuLoopActive, 1);
  App.MenuBarShown = 1;
  App.SystemCursorShown = 1;
  plat::SendMessage(plat::kMsgExitMenuLoop);
  EXPECT_EQ(App.MenuLoopActive, 0);
  EXPECT_EQ(App.MenuBarShown, 0);
  EXPECT_EQ(App.SystemCursorShown, 0);
  EXPECT_FALSE(plat::SystemCursorVisible());
  Stop();
}

}  // namespace
