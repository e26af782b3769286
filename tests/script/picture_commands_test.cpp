// The picture commands driven by assembled scripts through the real managers: event pictures on their
// layers (loads, album unlocks, effects and their waits, shaking, layers, alpha), the standing picture,
// the script sprites (load, create, fill, text, fades, shaking, the redraw after a mode change), the
// room and the idle figure, the reports for bad operands, and contexts stopped while they wait.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../model/room_fixture.h"
#include "core/app.h"
#include "core/gallery_man.h"
#include "core/owner_hooks.h"
#include "core/pad.h"
#include "core/tex_base.h"
#include "core/ui_queries.h"
#include "model/bdy.h"
#include "model/moe.h"
#include "model/room_scene.h"
#include "platform/input.h"
#include "platform/texture.h"
#include "script/meve.h"
#include "script/mvx_pictures.h"
#include "script_harness.h"

namespace {

// Solid pictures, one colour each, so that a back-buffer pixel tells which one was drawn.
constexpr uint32_t kSmall = 0xFF102030, kMedium = 0xFF203040, kLarge = 0xFF304050, kEnding = 0xFF405060,
                   kLargeZ = 0xFF506070, kNext = 0xFF607080, kSprite = 0xFF708090, kItem = 0xFF8090A0;

// Adds scripts, an album and a standing picture to the room fixture. Sources are compiled into
// files_, the load hook hands them to the script system, and Step or Run then drives them frame by
// frame.
class PictureScriptTest : public RoomTest {
 protected:
  static void Solid(const std::string& rel, int w, int h, uint32_t colour) {
    plat::Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(static_cast<size_t>(w) * h, colour);
    folder->Write(rel, TpxWriteBm(img));
  }
  // The base suite must be set up first, because the pictures go into its folder. The table pairs
  // album numbers with paths: l1 is 1001, the ending folder's z1 is 1002 and m1 is 3001, while s1
  // has no entry.
  static void SetUpTestSuite() {
    RoomTest::SetUpTestSuite();
    Solid("ev/s1.bm", 256, 192, kSmall);
    Solid("ev/m1.bm", 480, 320, kMedium);
    Solid("ev/l1.bm", 800, 600, kLarge);
    Solid("ev/l2.bm", 800, 600, kNext);
    Solid("end/z1.bm", 800, 600, kEnding);
    Solid("ev/z1.bm", 800, 600, kLargeZ);
    Solid("tex/a.bm", 64, 64, kSprite);
    Solid("item/i0012l.bm", 96, 96, kItem);
    Picture("bdy/g180s0.bm", 512, 600, kTagRoom1);
    Picture("bdy/g10s.bm", 192, 96, kTagRoom2);
    Anim("bdy/mm/g10s.mm", {Bank({{-48, -540, 0, 0, 96, 96}, {-48, -540, 96, 0, 96, 96}}, 15, false)});
    WriteTable(*folder, "et/11.b", {"1001,\"ev\\l1\",\"L\"", "1002,\"end\\z1\",\"L\"", "3001,\"ev\\m1\",\"m\""});
  }
  void SetUp() override {
    RoomTest::SetUp();
    // Scripts are served from memory under their full path; an unknown path returns false, so the
    // load fails. The previous hook is kept because TearDown has to put it back before this
    // fixture, which the lambda captures, is gone.
    prev_load_ = mev::SetLoadHook([this](const char* path, std::vector<uint8_t>& out) {
      auto it = files_.find(path);
      if (it == files_.end()) return false;
      out = it->second;
      return true;
    });
    gallery_ = std::make_unique<GalleryMan>();
    cGalleryMan = gallery_.get();
    cBdy = &bdy_;
    cMusume->SetDress(80);
    PopupSwitch = 1;
  }
  void TearDown() override {
    MEVEterm();  // the families let go of their layers and sprites while the managers still exist
    MEVEinit();
    // The global pointers are cleared before their objects are destroyed, so nothing reached
    // during destruction can follow them to a dead scene or album.
    cRoomScene = nullptr;
    scene_.reset();
    cBdy = nullptr;
    cGalleryMan = nullptr;
    gallery_.reset();
    mev::SetLoadHook(prev_load_);
    RoomTest::TearDown();
  }

