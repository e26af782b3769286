// The dialog stand-in's on-screen form on the dummy display: a modal dialog (the folder browser) hides
// the windows under it, whatever they show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "installer/test_util.h"
#include "platform/big5.h"
#include "platform/dialog.h"
#include "support/png_read.h"
#include "support/window_probe.h"

using namespace insttest;

namespace {

TEST(DialogScreen, TheFolderBrowserIsOpaque) {
  unsetenv("CV5_HEADLESS");
  unsetenv("CV5_DIALOG");
  TempDir t;
  fs::create_directory(t.path() / "start");
  ScopedEnv shot("CV5_SETUP_SHOT", t / "shot.png");

  uint32_t under = 0;  // 0xRRGGBB of the main window's picture
  int paints = 0;
  plat::Window* main = plat::CreateMainWindow("setup", [&](plat::Window* w, plat::WinMsg msg, int, plat::Painter* p) {
    if (msg != plat::WinMsg::Paint) return false;
    uint8_t px[4] = {static_cast<uint8_t>(under), static_cast<uint8_t>(under >> 8), static_cast<uint8_t>(under >> 16),
                     0};
    p->DrawImage(p->Client(), 1, 1, 32, 4, px);
    // Painted in every round of the browser's loop: a few frames, then Escape closes it.
    if (++paints == 4) PushKey(SDL_SCANCODE_ESCAPE);
    plat::InvalidateWindow(w, false);
    return true;
  });
  ASSERT_FALSE(plat::IsHeadless()) << "the dummy display opens";

  plat::Rect screen = plat::ScreenRect();
  int left = screen.left + (screen.Width() - 220 * plat::kDialogUnitPixels) / 2;
  int top = screen.top + (screen.Height() - 160 * plat::kDialogUnitPixels) / 2;
  // The face between the list and the buttons, inside the folder list, and below the buttons.
  const std::pair<int, int> inside[] = {{left + 80, top + 282}, {left + 300, top + 200}, {left + 220, top + 332}};

  std::vector<std::vector<uint32_t>> seen;
  for (uint32_t colour : {0x20C040u, 0xE010A0u}) {
    under = colour;
    paints = 1;
    plat::InvalidateWindow(main, false);
    std::string folder = t / "start";
    EXPECT_FALSE(plat::BrowseForFolder(main, B5("請選擇資料夾"), &folder));
    int w = 0, h = 0;
    std::vector<uint32_t> px = ReadPngArgb(t / "shot.png", &w, &h);
    ASSERT_EQ(w, screen.Width());
    ASSERT_EQ(h, screen.Height());
    EXPECT_EQ(px[2 * w + 2] & 0xFFFFFF, colour) << "outside the browser the picture shows";
    std::vector<uint32_t> at;
    for (auto [x, y] : inside) {
      at.push_back(px[static_cast<size_t>(y) * w + x] & 0xFFFFFF);
      EXPECT_NE(at.back(), colour) << x << "," << y;
    }
    seen.push_back(at);
  }
  EXPECT_EQ(seen[0], seen[1]) << "nothing of the picture under the browser shows through it";
  plat::DestroyWindow(main);
}

}  // namespace
