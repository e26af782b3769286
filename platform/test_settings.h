// The test settings read from the environment, the only place that reads them (all optional; without
// them the programs behave as a player's would): the run's form, the timed input of CV5_INPUT (posted
// into the same message queue as the window system's events), scripted answers, shots and overrides.
// Frame numbers count the main loop's ticks, from 1.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// One timed input event of CV5_INPUT, already expanded (a click is a move, a press and a release on
// three frames).
struct InputEvent {
  enum Kind { KeyDown, KeyUp, Move, ButtonDown, ButtonUp, Wheel, Menu, Close, Activate, App };
  long frame = 0;
  Kind kind = KeyDown;
  int a = 0;               // scan code, x, button, wheel step, menu id, activation flag, private number
  int b = 0;               // y
  bool alt_enter = false;  // KeyDown/KeyUp of the AltEnter name
};

// The CV5_INPUT script: one event a line, "FRAME VERB ARGS", '#' starts a comment:
//   key down NAME | key up NAME  (Up Down Left Right Space Esc Tab F1 F2 F12 Return PageUp LCtrl RCtrl
//                                 End Home AltEnter; the key-up of AltEnter is the system key-up of
//                                 Return, Alt+Enter; its key-down posts nothing)
//   move X Y | down B | up B (B: left right middle) | click X Y | wheel +1|-1
//   menu ID | close (the system close command) | activate 0|1
//   app N (posts the private message kMsgApp + N, as another window of the program would)
class InputScript {
 public:
  // False with "line N: reason" on the first bad line.
  bool Parse(std::string_view text, std::string* error);
  const std::vector<InputEvent>& Events() const { return events_; }
  // Posts the events of one frame into the message queue, in script order.
  void PostFrame(long frame) const;

 private:
  std::vector<InputEvent> events_;  // sorted by frame, stable
};

// The DirectInput scan code of a key name of the script; 0 when unknown.
int ScanCodeOfKeyName(std::string_view name);

struct TestSettings {
  bool headless = false;               // CV5_HEADLESS
  bool fixed_step = false;             // CV5_FIXED_STEP
  std::optional<uint32_t> seed;        // CV5_SEED
  std::optional<long> max_frames;      // CV5_MAX_FRAMES
  std::string shot_dir;                // CV5_SHOT
  std::set<long> shot_frames;          // CV5_SHOT_FRAMES
  InputScript input;                   // CV5_INPUT
  std::optional<std::string> msgbox;   // CV5_MSGBOX; set, even empty, keeps the logged boxes
  std::optional<std::string> dialog;   // CV5_DIALOG; set, even empty, scripts the dialogs
  std::string audio_out;               // CV5_AUDIO_OUT
  std::optional<long> cancel_after;    // CV5_CANCEL_AFTER
  std::optional<uint64_t> free_bytes;  // CV5_FREE_BYTES
  std::string raster;                  // CV5_RASTER; a path's name, anything else is the best path
  bool trace = false;                  // CV5_TRACE=1
  std::string setup_shot;              // CV5_SETUP_SHOT
};

// Reads the settings through getenv (a lookup returning null for unset names); false with the reason
// on a bad value or a bad input script.
using EnvLookup = std::function<const char*(const char*)>;
bool ReadTestSettings(const EnvLookup& env, TestSettings* out, std::string* error);

// The program's settings: read from the environment at the first call; a bad value is reported on
// standard error and ends the program with exit code 2 (before the first frame).
const TestSettings& GetTestSettings();
// Replaces them (tests).
void SetTestSettings(const TestSettings& settings);
// Reads them again from the environment (tests that change it, and to undo SetTestSettings).
void ReloadTestSettings();

// Headless: points SDL at its dummy video and audio drivers (before SDL starts).
void ApplyHeadlessDrivers();

// Writes dir/frameNNNNN.png of the last presented frame (window.h) when frame is one of the shot
// frames; the folder is created when missing. False when a wanted shot could not be written.
bool WriteShotIfWanted(long frame);

}  // namespace plat
