// The windows tests' fixture: device, texture pool and sprites, a game folder holding the window
// manager's sheets (written at test time; every "winparts" texel encodes its own position), the
// window manager, input fed one frame at a time through the input layer, and a window class of the
// tests' own.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/app.h"
#include "core/cursor.h"
#include "core/fontset.h"
#include "core/game_folder.h"
#include "core/graphics_fixture.h"
#include "core/pkgf.h"
#include "core/tpx.h"
#include "core/tpx_load_format.h"
#include "platform/image.h"
#include "support/game_folder_mount.h"
#include "support/input_script.h"
#include "support/plain_win.h"
#include "support/temp_dir.h"
#include "windows/base_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"
#include "windows/wm_title_buttons.h"

// The texel of "winparts" at (x, y): opaque, its colour the position.
inline uint32_t PartsTexel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x) << 12 | static_cast<uint32_t>(y);
}

// A w x h picture whose texel at (x, y) is texel(x, y).
inline plat::Image TexelImage(int w, int h, uint32_t (*texel)(int, int) = PartsTexel) {
  plat::Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[static_cast<size_t>(y) * w + x] = texel(x, y);
  return img;
}

// A w x h picture of one colour.
inline plat::Image SolidImage(int w, int h, uint32_t colour) {
  plat::Image img;
  img.width = w;
  img.height = h;
  img.pixels.assign(static_cast<size_t>(w) * h, colour);
  return img;
}

// A window of the tests: a title bar (drag bar, fold and close buttons) over a body, the parts a
// test adds, and a log of every part event its parts report.
class TestWin : public StdWin {
 public:
  static constexpr int kCloseId = 1;
  static constexpr int kFoldId = 2;
  static constexpr int kDecideId = 10;
  struct Event {
    int32_t event, value, detail;
  };

  int Open(WinOpenParam& p) override {
    SetOpenParam(p);
    if (p.value != 0) return p.value;  // a test asks the open to fail with this code
    w_ = p.width ? p.width : 200;
    h_ = p.height ? p.height : 120;
    mode_ = p.mode;
    backmost_ = p.mode == 1;
    draggable_ = can_fold_ = 1;
    drag_w_ = w_ - 64;
    SetMovePolicy(MovePolicy::StoreAndMoveAll);
    const int32_t tex = cWinMan->GetPartsTex();
    WinSprite& title = AddSprite(1);
    title.Piece(0) = {0, 0, tex, 0, 0, w_, 32};
    WinSprite& body = AddSprite(1, true);
    body.Piece(0) = {0, 32, tex, 0, 100, w_, h_ - 32};
    WMpartsList& parts = MakeParts();
    parts.AddPart(kCloseId, w_ - 32, 0, kPartCloseButton);
    parts.AddPart(kFoldId, w_ - 64, 0, kPartFoldButton);
    state_ = kWinOpening;
    return 0;
  }
  void OnActive(WinInput& in) override {
    ++steps;
    if (in.event) events.push_back({in.event, in.value, in.detail});
    if (in.event == kPartEvClick && in.value == kDecideId) Decide(kDecideId);
    if (in.event == kPartEvClose) Cancel();
  }
  bool OnClosing() override { return true; }
  int Main(WinInput& in) override {
    ++mains;
    return StdWin::Main(in);
  }

  std::vector<Event> events;
  int steps = 0;  // frames stepped while active
  int mains = 0;  // every Main
};

// Whether the texture holds in (x, y, w, 16) exactly what `text` drawn alone there in the font and
// colour gives on a clear texture.
inline bool TextureShows(int32_t texture, int x, int y, const char* text, int w, int font = 0,
                         TpxColor colour = {255, 0, 0, 0}) {
  int32_t ref = 0;
  if (TPXcreate(&ref, 1024, 1024, "reference") != 0) return false;
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(ref, 0, 0, 1024, 1024, &clear);
  cFontSet->DrawText(ref, font, x, y, text, &colour);
  const plat::Texture* a = TPXgetTexture(texture);
  const plat::Texture* b = TPXgetTexture(ref);
  bool same = a && b;
  for (int j = y; same && j < y + 16; ++j)
    for (int i = x; same && i < x + w; ++i) same = a->Pixel(i, j) == b->Pixel(i, j);
  TPXrelease(ref);
  return same;
}

