// Start-up and teardown in the program itself (in-process, headless, fixed step): the order of the
// steps, what a task still finds while it is deleted, the quit protocol, the full-screen close that
// waits for the flip parity, the frame gate, the cursor and menu band, the movie on screen and in the
// shots, and the debug marker.
#include "core/app.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/fontset.h"
#include "core/gallery_man.h"
#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/grp_window.h"
#include "core/hit_area.h"
#include "core/message.h"
#include "core/mime_ctrl.h"
#include "core/snd_man.h"
#include "core/spr.h"
#include "core/task_registry.h"
#include "core/tex_man.h"
#include "core/timer_man.h"
#include "core/tips.h"
#include "core/tpx.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "core/vp.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/item_man.h"
#include "model/sch_man.h"
#include "model/spot_man.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/movie.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "script/meve_sys.h"
#include "support/msgbox_recorder.h"
#include "support/temp_dir.h"
#include "windows/win_man.h"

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
  bool layers_alive_at_delete = false;
  bool animations_alive_at_delete = false;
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
    g_probe->layers_alive_at_delete = cTexMan != nullptr;
    g_probe->animations_alive_at_delete = cMimeCtrl != nullptr;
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
    // The test program's folder has none of the game's pictures: their reports are kept apart.
    boxes.set_aside = {B5("TPXload"), B5("TexBase::CreateTexBase"), B5("Mime::LoadTexture")};
  }
  void TearDown() override {
    if (cTsks || GRPgetDevice()) Stop();  // a test that failed part-way leaves nothing running behind it
    AppSetStepLog(nullptr);
    AppSetInstanceKey("");
    AppSetGameFolder("");
    AppSetDriveTypeHook(nullptr);
    SetTaskFactory(0x70, previous_factory);
    g_probe = nullptr;
    plat::ReloadTestSettings();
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
  // One loop tick as the loop runs it: the frame step, the tick's end, then the posted messages.
  void LoopTick() {
    Tick();
    AppTickEnd(AppLoopTicks());
    DispatchAll();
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
  // A settings file with its own volumes: master 50 %, music 75 %, effects 10 %, voice 0 %.
  std::string env(32, '\0');
  for (auto [index, percent] : {std::pair{1, 50}, {2, 75}, {3, 10}, {4, 0}}) env[size_t(index) * 2] = char(percent);
  game.Write("CV5.env", env);
  // What the boot task finds: the managers and the sound manager's volumes; a picture layer fading
  // in over 100 ms of the frame clock, which only the layers' per-frame step ends.
  std::array<int, 4> volumes{};
  bool managers_seen = false;
  int32_t layer = 0;
  std::vector<int> fading;
  probe.on_main = [&](int frame) {
    if (frame == 1) {
      managers_seen = cGalleryMan && cFontSet && lpcSndMan && cTsks && cHitAreaMan && cCalendar && cSchMan &&
                      cMimeCtrl && cBouData && cItemMan && cWinMan && cTexMan && cMscsr && cTips && cMeveSys &&
                      cSpotMan && cTimerMan && VPisPlay() == 0;
      if (lpcSndMan)
        volumes = {lpcSndMan->GetMasterVolume(), lpcSndMan->GetMusicVolume(), lpcSndMan->GetSeVolume(),
                   lpcSndMan->GetVoiceVolume()};
      if (cTexMan && cTexMan->CreateTexBase(&layer, "white", 0) == 0) cTexMan->FadeIn(layer, 100);
    } else if (cTexMan) {
      fading.push_back(cTexMan->IsEffect(layer));
    }
  };
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  const std::vector<std::string> want = {
      // Start-up.
      "GalleryMan", "GRPcreate", "PADinit", "FontSet", "VPinit", "TPXinit", "SPRinit", "TimerMan", "SndMan", "Tsks",
      "HitAreaMan", "Calendar", "SchMan", "MimeCtrl", "BouData", "CharaMan", "ItemMan", "WinMan", "TexMan", "Bdy",
      "RoomScene", "Mscsr", "Tips", "MEVEinit", "SpotMan", "Tsks::Create(0x70)",
      // The window's destruction.
      "MEVEterm", "~SpotMan", "~Bdy", "~RoomScene", "~Mscsr", "~WinMan", "~Tips", "~ItemMan", "~CharaMan", "~SchMan",
      "~HitAreaMan", "~Tsks", "~MimeCtrl", "~Calendar", "~TexMan", "~SndMan", "~TimerMan", "~BouData", "VPterm",
      "SPRterm", "PADrelease", "TPXreleaseAll", "GRPrelease", "~FontSet", "window",
      // After the loop.
      "AppShutdown"};
  EXPECT_EQ(steps, want);
  // Each singleton not built yet has its places among these steps (or after another such singleton).
  for (const AppUnbuiltSingleton& s : AppUnbuiltSingletons()) {
    std::set<std::string> places(steps.begin(), steps.end());
    for (const AppUnbuiltSingleton& other : AppUnbuiltSingletons()) {
      if (&other == &s) continue;
      places.insert(other.name);
      places.insert(std::string("~") + other.name);
    }
    EXPECT_TRUE(places.count(s.created_after)) << s.name << " made after " << s.created_after;
    EXPECT_TRUE(places.count(s.deleted_after)) << s.name << " deleted after " << s.deleted_after;
  }
  EXPECT_EQ(probe.mains, 10);  // one step a tick up to the limit, then the close without a box
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(managers_seen);
  EXPECT_EQ(volumes, (std::array<int, 4>{64, 96, 12, 0}));  // v x 128 / 100
  ASSERT_EQ(fading.size(), 9u);
  EXPECT_EQ(fading.front(), 1);
  EXPECT_EQ(fading.back(), 0);
  // The pictures that the window manager and the picture layers load at start-up are missing here
  // (then the boot task's layer, then the room the room scene builds on the first frame): reported,
  // and start-up goes on.
  std::vector<std::string> reports;
  for (const auto& b : boxes.aside) reports.push_back(b.CaptionUtf8() + ": " + b.TextUtf8());
  const std::vector<std::string> missing = {"TPXload: 'winparts'的讀取失敗了",
                                            "TPXload: 'icon'的讀取失敗了",
                                            "TPXload: 'win_cal'的讀取失敗了",
                                            "TPXload: 'white'的讀取失敗了",
                                            "TPXload: 'heijitu'的讀取失敗了",
                                            "TPXload: 'white'的讀取失敗了",
                                            "TexBase::CreateTexBase: 結構(white)的讀取失敗了",
                                            "TPXload: 'room\\room0'的讀取失敗了",
                                            "TPXload: 'moe\\n\\n00fs'的讀取失敗了",
                                            "Mime::LoadTexture: 結構(moe\\n\\n00fs)的讀取失敗了.",
                                            "TPXload: 'room\\itmsym'的讀取失敗了",
                                            "TPXload: 'room\\poster'的讀取失敗了",
                                            "TPXload: 'room\\w\\0\\roomw04'的讀取失敗了",
                                            "Mime::LoadTexture: 結構(room\\w\\0\\roomw04)的讀取失敗了.",
                                            "TPXload: 'room\\mainbg'的讀取失敗了"};
  EXPECT_EQ(reports, missing);
  // A task deleted by the teardown still finds the frame clock, the calendar, its scheduler, the
  // textures, the picture layers and the cell animations; the pointers are cleared after.
  EXPECT_TRUE(probe.destroyed);
  EXPECT_TRUE(probe.timer_alive_at_delete);
  EXPECT_TRUE(probe.calendar_alive_at_delete);
  EXPECT_TRUE(probe.scheduler_alive_at_delete);
  EXPECT_TRUE(probe.texture_alive_at_delete);
  EXPECT_TRUE(probe.layers_alive_at_delete);
  EXPECT_TRUE(probe.animations_alive_at_delete);
  EXPECT_EQ(probe.quit_result_at_delete, 1);
  EXPECT_EQ(cGalleryMan, nullptr);
  EXPECT_EQ(cFontSet, nullptr);
  EXPECT_EQ(lpcSndMan, nullptr);
  EXPECT_EQ(cHitAreaMan, nullptr);
  EXPECT_EQ(cMscsr, nullptr);
  EXPECT_EQ(cTips, nullptr);
  EXPECT_EQ(cTsks, nullptr);
  EXPECT_EQ(cTimerMan, nullptr);
  EXPECT_EQ(cCalendar, nullptr);
  EXPECT_EQ(cMimeCtrl, nullptr);
  EXPECT_EQ(cWinMan, nullptr);
  EXPECT_EQ(cTexMan, nullptr);
  EXPECT_EQ(cMeveSys, nullptr);
  EXPECT_EQ(GRPgetDevice(), nullptr);
  EXPECT_TRUE(plat::WindowMenu().Empty());  // destroyed with the device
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

// The drive letters the stand-in drive list reports as CD-ROM drives.
std::string g_cd_letters;
int IsTestCdRom(char letter) { return g_cd_letters.find(letter) != std::string::npos; }

TEST_F(AppFixture, TheDiscDriveIsTheLastCdRomLetter) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"", 0}, {"D", 'D'}, {"DF", 'F'}, {"AZ", 'Z'}, {"E", 'E'},
  };
  AppSetDriveTypeHook(&IsTestCdRom);
  for (const auto& [letters, want] : cases) {
    g_cd_letters = letters;
    App.CdDriveLetter = -1;
    char found[1024] = {};
    EXPECT_EQ(FindGameFolder("CV5.EXE", found, sizeof found), 0);
    EXPECT_EQ(App.CdDriveLetter, want) << letters;
  }
  // Start-up fills it with the game folder.
  g_cd_letters = "G";
  Start();
  EXPECT_EQ(App.CdDriveLetter, 'G');
  Stop();
  AppSetDriveTypeHook(nullptr);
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

