// Picture layers: layouts, every effect's colours over time on a fixed clock and its end state, the
// flash and shake, handles and messages, and frames drawn from the layers.
#include "core/tex_man.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/spr.h"
#include "core/tex_base.h"
#include "core/tex_base_env.h"
#include "core/tpx.h"
#include "platform/raster.h"
#include "support/msgbox_recorder.h"
#include "support/test_clock.h"

namespace {

using plat::raster::BlendPixel;
using plat::raster::ShadeTexel;

// Opaque test colours: with alpha 255 in the texture, any transparency in a drawn frame comes from
// the layer's colour. The channels differ, so a mixed-up channel order would show.
constexpr uint32_t kPic = 0xFF804020;
constexpr uint32_t kPic2 = 0xFF2060A0;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

// Packs the channels without masking, so each must be 0 to 255; a red of 256 would spill into
// alpha.
uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

// Each test gets a running device, a clock starting at 1000 ms and a manager published through
// cTexMan. Members are destroyed in reverse order, so the pools and the game folder in screen_
// outlive the manager that holds textures and sprites from them.
class TexManTest : public ::testing::Test {
 protected:
  TexManTest() : clock_(1000) {
    // The pictures go to disk before the manager is built, because it holds a texture of "white"
    // of its own that the backdrops share.
    screen_.WritePicture("white", 256, 256, kWhite);
    screen_.WritePicture("pic", 256, 256, kPic);
    screen_.WritePicture("pic2", 256, 256, kPic2);
    man_ = std::make_unique<TexMan>();
    cTexMan = man_.get();
  }
  ~TexManTest() override {
    // The global is cleared first so that it does not point at a manager being destroyed. A test
    // may already have done both steps; resetting an empty pointer does nothing.
    cTexMan = nullptr;
    man_.reset();
  }

  int32_t Layer(const char* name = "pic", int type = 1) {
    int32_t h = 0;
    EXPECT_EQ(man_->CreateTexBase(&h, name, type), 0);
    return h;
  }
  // One frame at the given ms: the clock, then the layers' step.
  void FrameAt(uint32_t ms) {
    // The clock moves first because the effects work out their state in Main from the current
    // time.
    clock_.Frame(ms);
    man_->Main();
  }
  SprRec* Rec(int32_t spr) {
    // Starts null so that a refused handle gives a null record, which the layout test checks
    // before reading.
    SprRec* r = nullptr;
    SPRgetPtr(spr, &r);
    return r;
  }
  SprRec* PictureOf(int32_t h) { return Rec(man_->GetTexBase(h)->PictureSprite()); }
  // Reads the tint of the picture sprite, not the texture's pixels: 255 in every channel leaves
  // the picture as loaded. There is no null check, so the layer must exist.
  uint32_t ColourOf(int32_t h) {
    SprRec* r = PictureOf(h);
    return Argb(r->alpha, r->red, r->green, r->blue);
  }