  // The scripts' frame: input and the managers, the standing picture, then the script system.
  void Step(int keys = 0) {
    Frame([&] {
      if (scene_) scene_->Step();
      bdy_.Step();
      // Keys are added inside the frame, just before the scripts execute, so that a command sees
      // them held in this very frame. They are merged into the held bits and leave other keys as
      // they are.
      if (keys) PADgetKeys()->held |= static_cast<uint16_t>(keys);
      cMeveSys->Exec();
    });
  }
  void Load(int bank, const std::string& name, const std::string& src) {
    // The key has to match the path the script system asks the hook for: the name "t\main" is
    // stored as "MEV\t\main.BBN". Loading a name again overwrites its earlier code.
    files_["MEV\\" + name + ".BBN"] = ScriptHarness::Compile(src);
    ASSERT_EQ(cMeveSys->Load(bank, name.c_str()), 0);
  }
  // Runs src in the main context until it ends; the frames it took.
  int Run(const std::string& src, int max_frames = 400, int keys = 0) {
    // The count includes the frame in which the script ends: one that never waits gives at most 1,
    // and one that waits a single frame gives 2. max_frames keeps a script that never ends from
    // hanging the test.
    Load(0, "t\\main", src);
    EXPECT_EQ(cMeveSys->Run(0), 0);
    int n = 0;
    while (cMeveSys->IsRunning() && n < max_frames) Step(keys), ++n;
    EXPECT_FALSE(cMeveSys->IsRunning()) << src;
    return n;
  }
  // Starts src in the main context without stepping.
  void Start(const std::string& src) {
    // For tests that must look at the state between frames or stop the context midway; the caller
    // does the stepping.
    Load(0, "t\\main", src);
    ASSERT_EQ(cMeveSys->Run(0), 0);
  }
  // Returns the stored hundredths: after LET A = 1 this is 100.
  int32_t Var(const char* name) { return cMeveSys->GetVI(name)->value; }
  // Draws anew without stepping, so reading a pixel does not advance fades, waits or shaking.
  uint32_t Pixel(int x, int y) {
    Draw();
    return At(x, y);
  }
  std::string BoxLog() const {
    std::string out;
    for (const RecordedBox& b : boxes.boxes) out += b.CaptionUtf8() + " | " + b.TextUtf8() + "\n";
    return out;
  }
  // The layer of an event-picture slot (0 small, 1 medium, 2 large), found through its picture.
  TexBase* Layer(uint32_t colour) {
    // Handles are built from the tag and the slot number, and unused slots are passed over. One
    // texel is enough to recognise a picture because each is a single colour. The texture is
    // unlocked before the comparison can return.
    for (int i = 0; i < TexMan::kSlots; ++i) {
      TexBase* t = cTexMan->GetTexBase(static_cast<int32_t>(TexMan::kHandleTag << 16 | i));
      if (!t) continue;
      int index = -1;
      if (TPXcheckHandle(t->GetTexture(), &index) != 0) continue;
      plat::LockedRect lr;
      plat::Texture* tex = TPXgetTexture(t->GetTexture());
      if (tex && tex->Lock(&lr)) {
        const uint32_t c = lr.pixels[0];
        tex->Unlock();
        if (c == colour) return t;
      }
    }
    return nullptr;
  }
  // Counts the live layers whatever picture they hold, which exposes a layer left behind by a
  // replacement or a delete.
  int Layers() {
    int n = 0;
    for (int i = 0; i < TexMan::kSlots; ++i)
      if (cTexMan->GetTexBase(static_cast<int32_t>(TexMan::kHandleTag << 16 | i))) ++n;
    return n;
  }
  void MakeRoom() {
    // Date and hour are fixed before the scene is constructed. The closing Step gives the scene
    // its first frame, so tests begin with a room that has already run once.
    cCalendar->SetDate(2001, 4, 9);
    cCalendar->SetHour(16);
    scene_ = std::make_unique<RoomScene>();
    cRoomScene = scene_.get();
    Step();
  }

  std::unique_ptr<GalleryMan> gallery_;
  // Null until MakeRoom is called; Step then leaves the scene out of the frame.
  std::unique_ptr<RoomScene> scene_;
  Bdy bdy_;