// What the screen showed after each tick of a scripted sequence (the frame a shot dumps) and the flip
// parity then, with the presents the device made.
struct ShownFrames {
  std::vector<std::vector<uint32_t>> frames;
  std::vector<int> parity;
  uint64_t presents = 0;
};

// A sprite of one texture that moves, changes colour, layer and visibility, a texture repainted under
// unchanged sprites, a paint message, a lost device and a switch to full screen and back, with idle
// ticks between them.
ShownFrames RunIdleSequence(AppFixture& f, bool skip) {
  ShownFrames out;
  static SprPart part{0, 0, 0, 0, 0, 16, 16};
  int32_t sprite = 0;
  const TpxColor red{255, 200, 30, 30}, blue{255, 20, 40, 220}, green{128, 20, 220, 40};
  f.probe = Probe{};  // frames count from 1 again
  f.Start();
  GRPsetFrameSkip(skip ? 1 : 0);
  f.probe.on_main = [&](int frame) {
    SprRec* rec = nullptr;
    if (sprite) SPRgetPtr(sprite, &rec);
    switch (frame) {
      case 1: {
        TPXfillRect(f.probe.texture, 0, 0, 16, 16, &red);
        part.texture = f.probe.texture;
        const SprRec desc = SPRdesc(10, 100, 100, &part);
        SPRcreate(&sprite, &desc);
        break;
      }
      case 8: SPRsetXY(sprite, 300, 220); break;
      case 12: TPXfillRect(f.probe.texture, 4, 4, 8, 8, &blue); break;
      case 16: rec->green = 90; break;
      case 20: rec->scale_x = 2.0f; break;
      case 24: TPXfillRect(f.probe.texture, 0, 0, 16, 4, &green); break;
      case 26: GRPgetDevice()->ForceLoss(2); break;
      case 34: plat::PostMessage(plat::kMsgPaint); break;
      case 38: GRPupdateDisplayMode(0); break;
      case 44: GRPupdateDisplayMode(1); break;
      case 48: SPRsetLayer(sprite, 200); break;
      case 52: SPRshow(sprite, 0); break;
      case 56: SPRshow(sprite, 1); break;
      default: break;
    }
  };
  for (int i = 0; i < 64; ++i) {
    f.Tick();
    f.DispatchAll();
    int w = 0, h = 0;
    out.frames.push_back(plat::LastFrame(&w, &h));
    out.parity.push_back(GRPgetFlipParity());
  }
  out.presents = GRPgetDevice()->PresentCount();
  f.probe.on_main = nullptr;
  SPRrelease(&sprite);
  GRPsetFrameSkip(1);
  f.Stop();
  return out;
}

