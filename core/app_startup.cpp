// Start-up in its fixed order (WinMain), the single-instance check, the game folder, the debug marker,
// the teardown of the window's destruction and the shutdown after the loop.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/app.h"
#include "core/cursor.h"
#include "core/env.h"
#include "core/fontset.h"
#include "core/gallery_man.h"
#include "core/game_folder.h"
#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/grp_window.h"
#include "core/hit_area.h"
#include "core/menu.h"
#include "core/message.h"
#include "core/mime_ctrl.h"
#include "core/pad.h"
#include "core/pkgf.h"
#include "core/save_export.h"
#include "core/snd_man.h"
#include "core/spr.h"
#include "core/tex_man.h"
#include "core/timer_man.h"
#include "core/tips.h"
#include "core/tpx.h"
#include "core/tsks.h"
#include "core/vp.h"
#include "core/wnd_proc.h"
#include "model/bdy.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/item_man.h"
#include "model/room_scene.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/device_trace.h"
#include "platform/disk.h"
#include "platform/font_config.h"
#include "platform/gui_host.h"
#include "platform/gui_host_msgbox.h"
#include "platform/messages.h"
#include "platform/random.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "platform/window_instance.h"
#include "script/meve_sys.h"
#include "windows/win_man.h"

AppState App;

namespace {

std::vector<std::string>* g_step_log = nullptr;
std::string g_instance_key;
std::string g_game_folder;                 // test hook: the game folder instead of the program's
int (*g_is_cdrom)(char letter) = nullptr;  // test hook: the drive types instead of the system's

bool IsCdRomDrive(char letter) {
  if (g_is_cdrom) return g_is_cdrom(letter) != 0;
  return plat::GetDriveType(letter) == plat::DriveType::CdRom;
}

// Each creation and destruction step is logged for tests and traced (CV5_TRACE=1 shows it).
void Step(const char* name) {
  if (g_step_log) g_step_log->push_back(name);
  plat::DebugTrace(std::string("step ") + name);
}

// One singleton of the start-up order, made behind its global pointer.
template <typename T>
void Create(const char* name, T*& global) {
  Step(name);
  global = new T;
}

// One singleton of the teardown order; its pointer is null from then on.
template <typename T>
void Destroy(const char* name, T*& global) {
  Step(name);
  delete global;
  global = nullptr;
}

// The four volumes for the sound manager (master, music, sound effects, voice), 0-128 from the
// settings' percents.
std::array<int, 4> SettingVolumes() {
  std::array<int, 4> v{};
  for (size_t i = 0; i < v.size(); ++i) v[i] = App.EnvSettings[kEnvMasterVolume + i] * 128 / 100;
  return v;
}

// The folder of the running program, with a trailing '/'; empty when it cannot be found.
std::string ProgramFolder() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  path[n] = '\0';
  char* slash = std::strrchr(path, '/');
  if (!slash) return {};
  slash[1] = '\0';
  return path;
}

// The platform's side of start-up: the test settings (a bad one exits 2 here, before any frame), the
// drivers, the clocks and the boxes.
void StartPlatform() {
  const plat::TestSettings& ts = plat::GetTestSettings();
  if (ts.headless) plat::ApplyHeadlessDrivers();
  plat::SetFixedStep(ts.fixed_step);
  AppResetLoopTicks();  // tick numbers and the fixed clock start together
  plat::ClearMessages();
  // A player sees real boxes; headless runs and scripted answers (CV5_MSGBOX) keep the logged form.
  if (!ts.headless && !ts.msgbox) plat::gui::InstallScreenMessageBoxes();
}

}  // namespace

void AppSetStepLog(std::vector<std::string>* log) { g_step_log = log; }
void AppSetInstanceKey(const std::string& key) { g_instance_key = key; }
void AppSetGameFolder(const std::string& folder) { g_game_folder = folder; }
void AppSetDriveTypeHook(int (*is_cdrom)(char letter)) { g_is_cdrom = is_cdrom; }