  layers_test::ScreenEnv screen_;
  TestClock clock_;
  MsgBoxRecorder boxes_;
  std::unique_ptr<TexMan> man_;
};

// Checks position, size, layer and backdrop tiling for each layout type. Types 0 and 9 expect the
// same values as type 1. Backdrops are cut into tiles of at most 256 pixels, so 480 x 320 gives
// columns of 256 and 224 and rows of 256 and 64.
TEST_F(TexManTest, LayoutTypesPlaceTheThreeSpritesHidden) {
  struct Case {
    int type;
    int x, y, w, h, layer;
    std::vector<std::array<int, 4>> tiles;  // x, y, w, h
  } cases[] = {
      {1, 272, 172, 256, 256, 100, {{0, 0, 256, 256}}},
      {2, 272, 136, 256, 192, 132, {{0, 0, 256, 192}}},
      {3, 160, 48, 480, 320, 134, {{0, 0, 256, 256}, {256, 0, 224, 256}, {0, 256, 256, 64}, {256, 256, 224, 64}}},
      {4, 0, 0, 800, 600, 136, {}},
      {5, 0, 368, 288, 232, 197, {{0, 0, 256, 232}, {256, 0, 32, 232}}},
      {6, 0, 0, 800, 600, 100, {}},
      {0, 272, 172, 256, 256, 100, {{0, 0, 256, 256}}},
      {9, 272, 172, 256, 256, 100, {{0, 0, 256, 256}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    int32_t h = Layer("pic", c.type);
    TexBase* layer = man_->GetTexBase(h);
    SprRec* pic = Rec(layer->PictureSprite());
    SprRec* next = Rec(layer->NextSprite());
    SprRec* back = Rec(layer->BackdropSprite());
    // Stops the test here, since the lines below read through all three pointers.
    ASSERT_TRUE(pic && next && back);
    EXPECT_EQ(pic->x, c.x);
    EXPECT_EQ(pic->y, c.y);
    EXPECT_EQ(pic->layer, c.layer);
    EXPECT_EQ(pic->parts[0].width, c.w);
    EXPECT_EQ(pic->parts[0].height, c.h);
    EXPECT_EQ(pic->parts[0].texture, man_->GetTexture(h));
    // A higher layer number is drawn further back, so the next picture and the backdrop both lie
    // behind the picture.
    EXPECT_EQ(next->layer, c.layer + 1);
    EXPECT_EQ(back->layer, c.layer + 1);
    EXPECT_EQ(next->parts[0].width, c.w);
    EXPECT_EQ(back->x, c.x);
    EXPECT_EQ(back->y, c.y);
    EXPECT_EQ(pic->visible, 0);
    EXPECT_EQ(next->visible, 0);
    EXPECT_EQ(back->visible, 0);
    EXPECT_EQ(man_->IsShow(h), 0);
    // The full-screen types leave their tile list empty and are checked by samples. Tiles run row
    // by row, so index 3 ends the first row and index 11 = 2 * 4 + 3 is the bottom right one, at 3
    // * 256 = 768 and 2 * 256 = 512.
    if (c.w == 800) {
      EXPECT_EQ(back->part_count, 12);  // 4 x 3 tiles; the last column 32 wide, the last row 88 high
      EXPECT_EQ(back->parts[3].width, 32);
      EXPECT_EQ(back->parts[11].height, 88);
      EXPECT_EQ(back->parts[11].x, 768);
      EXPECT_EQ(back->parts[11].y, 512);
    } else {
      // The count must match before the loop, which indexes the parts by the expected list.
      ASSERT_EQ(back->part_count, static_cast<int>(c.tiles.size()));
      for (size_t i = 0; i < c.tiles.size(); ++i) {
        EXPECT_EQ(back->parts[i].x, c.tiles[i][0]);
        EXPECT_EQ(back->parts[i].y, c.tiles[i][1]);
        EXPECT_EQ(back->parts[i].width, c.tiles[i][2]);
        EXPECT_EQ(back->parts[i].height, c.tiles[i][3]);
        EXPECT_EQ(back->parts[i].texture, man_->GetWhiteTexture());
      }
    }
    man_->DeleteTexBase(h);
  }
}

TEST_F(TexManTest, FadeFromBlackOver500msIsHalfwayAt250msAndEndsFullyShown) {
  int32_t h = Layer("pic", 1);
  FrameAt(1000);
  EXPECT_EQ(man_->IsEffect(h), 0);
  // Brings the picture to black first, so that the fade under test starts from the state it is
  // meant to follow.
  man_->FadeToBlack(h, 500);
  FrameAt(1017);  // set-up
  FrameAt(1517 + 1);
  FrameAt(1517 + 20);  // a frame after the end: idle
  ASSERT_EQ(ColourOf(h), Argb(255, 0, 0, 0));
  EXPECT_EQ(man_->IsEffect(h), 0);

  ASSERT_EQ(man_->FadeFromBlack(h, 500), 0);
  // An effect counts as running from the call on, before any frame has set it up.
  EXPECT_EQ(man_->IsEffect(h), 1);
  FrameAt(2000);  // set-up: the track starts now
  EXPECT_EQ(man_->IsShow(h), 1);
  struct {
    uint32_t ms;
    // The expected level is 255 * ms / 500 rounded down: 250 ms gives 127.5, so 127, and 400 ms
    // gives 204.
    int rgb;
  } steps[] = {{100, 51}, {250, 127}, {400, 204}, {500, 255}};
  for (auto s : steps) {
    FrameAt(2000 + s.ms);
    EXPECT_EQ(ColourOf(h), Argb(255, s.rgb, s.rgb, s.rgb)) << s.ms;
  }
  // The clock can go back because the colour follows from the time since set-up and not from the
  // previous frame. At exactly 500 ms the effect had not yet ended, so it still responds.
  FrameAt(2250);  // back to the middle, drawn: the picture at half brightness
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(272 + 10, 172 + 10),
            ShadeTexel(kPic, Argb(255, 127, 127, 127), plat::raster::AlphaOp::Modulate));
  FrameAt(2517);
  EXPECT_EQ(man_->IsEffect(h), 1);  // ended this frame; idle from the next
  FrameAt(2534);
  EXPECT_EQ(man_->IsEffect(h), 0);
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(272, 172), kPic);
  // The picture covers x 272 to 527 and y 172 to 427; this is its last pixel, and the next one to
  // the right is already background.
  EXPECT_EQ(screen_.Pixel(527, 427), kPic);
  EXPECT_EQ(screen_.Pixel(528, 427), kBlack);
}

// Runs six fades through the same timetable. Fading out and fading to white both end with the
// colour back at opaque white and the picture hidden, so the end state has to be read from the
// visibility and the backdrop as well as the colour.
TEST_F(TexManTest, FadesRunTheirTracksAndLeaveTheirEndStates) {
  struct Case {
    const char* name;
    int (TexMan::*start)(int32_t, int);
    uint32_t at_setup, at_mid, at_end;  // picture colour at the set-up frame, at 250 of 500 ms, after the end
    int shown_end, backdrop_end;
  } cases[] = {
      {"fade in", &TexMan::FadeIn, Argb(0, 255, 255, 255), Argb(127, 255, 255, 255), Argb(255, 255, 255, 255), 1, 0},
      {"fade out", &TexMan::FadeOut, Argb(255, 255, 255, 255), Argb(127, 255, 255, 255), Argb(255, 255, 255, 255), 0,
       0},
      {"from black", &TexMan::FadeFromBlack, Argb(255, 0, 0, 0), Argb(255, 127, 127, 127), Argb(255, 255, 255, 255), 1,
       0},
      {"to black", &TexMan::FadeToBlack, Argb(255, 255, 255, 255), Argb(255, 127, 127, 127), Argb(255, 0, 0, 0), 1, 0},
      {"to white", &TexMan::FadeToWhite, Argb(255, 255, 255, 255), Argb(127, 255, 255, 255), Argb(255, 255, 255, 255),
       0, 1},
      {"from white", &TexMan::FadeFromWhite, Argb(0, 255, 255, 255), Argb(127, 255, 255, 255), Argb(255, 255, 255, 255),
       1, 0},
  };
  // Time carries on from case to case, so the clock does not run backwards between layers.
  uint32_t t = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t h = Layer();
    FrameAt(t += 17);
    (man_.get()->*c.start)(h, 500);
    FrameAt(t += 17);
    const uint32_t start = t;
    EXPECT_EQ(ColourOf(h), c.at_setup);
    // New layers are hidden; the set-up frame shows the picture, even for the fades that end by
    // hiding it.
    EXPECT_EQ(man_->IsShow(h), 1);
    FrameAt(start + 250);
    EXPECT_EQ(ColourOf(h), c.at_mid);
    // One millisecond past the duration ends the effect; the frame after it is the first on which
    // IsEffect gives 0.
    FrameAt(start + 501);
    FrameAt(start + 520);
    EXPECT_EQ(man_->IsEffect(h), 0);
    EXPECT_EQ(ColourOf(h), c.at_end);
    EXPECT_EQ(man_->IsShow(h), c.shown_end);
    EXPECT_EQ(man_->GetTexBase(h)->BackdropShown(), c.backdrop_end);
    man_->DeleteTexBase(h);
    t = start + 600;
  }
}

