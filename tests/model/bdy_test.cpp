// Standing pictures: the picture names from the daughter's state, the slots and handles, and the
// fades and slides frame by frame.
#include "model/bdy.h"

#include <gtest/gtest.h>

#include "core/mime.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "core/ui_queries.h"
#include "model/moe.h"
#include "model/musume_codes.h"
#include "room_fixture.h"

namespace {

// Tests the standing pictures in two layers: a table of looks goes through the naming function,
// and then a live Bdy runs inside the room fixture. The live tests follow one path: Create gives a
// handle, Load binds the pictures but leaves them hidden, Show or SlideIn starts a movement, Step
// advances it frame by frame, and Hide or SlideOut ends with the picture hidden. A movement is
// still at its starting point after its first Step, so the timed checks run one frame before the
// frame that carries a measured time.
struct NameCase {
  BdyLook look;
  const char* body;
  const char* face;  // "" for none
  const char* face_anim;
};

// The body name joins stage, two-digit dress, letter and cup group: term 4, dress 12, body type 0
// and cup 6 give 2, 12, s and 2. In these rows terms 1 and 2 are stage 1, 3 and 4 are stage 2, 6
// and 7 are stage 3. Body type 1 gives f, but condition 12 gives s even for type 1.
TEST(BdyNames, FollowStageDressBodyCupConditionAndExpression) {
  // term, body type, cup, dress, condition, personality, health rank
  const NameCase cases[] = {
      {{4, 0, 6, 12, 0, 3, 0}, "bdy\\g212s2", "bdy\\g25s", "bdy\\mm\\g25s.mm"},
      {{1, 1, 8, 80, 0, 1, 0}, "bdy\\g180f0", "bdy\\g17f", "bdy\\mm\\g17f.mm"},  // stage 1: cup group 0
      {{3, 0, 9, 80, 0, 2, 0}, "bdy\\g280s2", "bdy\\g21s", "bdy\\mm\\g21s.mm"},  // stage 2: at most 2
      {{7, 0, 9, 80, 0, 4, 0}, "bdy\\g380s3", "bdy\\g38s", "bdy\\mm\\g38s.mm"},  // stage 3: cup group 3
      {{7, 1, 9, 32, 0, 5, 0}, "bdy\\g332f2", "bdy\\g36f", "bdy\\mm\\g36f.mm"},  // dress 32: at most 2
      {{7, 1, 2, 80, 0, 6, 0}, "bdy\\g380f1", "bdy\\g34f", "bdy\\mm\\g34f.mm"},
      {{6, 0, 5, 80, 0, 7, 0}, "bdy\\g380s2", "bdy\\g33s", "bdy\\mm\\g33s.mm"},
      {{1, 0, 0, 80, 0, 8, 4}, "bdy\\g180s0", "bdy\\g19s", "bdy\\mm\\g19s.mm"},  // poor health: 9
      {{1, 0, 0, 80, 0, 0, 3}, "bdy\\g180s0", "bdy\\g10s", "bdy\\mm\\g10s.mm"},
      {{1, 0, 0, 80, 5, 3, 0}, "bdy\\g180s0", "bdy\\g10s", "bdy\\mm\\g10s.mm"},  // another condition: 0
      // The plain face form: the prefix names stage, dress and letter.
      {{2, 0, 0, 81, 0, 3, 0}, "bdy\\g181s0", "bdy\\g181s15", "bdy\\mm\\g181s15.mm"},
      {{1, 0, 0, 40, 0, 1, 0}, "bdy\\g140s0", "bdy\\g140s17", "bdy\\mm\\g140s17.mm"},
      {{1, 1, 0, 1, 0, 1, 0}, "bdy\\g101f0", "bdy\\g101f17", "bdy\\mm\\g101f17.mm"},
      {{1, 0, 0, 1, 0, 1, 0}, "bdy\\g101s0", "bdy\\g17s", "bdy\\mm\\g17s.mm"},  // 101 plain only with f
      {{6, 0, 0, 4, 0, 1, 0}, "bdy\\g304s0", "bdy\\g304s37", "bdy\\mm\\g304s37.mm"},
      // Bad conditions: their dresses, cup group 0 and no face.
      {{4, 1, 6, 12, 10, 3, 0}, "bdy\\g291f0", "", ""},
      {{4, 1, 6, 12, 11, 3, 0}, "bdy\\g292f0", "", ""},
      {{4, 1, 6, 12, 12, 3, 0}, "bdy\\g290s0", "", ""},
  };
  for (const NameCase& c : cases) {
    const BdyNames n = BdyPictureNames(c.look);
    SCOPED_TRACE(c.body);
    EXPECT_EQ(n.body, c.body);
    EXPECT_EQ(n.face, c.face);
    EXPECT_EQ(n.face_anim, c.face_anim);
  }
}

class BdyTest : public RoomTest {
 protected:
  static void SetUpTestSuite() {
    RoomTest::SetUpTestSuite();
    Picture("bdy/g180s0.bm", 512, 600, kTagRoom1);
    Picture("bdy/g10s.bm", 192, 96, kTagRoom2);
    // Both frames sit at (-48, -540), counted from the picture's centre and from row 600, and take
    // the left and right 96 by 96 cells of the face picture. With the centre at 300 the face
    // covers x 252 to 347 and y 60 to 155.
    Anim("bdy/mm/g10s.mm", {Bank({{-48, -540, 0, 0, 96, 96}, {-48, -540, 96, 0, 96, 96}}, 15, false)});
  }
  void SetUp() override {
    RoomTest::SetUp();
    cBdy = &bdy;
    // Dress 80 makes the daughter's look resolve to g180s0, the one body picture this suite
    // provides.
    cMusume->SetDress(80);
  }
  void TearDown() override {
    cBdy = nullptr;
    // Delete on an empty slot just returns 0xffff, so the loop needs no record of which slots a
    // test filled. It runs before the base fixture is torn down.
    for (int s = 0; s < Bdy::kSlots; ++s) bdy.Delete(Bdy::kHandleBase | s);
    RoomTest::TearDown();
  }
  SprRec* Body(int32_t h) {
    SprRec* r = nullptr;
    SPRgetPtr(bdy.Get(h)->Sprite(), &r);
    return r;
  }
  // Frames until the picture's movement has ended.
  void Run(int32_t h, int frames = 60) {
    // The cap keeps a movement that never ends from hanging the test; the checks after the call
    // then fail instead. No frame runs if the state is already 0, so a movement must be under way
    // as soon as Show, Hide or a slide returns.
    for (int i = 0; i < frames && bdy.Get(h)->State() != 0; ++i) Frame([&] { bdy.Step(); });
  }
  Bdy bdy;
};

TEST_F(BdyTest, SlotsAndHandles) {
  int32_t h[4] = {};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(bdy.Create(&h[i]), 0);
    EXPECT_EQ(h[i], 0x220000 | i);
  }
  // Starts away from 0 so that the check below proves a refused Create clears its output.
  int32_t fifth = 123;
  EXPECT_EQ(bdy.Create(&fifth), 0xffff);
  EXPECT_EQ(fifth, 0);
  // One slot past the last, a different base with slot 0, one below the base, and zero: both the
  // base and the slot number are checked.
  for (int32_t bad : {0x220004, 0x230000, 0x21FFFF, 0})
    for (auto op : {&Bdy::Delete, &Bdy::Load, &Bdy::Show, &Bdy::Hide}) EXPECT_EQ((bdy.*op)(bad), 0xffff) << bad;
  EXPECT_EQ(bdy.SlideIn(0x220005, 1, 100), 0xffff);
  EXPECT_EQ(bdy.Delete(h[2]), 0);
  EXPECT_EQ(bdy.Delete(h[2]), 0xffff);  // now empty
  EXPECT_EQ(bdy.IsShown(h[2]), 0);
  int32_t again = 0;
  EXPECT_EQ(bdy.Create(&again), 0);
  // The handle is only base plus slot number, so an old copy of a deleted handle now names the new
  // picture.
  EXPECT_EQ(again, h[2]);  // the first empty slot
}