// The number of texels with any opacity in (x, y, w, h) of a texture.
inline int TextureInk(int32_t texture, int x = 0, int y = 0, int w = 1024, int h = 1024) {
  const plat::Texture* t = TPXgetTexture(texture);
  int n = 0;
  for (int j = y; t && j < y + h && j < t->Height(); ++j)
    for (int i = x; i < x + w && i < t->Width(); ++i) n += t->Pixel(i, j) >> 24 ? 1 : 0;
  return n;
}

class WinTest : public GraphicsTest {
 protected:
  static void SetUpTestSuite() {
    folder = new TempDir;
    folder->Write("winparts.bm", TpxWriteBm(TexelImage(512, 512)));
    plat::Image small;
    small.width = small.height = 16;
    small.pixels.assign(256, 0xFF808080u);
    folder->Write("icon.bm", TpxWriteBm(small));
    folder->Write("win_cal.bm", TpxWriteBm(small));
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  void SetUp() override {
    GraphicsTest::SetUp();
    MountTestGameFolder(folder->slash());
    input = std::make_unique<InputScript>();
    App.ScreenChanged = 0;
    fonts = std::make_unique<FontSet>();
    cFontSet = fonts.get();
    for (int k : {kTestKind, kMultiKind, kScheduleKind, kFaceKind}) WinKindSetFactoryForTest(k, &MakeTestWin);
    cWinMan = new WinMan;
  }
  void TearDown() override {
    delete cWinMan;
    cWinMan = nullptr;
    for (int k = 1; k <= 37; ++k) WinKindSetFactoryForTest(k, nullptr);
    cFontSet = nullptr;
    fonts.reset();
    input.reset();
    UnmountTestGameFolder();
    GraphicsTest::TearDown();
  }

  static std::unique_ptr<BaseWin> MakeTestWin() { return std::make_unique<TestWin>(); }

  // Opens a test window; fails the test when it does not open.
  TestWin* OpenWin(int kind = kTestKind, int x = 100, int y = 100, int w = 200, int h = 120, int mode = 0,
                   int32_t* handle = nullptr) {
    WinOpenParam p = WinOpenBlock(kind, x, y, w, h, mode);
    int32_t hh = 0;
    EXPECT_EQ(cWinMan->Open(&hh, &p), 0);
    if (handle) *handle = hh;
    BaseWin* b = nullptr;
    cWinMan->GetWindow(hh, &b);
    return static_cast<TestWin*>(b);
  }

  // One frame: the input, then the window manager's step.
  void Step(int x, int y, int buttons = 0, int wheel = 0, std::vector<uint8_t> keys = {}) {
    input->Step({x, y, buttons, wheel, std::move(keys)});
    cWinMan->Main();
  }
  // Frames with the mouse resting at (x, y), so that every window finishes opening.
  void Rest(int x, int y, int frames = 2) {
    for (int i = 0; i < frames; ++i) Step(x, y);
  }
  // Press at (x, y) in one frame, release in the next.
  void Click(int x, int y) {
    Step(x, y, kPadMouseLeft);
    Step(x, y, 0);
  }
  static int32_t HandleOf(const BaseWin* w) { return w ? w->GetHandle() : 0; }

  static constexpr int kTestKind = WinKindNumber(WinKind::GntWin);      // a single-open kind
  static constexpr int kMultiKind = WinKindNumber(WinKind::SelWin);     // a multi-open kind
  static constexpr int kScheduleKind = WinKindNumber(WinKind::SchWin);  // stays in front
  static constexpr int kFaceKind = WinKindNumber(WinKind::FaceWin);     // never raised by a click
  static inline TempDir* folder = nullptr;
  std::unique_ptr<FontSet> fonts;
  std::unique_ptr<InputScript> input;
};