TEST_F(TexManTest, FadeToWhiteThenFromWhite) {
  int32_t h = Layer("pic", 1);
  FrameAt(1000);
  man_->FadeToWhite(h, 300);
  FrameAt(1017);
  FrameAt(1017 + 150);
  screen_.Draw();
  // Half the picture over the white backdrop.
  const uint32_t half = ShadeTexel(kPic, Argb(127, 255, 255, 255), plat::raster::AlphaOp::Modulate);
  // At 150 of 300 ms the picture's alpha is 127, so the backdrop behind it shows through.
  EXPECT_EQ(screen_.Pixel(300, 200), BlendPixel(half, kWhite));
  FrameAt(1017 + 301);
  FrameAt(1017 + 320);
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(300, 200), kWhite);  // the area is white
  EXPECT_EQ(screen_.Pixel(271, 200), kBlack);

  man_->FadeFromWhite(h, 300);
  FrameAt(2000);
  EXPECT_EQ(ColourOf(h) >> 24, 0u);  // visible again from transparent
  FrameAt(2100);
  // 255 * 100 / 300 = 85.
  EXPECT_EQ(ColourOf(h) >> 24, 85u);
  FrameAt(2301);
  FrameAt(2320);
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(300, 200), kPic);
  EXPECT_EQ(man_->GetTexBase(h)->BackdropShown(), 0);
}