 private:
  mev::LoadHook prev_load_;
  // Compiled scripts by full path, as the load hook looks them up.
  std::map<std::string, std::vector<uint8_t>> files_;
};

// ---- event pictures

TEST_F(PictureScriptTest, EventPicturesLoadIntoTheirSlotsLayersAndPlaces) {
  Run("TxsLoad \"s1\"\nTxsOn\nTxmLoad \"m1\"\nTxmOn\nTxlLoad \"l1\"\nTxlOn\nEND");
  TexBase* s = Layer(kSmall);
  TexBase* m = Layer(kMedium);
  TexBase* l = Layer(kLarge);
  ASSERT_TRUE(s && m && l);
  SprRec* r = nullptr;
  ASSERT_EQ(SPRgetPtr(s->PictureSprite(), &r), 0);
  // A lower layer number lies nearer the viewer: 132 covers 134, which covers 136. The pixel
  // checks below follow from this order.
  EXPECT_EQ(r->layer, 132);
  ASSERT_EQ(SPRgetPtr(m->PictureSprite(), &r), 0);
  EXPECT_EQ(r->layer, 134);
  ASSERT_EQ(SPRgetPtr(l->PictureSprite(), &r), 0);
  EXPECT_EQ(r->layer, 136);
  // Small over medium over large: each shows where it lies on top.
  EXPECT_EQ(Pixel(400, 300), kSmall);
  EXPECT_EQ(Pixel(170, 60), kMedium);
  EXPECT_EQ(Pixel(10, 10), kLarge);
  // Only the large and the medium picture stand in the album's table.
  EXPECT_EQ(gallery_->IsOpen(1001), 1);
  EXPECT_EQ(gallery_->IsOpen(3001), 1);
  // Entry 1002 belongs to the ending folder's z1, which has not been loaded, so it must stay
  // closed.
  EXPECT_EQ(gallery_->IsOpen(1002), 0);
  // A new load replaces the slot's layer; delete empties it.
  Run("TxlLoad \"l2\"\nTxlOn\nEND");
  EXPECT_EQ(Layer(kLarge), nullptr);
  // Three layers and not four: the replaced large picture's layer has been released.
  EXPECT_EQ(Layers(), 3);
  Run("TxsDelete\nTxmDelete\nTxlDelete\nEND");
  EXPECT_EQ(Layers(), 0);
  EXPECT_EQ(Pixel(400, 300), 0xFF000000u);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxLog();
}

TEST_F(PictureScriptTest, TheLargeSlotTakesNamesBeginningWithZFromTheEndingFolder) {
  // Both folders hold a z1 in different colours, so the colour found shows which folder was read.
  // The small picture is never switched on and therefore cannot cover the pixel checked at the
  // end.
  Run("TxlLoad \"z1\"\nTxlOn\nTxsLoad \"z1\"\nEND");
  EXPECT_NE(Layer(kEnding), nullptr);
  EXPECT_NE(Layer(kLargeZ), nullptr);  // the small slot's, from "ev"
  EXPECT_EQ(gallery_->IsOpen(1002), 1);
  EXPECT_EQ(Pixel(10, 10), kEnding);
}

TEST_F(PictureScriptTest, TheMediumPictureIsActiveOnlyWhileShown) {
  EXPECT_EQ(UiEventPictureActive(1), 0);
  Run("TxmLoad \"m1\"\nEND");
  EXPECT_EQ(UiEventPictureActive(1), 0);  // there but hidden
  Run("TxmOn\nEND");
  EXPECT_EQ(UiEventPictureActive(1), 1);
  // The query depends on its argument: with the medium picture shown, 0 still answers 0.
  EXPECT_EQ(UiEventPictureActive(0), 0);
  Run("TxmOff\nEND");
  EXPECT_EQ(UiEventPictureActive(1), 0);
  // Deleting a picture that is still switched on must end its active state too, without a TxmOff
  // first.
  Run("TxmOn\nTxmDelete\nEND");
  EXPECT_EQ(UiEventPictureActive(1), 0);
}

TEST_F(PictureScriptTest, FadesWaitForTheirEffectAndShowThePicture) {
  // 60 sixtieths: a second of fade at 17 ms a frame.
  const int frames = Run("TxlLoad \"l1\"\nTxlFI 60\nLET A = 1\nEND");
  EXPECT_GE(frames, 1000 / 17);
  EXPECT_LE(frames, 1000 / 17 + 8);
  EXPECT_EQ(Var("A"), 100);
  EXPECT_EQ(Pixel(10, 10), kLarge);
  Run("TxlFO 30\nEND");
  EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
}

TEST_F(PictureScriptTest, TheFastForwardKeyShortensSmallAndMediumFadesOnly) {
  Run("TxsLoad \"s1\"\nTxmLoad \"m1\"\nTxlLoad \"l1\"\nEND");
  // 600 sixtieths are ten seconds, about 588 frames and beyond the limit of 400, so ending within
  // 8 is possible only if the held key cuts the fade short.
  EXPECT_LE(Run("TxsFI 600\nEND", 400, kPadFast), 8);
  EXPECT_LE(Run("TxmFI 600\nEND", 400, kPadFast), 8);
  // The same key is held, yet the large picture's fade keeps its full second of 58 frames.
  EXPECT_GE(Run("TxlFI 60\nEND", 400, kPadFast), 1000 / 17);
  EXPECT_GE(Run("TxsBO 60\nEND", 400, kPadFast), 1000 / 17);  // not a fade in or out
}

TEST_F(PictureScriptTest, AnEffectWaitsForTheOneRunningOnTheLayer) {
  Run("TxlLoad \"l1\"\nEND");
  // The sub-context gets its own bank, because loading the main script into bank 0 must not
  // replace its code. The two steps below bring its fade under way before the main context asks
  // for the same layer.
  Load(1, "t\\sub", "TxlFI 60\nEND");
  int sub = 0;
  ASSERT_EQ(cMeveSys->RunSub(&sub, 1), 0);
  Step();
  Step();
  // The main context's cross-fade starts only once the sub-context's fade-in has ended.
  Start("TxlOL \"l2\", 30\nEND");
  int frames = 0;
  while (cMeveSys->IsRunning() && frames < 400) {
    Step(), ++frames;
    // While the sub-context runs, its fade is unfinished: the layer must still hold the old
    // picture and must not have begun the cross-fade.
    if (cMeveSys->IsRunningSub(sub)) {
      ASSERT_NE(Layer(kLarge), nullptr);
      EXPECT_NE(Layer(kLarge)->GetEffect(), TexBase::kCrossFade);
    }
  }
  EXPECT_FALSE(cMeveSys->IsRunningSub(sub));
  // The waits add up: 1500 / 17 = 88 frames. Had both effects overlapped, the script would have
  // ended after roughly 58.
  EXPECT_GE(frames, (1000 + 500) / 17);
  EXPECT_EQ(Pixel(10, 10), kNext);
}

TEST_F(PictureScriptTest, ShakingStartsAfterTheEffectAndStops) {
  Run("TxlLoad \"l1\"\nTxlOn\nEND");
  // This pointer stays usable through the test because no later script loads or deletes the large
  // picture.
  TexBase* l = Layer(kLarge);
  ASSERT_NE(l, nullptr);
  const int frames = Run("TxlFI 30\nTxlVibOn\nEND");
  EXPECT_GE(frames, 500 / 17);  // after the fade
  // Shaking is not counted as an effect: the layer reports idle although it shakes, so a later
  // effect has nothing to wait for.
  EXPECT_EQ(l->GetEffect(), TexBase::kIdle);
  bool moved = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_EQ(l->PicturePart().x, 0);
    EXPECT_LE(std::abs(l->PicturePart().y), 1);
    // A single frame may happen to have no offset, so movement is gathered over twenty frames,
    // while the bounds are checked in each.
    moved = moved || l->PicturePart().y != 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(Run("TxlVibOff\nEND"), 2);  // one frame
  EXPECT_EQ(l->PicturePart().y, 0);
  // Two more frames show that the shaking has really ended and does not merely pass through 0.
  Step();
  Step();
  EXPECT_EQ(l->PicturePart().y, 0);
}

TEST_F(PictureScriptTest, LayerAndAlphaOfThePictures) {
  // The layer number is taken although the small picture was never switched on. Alpha is bounded
  // to 0-127: 200 becomes 127 and -5 becomes 0, while 64 passes unchanged.
  Run("TxsLoad \"s1\"\nTxsSetPri 40\nTxlLoad \"l1\"\nTxlOn\nTxlSetAlpha 200\nEND");
  SprRec* r = nullptr;
  ASSERT_EQ(SPRgetPtr(Layer(kSmall)->PictureSprite(), &r), 0);
  EXPECT_EQ(r->layer, 40);
  TpxColor c{};
  ASSERT_EQ(Layer(kLarge)->GetColor(&c), 0);
  EXPECT_EQ(c.alpha, 127);
  Run("TxlSetAlpha -5\nEND");
  Layer(kLarge)->GetColor(&c);
  EXPECT_EQ(c.alpha, 0);
  Run("TxlSetAlpha 64\nEND");
  Layer(kLarge)->GetColor(&c);
  EXPECT_EQ(c.alpha, 64);
}

TEST_F(PictureScriptTest, EmptySlotsDoNothingAndOnlyTheLargeOneReports) {
  const char* const small_medium[] = {"TxsOn",    "TxsOff",    "TxsFI 10",    "TxsFO 10",  "TxsOL \"s1\"",
                                      "TxsBO 10", "TxsBI 10",  "TxsWO 10",    "TxsWI 10",  "TxsFlash 10",
                                      "TxsVibOn", "TxsVibOff", "TxsSetPri 5", "TxsDelete", "TxmOn",
                                      "TxmFI 10", "TxmVibOn",  "TxmSetPri 5"};
  // At most one frame is allowed, so a command on an empty slot must not enter its wait, not even
  // a fade or a shake.
  for (const char* line : small_medium) {
    EXPECT_LE(Run(std::string(line) + "\nEND"), 1) << line;
    EXPECT_TRUE(boxes.boxes.empty()) << line << "\n" << BoxLog();
  }
  const char* const large[] = {"TxlOn",    "TxlOff",    "TxlFI 10",      "TxlFO 10", "TxlOL \"l1\"",
                               "TxlBO 10", "TxlBI 10",  "TxlWO 10",      "TxlWI 10", "TxlFlash 10",
                               "TxlVibOn", "TxlVibOff", "TxlSetAlpha 5", "TxlDelete"};
  for (const char* line : large) {
    // Cleared for each command so that the count of exactly one report belongs to this line.
    boxes.boxes.clear();
    EXPECT_LE(Run(std::string(line) + "\nLET A = 7\nEND"), 1) << line;
    ASSERT_EQ(boxes.boxes.size(), 1u) << line << "\n" << BoxLog();
    // Cuts the command's name off at the first blank, since the caption carries no operands:
    // "TxlFI 10" gives "TxlFI", and a line without a blank is used whole.
    const std::string name(line, std::string(line).find_first_of(" \n") == std::string::npos
                                     ? std::string(line).size()
                                     : std::string(line).find(' '));
    EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), name + "指令  發生劇本='MEV\\t\\main'(bank0)");
    EXPECT_EQ(boxes.boxes[0].TextUtf8(), "沒有準備事件畫像");
    EXPECT_EQ(Var("A"), 700) << line;  // the script goes on
  }
  // The cross-fade commands named pictures that exist, yet on an empty slot they must not create a
  // layer.
  EXPECT_EQ(Layers(), 0);
}

