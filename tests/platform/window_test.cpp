// The SDL window on the dummy driver: presenting keeps and shows the frame (handed to the renderer
// when it is asked for), full screen and back restores the client size, SDL events become messages,
// shots, and the single-instance check.
#include "platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/messages.h"
#include "platform/test_settings.h"
#include "platform/window_instance.h"
#include "platform/window_sdl.h"
#include "support/png_read.h"
#include "support/window_probe.h"

namespace {

struct WindowFixture : ::testing::Test {
  void SetUp() override {
    plat::ClearMessages();
    std::string error;
    ASSERT_TRUE(plat::OpenWindow({"Corvanta Five", 800, 600, false}, &error)) << error;
  }
  void TearDown() override {
    plat::CloseWindow();
    plat::ClearMessages();
  }
};

std::vector<uint32_t> Pattern() {
  std::vector<uint32_t> px(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) px[y * 800 + x] = 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | 0x40;
  return px;
}

TEST_F(WindowFixture, APresentedFrameIsShownAndKept) {
  std::vector<uint32_t> px = Pattern();
  plat::PresentFrame(px.data(), 800, 600, 800);
  int w = 0, h = 0;
  const std::vector<uint32_t>& last = plat::LastFrame(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(last, px);
  plat::RedrawWindow();
  for (auto [x, y] : {std::pair{0, 0}, {799, 0}, {123, 456}, {799, 599}})
    EXPECT_EQ(WindowPixel(x, y), px[y * 800 + x]) << x << "," << y;
}

// No screen shows the window on the dummy driver: a present keeps the frame without drawing the
// renderer, and the renderer shows the latest frame once it is asked for (to be read or drawn on).
TEST_F(WindowFixture, OnTheDummyDriverAFrameReachesTheRendererWhenItIsAskedFor) {
  std::vector<uint32_t> first(800 * 600, 0xFF102030u), second = Pattern();
  plat::PresentFrame(first.data(), 800, 600, 800);
  SDL_Renderer* r = plat::NativeRenderer();
  EXPECT_EQ(WindowPixel(123, 456), 0xFF102030u);
  SDL_Rect mark{100, 400, 50, 100};
  SDL_SetRenderDrawColor(r, 0xFF, 0, 0xFF, 0xFF);
  SDL_RenderFillRect(r, &mark);
  plat::PresentFrame(second.data(), 800, 600, 800);
  uint32_t px = 0;
  SDL_Rect at{123, 456, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0);
  EXPECT_EQ(px | 0xFF000000u, 0xFFFF00FFu);  // the present left the renderer alone
  int w = 0, h = 0;
  EXPECT_EQ(plat::LastFrame(&w, &h), second);
  for (auto [x, y] : {std::pair{0, 0}, {123, 456}, {799, 599}})
    EXPECT_EQ(WindowPixel(x, y), second[y * 800 + x]) << x << "," << y;
}

TEST_F(WindowFixture, FullScreenAndBackRestoresTheClientSize) {
  EXPECT_FALSE(plat::WindowIsFullscreen());
  plat::SetWindowFullscreen(true);
  EXPECT_TRUE(plat::WindowIsFullscreen());
  plat::SetWindowFullscreen(false);
  EXPECT_FALSE(plat::WindowIsFullscreen());
  int w = 0, h = 0;
  plat::GetWindowClientSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
}

TEST_F(WindowFixture, SdlEventsBecomeMessages) {
  auto push_key = [](Uint32 type, SDL_Scancode sc, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  };
  push_key(SDL_KEYDOWN, SDL_SCANCODE_F1, 0);
  push_key(SDL_KEYUP, SDL_SCANCODE_F1, 0);
  push_key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LALT);  // a key going down while Alt is held
  push_key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);   // Alt+Enter
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(plat::NativeWindow());
  e.motion.x = 10;
  e.motion.y = 20;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  SDL_PushEvent(&e);
  e = {};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  std::vector<std::pair<uint32_t, uintptr_t>> got;
  plat::Message m;
  while (plat::PeekMessage(&m)) got.push_back({m.id, m.id == plat::kMsgMouseWheel ? m.lparam : m.wparam});
  using namespace plat;
  std::vector<std::pair<uint32_t, uintptr_t>> want = {{kMsgKeyDown, 0x3B},
                                                      {kMsgKeyUp, 0x3B},
                                                      {kMsgSysKeyDown, kKeyLCtrl},
                                                      {kMsgSysKeyUp, kScanReturn},
                                                      {kMsgMouseMove, 10},
                                                      {kMsgSetCursor, kHitClient},
                                                      {kMsgMouseWheel, static_cast<uintptr_t>(-1)},
                                                      {kMsgSysCommand, kSysCmdClose}};
  // The dummy driver may add window events of its own (shown, exposed): keep only ours.
  std::vector<std::pair<uint32_t, uintptr_t>> ours;
  for (auto& g : got)
    if (g.first != kMsgPaint && g.first != kMsgActivate) ours.push_back(g);
  EXPECT_EQ(ours, want);
  // The key state saw the key held with Alt go down.
  plat::InputState& in = plat::Input();
  in.Reset();
  in.Create(plat::InputDevice::Keyboard);
  in.Acquire(plat::InputDevice::Keyboard);
  plat::FeedInput({kMsgSysKeyDown, kKeyLCtrl, 0});
  uint8_t keys[256] = {};
  ASSERT_EQ(in.ReadKeyboard(keys), kInputOk);
  EXPECT_EQ(keys[kKeyLCtrl], 0x80);
  in.Reset();
}