// The next picture must be loaded before the fade starts. The current picture fades out on top of
// it, and at the end the two texture handles change places.
TEST_F(TexManTest, CrossFadeShowsTheOldPictureFadingOverTheNewAndSwapsThem) {
  int32_t h = Layer("pic", 1);
  const int32_t old_tex = man_->GetTexture(h);
  ASSERT_EQ(man_->LoadTextureNext(h, "pic2"), 0);
  const int32_t new_tex = man_->GetTexBase(h)->GetNextTexture();
  man_->Show(h, 1);
  man_->CrossFade(h, 400);
  FrameAt(1000);
  FrameAt(1200);
  EXPECT_EQ(ColourOf(h), Argb(127, 255, 255, 255));
  screen_.Draw();
  const uint32_t top = ShadeTexel(kPic, Argb(127, 255, 255, 255), plat::raster::AlphaOp::Modulate);
  EXPECT_EQ(screen_.Pixel(400, 300), BlendPixel(top, kPic2));
  // The swap happens on the ending frame itself, with no further frame needed.
  FrameAt(1401);
  EXPECT_EQ(man_->GetTexture(h), new_tex);
  // The old texture stays with the layer as its next picture, so it is released with the layer and
  // not by the fade.
  EXPECT_EQ(man_->GetTexBase(h)->GetNextTexture(), old_tex);
  EXPECT_NE(TPXgetTexture(old_tex), nullptr);  // still loaded
  EXPECT_EQ(Rec(man_->GetTexBase(h)->NextSprite())->visible, 0);
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(400, 300), kPic2);
}

TEST_F(TexManTest, FlashAlternatesPictureAndWhiteAfter50msAndEndsOnThePicture) {
  int32_t h = Layer("pic", 1);
  man_->Flash(h, 1000);
  FrameAt(1000);
  std::vector<int> shown;
  for (int f = 1; f <= 61; ++f) {
    // Whole milliseconds of a 60 Hz frame: f = 1, 2, 3 give 16, 33, 50, and f = 60, 61 give 1000,
    // 1016.
    FrameAt(1000 + f * 1000 / 60);
    // Packs both visibilities into one number: 2 is the picture alone, 1 the white alone, and 0 or
    // 3 would mean neither or both.
    shown.push_back(man_->IsShow(h) * 2 + man_->GetTexBase(h)->BackdropShown());
  }
  // Frames at 16, 33 ms: the picture; from 50 ms on: white, picture, white, ... until 1000 ms.
  EXPECT_EQ(shown[0], 2);
  EXPECT_EQ(shown[1], 2);
  // Index f holds frame f + 1, so the first white is index 2, at 50 ms. By the same alternation
  // index 60 would be white, so the 2 expected there shows that the end forces the picture back.
  for (int f = 2; f < 60; ++f) EXPECT_EQ(shown[f], f % 2 == 0 ? 1 : 2) << "frame " << f + 1;
  EXPECT_EQ(shown[60], 2);  // 1016 ms: ended with the picture shown, no white
  FrameAt(2100);
  EXPECT_EQ(man_->IsEffect(h), 0);
}

