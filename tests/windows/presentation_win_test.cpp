// The full-screen presentation windows on the test clock: the veil's fade in and out and its timing,
// the picture viewer's sizes and its stepping through the unlocked pictures, and the weekday event
// picture: its file names, its motions played to their end or shown at their last frame, the
// fast-forward key, and an open whose motion is missing.
#include <memory>
#include <string>

#include "core/env.h"
#include "core/gallery_man.h"
#include "event_picture_fixture.h"
#include "kind_fixture.h"
#include "platform/big5.h"
#include "platform/input.h"
#include "support/table_fixture.h"
#include "windows/full_win.h"
#include "windows/pict_win.h"
#include "windows/teiki_event_win.h"

namespace {

uint32_t VeilTexel(int, int) { return 0xFFFFFFFFu; }
uint32_t FrameTexel(int x, int y) { return PartsTexel(x, y) | 0x00400000u; }
uint32_t PicColour(int id) { return 0xFF800000u | static_cast<uint32_t>(id); }

class FullWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_gal2.bm", TpxWriteBm(TexelImage(800, 600, VeilTexel)));
  }
  void SetUp() override {
    KindTest::SetUp();
    ASSERT_EQ(TPXload(&veil, "win_gal2"), 0);
  }
  void TearDown() override {
    KindTest::TearDown();
    TPXrelease(veil);
  }
  int32_t veil = 0;
  int32_t handle = 0;
};

TEST_F(FullWinTest, FadesInOverHalfASecondAndOutOverASecondAfterClose) {
  WinOpenParam p = Block(WinKind::FullWin);
  p.value = veil;
  FullWin* w = OpenKind<FullWin>(p, &handle);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetState(), kWinOpening);
  Tick();
  EXPECT_EQ(w->GetState(), FullWin::kFadingIn);
  EXPECT_EQ(w->Alpha(), 0);
  // 16 ms a frame: at 256 ms about half way, done once 500 ms have passed.
  int frames = 1, last = 0;
  while (w->GetState() == FullWin::kFadingIn && frames < 100) {
    Tick();
    ++frames;
    EXPECT_GE(w->Alpha(), last);
    last = w->Alpha();
    if (frames == 17) {
      EXPECT_NEAR(w->Alpha(), 64, 3);
    }
  }
  EXPECT_EQ(frames, 33);  // the frame at 512 ms ends it
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(w->Alpha(), FullWin::kAlpha);
  // The veil is half transparent over the black screen.
  const uint32_t px = At(400, 300);
  EXPECT_NEAR(static_cast<int>(px & 0xFF), 128, 2);
  Ticks(10);
  EXPECT_EQ(w->Alpha(), FullWin::kAlpha) << "stays";
  EXPECT_EQ(Result(handle), WinResult{}) << "it has no parts that cancel it";

  cWinMan->Close(handle);
  frames = 0;
  while (IsOpen(handle) && frames < 200) {
    Tick();
    ++frames;
    if (frames == 33) {
      EXPECT_NEAR(w->Alpha(), 64, 3);
    }
  }
  // The frame that starts the fade, then 1000 ms of it: the frame at 1008 ms ends it, and the manager
  // deletes the window in that frame.
  EXPECT_EQ(frames, 64);
  EXPECT_EQ(At(400, 300) & 0xFFFFFF, 0u);
}

// The album's picture viewer over a registry of two categories.
class PictWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    WriteTable(*folder, "et/11.b",
               {"1001,\"ev\\e1\",\"S\"", "1002,\"ev\\e2\",\"M\"", "1003,\"ev\\e3\",\"L\"", "2001,\"ev\\v1\",\"M\"",
                "2002,\"ev\\v2\",\"S\""});
    const struct {
      int id;
      const char* file;
      int w, h;
    } pics[] = {{1001, "ev/e1.bm", 256, 192},
                {1002, "ev/e2.bm", 480, 320},
                {1003, "ev/e3.bm", 800, 600},
                {2001, "ev/v1.bm", 480, 320},
                {2002, "ev/v2.bm", 256, 192}};
    for (const auto& p : pics) folder->Write(p.file, TpxWriteBm(SolidImage(p.w, p.h, PicColour(p.id))));
  }
  void SetUp() override {
    KindTest::SetUp();
    gallery = std::make_unique<GalleryMan>();
    cGalleryMan = gallery.get();
  }
  void TearDown() override {
    KindTest::TearDown();
    cGalleryMan = nullptr;
    gallery.reset();
  }
  PictWin* Open(int id) {
    WinOpenParam p = Block(WinKind::PictWin);
    p.mode = id;
    PictWin* w = OpenKind<PictWin>(p, &handle);
    Ticks(2);
    return w;
  }
  std::unique_ptr<GalleryMan> gallery;
  int32_t handle = 0;
};