int AppFindInstance() {
  std::string key = kGrpWindowTitle;
  // Tests run side by side in folders of their own; each folder is its own game.
  if (plat::GetTestSettings().headless) key.append("|").append(ProgramFolder());
  if (!g_instance_key.empty()) key = g_instance_key;
  if (!plat::AcquireSingleInstance(key)) return kAppAnotherInstance;
  // There is no COM to start here.
  App = AppState{};
  GameFolder[0] = '\0';
  return 0;
}

int FindGameFolder(const char* /*file_name*/, char* buffer, int buffer_size) {
  std::string folder = g_game_folder.empty() ? ProgramFolder() : g_game_folder;
  if (buffer_size <= 0) return 0;
  if (folder.size() + 1 > static_cast<size_t>(buffer_size)) folder.clear();
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  // Every letter is asked for its type; the last CD-ROM drive is the one the opening looks at.
  App.CdDriveLetter = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (IsCdRomDrive(letter)) App.CdDriveLetter = letter;
  return 0;
}

void DbgCheckFile() {
  std::string path(GameFolder);
  path.append("db.txt");
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  char line[48] = {};
  if (std::fgets(line, sizeof line, f)) {
    const char* word = B5("西川大橋");
    if (std::memcmp(line, word, 8) == 0) App.DebugMode = 1;
  }
  std::fclose(f);
}

namespace {

// In creation order; their places in the code below are marked "not built yet".
constexpr AppUnbuiltSingleton kUnbuiltSingletons[] = {
    {"SpotMan", "MEVEinit", "MEVEterm"},  // the places, then their list
};

}  // namespace

std::span<const AppUnbuiltSingleton> AppUnbuiltSingletons() { return kUnbuiltSingletons; }

int AppStartup(void* instance, int show_command, int* exit_code) {
  *exit_code = 0;
  StartPlatform();
  // Only one game at a time.
  if (AppFindInstance() != 0) return 0;
  plat::StartFontConfig();  // the window's fonts need it soon: it starts meanwhile
  // The game folder and the export folder name.
  FindGameFolder("CV5.EXE", GameFolder, kGameFolderSize);
  std::snprintf(App.ExportFolderName, sizeof App.ExportFolderName, "%s", "_CV5DAT");
  // The package layer, in loose-file mode.
  PKGFinit();
  if (PKGFmount(nullptr) == 0) {
    ShowMessage(B5("ERROR"), B5("套裝檔案系統的格式化失敗了."));
    AppShutdown();
    return 0;
  }
  // The unlock registry, before the settings file that holds its flags; the pointers that teardown
  // tests start cleared.
  Create("GalleryMan", cGalleryMan);
  cTimerMan = nullptr;
  cWinMan = nullptr;
  cTexMan = nullptr;
  cBouData = nullptr;
  App.DebugMode = 0;
  // The debug marker.
  DbgCheckFile();
  // The settings' defaults, then the settings file (with the unlock flags).
  EnvSetDefaults();
  EnvRead();
  // One random generator for the whole program.
  const plat::TestSettings& ts = plat::GetTestSettings();
  plat::SeedRand(ts.seed ? *ts.seed : static_cast<uint32_t>(std::time(nullptr)));
  // The window's mode and the application flags.
  GRPsetWindowInfo(App.EnvSettings[11] == 0);
  App.MenuLoopActive = App.MenuBarShown = App.CloseRequest = App.CloseNoAsk = 0;
  App.MenuSaveRequest = App.MenuLoadRequest = App.MenuTitleRequest = 0;
  App.DebugEscape = App.InFrame = App.SettingsChanged = App.LoadResume = 0;
  App.SystemCursorShown = 1;
  PopupSwitch = 1;
  // The window (with menu 104) and the device.
  MenuCreate();
  Step("GRPcreate");
  if (GRPcreate(instance, show_command) != 0) {
    AppShutdown();
    return 0;
  }
  // No input method on the game's window.
  plat::DetachInputMethod();
  // Keyboard and mouse; the program goes on without them when they cannot be made.
  Step("PADinit");
  PADinit();
  // The message buffer, the menu's state and the recent export folders.
  ClearMessage();
  MenuUpdate();
  ExportClearRecent();
  // The singletons in their order (kUnbuiltSingletons holds those not built yet).
  Create("FontSet", cFontSet);
  Step("VPinit");
  VPinit();
  Step("TPXinit");
  TPXinit();
  Step("SPRinit");
  SPRinit();
  Create("TimerMan", cTimerMan);
  Create("SndMan", lpcSndMan);
  lpcSndMan->Init(nullptr, GameFolder);
  const std::array<int, 4> volume = SettingVolumes();
  lpcSndMan->SetMasterVolume(volume[0]);
  lpcSndMan->SetMusicVolume(volume[1]);
  lpcSndMan->SetSeVolume(volume[2]);
  lpcSndMan->SetVoiceVolume(volume[3]);
  Create("Tsks", cTsks);
  Create("HitAreaMan", cHitAreaMan);
  Create("Calendar", cCalendar);
  Create("SchMan", cSchMan);
  Create("MimeCtrl", cMimeCtrl);
  Create("BouData", cBouData);
  Create("CharaMan", cCharaMan);
  Create("ItemMan", cItemMan);
  Create("WinMan", cWinMan);
  Create("TexMan", cTexMan);
  Create("Bdy", cBdy);
  Create("RoomScene", cRoomScene);
  // The cursor and the tooltips come after the window manager, whose parts sheet they take.
  Create("Mscsr", cMscsr);
  Create("Tips", cTips);
  Step("MEVEinit");
  MEVEinit();
  // Not built yet: the places.
  // The boot task, the only task start-up makes.
  Step("Tsks::Create(0x70)");
  cTsks->Create(0x70);
  // Frames may run.
  GrpState& g = GRPstate();
  g.initialised = 1;
  g.active = 1;
  g.render_enable = 1;
  return 1;
}

