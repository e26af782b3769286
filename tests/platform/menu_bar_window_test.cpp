// The menu bar attached to the window (dummy driver): windowed it sits in a strip above the 800 x 600
// client area (window size, the frame shown 1:1 below it, mouse positions mapped back to client
// pixels, a press on the bar opening the menu loop), full screen has no strip, and leaving full screen
// brings it back. Shots stay the presented frame only.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui_host.h"
#include "platform/gui_host_msgbox.h"
#include "platform/menu.h"
#include "platform/menu_bar.h"
#include "platform/messages.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "platform/window_sdl.h"
#include "support/png_read.h"
#include "support/window_probe.h"

namespace {

std::vector<uint32_t> Pattern() {
  std::vector<uint32_t> px(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      px[y * 800 + x] = 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((y >> 8) << 4 | 0x01);
  return px;
}

// Pixels are read in the window's logical pixels (1:1 with the window's pixels while windowed).

struct Taken {
  uint32_t id;
  intptr_t wparam;
  intptr_t lparam;
  bool operator==(const Taken&) const = default;
};

// The messages waiting, without the window events the dummy driver adds (paint, activation).
std::vector<Taken> TakeInput() {
  std::vector<Taken> out;
  plat::Message m;
  while (plat::PeekMessage(&m))
    if (m.id != plat::kMsgPaint && m.id != plat::kMsgActivate)
      out.push_back({m.id, static_cast<intptr_t>(m.wparam), m.lparam});
  return out;
}

struct BarWindowFixture : ::testing::Test {
  void SetUp() override {
    plat::ClearMessages();
    std::string error;
    ASSERT_TRUE(plat::OpenWindow({"Corvanta Five", 800, 600, false}, &error)) << error;
    plat::MenuItem file;
    file.kind = plat::MenuItem::Popup;
    file.text_utf8 = "File(&F)";
    for (auto [text, id] : {std::pair{"One", 1}, {"Two", 2}}) {
      plat::MenuItem item;
      item.text_utf8 = text;
      item.id = id;
      file.children.push_back(item);
    }
    menu.SetBar({file});
    ASSERT_TRUE(plat::gui::AttachMenuBar(menu));
    bar = plat::WindowMenuBarHeight();
    frame = Pattern();
    plat::PresentFrame(frame.data(), 800, 600, 800);
  }
  void TearDown() override {
    plat::SetWindowProc({});
    plat::gui::SetModalFrameHook({});
    plat::gui::DetachMenuBar();
    plat::gui::Shutdown();
    plat::CloseWindow();
    plat::ClearMessages();
    plat::ReloadTestSettings();
  }
  plat::Menu menu;
  int bar = 0;
  std::vector<uint32_t> frame;
};

TEST_F(BarWindowFixture, TheWindowIsTheClientAreaAndTheBarAboveIt) {
  EXPECT_EQ(bar, plat::gui::MenuBarHeight());
  EXPECT_GT(bar, 15);
  EXPECT_LT(bar, 40);
  ExpectWindowedWithBar(bar);

  plat::SetWindowFullscreen(true);
  int w = 0, h = 0, dw = 0, dh = 0;
  plat::GetWindowSize(&dw, &dh);
  plat::GetWindowClientSize(&w, &h);
  EXPECT_EQ(w, dw);  // the whole screen is the client area: no strip
  EXPECT_EQ(h, dh);
  EXPECT_EQ(plat::ClientTop(), 0);
  plat::GetLogicalSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);

  plat::SetWindowFullscreen(false);
  ExpectWindowedWithBar(bar);

  plat::gui::DetachMenuBar();
  plat::GetWindowSize(&w, &h);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(plat::ClientTop(), 0);
}

TEST_F(BarWindowFixture, TheBarIsDrawnAboveTheFrameShownOneToOne) {
  auto check = [&](const char* when) {
    for (int y : {0, 1, 255, 256, 300, 598, 599})
      for (int x : {0, 399, 799}) {
        ASSERT_EQ(WindowPixel(x, bar + y), frame[y * 800 + x]) << when << " " << x << "," << y;
      }
    // The strip holds the bar, not the frame's top rows.
    int differ = 0;
    for (int x = 0; x < 800; x += 8) differ += WindowPixel(x, bar / 2) != frame[(bar / 2) * 800 + x];
    EXPECT_GT(differ, 90) << when;
  };
  check("presented");
  // A box draws over the frame and leaves the bar in place once it is answered.
  plat::gui::SetModalFrameHook([](int f) {
    if (f == 2) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.scancode = SDL_SCANCODE_RETURN;
      SDL_PushEvent(&e);
    }
  });
  plat::gui::ScreenMessageBox("caption", "text", plat::MsgButtons::Ok);
  check("after a box");
  plat::SetWindowFullscreen(true);
  plat::SetWindowFullscreen(false);
  check("after full screen and back");
}

