// The game program's entry point and heartbeat: start-up in its fixed order, the message loop, the
// frame step, the quit protocol and the teardown, and the application state that many parts read.
// The popup switch and the shared message buffer live in core/message.h, the game folder (which the
// file layer reads) in core/game_folder.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/env.h"
#include "core/game_folder.h"

// The application state: one block, zero-filled when this instance turns out to be the only one.
struct AppState {
  EnvSettingsBlock EnvSettings;  // the settings (14 int16, then the progress flags as one int32)
  char ExportFolderName[16];     // "_CV5DAT"
  int32_t CdDriveLetter;         // the last CD-ROM drive letter, 0 when none
  int32_t ScreenToggleRequest;   // switch window <-> full screen at the next frame step
  int32_t ScreenChanged;         // the mode switched or the window was re-activated (one frame)
  int32_t MenuLoopActive;        // the menu or the quit confirmation is open
  int32_t MenuBarShown;          // full screen: the menu bar shows (mouse in the top two rows)
  int32_t InFrame;               // 1 while the managers of a frame step run
  int32_t SystemCursorShown;     // the system arrow shows instead of the game-drawn cursor
  int32_t CloseRequest;          // the quit protocol
  int32_t CloseNoAsk;            //
  int32_t CloseResult;           // 0 pending, 1 confirmed, 2 refused
  int32_t MenuSaveRequest;       // menu commands for the holiday hub
  int32_t MenuLoadRequest;       //
  int32_t MenuTitleRequest;      //
  int32_t DebugEscape;           // Esc pressed in debug mode
  int32_t SettingsChanged;       // a menu command changed a setting
  int32_t LoadResume;            // set after a load, read and cleared by the hub
  int32_t LastSaveVersion;       // version of the save last loaded
  int32_t DebugMode;             // the debug marker file holds the debug word
  void* Instance;                // the module instance, from the window's creation data
};
extern AppState App;

// The entry point; the command line is not read. Returns the quit message's code, or 0 when start-up
// stops early (another instance runs, or the window or device cannot be made).
int WinMain(void* instance, void* prev_instance, const char* command_line, int show_command);

// 0x10000000 when another instance runs (it has been brought to the front); else 0, with the state
// zero-filled. In headless runs the check is keyed by the game folder as well as the title.
constexpr int kAppAnotherInstance = 0x10000000;
int AppFindInstance();
// Fills buffer (and CdDriveLetter) with the folder of the running program, with a trailing '/'; 0.
int FindGameFolder(const char* file_name, char* buffer, int buffer_size);
// Sets DebugMode from the first 8 bytes of "db.txt" in the game folder.
void DbgCheckFile();
// The frame step; always 1.
int AppFrame();
// Draws and presents one frame without advancing anything.
void AppRedraw();
// The work after the message loop (and after an early stop of start-up).
void AppShutdown();
// Asks to close the program; ask 0 skips the confirmation box.
void AppSetQuitNoAsk(int ask);
// CloseResult: 0 pending, 1 confirmed, 2 refused.
int AppGetQuitResult();

// Start-up steps 1-17 (everything before the message loop). 1 when the loop is to run; 0 when start-up
// stopped early, with *exit_code set.
int AppStartup(void* instance, int show_command, int* exit_code);
// The message loop until the quit message; returns its code.
int AppMessageLoop();
// The teardown of the window's destruction, in its order, ending with the quit message.
void AppTeardown();

// The loop's work after each tick that counted: the movie and the mixer advance by one tick (the
// mixer only under the fixed step), the movie's picture shows while the frame step draws nothing,
// and the tick's shot is written.
void AppTickEnd(long tick);

// Loop ticks so far: every due frame, whether the frame step then did its work or was paused.
long AppLoopTicks();
// Starts the count again from 0 (start-up does, as the clocks start again there).
void AppResetLoopTicks();

// Test hook: replaces the single-instance key (tests in one folder run side by side); empty restores
// the title (and the folder, headless).
void AppSetInstanceKey(const std::string& key);
// Test hook: the game folder (with its trailing '/') instead of the running program's; empty restores it.
void AppSetGameFolder(const std::string& folder);
// Test hook: whether a drive letter is a CD-ROM drive, instead of the system's drive types; null
// restores them.
void AppSetDriveTypeHook(int (*is_cdrom)(char letter));

// Test hook: while set, every creation and destruction step of start-up and teardown appends its
// name ("TimerMan", "~Tsks", "GRPcreate", ...) in the order it runs.
void AppSetStepLog(std::vector<std::string>* log);

// A singleton of start-up not built yet, with the step it comes after in start-up and the one it comes
// after in the teardown (a step name of the log above, or an earlier row's). Once built, it is made
// and deleted at those places and its row goes.
struct AppUnbuiltSingleton {
  const char* name;
  const char* created_after;
  const char* deleted_after;
};
std::span<const AppUnbuiltSingleton> AppUnbuiltSingletons();