TEST_F(BdyTest, LoadNamesThePicturesOfTheDaughtersState) {
  int32_t h = 0;
  ASSERT_EQ(bdy.Create(&h), 0);
  ASSERT_EQ(bdy.Load(h), 0);
  SprRec* r = Body(h);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->part_count, 1);
  int index = -1;
  ASSERT_EQ(TPXcheckHandle(r->parts[0].texture, &index), 0);
  EXPECT_STREQ(TPXgetRec(index)->name, "bdy\\g180s0.bm");
  EXPECT_EQ(r->parts[0].width, 512);
  EXPECT_EQ(r->parts[0].height, 600);
  EXPECT_EQ(r->layer, 120);
  // The sprite's x is its left edge and the centre is 400 until SetCenter changes it: 400 - 512 /
  // 2 = 144.
  EXPECT_EQ(r->x, 144);
  EXPECT_EQ(r->y, 0);
  EXPECT_FALSE(r->visible);
  EXPECT_NE(bdy.Get(h)->FaceAnim(), 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(BdyTest, FadeInShowsTheBodyAndFaceThenFadeOutHidesThem) {
  int32_t h = 0;
  ASSERT_EQ(bdy.Create(&h), 0);
  ASSERT_EQ(bdy.Load(h), 0);
  bdy.SetCenter(h, 300);
  EXPECT_EQ(bdy.IsAnyMoving(), 0);
  ASSERT_EQ(bdy.Show(h), 0);
  Frame([&] { bdy.Step(); });
  EXPECT_EQ(bdy.IsShown(h), 1);
  EXPECT_EQ(BdyIsAnyMoving(), 1);
  EXPECT_EQ(Body(h)->x, 300 - 256);
  Frame([&] { bdy.Step(); }, 400, 300, 0, 250);  // half-way
  // Half of 255 is 127.5, so the tolerance accepts rounding either way.
  EXPECT_NEAR(Body(h)->alpha, 127, 1);
  Run(h);
  EXPECT_EQ(Body(h)->alpha, 255);
  // The back buffer shows the body texel at the picture's position, and the face over it.
  Draw();
  // Screen column 54 is texel column 10 of the body and lies left of the face, so the face cannot
  // hide it.
  EXPECT_EQ(At(300 - 256 + 10, 200), RoomTexel(kTagRoom1, 10, 200));
  const uint32_t face = At(300, 70);  // the face stands at (centre - 48, 600 - 540)
  // Only the tag bits are compared, because either animation cell may be showing at this moment.
  EXPECT_EQ(face >> 21 & 7, kTagRoom2);
  ASSERT_EQ(bdy.Hide(h), 0);
  Run(h);
  EXPECT_EQ(bdy.IsShown(h), 0);
  EXPECT_EQ(bdy.IsAnyMoving(), 0);
}

TEST_F(BdyTest, SlidesRunFromAndToTheSides) {
  int32_t h = 0;
  ASSERT_EQ(bdy.Create(&h), 0);
  ASSERT_EQ(bdy.Load(h), 0);
  bdy.SetCenter(h, 500);
  ASSERT_EQ(bdy.SlideIn(h, 2, 400), 0);  // from the right
  Frame([&] { bdy.Step(); });
  // The slide starts with the left edge at 800: 1056 - 256.
  EXPECT_EQ(bdy.Get(h)->X(), 1056);
  Frame([&] { bdy.Step(); }, 400, 300, 0, 200);
  EXPECT_NEAR(bdy.Get(h)->X(), (1056 + 500) / 2, 2);
  Run(h);
  EXPECT_EQ(bdy.Get(h)->X(), 500);
  EXPECT_EQ(Body(h)->x, 500 - 256);
  EXPECT_EQ(bdy.IsShown(h), 1);
  ASSERT_EQ(bdy.SlideOut(h, 1, 300), 0);  // to the left
  Frame([&] { bdy.Step(); });
  Frame([&] { bdy.Step(); }, 400, 300, 0, 150);
  // The way out ends at centre -256, where the right edge reaches 0; half-way from 500 is 122.
  EXPECT_NEAR(bdy.Get(h)->X(), (500 - 256) / 2, 2);
  Run(h);
  EXPECT_EQ(bdy.IsShown(h), 0);
  // Sliding out also puts the centre back to 400, so the 500 set earlier does not carry over to
  // the next showing.
  EXPECT_EQ(bdy.Get(h)->X(), 400);
  EXPECT_EQ(Body(h)->x, 144);
}

TEST_F(BdyTest, TheFiguresTipWaitsWhileAStandingPictureIsUp) {
  Moe moe;
  moe.SetActive(1);
  moe.NextAction();
  int32_t h = 0;
  ASSERT_EQ(bdy.Create(&h), 0);
  ASSERT_EQ(bdy.Load(h), 0);
  ASSERT_EQ(bdy.Show(h), 0);
  for (int i = 0; i < 45; ++i)
    Frame([&] {
      bdy.Step();
      moe.Step();
    });
  ASSERT_EQ(UiAnyBodyMoving(), 1);
  EXPECT_EQ(cTips->Shown(), 0);
  ASSERT_EQ(bdy.Hide(h), 0);
  for (int i = 0; i < 45; ++i)
    Frame([&] {
      bdy.Step();
      moe.Step();
    });
  EXPECT_EQ(UiAnyBodyMoving(), 0);
  // These 45 frames cover both the fade-out and the tip's appearance, while the same number with
  // the picture up brought no tip.
  EXPECT_EQ(cTips->Shown(), 1);  // resting over the figure
}

}  // namespace