void AppTeardown() {
  // The singletons in their teardown order; the places of those not built yet are marked as in start-up.
  Step("MEVEterm");
  MEVEterm();
  // Not built yet: the places.
  Destroy("~Bdy", cBdy);
  Destroy("~RoomScene", cRoomScene);
  Destroy("~Mscsr", cMscsr);
  Destroy("~WinMan", cWinMan);
  Destroy("~Tips", cTips);
  Destroy("~ItemMan", cItemMan);
  Destroy("~CharaMan", cCharaMan);
  Destroy("~SchMan", cSchMan);
  Destroy("~HitAreaMan", cHitAreaMan);
  Destroy("~Tsks", cTsks);  // deletes every task still in its slots; their destructors may still search it
  Destroy("~MimeCtrl", cMimeCtrl);
  Destroy("~Calendar", cCalendar);
  Destroy("~TexMan", cTexMan);
  Step("~SndMan");
  if (lpcSndMan) lpcSndMan->Release();
  delete lpcSndMan;
  lpcSndMan = nullptr;
  Destroy("~TimerMan", cTimerMan);
  Destroy("~BouData", cBouData);
  Step("VPterm");
  VPterm();
  Step("SPRterm");
  SPRterm();
  Step("PADrelease");
  PADrelease();
  Step("TPXreleaseAll");
  TPXreleaseAll();
  Step("GRPrelease");
  GRPrelease();
  Destroy("~FontSet", cFontSet);
  PKGFterm();
  // The window goes with its destruction.
  Step("window");
  plat::gui::Shutdown();
  plat::CloseWindow();
  plat::PostQuitMessage(0);
}

void AppShutdown() {
  // The settings file (EnvWrite writes nothing unless it was read at start-up: a file of defaults would
  // replace the player's), then the unlock registry goes.
  Step("AppShutdown");
  EnvWrite();
  delete cGalleryMan;
  cGalleryMan = nullptr;
  // A start-up that stopped after the window was made leaves it to close here.
  if (GRPgetDevice()) GRPrelease();
  plat::gui::Shutdown();
  plat::CloseWindow();
  plat::ReleaseSingleInstance();
}

int WinMain(void* instance, void* /*prev_instance*/, const char* /*command_line*/, int show_command) {
  int code = 0;
  if (!AppStartup(instance, show_command, &code)) return code;
  code = AppMessageLoop();
  AppShutdown();
  return code;
}