TEST_F(PictWinTest, ShowsThePictureCentredByItsSizeAndStepsToTheNextUnlockedOne) {
  for (const char* n : {"ev\\e1", "ev\\e3"}) ASSERT_EQ(gallery->Unlock(n), 0);
  PictWin* w = Open(1001);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ShownId(), 1001);
  const SprPart& piece = w->Sprite()->Piece(0);
  EXPECT_EQ(piece.x, (800 - 256) / 2);
  EXPECT_EQ(piece.y, (600 - 192) / 2);
  EXPECT_EQ(piece.width, 256);
  EXPECT_EQ(At(400, 300), PicColour(1001));
  EXPECT_EQ(At(272 - 2, 300) & 0xFFFFFF, 0u) << "nothing left of it";
  // A left click: the next unlocked picture (1002 is locked), full screen; then back to the first.
  ClickTick(100, 100);
  EXPECT_EQ(w->ShownId(), 1003);
  EXPECT_EQ(w->Sprite()->Piece(0).width, 800);
  EXPECT_EQ(At(5, 5), PicColour(1003));
  ClickTick(100, 100);
  EXPECT_EQ(w->ShownId(), 1001);
  EXPECT_EQ(Result(handle), WinResult{});
  // A right click cancels and leaves the viewer behind.
  Tick(100, 100, kPadMouseRight);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  EXPECT_EQ(w->IsBackmost(), 1);
  ClickTick(100, 100);
  EXPECT_EQ(w->ShownId(), 1001);
}

TEST_F(PictWinTest, OneUnlockedPictureStaysAndTheLastWrapsToTheFirst) {
  ASSERT_EQ(gallery->Unlock("ev\\v1"), 0);
  PictWin* w = Open(2001);
  ASSERT_NE(w, nullptr);
  ClickTick(100, 100);
  EXPECT_EQ(w->ShownId(), 2001);
  ASSERT_EQ(gallery->Unlock("ev\\v2"), 0);
  ClickTick(100, 100);
  EXPECT_EQ(w->ShownId(), 2002);
  EXPECT_EQ(w->Sprite()->Piece(0).width, 256);
  ClickTick(100, 100);
  EXPECT_EQ(w->ShownId(), 2001);
  EXPECT_EQ(At(400, 300), PicColour(2001));
}

TEST_F(PictWinTest, AnIdOutsideTheRegistrysRangeShowsNothing) {
  for (int id : {1000, 3100}) {
    SCOPED_TRACE(id);
    PictWin* w = Open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ShownId(), 0);
    EXPECT_EQ(w->Sprite()->Piece(0).width, 0);
    EXPECT_EQ(At(400, 300) & 0xFFFFFF, 0u);
    cWinMan->Delete(handle);
  }
}

// The weekday event picture.
class TeikiEventWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("heijitu.bm", TpxWriteBm(TexelImage(512, 1024, FrameTexel)));
    folder->Write("ht/bg/c00bg.bm", TpxWriteBm(SolidImage(320, 232, PicColour(7))));
    WriteEventPictureMotions(*folder);
  }
  void SetUp() override {
    KindTest::SetUp();
    EnvSetDefaults();
    ASSERT_EQ(TPXload(&frame, "heijitu"), 0);
  }
  void TearDown() override {
    KindTest::TearDown();
    TPXrelease(frame);
    EnvSetDefaults();
  }
  WinOpenParam EventBlock(const char* code) {
    WinOpenParam p = Block(WinKind::TeikiEventWin);
    p.text = code;
    p.value = frame;
    return p;
  }
  TeikiEventWin* Open(const char* code = "c00") {
    WinOpenParam p = EventBlock(code);
    TeikiEventWin* w = OpenKind<TeikiEventWin>(p, &handle);
    Ticks(1);
    return w;
  }
  // The first cell's source x that bank b of a motion draws now.
  static int ShownCell(int32_t motion, int bank) {
    int32_t s = 0;
    cMimeCtrl->GetBankSprite(motion, bank, &s);
    SprRec* r = Rec(s);
    return r && r->visible && r->parts ? r->parts[0].src_x : -1;
  }
  int32_t frame = 0;
  int32_t handle = 0;
};

