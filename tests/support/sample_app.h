// The game itself in the test process on the sample game: the sample built once for a suite (cvtool
// sample), each test in a hard-linked copy of it as the game folder, start-up and teardown as the
// program runs them, and frames stepped one by one under the fixed step with scripted input (the
// messages the window would post), so that a test reads the scenes' tasks, the work cells, the model
// and the presented frame between frames.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/tsks.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/png_writer.h"
#include "platform/test_settings.h"
#include "support/button_edges.h"
#include "support/msgbox_recorder.h"
#include "support/sample_copy.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

class SampleAppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SampleCopy::Build(false); }
  static void TearDownTestSuite() { SampleCopy::Free(); }
  void SetUp() override {
    ASSERT_TRUE(SampleCopy::CopyInto(game_));
    AppSetInstanceKey("cv5 sample app " + std::to_string(getpid()));
    AppSetGameFolder(game_.slash());
    plat::TestSettings s;
    s.headless = true;
    s.fixed_step = true;
    s.max_frames = 1 << 30;
    plat::SetTestSettings(s);
  }
  void TearDown() override {
    Stop();
    AppSetInstanceKey("");
    AppSetGameFolder("");
    plat::ReloadTestSettings();
    plat::SetFixedStep(false);
  }

  // Start-up as the program runs it, without the loop: the boot task is created and no frame has run.
  void Start() {
    int code = -1;
    ASSERT_EQ(AppStartup(nullptr, 1, &code), 1);
    GRPstate().active = 1;
    Pump();
    started_ = true;
  }
  void Stop() {
    if (!started_) return;
    started_ = false;
    if (cTsks) AppTeardown();
    plat::ClearMessages();
    AppShutdown();
  }

  // One frame with the mouse at (x, y), these buttons (kPadMouseLeft ...) and these keys down (scan
  // codes, plat::kKey...).
  void Frame(int x, int y, int buttons = 0, std::vector<uint8_t> keys = {}) {
    const long tick = AppLoopTicks() + 1;
    for (uint8_t k : held_keys)
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    plat::PostMessage(plat::kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(x)), y);
    if (record && (x != recorded_x_ || y != recorded_y_))
      *record += std::to_string(tick) + " move " + std::to_string(x) + " " + std::to_string(y) + "\n";
    recorded_x_ = x, recorded_y_ = y;
    static constexpr const char* kButtons[] = {"left", "right", "middle"};
    for (const ButtonEdge& e : ButtonEdges(buttons_, buttons)) {
      plat::PostMessage(plat::kMsgMouseButton, e.button, e.down ? 1 : 0);
      if (record) *record += std::to_string(tick) + (e.down ? " down " : " up ") + kButtons[e.button] + "\n";
    }
    buttons_ = buttons;
    for (uint8_t k : keys_)
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) {
        plat::PostMessage(plat::kMsgKeyUp, k);
        if (record) *record += std::to_string(tick) + " key up " + KeyName(k) + "\n";
      }
    for (uint8_t k : keys)
      if (std::find(keys_.begin(), keys_.end(), k) == keys_.end()) {
        plat::PostMessage(plat::kMsgKeyDown, k);
        if (record) *record += std::to_string(tick) + " key down " + KeyName(k) + "\n";
      }
    keys_ = std::move(keys);
    Pump();
    plat::SetFixedStepTick(static_cast<uint64_t>(tick));
    AppFrame();
    AppTickEnd(tick);  // the movie and the mixer advance by the tick, as in the loop
  }
  // Frames with the mouse resting where it is.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame(x_, y_);
  }
  // A left (or other) click at (x, y): down in one frame, up in the next.
  void Click(int x, int y, int button = 1) {
    x_ = x;
    y_ = y;
    Frame(x, y, button);
    Frame(x, y, 0);
  }
  // A key pressed for one frame and released in the next.
  void Key(uint8_t scan) {
    Frame(x_, y_, 0, {scan});
    Frame(x_, y_, 0, {});
  }
  // Frames until `done` holds (checked before each frame), at most `limit`; whether it held.
  bool Until(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame(x_, y_);
    }
    return done();
  }
  // Frames until a task of the code exists.
  bool UntilTask(int code, int limit) {
    return Until([code] { return cTsks && cTsks->IsExist(code); }, limit);
  }
  // The presented frame's pixel (0xAARRGGBB as drawn; the back buffer after the last frame).
  uint32_t Pixel(int x, int y) { return GRPgetDevice()->BackBuffer().At(x, y); }
  std::string Path(const std::string& rel) const { return game_ / rel; }
  // The presented frame as NAME.png, into the folder CV5_FRAME_DUMPS names, else the run's game
  // folder under "frames"; the file's path, or empty when it could not be written.
  std::string DumpFrame(const std::string& name) {
    const char* dir = std::getenv("CV5_FRAME_DUMPS");
    const std::filesystem::path folder =
        dir && dir[0] ? std::filesystem::path(dir) : std::filesystem::path(game_ / "frames");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / (name + ".png")).string();
    const plat::Surface b = GRPgetDevice()->BackBuffer();
    return plat::WritePng(path, b.pixels, b.width, b.height, b.pitch, false) ? path : std::string();
  }
  // A file of the test's game folder (a file of the sample is replaced, not written through).
  void Write(const std::string& rel, const std::string& bytes) { SampleCopy::Replace(game_, rel, bytes); }

  MsgBoxRecorder boxes;
  TempDir game_;
  // Keys kept down in every frame on top of the frame's own (the fast-forward key).
  std::vector<uint8_t> held_keys;
  // When set, every frame's input is appended as the program's scripted input lines (CV5_INPUT), so
  // that the program run on the same seed replays what the test did.
  std::string* record = nullptr;

 private:
  // The name of a key in the scripted input, by its scan code.
  static std::string KeyName(uint8_t scan) {
    for (const char* name : {"Up", "Down", "Left", "Right", "Space", "Esc", "Tab", "F1", "F2", "F12", "Return",
                             "PageUp", "LCtrl", "RCtrl", "End", "Home"})
      if (plat::ScanCodeOfKeyName(name) == scan) return name;
    return "?";
  }
  static void Pump() {
    plat::Message m;
    while (plat::PeekMessage(&m))
      if (m.id != plat::kMsgQuit) plat::DispatchMessage(m);
  }
  bool started_ = false;
  int buttons_ = 0;
  std::vector<uint8_t> keys_;
  int x_ = 0, y_ = 599;
  int recorded_x_ = -100000, recorded_y_ = -100000;
};