TEST_F(TexManTest, ShakeMovesThePictureByStepsBetweenTheAmplitudes) {
  int32_t h = Layer("pic", 1);
  // Amplitude 8 across and 0 down. The offset first goes negative, turns at -8, passes 0 and turns
  // again at 8, one pixel for each frame here.
  man_->Shake(h, 8, 0);
  FrameAt(1000);  // set-up, the picture is shown
  EXPECT_EQ(man_->IsShow(h), 1);
  FrameAt(1017);
  FrameAt(1034);
  EXPECT_EQ(man_->GetTexBase(h)->PicturePart().x, 0);  // waits 50 ms
  std::vector<int> xs;
  for (int f = 0; f < 30; ++f) {
    FrameAt(1050 + f * 17);
    xs.push_back(man_->GetTexBase(h)->PicturePart().x);
    EXPECT_EQ(man_->GetTexBase(h)->PicturePart().y, 0);
  }
  const std::vector<int> want = {-1, -2, -3, -4, -5, -6, -7, -8, -7, -6, -5, -4, -3, -2, -1,
                                 0,  1,  2,  3,  4,  5,  6,  7,  8,  7,  6,  5,  4,  3,  2};
  EXPECT_EQ(xs, want);
  screen_.Draw();
  // The last offset is 2, so the picture now starts at x 274 and leaves 273 uncovered. The shake
  // moves the part inside the sprite, not the sprite's own position.
  EXPECT_EQ(screen_.Pixel(272 + 2, 200), kPic);
  EXPECT_EQ(screen_.Pixel(272 + 1, 200), kBlack);
  man_->StopShake(h);
  // Stopping puts the offset back at once, without waiting for a frame, and the later frame must
  // not start it again.
  EXPECT_EQ(man_->GetTexBase(h)->PicturePart().x, 0);
  FrameAt(3000);
  EXPECT_EQ(man_->GetTexBase(h)->PicturePart().x, 0);

  // Steps of 2 and 3 within amplitudes 4 and 6.
  man_->ShakeEx(h, 4, 6, 2, 3);
  FrameAt(4000);
  std::vector<std::pair<int, int>> xy;
  for (int f = 0; f < 6; ++f) {
    FrameAt(4050 + f * 17);
    xy.emplace_back(man_->GetTexBase(h)->PicturePart().x, man_->GetTexBase(h)->PicturePart().y);
  }
  const std::vector<std::pair<int, int>> want_xy = {{-2, -3}, {-4, -6}, {-2, -3}, {0, 0}, {2, 3}, {4, 6}};
  EXPECT_EQ(xy, want_xy);
}

TEST_F(TexManTest, NewEffectReplacesTheRunningOneFromTheNextFrame) {
  int32_t h = Layer();
  man_->FadeIn(h, 1000);
  FrameAt(1000);
  FrameAt(1500);
  EXPECT_EQ(ColourOf(h) >> 24, 127u);
  man_->FadeToBlack(h, 200);
  EXPECT_EQ(ColourOf(h) >> 24, 127u);  // nothing changes before the next frame
  FrameAt(1517);                       // set-up of the new effect
  FrameAt(1617);
  // The new fade takes over the colour it finds: alpha stays at the 127 the broken-off fade in had
  // reached, while red, green and blue are halfway down after 100 of 200 ms.
  EXPECT_EQ(ColourOf(h), Argb(127, 127, 127, 127));
  EXPECT_EQ(man_->GetTexBase(h)->GetEffect(), TexBase::kFadeToBlack);
}