TEST_F(PictureScriptTest, AMissingEventPictureIsReportedAndLeavesAnEmptyLayer) {
  Run("TxmLoad \"nothing\"\nTxmOn\nEND");
  ASSERT_FALSE(boxes.boxes.empty());
  EXPECT_NE(BoxLog().find("ev\\nothing"), std::string::npos) << BoxLog();
  EXPECT_EQ(Pixel(400, 300), 0xFF000000u);
}

// ---- the standing picture

TEST_F(PictureScriptTest, TheStandingPictureLoadsShowsSlidesAndGoes) {
  // Showing fades for about a second and holds the script meanwhile: 58 frames, with four to
  // spare.
  const int frames = Run("BdyLoad\nBdyShow\nEND");
  EXPECT_GE(frames, 1000 / 17);
  EXPECT_LE(frames, 1000 / 17 + 4);
  EXPECT_EQ(bdy_.IsShown(Bdy::kHandleBase), 1);
  // The picture is 512 wide, so its column 256 falls on the centre. After BdySetCenter 300 the
  // same texel is found at 300.
  EXPECT_EQ(Pixel(400, 300), RoomTexel(kTagRoom1, 256, 300));  // centred at 400
  Run("BdySetCenter 300\nBdyHide\nBdyShow\nEND");
  EXPECT_EQ(Pixel(300, 300), RoomTexel(kTagRoom1, 256, 300));
  const int slide = Run("BdySlideOut 1\nEND");
  // A slide lasts 200 ms, which is 11 frames at 17 ms, with four to spare.
  EXPECT_GE(slide, 200 / 17);
  EXPECT_LE(slide, 200 / 17 + 4);
  EXPECT_EQ(Pixel(300, 300), 0xFF000000u);
  Run("BdySlideIn 2\nEND");
  EXPECT_EQ(bdy_.IsShown(Bdy::kHandleBase), 1);
  Run("BdyLoad\nEND");  // loading again keeps the one picture
  // A second picture would have taken the next handle; that handle being empty proves the first
  // was reused.
  EXPECT_EQ(bdy_.Get(Bdy::kHandleBase | 1), nullptr);
  Run("BdyDelete\nEND");
  EXPECT_EQ(bdy_.Get(Bdy::kHandleBase), nullptr);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxLog();
}