TEST_F(BarWindowFixture, MousePositionsAreClientPixelsBelowTheBar) {
  PushMouse(SDL_MOUSEMOTION, 30, bar + 10);
  PushMouse(SDL_MOUSEBUTTONDOWN, 30, bar + 10);
  PushMouse(SDL_MOUSEBUTTONUP, 30, bar + 10);
  PushMouse(SDL_MOUSEMOTION, 40, bar - 1);  // the bar's last row is the row above the client area
  EXPECT_EQ(TakeInput(), (std::vector<Taken>{{plat::kMsgMouseMove, 30, 10},
                                             {plat::kMsgSetCursor, plat::kHitClient, 0},
                                             {plat::kMsgMouseButton, 0, 1},
                                             {plat::kMsgMouseButton, 0, 0},
                                             {plat::kMsgMouseMove, 40, -1},
                                             {plat::kMsgSetCursor, plat::kHitOther, 0}}));
  int x = 0, y = 0;
  plat::GetCursorClientPos(&x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, -1);
  PushMouse(SDL_MOUSEMOTION, 30, bar);
  TakeInput();
  plat::GetCursorClientPos(&x, &y);
  EXPECT_EQ(y, 0);  // the first row below the bar
  // The GUI sees the pointer in the window's logical pixels, bar included.
  plat::LastSdlMousePos(&x, &y);
  EXPECT_EQ(y, bar);

  // Full screen: no strip, the scaled frame maps back to client pixels.
  plat::SetWindowFullscreen(true);
  TakeInput();
  int dw = 0, dh = 0;
  plat::GetWindowSize(&dw, &dh);
  const float scale = std::min(dw / 800.0f, dh / 600.0f);
  const int ox = static_cast<int>((dw - 800 * scale) / 2), oy = static_cast<int>((dh - 600 * scale) / 2);
  PushMouse(SDL_MOUSEMOTION, ox + static_cast<int>(400 * scale), oy + static_cast<int>(10.5f * scale));
  PushMouse(SDL_MOUSEBUTTONDOWN, ox + static_cast<int>(400 * scale), oy + static_cast<int>(1.5f * scale));
  EXPECT_EQ(TakeInput(), (std::vector<Taken>{{plat::kMsgMouseMove, 400, 10},
                                             {plat::kMsgSetCursor, plat::kHitClient, 0},
                                             {plat::kMsgMouseButton, 0, 1}}));
}

TEST_F(BarWindowFixture, PressesOnTheBarOpenTheMenuInsteadOfReachingTheGame) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, 5, SDL_BUTTON_RIGHT);  // only the left button opens the menu
  PushMouse(SDL_MOUSEBUTTONUP, 20, 5, SDL_BUTTON_RIGHT);
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, 5);
  PushMouse(SDL_MOUSEBUTTONUP, 20, 5);
  // Presses never reach the game; releases do, so nothing stays held.
  EXPECT_EQ(TakeInput(),
            (std::vector<Taken>{
                {plat::kMsgMouseButton, 1, 0}, {plat::kMsgMenuBarPress, 20, 5 - bar}, {plat::kMsgMouseButton, 0, 0}}));
}

TEST_F(BarWindowFixture, ADragThatEndsOverTheBarLetsTheButtonGo) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, bar + 50);
  PushMouse(SDL_MOUSEBUTTONUP, 20, 5);
  EXPECT_EQ(TakeInput(), (std::vector<Taken>{{plat::kMsgMouseButton, 0, 1}, {plat::kMsgMouseButton, 0, 0}}));
}

TEST_F(BarWindowFixture, AClickOnTheBarRunsTheMenuLoopAndPostsTheChoice) {
  std::vector<uint32_t> seen;
  plat::SetWindowProc([&](const plat::Message& m) {
    seen.push_back(m.id);
    return plat::DefWindowProc(m);
  });
  PushMouse(SDL_MOUSEMOTION, 20, 5);
  PushMouse(SDL_MOUSEBUTTONDOWN, 20, 5);
  // Item 1 ("Two") of the open menu, below the bar.
  int item_y = 0;
  plat::gui::SetModalFrameHook([&](int f) {
    if (f == 1) PushMouse(SDL_MOUSEBUTTONUP, 20, 5);
    if (f == 2) {
      const float line = ImGui::GetFontSize();
      const ImGuiStyle& st = ImGui::GetStyle();
      item_y = static_cast<int>(ImGui::GetFrameHeight() + st.WindowPadding.y + (line + st.ItemSpacing.y) + line / 2);
      PushMouse(SDL_MOUSEMOTION, 30, item_y);
    }
    if (f == 5) {
      PushMouse(SDL_MOUSEBUTTONDOWN, 30, item_y);
      PushMouse(SDL_MOUSEBUTTONUP, 30, item_y);
    }
  });
  // The press arrives as a message; its default processing is the menu loop.
  int command = 0;
  plat::Message msg;
  while (plat::PeekMessage(&msg)) {
    if (msg.id == plat::kMsgCommand) command = static_cast<int>(msg.wparam);
    plat::DispatchMessage(msg);
  }
  EXPECT_EQ(command, 2);
  std::vector<uint32_t> loop;
  for (uint32_t id : seen)
    if (id == plat::kMsgMenuBarPress || id == plat::kMsgEnterMenuLoop || id == plat::kMsgExitMenuLoop ||
        id == plat::kMsgCommand || id == plat::kMsgMouseButton)
      loop.push_back(id);
  EXPECT_EQ(loop, (std::vector<uint32_t>{plat::kMsgMenuBarPress, plat::kMsgEnterMenuLoop, plat::kMsgExitMenuLoop,
                                         plat::kMsgCommand}));
}

TEST_F(BarWindowFixture, ShotsHoldThePresentedFrameOnly) {
  char dir[] = "/tmp/cv5barshotXXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  plat::TestSettings s;
  s.shot_dir = dir;
  s.shot_frames = {1};
  plat::SetTestSettings(s);
  plat::gui::DrawMenuBar(menu);  // the full-screen bar over the frame as well
  ASSERT_TRUE(plat::WriteShotIfWanted(1));
  const std::string path = std::string(dir) + "/frame00001.png";
  int w = 0, h = 0;
  EXPECT_EQ(ReadPngArgb(path, &w, &h), frame);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  std::remove(path.c_str());
  rmdir(dir);
}

}  // namespace