TEST_F(TexManTest, SetLayerXYSizeAndColour) {
  int32_t h = Layer("pic", 2);
  TexBase* layer = man_->GetTexBase(h);
  man_->SetLayer(h, 50);
  EXPECT_EQ(Rec(layer->PictureSprite())->layer, 50);
  EXPECT_EQ(Rec(layer->NextSprite())->layer, 51);
  EXPECT_EQ(Rec(layer->BackdropSprite())->layer, 51);
  // Layer 255: the sprites below it would need layer 256, which is refused; they stay.
  man_->SetLayer(h, 255);
  EXPECT_EQ(Rec(layer->PictureSprite())->layer, 255);
  EXPECT_EQ(Rec(layer->NextSprite())->layer, 51);
  // Position and size go to the picture and the next picture together, so a later cross fade still
  // lines up.
  man_->SetXY(h, 10, 20);
  EXPECT_EQ(Rec(layer->PictureSprite())->x, 10);
  EXPECT_EQ(Rec(layer->NextSprite())->y, 20);
  EXPECT_EQ(Rec(layer->BackdropSprite())->x, 272);  // the backdrop stays
  man_->SetSize(h, 100, 50);
  EXPECT_EQ(Rec(layer->PictureSprite())->parts[0].width, 100);
  EXPECT_EQ(Rec(layer->NextSprite())->parts[0].height, 50);
  EXPECT_EQ(Rec(layer->BackdropSprite())->parts[0].width, 256);
  TpxColor c{};
  // Reads the colour before changing it, so that only the alpha differs when it is written back.
  ASSERT_EQ(man_->GetColor(h, &c), 0);
  EXPECT_EQ(c.alpha, 255);
  c.alpha = 100;
  ASSERT_EQ(man_->SetColor(h, &c), 0);
  EXPECT_EQ(ColourOf(h), Argb(100, 255, 255, 255));
  // The layer's own colour is untouched: a fade to black starts from it.
  man_->FadeToBlack(h, 100);
  FrameAt(1000);
  FrameAt(1050);
  // Alpha keeps the 100 set above; the fade lowers only red, green and blue, here to half after 50
  // of 100 ms.
  EXPECT_EQ(ColourOf(h), Argb(100, 127, 127, 127));
}

TEST_F(TexManTest, BadHandlesAndAFullTableAreRefused) {
  int32_t ok = Layer();
  // A handle is the tag 0x22 in the upper 16 bits and the slot index below. These are no tag, a
  // wrong tag, index 16, and slot 1 while only slot 0 is in use.
  const int32_t bad[] = {0, 0x230000, 0x220010, 0x220001};
  TpxColor c{};
  for (int32_t b : bad) {
    SCOPED_TRACE(b);
    const int results[] = {man_->DeleteTexBase(b),     man_->LoadTextureNext(b, "pic"),
                           man_->SetXY(b, 1, 1),       man_->SetSize(b, 1, 1),
                           man_->Show(b, 1),           man_->SetLayer(b, 3),
                           man_->FadeIn(b, 10),        man_->FadeOut(b, 10),
                           man_->CrossFade(b, 10),     man_->FadeToBlack(b, 10),
                           man_->FadeFromBlack(b, 10), man_->FadeToWhite(b, 10),
                           man_->FadeFromWhite(b, 10), man_->Flash(b, 10),
                           man_->Shake(b, 1, 1),       man_->ShakeEx(b, 1, 1, 1, 1),
                           man_->StopShake(b),         man_->IsEffect(b),
                           man_->GetColor(b, &c),      man_->SetColor(b, &c)};
    // IsEffect is among these, so a bad handle gives a nonzero result there; a caller must not
    // read every nonzero value as a running effect. IsShow and GetTexture answer 0 instead.
    for (int r : results) EXPECT_EQ(r, 0xFFFF);
    EXPECT_EQ(man_->IsShow(b), 0);
    EXPECT_EQ(man_->GetTexture(b), 0);
  }
  EXPECT_EQ(ok, 0x220000);
  for (int i = 1; i < TexMan::kSlots; ++i) EXPECT_EQ(Layer(), 0x220000 | i);
  // A nonzero start value shows that a refused creation clears the handle.
  int32_t h = 5;
  EXPECT_EQ(man_->CreateTexBase(&h, "pic", 1), 0xFFFF);
  EXPECT_EQ(h, 0);
  // One box in total: the refused handles above were turned down silently.
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].CaptionUtf8(), "TexMan::CreateTexBase");
  EXPECT_EQ(boxes_.boxes[0].TextUtf8(), "結構空間作成失敗了");
}

