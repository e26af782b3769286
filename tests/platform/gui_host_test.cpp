// The GUI host and the on-screen message boxes on the dummy driver: the Kai face, answers by click and
// by key, the box drawn over the last frame, and nested boxes.
#include "platform/gui_host.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "platform/big5.h"
#include "platform/gui_host_msgbox.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_sdl.h"
#include "support/gui_window_fixture.h"
#include "support/window_probe.h"

namespace {

using GuiFixture = GuiWindowFixture;

TEST_F(GuiFixture, TheFaceIsTheKaiFace) { EXPECT_EQ(plat::gui::FontFamily(), "AR PL UKai TW"); }

// ScreenMessageBox blocks until the box is answered, so the key is pushed from the frame hook that
// runs inside its modal loop. Each case opens a fresh box and installs a fresh hook.
TEST_F(GuiFixture, KeysAnswerAsASystemBoxDoes) {
  struct Case {
    plat::MsgButtons buttons;
    SDL_Scancode key;
    plat::MsgAnswer want;
  };
  // Return picks Yes or Ok. Escape gives Cancel on an OkCancel box, and Ok on a box that has
  // nothing but Ok. Escape on a YesNo box is left to the next test.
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
    // The answer alone does not prove that the key worked, since the fallback Return also yields
    // Yes or Ok. The fallback first fires at frame 51, which makes frames at least 52 and fails
    // this check.
    EXPECT_LT(frames, 50);
  }
}

TEST_F(GuiFixture, EscapeDoesNotCloseAYesNoBox) {
  // The box gets three frames to react to Escape before N arrives. N then ends the modal loop,
  // which would otherwise keep waiting.
  plat::gui::SetModalFrameHook([](int frame) {
    if (frame == 1) PushKey(SDL_SCANCODE_ESCAPE);
    if (frame == 4) PushKey(SDL_SCANCODE_N);
  });
  EXPECT_EQ(plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo),
            plat::MsgAnswer::No);
}

TEST_F(GuiFixture, AltEnterDoesNothingToABox) {
  // Four boxes, one for each pairing of an Alt key with an Enter key. Return without Alt answers
  // Yes, so a box that overlooked the modifier would return Yes instead of the No that comes from
  // the later N.
  for (Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
    for (SDL_Scancode enter : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}) {
      plat::gui::SetModalFrameHook([&](int frame) {
        if (frame == 1) PushKey(enter, alt);
        if (frame == 4) PushKey(SDL_SCANCODE_N);
      });
      EXPECT_EQ(plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo),
                plat::MsgAnswer::No)
          << "alt " << alt << " key " << enter;
    }
  }
}

TEST_F(GuiFixture, AClickOnTheSecondButtonAnswersIt) {
  plat::gui::SetModalFrameHook([](int frame) {
    // The positions come from the box on screen, so the test does not depend on its layout. The
    // size checks keep buttons[1] from being read before both buttons exist.
    const auto& buttons = plat::gui::LastBoxButtons();
    if (frame == 1 && buttons.size() == 2) {
      // The pointer moves one frame ahead of the press, so the GUI already has it over the button
      // when the button goes down.
      PushMouse(SDL_MOUSEMOTION, buttons[1].x, buttons[1].y);
    } else if (frame == 2 && buttons.size() == 2) {
      PushMouse(SDL_MOUSEBUTTONDOWN, buttons[1].x, buttons[1].y);
      PushMouse(SDL_MOUSEBUTTONUP, buttons[1].x, buttons[1].y);
    } else if (frame > 50) {
      // A click that missed would leave the loop running. This Return ends it with Yes, and the
      // test fails instead of hanging.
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
    // Overwritten in every modal frame, so the value checked below is the one from the last frame.
    // The parameter named frame hides the fixture's frame in here; the checks after the call use
    // the fixture's.
    arrow_during_box = plat::SystemCursorVisible();
    if (frame == 2) {
      // The box exists only while ScreenMessageBox runs, so its pixels have to be sampled in the
      // hook. The same centre point is read again after the call to show that the box is gone.
      centre = WindowPixel(400, 300);
      corner = WindowPixel(5, 5);
      PushKey(SDL_SCANCODE_RETURN);
    }
  });
  plat::gui::ScreenMessageBox(B5("ERROR"), B5("套裝檔案系統的格式化失敗了."), plat::MsgButtons::Ok);
  EXPECT_TRUE(arrow_during_box);
  // The cursor was hidden before the call, and the box must put that state back after showing the
  // arrow.
  EXPECT_FALSE(plat::SystemCursorVisible());
  EXPECT_EQ(corner, frame[0]);  // the game frame stays under the box
  EXPECT_NE(centre, frame[0]);  // the box covers the middle
  EXPECT_EQ(WindowPixel(400, 300), frame[0]);
}

TEST_F(GuiFixture, DrawCommandsAreFilledWithTheirColourInsideTheirClipRectangleOnly) {
  plat::gui::DrawFrame([] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    // The clip spans x 100 to 140 and y 100 to 120, while the rectangle runs from 90 to 200 both
    // ways. Only the overlap may turn red: (101, 101) and (139, 119) lie in it, (150, 110) is
    // right of it and (120, 125) below it.
    list->PushClipRect(ImVec2(100, 100), ImVec2(140, 120));
    list->AddRectFilled(ImVec2(90, 90), ImVec2(200, 200), IM_COL32(255, 0, 0, 255));
    // The blue rectangle at 300 lies wholly outside the clip and would vanish if the clip were
    // still in force.
    list->PopClipRect();
    list->AddRectFilled(ImVec2(300, 300), ImVec2(310, 310), IM_COL32(0, 0, 255, 255));
  });
  // WindowPixel yields alpha, red, green, blue from the top byte down, whereas IM_COL32 takes red,
  // green, blue, alpha. Opaque red therefore reads as 0xFFFF0000.
  EXPECT_EQ(WindowPixel(101, 101), 0xFFFF0000u);
  EXPECT_EQ(WindowPixel(139, 119), 0xFFFF0000u);
  EXPECT_EQ(WindowPixel(95, 95), frame[0]);  // inside the rectangle, outside its clip
  EXPECT_EQ(WindowPixel(150, 110), frame[0]);
  EXPECT_EQ(WindowPixel(120, 125), frame[0]);
  EXPECT_EQ(WindowPixel(305, 305), 0xFF0000FFu);
}

