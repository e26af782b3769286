// The fixture of the window kinds' tests: the windows fixture plus a frame clock moved 1/60 s a
// frame, the animation owner, the icon sheet, the balloon's picture and a face (picture and cells)
// in the game folder, every texel encoding its own position and its picture, and a frame step that draws the
// screen so that tests read what a player would see.
#pragma once
#include <memory>

#include "core/mime_ctrl.h"
#include "core/mime_format.h"
#include "support/test_clock.h"
#include "win_fixture.h"

// The texel at (x, y) of the balloon picture and of the face picture: opaque, the position, and a bit
// that tells the pictures apart from "winparts".
inline uint32_t FkdsTexel(int x, int y) { return PartsTexel(x, y) | 0x00800000u; }
inline uint32_t FaceTexel(int x, int y) { return PartsTexel(x, y) | 0x00400000u; }
inline uint32_t IconTexel(int x, int y) { return PartsTexel(x, y) | 0x00200000u; }

// The face "a013": bank 0 the face (two pictures of 144 x 160, half a second each, looping), bank 1 the
// mouth (32 x 16 at (56, 100), two pictures of a tenth of a second, looping).
inline MmFile FaceCells() {
  auto frame = [](int ticks, int16_t x, int16_t y, int16_t u, int16_t v, int16_t w, int16_t h) {
    MmFrame f;
    f.time = ticks;
    f.cells.push_back({x, y, u, v, w, h});
    return f;
  };
  MmChunk face, mouth;
  face.frames = {frame(15, 0, 0, 0, 0, 144, 160), frame(15, 0, 0, 256, 0, 144, 160), MmFrame{}};
  mouth.frames = {frame(3, 56, 100, 0, 192, 32, 16), frame(3, 56, 100, 32, 192, 32, 16), MmFrame{}};
  face.frame_count = 3;
  mouth.frame_count = 3;
  MmFile file;
  file.chunks = {face, mouth};
  return file;
}

class KindTest : public WinTest {
 protected:
  static void SetUpTestSuite() {
    WinTest::SetUpTestSuite();
    folder->Write("fkds.bm", TpxWriteBm(TexelImage(512, 256, FkdsTexel)));
    folder->Write("icon.bm", TpxWriteBm(TexelImage(512, 256, IconTexel)));
    folder->Write("face/bm/a013.bm", TpxWriteBm(TexelImage(512, 256, FaceTexel)));
    folder->Write("face/mm/a013.mm", MmWrite(FaceCells()));
  }

  void SetUp() override {
    WinTest::SetUp();
    // The kinds under test are their own classes, not the fixture's stand-ins.
    for (int k = 1; k <= 37; ++k) WinKindSetFactoryForTest(k, nullptr);
    clock = std::make_unique<TestClock>(1000);
    mime = std::make_unique<MimeCtrl>();
    cMimeCtrl = mime.get();
  }
  void TearDown() override {
    delete cWinMan;
    cWinMan = nullptr;
    cMimeCtrl = nullptr;
    mime.reset();
    clock.reset();
    WinTest::TearDown();
  }

  // Opens a window of the kind with the block; the window as its class (null when it did not open).
  template <class W>
  W* OpenKind(WinOpenParam& p, int32_t* handle = nullptr) {
    int32_t h = 0;
    EXPECT_EQ(cWinMan->Open(&h, &p), 0) << p.kind;
    if (handle) *handle = h;
    BaseWin* b = nullptr;
    cWinMan->GetWindow(h, &b);
    return dynamic_cast<W*>(b);
  }
  static WinOpenParam Block(WinKind kind, int x = 0, int y = 0) {
    WinOpenParam p;
    p.kind = WinKindNumber(kind);
    p.x = x;
    p.y = y;
    return p;
  }

  // One frame of 1/60 s: the clock, the input, the windows, the animations, then the screen drawn.
  void Tick(int x = 0, int y = 599, int buttons = 0, std::vector<uint8_t> keys = {}) {
    clock->Advance(16);
    Step(x, y, buttons, 0, std::move(keys));
    mime->Main();
    Frame();
  }
  void KeyTick(uint8_t key, int x = 0, int y = 599) { Tick(x, y, 0, {key}); }
  // A frame after ms milliseconds, the mouse resting.
  void TickMs(uint32_t ms, std::vector<uint8_t> keys = {}) {
    clock->Advance(ms);
    Step(0, 599, 0, 0, std::move(keys));
    mime->Main();
    Frame();
  }
  void Ticks(int n, int x = 0, int y = 599) {
    for (int i = 0; i < n; ++i) Tick(x, y);
  }
  // A left click at (x, y): pressed in one frame, released in the next.
  void ClickTick(int x, int y, int button = kPadMouseLeft) {
    Tick(x, y, button);
    Tick(x, y, 0);
  }
  static WinResult Result(int32_t handle) {
    WinResult r{};
    cWinMan->GetResult(handle, &r);
    return r;
  }
  static SprRec* Rec(int32_t sprite) {
    SprRec* r = nullptr;
    SPRgetPtr(sprite, &r);
    return r;
  }
  static constexpr uint32_t kBlack = 0xFF000000u;
  static bool IsOpen(int32_t handle) { return cWinMan->GetWindow(handle, nullptr) == 0; }

  std::unique_ptr<TestClock> clock;
  std::unique_ptr<MimeCtrl> mime;
};
