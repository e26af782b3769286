// The GUI host and the on-screen message boxes on the dummy driver: the Kai face, answers by click and
// by key, the box drawn over the last frame, and nested boxes.
#include "platform/gui_host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "platform/big5.h"
#include "platform/gui_host_msgbox.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_sdl.h"

namespace {

struct GuiFixture : ::testing::Test {
  void SetUp() override {
    plat::ClearMessages();
    std::string error;
    ASSERT_TRUE(plat::OpenWindow({"Corvanta Five", 800, 600, false}, &error)) << error;
    ASSERT_TRUE(plat::gui::Init());
    frame_.assign(800 * 600, 0xFF204080u);
    plat::PresentFrame(frame_.data(), 800, 600, 800);
  }
  void TearDown() override {
    plat::gui::SetModalFrameHook({});
    plat::gui::Shutdown();
    plat::CloseWindow();
    plat::ClearMessages();
  }
  std::vector<uint32_t> frame_;
};

void PushKey(SDL_Scancode sc) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  }
}

void PushMouse(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(plat::NativeWindow());
    e.motion.x = static_cast<int>(x);
    e.motion.y = static_cast<int>(y);
  } else {
    e.button.windowID = SDL_GetWindowID(plat::NativeWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
  }
  SDL_PushEvent(&e);
}

uint32_t ScreenPixel(int x, int y) {
  uint32_t px = 0;
  SDL_Rect r{x, y, 1, 1};
  SDL_RenderReadPixels(plat::NativeRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  return px | 0xFF000000u;
}

TEST_F(GuiFixture, TheFaceIsTheKaiFace) { EXPECT_EQ(plat::gui::FontFamily(), "AR PL UKai TW"); }

TEST_F(GuiFixture, KeysAnswerAsASystemBoxDoes) {
  struct Case {
    plat::MsgButtons buttons;
    SDL_Scancode key;
    plat::MsgAnswer want;
  };
  const std::vector<Case> cases = {
      {plat::MsgButtons::YesNo, SDL_SCANCODE_RETURN, plat::MsgAnswer::Yes},
      {plat::MsgButtons::YesNo, SDL_SCANCODE_N, plat::MsgAnswer::No},
      {plat::MsgButtons::YesNo, SDL_SCANCODE_Y, plat::MsgAnswer::Yes},
      {plat::MsgButtons::OkCancel, SDL_SCANCODE_ESCAPE, plat::MsgAnswer::Cancel},
      {plat::MsgButtons::OkCancel, SDL_SCANCODE_RETURN, plat::MsgAnswer::Ok},
      {plat::MsgButtons::Ok, SDL_SCANCODE_ESCAPE, plat::MsgAnswer::Ok},
  };
  for (const Case& c : cases) {
    int frames = 0;
    plat::gui::SetModalFrameHook([&](int frame) {
      frames = frame + 1;
      if (frame == 1) PushKey(c.key);
      if (frame > 50) PushKey(SDL_SCANCODE_RETURN);  // a box that ignored the key still ends
    });
    plat::MsgAnswer a = plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), c.buttons);
    EXPECT_EQ(a, c.want) << int(c.buttons) << " key " << c.key;
    EXPECT_LT(frames, 50);
  }
}

TEST_F(GuiFixture, EscapeDoesNotCloseAYesNoBox) {
  plat::gui::SetModalFrameHook([](int frame) {
    if (frame == 1) PushKey(SDL_SCANCODE_ESCAPE);
    if (frame == 4) PushKey(SDL_SCANCODE_N);
  });
  EXPECT_EQ(plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo),
            plat::MsgAnswer::No);
}

TEST_F(GuiFixture, AClickOnTheSecondButtonAnswersIt) {
  plat::gui::SetModalFrameHook([](int frame) {
    const auto& buttons = plat::gui::LastBoxButtons();
    if (frame == 1 && buttons.size() == 2) {
      PushMouse(SDL_MOUSEMOTION, buttons[1].x, buttons[1].y);
    } else if (frame == 2 && buttons.size() == 2) {
      PushMouse(SDL_MOUSEBUTTONDOWN, buttons[1].x, buttons[1].y);
      PushMouse(SDL_MOUSEBUTTONUP, buttons[1].x, buttons[1].y);
    } else if (frame > 50) {
      PushKey(SDL_SCANCODE_RETURN);
    }
  });
  EXPECT_EQ(plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo),
            plat::MsgAnswer::No);
}

TEST_F(GuiFixture, TheBoxIsDrawnOverTheLastFrameWithTheArrowAndGoneAfter) {
  uint32_t centre = 0, corner = 0;
  plat::ShowSystemCursor(false);  // the game draws its own cursor over the frame
  bool arrow_during_box = false;
  plat::gui::SetModalFrameHook([&](int frame) {
    arrow_during_box = plat::SystemCursorVisible();
    if (frame == 2) {
      centre = ScreenPixel(400, 300);
      corner = ScreenPixel(5, 5);
      PushKey(SDL_SCANCODE_RETURN);
    }
  });
  plat::gui::ScreenMessageBox(B5("ERROR"), B5("套裝檔案系統的格式化失敗了."), plat::MsgButtons::Ok);
  EXPECT_TRUE(arrow_during_box);
  EXPECT_FALSE(plat::SystemCursorVisible());
  EXPECT_EQ(corner, frame_[0]);  // the game frame stays under the box
  EXPECT_NE(centre, frame_[0]);  // the box covers the middle
  EXPECT_EQ(ScreenPixel(400, 300), frame_[0]);
}

TEST_F(GuiFixture, ABoxInsideABoxReturnsToTheOuterOne) {
  int outer_frames = 0;
  plat::MsgAnswer inner = plat::MsgAnswer::Ok;
  plat::gui::SetModalFrameHook([&](int frame) {
    if (frame == 1 && outer_frames == 0) {
      outer_frames = 1;
      plat::gui::SetModalFrameHook([](int f) {
        if (f == 1) PushKey(SDL_SCANCODE_ESCAPE);
      });
      inner = plat::gui::ScreenMessageBox(B5("debug"), B5("popup switch ON->OFF"), plat::MsgButtons::OkCancel);
      plat::gui::SetModalFrameHook([](int f) {
        if (f >= 0) PushKey(SDL_SCANCODE_N);
      });
    }
  });
  EXPECT_EQ(plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo),
            plat::MsgAnswer::No);
  EXPECT_EQ(inner, plat::MsgAnswer::Cancel);
}

TEST_F(GuiFixture, InputDuringABoxDoesNotReachTheGameButWindowEventsDo) {
  plat::gui::SetModalFrameHook([](int frame) {
    if (frame == 1) {
      SDL_Event e{};
      e.type = SDL_QUIT;  // the owner is disabled: its close does nothing
      SDL_PushEvent(&e);
      PushKey(SDL_SCANCODE_F1);
      e = {};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(plat::NativeWindow());
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_PushEvent(&e);
    }
    if (frame == 3) PushKey(SDL_SCANCODE_RETURN);
  });
  plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo);
  std::vector<uint32_t> ids;
  plat::Message m;
  while (plat::PeekMessage(&m))
    if (m.id != plat::kMsgPaint) ids.push_back(m.id);
  EXPECT_EQ(ids, std::vector<uint32_t>{plat::kMsgActivate});
}

}  // namespace