TEST_F(AppFixture, TheIdleSkipShowsEveryFrameAsDrawingAlwaysWould) {
  const ShownFrames drawn = RunIdleSequence(*this, false);
  const ShownFrames skipped = RunIdleSequence(*this, true);
  ASSERT_EQ(drawn.frames.size(), skipped.frames.size());
  for (size_t i = 0; i < drawn.frames.size(); ++i) {
    EXPECT_TRUE(drawn.frames[i] == skipped.frames[i]) << "tick " << i + 1;
    EXPECT_EQ(drawn.parity[i], skipped.parity[i]) << "tick " << i + 1;
  }
  // The sprite really is on screen, and the idle ticks really were skipped.
  ASSERT_EQ(drawn.frames[10].size(), 800u * 600u);
  EXPECT_NE(drawn.frames[10][225 * 800 + 305], drawn.frames[10][0]);
  EXPECT_LT(skipped.presents + 30, drawn.presents);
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

// The pixels of a PNG written by the shots, as 0xAARRGGBB words.
std::vector<uint32_t> ReadPng(const std::string& path, unsigned* w, unsigned* h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  img.format = PNG_FORMAT_BGRA;  // little-endian words of 0xAARRGGBB
  std::vector<uint32_t> pixels(size_t(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  *w = img.width;
  *h = img.height;
  png_image_free(&img);
  return pixels;
}

TEST_F(AppFixture, WhileTheMovieDrawsAloneTheScreenAndTheShotShowItsPicture) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(plat::WriteTestMovie(dir / "CV5OP.MPG", 1.0, 320, 240, &error)) << error;
  plat::TestSettings s;
  s.headless = true;
  s.fixed_step = true;
  s.shot_dir = dir / "shots";
  s.shot_frames = {32};
  plat::SetTestSettings(s);
  Start();
  LoopTick();
  LoopTick();
  ASSERT_EQ(VPplay((dir / "CV5OP.MPG").c_str(), 0, 0), 0);
  ASSERT_EQ(GRPgetRenderEnable(), 0);
  plat::Device* device = GRPgetDevice();
  ASSERT_NE(device, nullptr);
  const uint64_t presents = device->PresentCount();
  const int mains = probe.mains;
  for (int i = 0; i < 30; ++i) LoopTick();
  // The game goes on stepping but draws nothing; the screen holds the movie's picture of 0.5 s.
  EXPECT_EQ(probe.mains, mains + 30);
  EXPECT_EQ(device->PresentCount(), presents);
  ASSERT_TRUE(plat::MoviePictureShown());
  int w = 0, h = 0;
  const std::vector<uint32_t>& shown = plat::LastFrame(&w, &h);
  ASSERT_EQ(w, plat::kMovieWidth);
  ASSERT_EQ(h, plat::kMovieHeight);
  const std::vector<uint32_t> picture(plat::MoviePicture(), plat::MoviePicture() + size_t(w) * h);
  EXPECT_TRUE(shown == picture);
  const uint32_t top = shown[150 * w + 400], want = plat::TestMovieTopColour(0.5);
  for (int shift : {0, 8, 16}) EXPECT_NEAR(int(top >> shift & 0xFF), int(want >> shift & 0xFF), 40) << std::hex << top;
  // The shot of tick 32 is that picture.
  unsigned sw = 0, sh = 0;
  const std::vector<uint32_t> shot = ReadPng(dir / "shots/frame00032.png", &sw, &sh);
  ASSERT_EQ(sw, 800u);
  ASSERT_EQ(sh, 600u);
  EXPECT_EQ(shot[150 * 800 + 400], top);
  EXPECT_EQ(shot[500 * 800 + 100], shown[500 * w + 100]);
  // A present while the video shows (drawing on again, or a paint) still shows the movie.
  GRPsetRenderEnable(1);
  AppRedraw();
  EXPECT_EQ(device->PresentCount(), presents + 1);
  EXPECT_TRUE(plat::LastFrame(&w, &h) == picture);
  GRPsetRenderEnable(0);
  // The end comes back through the window's private message and stops the player.
  int left = 0;
  while (VPisPlay() && left < 200) LoopTick(), ++left;
  EXPECT_NEAR(left, 30, 4);  // 1 s at 60 ticks a second, 30 of them already played
  EXPECT_EQ(VPisPlay(), 0);
  EXPECT_FALSE(plat::MoviePictureShown());
  Stop();
}

TEST_F(AppFixture, AltEnterDuringTheMovieRebuildsItAndPutsTheWindowsSurfaceInFront) {
  TempDir dir;
  std::string error;
  ASSERT_TRUE(plat::WriteTestMovie(dir / "CV5OP.MPG", 2.0, 320, 240, &error)) << error;
  plat::TestSettings s;
  s.headless = true;
  s.fixed_step = true;
  plat::SetTestSettings(s);
  Start();
  ASSERT_EQ(VPplay((dir / "CV5OP.MPG").c_str(), 0, 0), 0);
  for (int i = 0; i < 30; ++i) LoopTick();
  plat::Device* device = GRPgetDevice();
  ASSERT_NE(device, nullptr);
  const uint64_t presents = device->PresentCount();
  plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);  // to full screen
  EXPECT_EQ(GRPisWindowed(), 0);
  EXPECT_EQ(VPisPlay(), 1);  // rebuilt where it was, still playing
  EXPECT_TRUE(plat::MoviePictureShown());
  // Two empty frames, then the parity is aligned so the front buffer is the one drawn into.
  EXPECT_GE(device->PresentCount(), presents + 2);
  EXPECT_EQ(GRPgetFlipParity(), 1);
  // The playback went on from its position: it ends about 1 s later, not 2 s.
  int left = 0;
  while (VPisPlay() && left < 300) LoopTick(), ++left;
  EXPECT_NEAR(left, 90, 8);
  plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);  // back to the window, no movie: no presents
  EXPECT_EQ(GRPisWindowed(), 1);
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