TEST_F(PictureScriptTest, WithoutAStandingPictureSlidesAndCentreReportAndNothingWaits) {
  EXPECT_LE(Run("BdyShow\nBdyHide\nBdyDelete\nEND"), 1);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxLog();
  for (const char* cmd : {"BdySlideIn", "BdySlideOut", "BdySetCenter"}) {
    boxes.boxes.clear();
    EXPECT_LE(Run(std::string(cmd) + " 1\nEND"), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u) << cmd;
    EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), std::string(cmd) + "指令  發生劇本='MEV\\t\\main'(bank0)");
    EXPECT_EQ(boxes.boxes[0].TextUtf8(), "站立圖案不存在");
  }
  // A picture deleted behind the scripts' back counts as none.
  Run("BdyLoad\nEND");
  // The script commands are not told of this deletion, so they have to notice that their picture
  // is gone. BdySetCenter reports it and BdyShow stays silent, which makes one box; a new load
  // must then work again.
  bdy_.Delete(Bdy::kHandleBase);
  boxes.boxes.clear();
  Run("BdySetCenter 5\nBdyShow\nEND");
  EXPECT_EQ(boxes.boxes.size(), 1u) << BoxLog();
  Run("BdyLoad\nEND");
  EXPECT_NE(bdy_.Get(Bdy::kHandleBase), nullptr);
}

// ---- script sprites

TEST_F(PictureScriptTest, ALoadedSpriteStaysHiddenUntilShown) {
  // The operands are the slot, place, size and texture origin. The sprite covers 100 to 131 across
  // and 50 to 81 down, so (131, 81) is its last pixel.
  const int frames = Run("TexLoad 2, \"tex\\a\", 100, 50, 32, 32, 16, 16\nEND");
  EXPECT_EQ(frames, 2);  // one frame of waiting
  EXPECT_EQ(Pixel(110, 60), 0xFF000000u);
  Run("TexOn 2\nEND");
  EXPECT_EQ(Pixel(110, 60), kSprite);
  EXPECT_EQ(Pixel(131, 81), kSprite);
  EXPECT_EQ(Pixel(133, 83), 0xFF000000u);  // 32 x 32
  // The wider texture part also enlarges the sprite: from (300, 200) it now reaches (363, 263), so
  // (362, 262) lies inside.
  Run("TexSetXY 2, 300, 200\nTexSetUVWH 2, 0, 0, 64, 64\nEND");
  EXPECT_EQ(Pixel(362, 262), kSprite);
  // A load into a slot that holds a sprite replaces it, hidden again.
  Run("TexLoad 2, \"tex\\a\", 0, 0, 64, 64\nEND");
  // The old place must be empty because the sprite was replaced, and the new place because a load
  // hides it again.
  EXPECT_EQ(Pixel(320, 220), 0xFF000000u);
  EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
  Run("TexOn 2\nTexSetPri 2, 200\nTxlLoad \"l1\"\nTxlOn\nEND");
  EXPECT_EQ(Pixel(10, 10), kLarge);  // layer 200 lies below the large picture's 136
  Run("TexSetPri 2, 10\nEND");
  EXPECT_EQ(Pixel(10, 10), kSprite);
  Run("TexOff 2\nTexClear 2\nEND");
  EXPECT_EQ(Pixel(10, 10), kLarge);
}

TEST_F(PictureScriptTest, CreatedSpritesAreFilledAndColoured) {
  // Without a position the sprite stands at the origin, so 40 x 20 ends at (39, 19).
  Run("TexCreate 1, 40, 20\nTexFill 1, 255, 0, 0, 255\nTexOn 1\nEND");
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(39, 19), 0xFFFF0000u);
  EXPECT_EQ(Pixel(41, 19), 0xFF000000u);
  Run("TexSetRGBA 1, 255, 0, 255, 128\nEND");
  // The sprite's colour multiplies the texture: red stays, at half alpha over black.
  const uint32_t p = Pixel(5, 5);
  // Red is 255 at alpha 128 over black, about 128; the tolerance of 2 allows for rounding. Blue is
  // 255 in the sprite's colour but 0 in the texture, so it stays 0.
  EXPECT_NEAR(static_cast<int>(p >> 16 & 0xFF), 128, 2);
  EXPECT_EQ(p & 0xFFFF, 0u);
}