TEST_F(TexManTest, MissingPicturesAreReportedAndLeaveAWorkingLayer) {
  int32_t h = 0;
  // Creation succeeds without its picture: the handle is valid and the texture is 0. A missing
  // next picture, in contrast, is returned as an error.
  EXPECT_EQ(man_->CreateTexBase(&h, "nothing", 3), 0);
  EXPECT_EQ(h, 0x220000);
  EXPECT_EQ(man_->GetTexture(h), 0);
  EXPECT_EQ(man_->LoadTextureNext(h, "gone"), 0xFFFF);
  // Each after the pool's own report.
  ASSERT_EQ(boxes_.boxes.size(), 4u);
  EXPECT_EQ(boxes_.boxes[0].CaptionUtf8(), "TPXload");
  EXPECT_EQ(boxes_.boxes[1].CaptionUtf8(), "TexBase::CreateTexBase");
  EXPECT_EQ(boxes_.boxes[1].TextUtf8(), "結構(nothing)的讀取失敗了");
  EXPECT_EQ(boxes_.boxes[2].CaptionUtf8(), "TPXload");
  EXPECT_EQ(boxes_.boxes[3].CaptionUtf8(), "TexBase::LoadTextureNext");
  EXPECT_EQ(boxes_.boxes[3].TextUtf8(), "結構(gone)的讀取失敗了");
  // Effects still run to their end.
  man_->FadeIn(h, 100);
  man_->Shake(h, 2, 2);
  for (uint32_t t = 1000; t < 1300; t += 17) FrameAt(t);
  // Nothing has stopped the shake, yet the layer reports no effect once the 100 ms fade is over.
  EXPECT_EQ(man_->IsEffect(h), 0);
  EXPECT_EQ(man_->DeleteTexBase(h), 0);
}

TEST_F(TexManTest, DeletingLayersAndTheManagerReleasesTexturesAndSprites) {
  auto free_textures = [] {
    int n = 0;
    for (int i = 0; i < kTpxSlots; ++i) n += TPXgetRec(i)->texture ? 0 : 1;
    return n;
  };
  auto free_sprites = [] {
    int n = 0;
    for (int i = 0; i < kSprRecords; ++i) {
      SprRec* r = nullptr;
      // The pool has no free count to ask for here, so each possible handle is tried; a refused
      // one is a free record.
      n += SPRgetPtr(kSprTag << 16 | i, &r) == 0 ? 0 : 1;
    }
    return n;
  };
  // Counted with the manager already alive, so its own white texture is not part of the
  // differences below.
  const int tex0 = free_textures(), spr0 = free_sprites();
  int32_t h = Layer("pic", 4);
  man_->LoadTextureNext(h, "pic2");
  // Two textures for three sprites: the backdrop uses the manager's shared white and takes none of
  // its own.
  EXPECT_EQ(free_textures(), tex0 - 2);
  EXPECT_EQ(free_sprites(), spr0 - 3);
  man_->DeleteTexBase(h);
  EXPECT_EQ(free_textures(), tex0);
  EXPECT_EQ(free_sprites(), spr0);
  // This layer is left undeleted on purpose: destroying the manager has to release it too.
  Layer("pic", 1);
  cTexMan = nullptr;
  man_.reset();
  EXPECT_EQ(free_textures(), kTpxSlots);  // "white" too
  EXPECT_EQ(free_sprites(), kSprRecords);
}

TEST_F(TexManTest, FullScreenLayerFadeInFrameMatchesTheBlendOfEveryPixel) {
  // A picture with a second colour band, drawn at 40 % of a fade in; every pixel of a strip compared.
  screen_.WritePicture("band", 800, 600, kPic);
  int32_t h = Layer("band", 6);
  const TpxColor band{255, 0, 200, 0};
  // Paints into the layer's own loaded texture, so the picture file stays plain.
  TPXfillRect(man_->GetTexture(h), 0, 100, 800, 10, &band);
  man_->FadeIn(h, 1000);
  FrameAt(1000);
  FrameAt(1400);
  screen_.Draw();
  // 255 * 400 / 1000 = 102.
  const uint32_t colour = Argb(102, 255, 255, 255);
  const uint32_t a = BlendPixel(ShadeTexel(kPic, colour, plat::raster::AlphaOp::Modulate), kBlack);
  // The band's green of 200 is 0xC8.
  const uint32_t b = BlendPixel(ShadeTexel(0xFF00C800, colour, plat::raster::AlphaOp::Modulate), kBlack);
  std::vector<uint32_t> want;
  // Rows 95 to 114 take in five plain rows on each side of the band at 100 to 109, so a shift by
  // one row would fail. The order, row by row, matches Region.
  for (int y = 95; y < 115; ++y)
    for (int x = 0; x < 800; ++x) want.push_back(y >= 100 && y < 110 ? b : a);
  EXPECT_EQ(screen_.Region(0, 95, 800, 20), want);
}

}  // namespace
