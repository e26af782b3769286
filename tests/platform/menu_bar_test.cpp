// The window menu on the GUI host (dummy driver): labels without '&', the closed bar over the frame,
// and the menu loop: the enter and exit messages around it, a chosen item posted as a command, greyed
// items refused, Esc closing it.
#include "platform/menu_bar.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <vector>

#include "platform/gui_host.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_sdl.h"
#include "support/gui_window_fixture.h"
#include "support/window_probe.h"

namespace {

struct MenuBarFixture : GuiWindowFixture {
  void SetUp() override {
    GuiWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    plat::MenuItem file;
    file.kind = plat::MenuItem::Popup;
    file.text_utf8 = "File(&F)";
    for (auto [text, id, enabled, checked] :
         {std::tuple{"One", 1, true, false}, {"Two", 2, false, false}, {"Three", 3, true, true}}) {
      plat::MenuItem item;
      item.text_utf8 = text;
      item.id = id;
      item.enabled = enabled;
      item.checked = checked;
      file.children.push_back(item);
    }
    menu.SetBar({file});
    plat::SetWindowProc([this](const plat::Message& m) {
      seen.push_back(m.id);
      return plat::DefWindowProc(m);
    });
  }
  // The centre of item k of the open first menu, from the style's measures.
  static std::pair<int, int> ItemCentre(int k) {
    const ImGuiStyle& st = ImGui::GetStyle();
    const float line = ImGui::GetFontSize();
    const float y = ImGui::GetFrameHeight() + st.WindowPadding.y + k * (line + st.ItemSpacing.y) + line / 2;
    return {30, static_cast<int>(y)};
  }
  // The first posted command message's id, or 0.
  static int PostedCommand() {
    plat::Message m;
    int id = 0;
    while (plat::PeekMessage(&m))
      if (m.id == plat::kMsgCommand && !id) id = static_cast<int>(m.wparam);
    return id;
  }
  plat::Menu menu;
  std::vector<uint32_t> seen;
};

TEST(MenuLabelTest, AmpersandsAreNotShown) {
  EXPECT_EQ(plat::gui::MenuLabel("檔案(&F)"), "檔案(F)");
  EXPECT_EQ(plat::gui::MenuLabel("A&&B"), "A&B");
  EXPECT_EQ(plat::gui::MenuLabel("plain"), "plain");
}

TEST_F(MenuBarFixture, ClosedBarCoversOnlyTheTopRows) {
  plat::gui::DrawMenuBar(menu);
  const int h = plat::gui::MenuBarHeight();
  ASSERT_GT(h, 10);
  ASSERT_LT(h, 40);
  SDL_Renderer* r = plat::NativeRenderer();
  std::vector<uint32_t> px(800 * 600);
  ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 800 * 4), 0);
  EXPECT_NE(px[5 * 800 + 400], 0xFF204080u);        // the bar
  EXPECT_EQ(px[(h + 5) * 800 + 400], 0xFF204080u);  // the frame below it
  plat::gui::HideMenuBar();
  ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 800 * 4), 0);
  EXPECT_EQ(px[5 * 800 + 400], 0xFF204080u);
}

TEST_F(MenuBarFixture, AChosenItemIsPostedAsACommand) {
  PushMouse(SDL_MOUSEMOTION, 20, 5);
  plat::gui::SetModalFrameHook([](int f) {
    if (f == 1) PushMouse(SDL_MOUSEBUTTONUP, 20, 5);  // the press that opened the loop ends
    if (f == 3) {
      auto [x, y] = ItemCentre(2);
      PushMouse(SDL_MOUSEMOTION, x, y);
    }
    if (f == 5) {
      auto [x, y] = ItemCentre(2);
      PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
      PushMouse(SDL_MOUSEBUTTONUP, x, y);
    }
  });
  EXPECT_EQ(plat::gui::RunMenuLoop(menu), 3);
  EXPECT_EQ(seen, (std::vector<uint32_t>{plat::kMsgEnterMenuLoop, plat::kMsgExitMenuLoop}));
  EXPECT_EQ(PostedCommand(), 3);
}

TEST_F(MenuBarFixture, GreyedItemsCannotBeChosen) {
  PushMouse(SDL_MOUSEMOTION, 20, 5);
  plat::gui::SetModalFrameHook([](int f) {
    if (f == 1) PushMouse(SDL_MOUSEBUTTONUP, 20, 5);
    for (auto [frame, item] : {std::pair{3, 1}, {8, 0}}) {  // the greyed item, then the first one
      auto [x, y] = ItemCentre(item);
      if (f == frame) PushMouse(SDL_MOUSEMOTION, x, y);
      if (f == frame + 2) {
        PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        PushMouse(SDL_MOUSEBUTTONUP, x, y);
      }
    }
  });
  EXPECT_EQ(plat::gui::RunMenuLoop(menu), 1);  // the menu stayed open after the click on the greyed one
  EXPECT_EQ(PostedCommand(), 1);
}

TEST_F(MenuBarFixture, EscapeClosesTheMenusWithoutAChoice) {
  PushMouse(SDL_MOUSEMOTION, 20, 5);
  int frames = 0;
  plat::gui::SetModalFrameHook([&](int f) {
    frames = f + 1;
    if (f == 1) PushMouse(SDL_MOUSEBUTTONUP, 20, 5);
    if (f == 4) PushKey(SDL_SCANCODE_ESCAPE);
  });
  EXPECT_EQ(plat::gui::RunMenuLoop(menu), 0);
  EXPECT_LE(frames, 8);
  EXPECT_EQ(seen, (std::vector<uint32_t>{plat::kMsgEnterMenuLoop, plat::kMsgExitMenuLoop}));
  EXPECT_EQ(PostedCommand(), 0);
}

}  // namespace