TEST_F(PictureScriptTest, TheItemPictureShowsAtOnceAtItsPlace) {
  Run("TexDispItem 3, 12\nEND");
  // The default place is (352, 297). With 96 x 96 pixels the last one is (447, 392).
  EXPECT_EQ(Pixel(352, 297), kItem);
  EXPECT_EQ(Pixel(447, 392), kItem);
  EXPECT_EQ(Pixel(449, 394), 0xFF000000u);
  Run("TexDispItem 3, 12, 0, 0\nEND");
  EXPECT_EQ(Pixel(0, 0), kItem);
  // The second call uses the same slot, so the item must have left its former place.
  EXPECT_EQ(Pixel(352, 297), 0xFF000000u);
}

TEST_F(PictureScriptTest, PrintedTextKeepsItsColourAndTheFirstTwelveComeBackAfterAModeChange) {
  // The second TexSetCol is out of range and must be refused as a whole. Bounding it to 255, 0, 0
  // would turn the text red, and the green counts below would fail.
  std::string src = "TexCreate 4, 256, 256\nTexFill 4, 0, 0, 0, 255\nTexSetCol 4, 0, 255, 0\nTexSetCol 4, 300, -1, 0\n";
  for (int i = 0; i < 13; ++i) src += "TexPrint 4, 0, " + std::to_string(i * 18) + ", \"WWWW\"\n";
  src += "TexOn 4\nEND";
  Run(src);
  // Inked texels of the text colour in the text's row of the slot's texture.
  auto green_row = [&](int row) {
    SprRec* r = nullptr;
    EXPECT_EQ(SPRgetPtr(MvxTexSprite(4), &r), 0);
    plat::Texture* tex = r ? TPXgetTexture(r->parts[0].texture) : nullptr;
    int n = 0;
    for (int x = 0; tex && x < 64; ++x)
      for (int y = row * 18; y < row * 18 + 16; ++y)
        if ((tex->Pixel(x, y) & 0xFFFFFF) == 0x00FF00 && tex->Pixel(x, y) >> 24) ++n;
    return n;
  };
  for (int i = 0; i < 13; ++i) EXPECT_GT(green_row(i), 0) << i;
  // The mode change empties the created texture; the step after it draws the recorded texts again.
  Run("TexFill 4, 0, 0, 0, 255\nEND");
  EXPECT_EQ(green_row(0), 0);
  // The flag is up for a single step, as a mode change would be seen once.
  App.ScreenChanged = 1;
  Step();
  App.ScreenChanged = 0;
  for (int i = 0; i < 12; ++i) EXPECT_GT(green_row(i), 0) << i;
  EXPECT_EQ(green_row(12), 0);  // the thirteenth was not kept
}

TEST_F(PictureScriptTest, SpriteFadesRunTheirTimeAndFadeOutEndsHiddenAndOpaque) {
  Run("TexCreate 5, 16, 16\nTexFill 5, 255, 255, 255, 255\nEND");
  // The time counts fifteenths of a second here, unlike the sixtieths of the event pictures: 15
  // gives 58 frames.
  Start("TexFadeIn 5, 15, 200\nEND");  // a second, to alpha 200
  SprRec* r = nullptr;
  int frames = 0;
  // Starts below every alpha, so the first frame cannot count as a fall.
  int last = -1;
  bool rising = true;
  while (cMeveSys->IsRunning() && frames < 200) {
    Step(), ++frames;
    ASSERT_EQ(SPRgetPtr(MvxTexSprite(5), &r), 0);
    rising = rising && r->alpha >= last;
    last = r->alpha;
  }
  EXPECT_TRUE(rising);
  EXPECT_GE(frames, 1000 / 17);
  EXPECT_LE(frames, 1000 / 17 + 4);
  EXPECT_EQ(r->alpha, 200);
  EXPECT_EQ(r->visible, 1);
  Run("TexFadeOut 5, 3\nEND");
  EXPECT_EQ(r->visible, 0);
  // Alpha goes back to 255 once the sprite is hidden; without that, the TexOn below would show a
  // transparent sprite.
  EXPECT_EQ(r->alpha, 255);
  Run("TexOn 5\nEND");
  EXPECT_EQ(Pixel(8, 8), 0xFFFFFFFFu);
}

TEST_F(PictureScriptTest, AShakingSpriteJittersAndComesBackExactly) {
  Run("TexCreate 6, 16, 16\nTexOn 6\nTexVibOn 6\nEND");
  SprRec* r = nullptr;
  ASSERT_EQ(SPRgetPtr(MvxTexSprite(6), &r), 0);
  bool moved = false;
  for (int i = 0; i < 30; ++i) {
    Step();
    // The jitter is not symmetrical: offsets from -2 to 3 are allowed on both axes.
    EXPECT_GE(r->parts[0].x, -2);
    EXPECT_LE(r->parts[0].x, 3);
    EXPECT_GE(r->parts[0].y, -2);
    EXPECT_LE(r->parts[0].y, 3);
    moved = moved || r->parts[0].x != 0 || r->parts[0].y != 0;
  }
  EXPECT_TRUE(moved);
  Run("TexVibOff 6\nEND");
  // One more frame after the stop, so that a late jitter would still be caught; both offsets must
  // be exactly 0 again.
  Step();
  EXPECT_EQ(r->parts[0].x, 0);
  EXPECT_EQ(r->parts[0].y, 0);
}