TEST_F(GuiFixture, ABoxInsideABoxReturnsToTheOuterOne) {
  int outer_frames = 0;
  plat::MsgAnswer inner = plat::MsgAnswer::Ok;
  plat::gui::SetModalFrameHook([&](int frame) {
    // The inner box opens from within the outer box's frame 1, so the outer loop stands still
    // until the inner call returns. outer_frames keeps this branch from opening a second one.
    if (frame == 1 && outer_frames == 0) {
      outer_frames = 1;
      plat::gui::SetModalFrameHook([](int f) {
        if (f == 1) PushKey(SDL_SCANCODE_ESCAPE);
      });
      inner = plat::gui::ScreenMessageBox(B5("debug"), B5("popup switch ON->OFF"), plat::MsgButtons::OkCancel);
      // The inner hook would not answer the outer box, so another one takes over. It accepts any
      // frame index, so it does not matter where the outer count resumes.
      plat::gui::SetModalFrameHook([](int f) {
        if (f >= 0) PushKey(SDL_SCANCODE_N);
      });
    }
  });
  EXPECT_EQ(plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo),
            plat::MsgAnswer::No);
  EXPECT_EQ(inner, plat::MsgAnswer::Cancel);
}

TEST_F(GuiFixture, WhatWasHeldWhenABoxOpenedIsLetGoAfterIt) {
  // The box takes the release of a key and a button held when it opened: the game must not keep them.
  plat::InputState& in = plat::Input();
  in.Reset();
  in.Create(plat::InputDevice::Keyboard);
  in.Acquire(plat::InputDevice::Keyboard);
  // The key and the button go down directly in the input state, and no release is ever sent. The
  // zeros read after the box therefore cannot come from a release event.
  in.KeyDown(plat::kKeyLCtrl);
  in.MouseButton(0, true);
  plat::gui::SetModalFrameHook([](int frame) {
    if (frame == 1) PushKey(SDL_SCANCODE_RETURN);
  });
  plat::gui::ScreenMessageBox(B5("ERROR"), B5("套裝檔案系統的格式化失敗了."), plat::MsgButtons::Ok);
  uint8_t keys[256] = {};
  ASSERT_EQ(in.ReadKeyboard(keys), plat::kInputOk);
  EXPECT_EQ(keys[plat::kKeyLCtrl], 0);
  in.Create(plat::InputDevice::Mouse);
  in.Acquire(plat::InputDevice::Mouse);
  plat::MouseRead mouse{};
  ASSERT_EQ(in.ReadMouse(&mouse), plat::kInputOk);
  EXPECT_EQ(mouse.buttons[0], 0);
  // plat::Input() hands out shared state, so the devices created here are dropped before another
  // test uses it.
  in.Reset();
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
      // The event has to carry the real window's ID to count as an event of that window.
      e.window.windowID = SDL_GetWindowID(plat::NativeWindow());
      e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      SDL_PushEvent(&e);
    }
    if (frame == 3) PushKey(SDL_SCANCODE_RETURN);
  });
  plat::gui::ScreenMessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo);
  std::vector<uint32_t> ids;
  plat::Message m;
  // Drains everything the box left behind. Paint messages are skipped, and the focus loss must
  // remain as a single kMsgActivate, with nothing from the quit or F1.
  while (plat::PeekMessage(&m))
    if (m.id != plat::kMsgPaint) ids.push_back(m.id);
  EXPECT_EQ(ids, std::vector<uint32_t>{plat::kMsgActivate});
}