TEST_F(WindowFixture, ACursorPositionComesFromMouseMovesWithoutAPointer) {
  plat::PostMessage(plat::kMsgMouseMove, 640, 1);
  plat::Message m;
  while (plat::PeekMessage(&m)) {
  }
  int x = 0, y = 0;
  plat::GetCursorClientPos(&x, &y);
  EXPECT_EQ(x, 640);
  EXPECT_EQ(y, 1);
}

TEST_F(WindowFixture, ShotsAreWrittenAtTheirFramesOnly) {
  char dir[] = "/tmp/cv5shotXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  plat::TestSettings s;
  s.shot_dir = std::string(dir) + "/sub";
  s.shot_frames = {2};
  plat::SetTestSettings(s);
  std::vector<uint32_t> px = Pattern();
  plat::PresentFrame(px.data(), 800, 600, 800);
  EXPECT_TRUE(plat::WriteShotIfWanted(1));
  EXPECT_TRUE(plat::WriteShotIfWanted(2));
  std::string one = s.shot_dir + "/frame00001.png", two = s.shot_dir + "/frame00002.png";
  EXPECT_NE(access(two.c_str(), F_OK), -1);
  EXPECT_EQ(access(one.c_str(), F_OK), -1);
  int w = 0, h = 0;
  EXPECT_EQ(ReadPngArgb(two, &w, &h), px);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  plat::ReloadTestSettings();
  std::remove(two.c_str());
  rmdir(s.shot_dir.c_str());
  rmdir(dir);
}

TEST(SingleInstance, ASecondHolderOfTheKeyIsRefusedAndRaisesTheFirst) {
  const std::string key = "Corvanta Five|test|" + std::to_string(getpid());
  ASSERT_TRUE(plat::AcquireSingleInstance(key));
  EXPECT_EQ(plat::ServeInstanceRequests(), 0);
  int before = plat::ForegroundRequestCount();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(plat::AcquireSingleInstance(key) ? 10 : 20);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 20);
  // The request is received by a watcher: it is served by a pump soon after it was made.
  int served = 0;
  for (int i = 0; i < 200 && served == 0; ++i) {
    served = plat::ServeInstanceRequests();
    if (served == 0) usleep(10000);
  }
  EXPECT_EQ(served, 1);
  EXPECT_EQ(plat::ServeInstanceRequests(), 0) << "each request is served once";
  EXPECT_EQ(plat::ForegroundRequestCount(), before + 1);
  // Another key is free, and the key is free again once given up.
  pid_t other = fork();
  if (other == 0) _exit(plat::AcquireSingleInstance(key + "x") ? 10 : 20);
  waitpid(other, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 10);
  plat::ReleaseSingleInstance();
  EXPECT_TRUE(plat::AcquireSingleInstance(key));
  plat::ReleaseSingleInstance();
}

}  // namespace