// Every Tex command with a slot outside 1-8 reports and then works on slot 1.
TEST_F(PictureScriptTest, ABadSlotNumberIsReportedAndSlotOneUsed) {
  // Lines with operands behind the slot mark its place with %d; the others get the number
  // appended.
  const char* const lines[] = {"TexClear",
                               "TexLoad %d, \"tex\\a\", 0, 0, 8, 8",
                               "TexSetUVWH %d, 0, 0",
                               "TexOn",
                               "TexOff",
                               "TexSetPri %d, 7",
                               "TexDispItem %d, 12",
                               "TexVibOn",
                               "TexVibOff",
                               "TexCreate %d, 8, 8",
                               "TexSetXY %d, 1, 1",
                               "TexSetCol %d, 1, 1, 1",
                               "TexPrint %d, 0, 0, \"a\"",
                               "TexFadeIn %d, 1",
                               "TexFadeOut %d, 1",
                               "TexFill %d, 1, 1, 1, 1",
                               "TexSetRGBA %d, 1, 1, 1, 1"};
  // 0 and 9 lie directly outside the range on either side; the other two are far off, one negative
  // and one large.
  for (int bad : {0, 9, -3, 100000}) {
    for (const char* l : lines) {
      std::string line = l;
      const size_t at = line.find("%d");
      if (at == std::string::npos)
        line += " " + std::to_string(bad);
      else
        line.replace(at, 2, std::to_string(bad));
      boxes.boxes.clear();
      Run(line + "\nEND");
      ASSERT_EQ(boxes.boxes.size(), 1u) << line << "\n" << BoxLog();
      const std::string cmd = line.substr(0, line.find(' '));
      EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), cmd + "指令  發生劇本='MEV\\t\\main'(bank0)");
      // Compared as Big5 bytes, since two bytes of the expected text are given raw between the
      // converted parts.
      EXPECT_EQ(boxes.boxes[0].text, plat::Utf8ToBig5("編號請指定從1到8之間的數值\n") + "\x81\x69" +
                                         plat::Utf8ToBig5("(被指定的編號=" + std::to_string(bad) + ")"));
    }
  }
  // Both commands fall back to slot 1, so the second one shows the sprite the first one loaded.
  Run("TexLoad 99, \"tex\\a\", 0, 0, 8, 8\nTexOn 99\nEND");
  EXPECT_EQ(Pixel(4, 4), kSprite);  // slot 1's sprite
  EXPECT_NE(MvxTexSprite(1), 0);
}

// ---- the room and the idle figure

TEST_F(PictureScriptTest, RoomFadesAndTheMapWaitUntilTheViewSettles) {
  MakeRoom();
  Run("RoomFadeIn 200\nLET A = 1\nEND");
  EXPECT_EQ(Var("A"), 100);
  // Read without a further step: the view is already settled when the script ends, so RoomFadeIn
  // must have held it until then.
  EXPECT_EQ(scene_->IsRoomBusy(), 0);
  Run("OdeMapOpen 100\nEND");
  ASSERT_NE(scene_->Map(), nullptr);
  EXPECT_EQ(scene_->IsBusy(), 0);
  Run("OdeMapTime 100\nEND");
  // OdeMapTime takes the map away, and the script resumes only when it is gone.
  EXPECT_EQ(scene_->Map(), nullptr);
  Run("RoomSetTint 255, 128, 0\nRoomFadeOut 100\nEND");
  EXPECT_EQ(scene_->IsRoomBusy(), 0);
}

TEST_F(PictureScriptTest, MotionNamesMustBeginWithAMotionLetter) {
  MakeRoom();
  Run("MoeSetMotion \"n02fs\"\nMoeIsSpecial V\nEND");
  Moe* moe = nullptr;
  scene_->GetMoe(&moe);
  ASSERT_NE(moe, nullptr);
  EXPECT_EQ(moe->State(), 1280);
  EXPECT_EQ(Var("V"), 100);  // a set motion counts as special
  EXPECT_TRUE(boxes.boxes.empty()) << BoxLog();
  // The state must leave 1280 here; otherwise the check after the refused names could not tell an
  // ignored motion from a new one.
  Step();  // the figure takes up the motion
  ASSERT_NE(moe->State(), 1280);
  // A name with a wrong first letter and an empty name are both refused in one frame, each with
  // its own report, and neither ends the script.
  Start("MoeSetMotion \"x01fs\"\nMoeSetMotion \"\"\nEND");
  Step();
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_NE(moe->State(), 1280);  // nothing to play
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "MoeSetMotion指令  發生劇本='MEV\\t\\main'(bank0)");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "檔案名稱(x01fs)錯誤\n終止讀取");
  EXPECT_EQ(boxes.boxes[1].TextUtf8(), "檔案名稱()錯誤\n終止讀取");
  Run("MoeNop\nMoeWait\nMoeSpecialOut\nMoeIsSpecial V\nEND");
  EXPECT_EQ(Var("V"), 0);
  Run("MoeSpecialIn\nMoeIsSpecial V\nEND");
  EXPECT_EQ(Var("V"), 100);
}

// ---- operands out of every range

struct BadLine {
  // Used for the trace of a failing line and has no influence on the run.
  const char* family;
  std::string line;
  int max_frames;  // how long it may wait at most
};