// The installer's host: a window over the usable desktop, the Ming face, no menu strip, the program's
// pictures under the GUI, its own windows under every modal frame, and all input to the GUI.
struct CoveringHostFixture : ::testing::Test {
  // The window is opened before the GUI starts, because the underlay callback draws with the
  // window's renderer. The queue is emptied first so that no message from an earlier test is
  // counted.
  void SetUp() override {
    plat::ClearMessages();
    plat::WindowDesc desc;
    desc.title_utf8 = "setup";
    desc.cover_screen = true;
    std::string error;
    ASSERT_TRUE(plat::OpenWindow(desc, &error)) << error;
    plat::gui::HostConfig cfg;
    cfg.face = plat::gui::kMingFace;
    cfg.menu_strip = false;
    cfg.classic_style = true;
    cfg.owns_input = true;
    cfg.on_close = [this] { ++closes; };
    // Fills the whole target with one colour, which the pixel checks read back as 0xFF20C040.
    cfg.underlay = [] {
      SDL_SetRenderDrawColor(plat::NativeRenderer(), 0x20, 0xC0, 0x40, 255);
      SDL_RenderFillRect(plat::NativeRenderer(), nullptr);
    };
    cfg.modal_base = [this] { ++base_frames; };
    cfg.on_composed = [this] { ++composed; };
    ASSERT_TRUE(plat::gui::Init(cfg));
  }
  // The hook goes first because hooks capture the test body's locals by reference, and those are
  // gone by now. The GUI is shut down while its window still exists.
  void TearDown() override {
    plat::gui::SetModalFrameHook({});
    plat::gui::Shutdown();
    plat::CloseWindow();
    plat::ClearMessages();
  }
  int closes = 0;
  int base_frames = 0;
  int composed = 0;
};

TEST_F(CoveringHostFixture, TheWindowCoversTheDesktopWithTheMingFaceAndNoStrip) {
  SDL_Rect bounds{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &bounds), 0);
  int w = 0, h = 0;
  // The logical size and the client size must both equal the usable bounds, so the picture is
  // neither scaled nor shortened by a menu strip.
  plat::GetLogicalSize(&w, &h);
  EXPECT_EQ(w, bounds.w);
  EXPECT_EQ(h, bounds.h);
  plat::GetWindowClientSize(&w, &h);
  EXPECT_EQ(w, bounds.w);
  EXPECT_EQ(h, bounds.h);
  EXPECT_EQ(plat::gui::FontFamily(), "AR PL UMing TW");
  EXPECT_FALSE(plat::gui::DrawStrip(20, [] {}));
  EXPECT_EQ(plat::WindowMenuBarHeight(), 0);
  EXPECT_EQ(plat::ClientTop(), 0);
}

TEST_F(CoveringHostFixture, ABoxSitsOverTheUnderlayAndTheProgramsWindows) {
  int w = 0, h = 0;
  plat::GetLogicalSize(&w, &h);
  uint32_t centre = 0, corner = 0;
  plat::gui::SetModalFrameHook([&](int frame) {
    if (frame == 2) {
      centre = WindowPixel(w / 2, h / 2);
      corner = WindowPixel(2, 2);
      PushKey(SDL_SCANCODE_ESCAPE);
    }
  });
  EXPECT_EQ(plat::gui::ScreenMessageBox(B5("安裝"), B5("要取消安裝嗎？"), plat::MsgButtons::OkCancel),
            plat::MsgAnswer::Cancel);
  EXPECT_EQ(corner, 0xFF20C040u);
  EXPECT_NE(centre, 0xFF20C040u);
  // Escape is pushed at frame 2, so frames 0, 1 and 2 have run by the time the box closes.
  EXPECT_GE(base_frames, 3);  // once in every modal frame
  EXPECT_GE(composed, 3);
  EXPECT_EQ(WindowPixel(w / 2, h / 2), 0xFF20C040u);  // the box is gone, the underlay stays
}

TEST_F(CoveringHostFixture, InputAndCloseGoToTheGuiNotToTheMessageQueue) {
  PushMouse(SDL_MOUSEMOTION, 10, 10);
  PushKey(SDL_SCANCODE_F1);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(plat::NativeWindow());
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  plat::PumpWindowEvents(0);
  EXPECT_EQ(closes, 1);
  // The key was pumped before this frame began, so the GUI has to hold it until the next
  // DrawFrame. The close request has already reached on_close by then.
  plat::gui::DrawFrame([] { EXPECT_TRUE(plat::gui::KeyPressedThisFrame(SDL_SCANCODE_F1)); });
  plat::Message m;
  EXPECT_FALSE(plat::PeekMessage(&m)) << m.id;
}

}  // namespace