TEST(TeikiEventNames, CodeStageSeasonAndSuffixGiveTheMotionName) {
  const struct {
    const char* code;
    int stage, month;
    const char* suffix;
    const char* base;
  } cases[] = {
      {"c07", 2, 5, nullptr, "c071w"},  // seasonal, capped at 1, winter letter in May
      {"e00", 2, 8, nullptr, "e000s"},  // seasonal and always 0, summer letter in August
      {"c06", 2, 9, "x", "c062s"},      // seasonal wins over a suffix
      {"c06", 1, 10, nullptr, "c061w"}, {"j02", 2, 1, nullptr, "j021"},    {"c00", 2, 1, "b", "c000b"},
      {"q55", 2, 7, nullptr, "q552"},   {"c01xyz", 0, 7, nullptr, "c010"},  // compared on three characters
  };
  for (const auto& c : cases)
    EXPECT_EQ(TeikiEventWin::MotionBase(c.code, c.stage, c.month, c.suffix), c.base) << c.code;
}

TEST_F(TeikiEventWinTest, FramedBackgroundAndTheResultsPlayedToTheirEnd) {
  TeikiEventWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->MotionName(), "ht\\mm\\c000.mm");
  EXPECT_EQ(At(TeikiEventWin::kX + 5, TeikiEventWin::kY + 5), FrameTexel(5, 608 + 5));
  EXPECT_EQ(At(TeikiEventWin::kX + 352 + 5, TeikiEventWin::kY + 5), FrameTexel(40 + 5, 608 + 5));
  EXPECT_EQ(At(TeikiEventWin::kX + 100, TeikiEventWin::kY + 100), PicColour(7));
  EXPECT_EQ(Result(handle), WinResult{});

  EXPECT_EQ(w->PlayNg(), 0);
  EXPECT_EQ(w->PictureResult(), TeikiEventWin::kNg);
  EXPECT_EQ(w->IsPictureDone(), 0);
  int frames = 0;
  while (!w->IsPictureDone() && frames < 120) Tick(), ++frames;
  // Two pictures of 6 ticks of 1/30 s: 400 ms.
  EXPECT_NEAR(frames, 25, 2);
  EXPECT_EQ(ShownCell(w->PictureMotion(), 1), 64 + 32);
  EXPECT_EQ(w->StampOk(), 0);
  EXPECT_EQ(w->IsStampDone(), 0);
  frames = 0;
  while (!w->IsStampDone() && frames < 120) Tick(), ++frames;
  EXPECT_NEAR(frames, 25, 2);
  EXPECT_EQ(w->StampResult(), TeikiEventWin::kOk);
  cWinMan->Close(handle);
  Ticks(2);
  EXPECT_FALSE(IsOpen(handle));
}

TEST_F(TeikiEventWinTest, WithAnimationsOffTheLastFrameShowsAtOnce) {
  EnvSettings[kEnvScheduleAnim] = 1;
  TeikiEventWin* w = Open();
  ASSERT_NE(w, nullptr);
  w->PlayGreat();
  EXPECT_EQ(w->IsPictureDone(), 1);
  Tick();
  EXPECT_EQ(ShownCell(w->PictureMotion(), 0), 32);
  EXPECT_EQ(ShownCell(w->PictureMotion(), 1), -1) << "the other variant is hidden";
  w->StampNg();
  EXPECT_EQ(w->IsStampDone(), 1);
}

TEST_F(TeikiEventWinTest, TheFastForwardKeyEndsBothWaits) {
  TeikiEventWin* w = Open();
  ASSERT_NE(w, nullptr);
  w->PlayOk();
  Tick();
  EXPECT_EQ(w->IsPictureDone(), 0);
  KeyTick(plat::kKeyLCtrl);
  EXPECT_EQ(w->IsPictureDone(), 1);
  w->StampGreat();
  EXPECT_EQ(w->IsStampDone(), 1);
  Tick();
  EXPECT_EQ(w->IsStampDone(), 0);
}

// A motion that cannot be read: the box names it, the open fails with the loader's code and takes the
// window away, so that the kind can be opened again once the file is there.
TEST_F(TeikiEventWinTest, AMissingMotionFailsTheOpenAndLeavesNoWindow) {
  WinOpenParam p = EventBlock("w13");
  int32_t h = -1;
  EXPECT_EQ(cWinMan->Open(&h, &p), 0xFFFF);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(cWinMan->FindKind(WinKindNumber(WinKind::TeikiEventWin), nullptr), kWinNoSlot);
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_EQ(boxes.boxes.back().caption, "TeikiEventWin::Open");
  EXPECT_EQ(boxes.boxes.back().TextUtf8(), "'ht\\mm\\w130.mm'的讀取失敗了");
  TeikiEventWin* w = Open("c00");
  EXPECT_NE(w, nullptr);
}

}  // namespace