TEST_F(PictureScriptTest, OperandsOutOfRangeAreRefusedOrBoundedAndNothingWaitsLong) {
  const std::string long_name(250, 'n');
  // The order matters, since lines work on what earlier ones left: TxsLoad "s1" fills the slot for
  // the fades after it, and TexCreate makes the sprite that TexFill and TexPrint use.
  const BadLine lines[] = {
      {"Tx", "TxsLoad \"" + std::string(200, 'q') + "\"", 1},
      {"Tx", "TxsOL \"\", -60", 8},
      {"Tx", "TxsLoad \"s1\"", 1},
      {"Tx", "TxsFI -60", 8},
      {"Tx", "TxsFO -2147483", 8},
      {"Tx", "TxsSetPri 999", 1},
      {"Tx", "TxsSetPri -1", 1},
      {"Tx", "TxlLoad \"z" + std::string(250, 'q') + "\"", 1},
      {"Tx", "TxlFlash -1", 8},
      {"Tx", "TxlSetAlpha 2147483", 1},
      {"Bdy", "BdyLoad", 1},
      {"Bdy", "BdySlideIn -7", 20},
      {"Bdy", "BdySlideOut 21474836", 20},
      {"Bdy", "BdySetCenter -99999", 1},
      {"Tex", "TexCreate 1, -5, 100000", 1},
      {"Tex", "TexFill 1, 999, -1, 5, 300", 1},
      {"Tex", "TexLoad 2, \"tex\\a\", -100, -100, -64, 100000, -50, 99999", 2},
      {"Tex", "TexSetUVWH 2, 1000000, -1000000, -5, -5", 1},
      {"Tex", "TexSetPri 2, 300", 1},
      {"Tex", "TexSetPri 2, -1", 1},
      {"Tex", "TexDispItem 3, -5, -1000, 100000", 1},
      {"Tex", "TexDispItem 3, 21474836", 1},
      {"Tex", "TexFadeIn 2, -5, 100000", 3},
      {"Tex", "TexFadeOut 2, -100", 3},
      {"Tex", "TexPrint 1, 40000, -40000, \"" + std::string(250, 'x') + "\"", 1},
      {"Tex", "TexSetRGBA 2, -1, 999, 5, -7", 1},
      {"Room", "RoomFadeIn -100", 60},
      {"Room", "RoomSetTint 999, -5, 300", 1},
      {"Room", "OdeMapOpen -5, 7", 60},
      {"Room", "OdeMapTime -5", 60},
      {"Moe", "MoeSetMotion \"" + long_name + "\"", 1},
      {"Moe", "MoeSetMotion \"i\"", 1},
  };
  // The Room, OdeMap and Moe lines need a scene to act on.
  MakeRoom();
  // Some lines name pictures that do not exist; these entries cover the loaders' reports about
  // them, so that the final check concerns the commands' own reports.
  boxes.set_aside = {plat::Utf8ToBig5("TPXload"), plat::Utf8ToBig5("TexBase::CreateTexBase"),
                     plat::Utf8ToBig5("TexBase::LoadTextureNext"), plat::Utf8ToBig5("Mime::LoadTexture")};
  for (const BadLine& b : lines) {
    SCOPED_TRACE(std::string(b.family) + ": " + b.line.substr(0, 60));
    // The run may last one frame longer than the accepted count, so a wait that is too long fails
    // here instead of going on: for 1, up to 2 frames pass and 3 is the cut-off.
    EXPECT_LE(Run(b.line + "\nLET A = 5\nEND", b.max_frames + 2), b.max_frames + 1);
    EXPECT_EQ(Var("A"), 500);  // the script goes on behind the command
    // Drawing and stepping after each line lets the odd sizes, places and texture parts reach the
    // renderer and the managers as well.
    Draw();
    Step();
  }
  EXPECT_TRUE(boxes.boxes.empty()) << BoxLog();
  // The refused layer number left the small picture where it was.
  ASSERT_NE(Layer(kSmall), nullptr);
  SprRec* r = nullptr;
  ASSERT_EQ(SPRgetPtr(Layer(kSmall)->PictureSprite(), &r), 0);
  // Neither 999 nor -1 was bounded to a nearby layer: the picture is still on the small slot's
  // usual 132.
  EXPECT_EQ(r->layer, 132);
}

// ---- waits abandoned from outside

TEST_F(PictureScriptTest, AContextStoppedWhileWaitingLeavesNothingBehind) {
  // Gives the waits something to act on: a large picture, a standing picture and a sprite in slot
  // 1.
  Run("TxlLoad \"l1\"\nBdyLoad\nTexCreate 1, 8, 8\nEND");
  MakeRoom();
  const char* const waits[] = {"TxlFI 60",
                               "TxlOL \"l2\", 60",
                               "TxlVibOn",
                               "TxlVibOff",
                               "BdyShow",
                               "BdySlideIn 1",
                               "TexLoad 2, \"tex\\a\", 0, 0, 8, 8",
                               "TexFadeIn 1, 30",
                               "TexFadeOut 1, 30",
                               "RoomFadeOut 300",
                               "OdeMapOpen 300",
                               "MoeWait"};
  for (const char* w : waits) {
    Start(std::string(w) + "\nLET A = 1\nEND");
    // One frame brings the command into its wait; the context is then stopped from outside, before
    // the command can finish.
    Step();
    cMeveSys->Context(0)->Stop();
    // The next script runs from its start and its own waits end as usual.
    EXPECT_LE(Run("LET B = 2\nTexFadeIn 1, 1\nTxlBO 1\nEND"), 30) << w;
    EXPECT_EQ(Var("B"), 200) << w;
  }
  EXPECT_TRUE(boxes.boxes.empty()) << BoxLog();
}

}  // namespace
