// Sprites: handles and the record table, layer lists and draw order, and what each record field
// does to the pixels of the frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/graphics_fixture.h"
#include "platform/big5.h"
#include "platform/raster.h"

namespace {

using SprTest = GraphicsTest;

constexpr TpxColor kRed{255, 255, 0, 0};
constexpr TpxColor kGreen{255, 0, 255, 0};
constexpr TpxColor kBlue{255, 0, 0, 255};

TEST_F(SprTest, HandlesAreTaggedLowestFreeFirstAndReleaseZeroesThem) {
  SprPart part{};
  int32_t tex = Texture(16, 16, kRed);
  int32_t a = Sprite(5, 0, 0, &part, tex, 16, 16);
  int32_t b = Sprite(5, 0, 0, &part, tex, 16, 16);
  EXPECT_EQ(a, 0xEE0000);
  EXPECT_EQ(b, 0xEE0001);
  EXPECT_EQ(SPRrelease(&a), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(SPRsearchFree(), 0xEE0000);
  int32_t stale = 0xEE0000;
  EXPECT_EQ(SPRrelease(&stale), kSprError);  // a free record: error, handle zeroed
  EXPECT_EQ(stale, 0);
  for (int32_t bad : {0x1C0001, 0xEE0100, 0, -1}) {
    int32_t h = bad;
    SprRec* rec = reinterpret_cast<SprRec*>(1);
    EXPECT_EQ(SPRrelease(&h), kSprError);
    EXPECT_EQ(h, bad);
    EXPECT_EQ(SPRgetPtr(bad, &rec), kSprError);
    EXPECT_EQ(rec, nullptr);
    EXPECT_EQ(SPRshow(bad, 0), kSprError);
    EXPECT_EQ(SPRsetXY(bad, 1, 1), kSprError);
    EXPECT_EQ(SPRsetLayer(bad, 1), kSprError);
  }
  SprRec* rec = nullptr;
  ASSERT_EQ(SPRgetPtr(b, &rec), 0);
  EXPECT_EQ(rec->in_use, 1);
  EXPECT_EQ(rec->visible, 1);
  EXPECT_EQ(rec->scale_x, 1.0f);
  EXPECT_EQ(SPRsetXY(b, 7, 9), 0);
  EXPECT_EQ(rec->x, 7);
  EXPECT_EQ(rec->y, 9);
}

TEST_F(SprTest, The257thSpriteIsRefusedWithItsMessage) {
  SprPart part{};
  SprRec desc{};
  desc.layer = 3;
  desc.parts = &part;
  for (int i = 0; i < 256; ++i) {
    int32_t h = 0;
    ASSERT_EQ(SPRcreate(&h, &desc), 0);
  }
  int32_t h = 123;
  EXPECT_EQ(SPRcreate(&h, &desc), kSprError);
  EXPECT_EQ(h, 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "SPRcreate");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "函數作成失敗");
  // Silent while the popup switch is off.
  PopupSwitch = 0;
  EXPECT_EQ(SPRcreate(&h, &desc), kSprError);
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(SprTest, LayersOutsideTheTableAreRefused) {
  SprPart part{};
  SprRec desc{};
  desc.parts = &part;
  for (int layer : {-1, 256, 100000}) {
    desc.layer = layer;
    int32_t h = 55;
    EXPECT_EQ(SPRcreate(&h, &desc), kSprError);
    EXPECT_EQ(h, 0);
  }
  EXPECT_EQ(SPRsearchFree(), 0xEE0000);
  desc.layer = 0;
  int32_t h = 0;
  ASSERT_EQ(SPRcreate(&h, &desc), 0);
  EXPECT_EQ(SPRsetLayer(h, 256), kSprError);
  SprRec* rec = nullptr;
  SPRgetPtr(h, &rec);
  EXPECT_EQ(rec->layer, 0);
}

TEST_F(SprTest, LowerLayersLieOnTopAndLinkOrderDecidesWithinALayer) {
  SprPart pr, pg, pb;
  int32_t red = Texture(16, 16, kRed), green = Texture(16, 16, kGreen), blue = Texture(16, 16, kBlue);
  // Created top first: layer order must still put layer 2 over layer 9.
  Sprite(2, 0, 0, &pr, red, 16, 16);
  Sprite(9, 8, 0, &pg, green, 16, 16);
  // Same layer: the one linked later is drawn over the earlier.
  int32_t b = Sprite(9, 100, 0, &pb, blue, 16, 16);
  SprPart pr2;
  Sprite(9, 108, 0, &pr2, red, 16, 16);
  Frame();
  EXPECT_EQ(At(10, 4), 0xFFFF0000u);  // red over green
  EXPECT_EQ(At(20, 4), 0xFF00FF00u);
  EXPECT_EQ(At(110, 4), 0xFFFF0000u);  // the later red over the earlier blue
  EXPECT_EQ(At(104, 4), 0xFF0000FFu);
  // Moving the blue sprite to its own layer puts it at the end of the list (on top), scale reset.
  SprRec* rec = nullptr;
  SPRgetPtr(b, &rec);
  rec->scale_x = 3.0f;
  rec->subtract = 1;
  SPRshow(b, 0);
  EXPECT_EQ(SPRsetLayer(b, 9), 0);
  EXPECT_EQ(rec->scale_x, 1.0f);
  EXPECT_EQ(rec->subtract, 0);
  EXPECT_EQ(rec->visible, 0);  // kept through the move
  SPRshow(b, 1);
  Frame();
  EXPECT_EQ(At(110, 4), 0xFF0000FFu);
  // Released sprites leave the list without breaking it.
  int32_t h = b;
  SPRrelease(&h);
  Frame();
  EXPECT_EQ(At(104, 4), 0xFF000000u);
  EXPECT_EQ(At(110, 4), 0xFFFF0000u);
}

TEST_F(SprTest, ScaleGrowsAPieceAboutItsOwnCentre) {
  // A 100 x 50 part at offset (10, 20), scale 2: it covers (-40, -5) to (160, 95) from the origin.
  int32_t tex = Texture(128, 64, kGreen);
  SprPart part{10, 20, tex, 0, 0, 100, 50};
  const SprRec desc = SPRdesc(0, 200, 100, &part);
  int32_t h = 0;
  ASSERT_EQ(SPRcreate(&h, &desc), 0);
  SprRec* rec = nullptr;
  SPRgetPtr(h, &rec);
  rec->scale_x = rec->scale_y = 2.0f;
  Frame();
  EXPECT_EQ(At(160, 95), 0xFF00FF00u);
  EXPECT_EQ(At(359, 194), 0xFF00FF00u);
  EXPECT_EQ(At(159, 95), 0xFF000000u);
  EXPECT_EQ(At(160, 94), 0xFF000000u);
  EXPECT_EQ(At(360, 194), 0xFF000000u);
  EXPECT_EQ(At(359, 195), 0xFF000000u);
}

TEST_F(SprTest, ColourModulatesAndSubtractChangesOnlyItsOwnSprite) {
  int32_t tex = Texture(16, 16, TpxColor{200, 0x80, 0x40, 0xFF});
  SprPart p1, p2;
  int32_t a = Sprite(1, 0, 0, &p1, tex, 16, 16);
  int32_t b = Sprite(1, 40, 0, &p2, tex, 16, 16);
  SprRec *ra = nullptr, *rb = nullptr;
  SPRgetPtr(a, &ra);
  SPRgetPtr(b, &rb);
  ra->alpha = 50;
  ra->subtract = 1;
  rb->alpha = 128;
  rb->red = 0x80;
  Frame();
  using plat::raster::BlendPixel;
  // Subtract: alpha 200 - 50 = 150, colour white. The next sprite modulates again: 200 * 128.
  EXPECT_EQ(At(0, 0), BlendPixel(0x968040FFu, 0xFF000000u));
  EXPECT_EQ(At(40, 0), BlendPixel(0x644040FFu, 0xFF000000u));
  EXPECT_EQ(At(40, 0), 0xC2191964u);
}

TEST_F(SprTest, HiddenAlphaZeroEmptyPartsAndMissingTexturesDrawNothing) {
  int32_t tex = Texture(16, 16, kRed);
  int32_t gone = Texture(16, 16, kBlue);
  SprPart hidden, faint, sub0;
  int32_t h1 = Sprite(0, 0, 0, &hidden, tex, 16, 16);
  SPRshow(h1, 0);
  int32_t h2 = Sprite(0, 20, 0, &faint, tex, 16, 16, 0);
  int32_t h3 = Sprite(0, 40, 0, &sub0, tex, 16, 16, -5);
  SprRec* r3 = nullptr;
  SPRgetPtr(h3, &r3);
  r3->subtract = 1;  // alpha 0 or below is skipped even when subtracting
  (void)h2;
  // Three parts: width 0, height 0, then a drawn one; and a part whose texture was released.
  SprPart parts[4] = {
      {0, 0, tex, 0, 0, 0, 16}, {0, 0, tex, 0, 0, 16, 0}, {0, 0, tex, 0, 0, 8, 8}, {10, 0, gone, 0, 0, 8, 8}};
  const SprRec desc = SPRdesc(0, 100, 0, parts, 4);
  int32_t h4 = 0;
  ASSERT_EQ(SPRcreate(&h4, &desc), 0);
  ASSERT_EQ(TPXrelease(gone), 0);
  Frame();
  EXPECT_EQ(At(5, 5), 0xFF000000u);
  EXPECT_EQ(At(25, 5), 0xFF000000u);
  EXPECT_EQ(At(45, 5), 0xFF000000u);
  EXPECT_EQ(At(100, 0), 0xFFFF0000u);
  EXPECT_EQ(At(107, 7), 0xFFFF0000u);
  EXPECT_EQ(At(108, 0), 0xFF000000u);
  EXPECT_EQ(At(112, 0), 0xFF000000u);
}

TEST_F(SprTest, PositionsAndRectanglesNearTheIntegerLimitsDoNotWrap) {
  int32_t tex = Texture(16, 16, kRed);
  constexpr int32_t kMax = INT32_MAX, kMin = INT32_MIN;
  // Sprite origin plus part offset: in 32 bits these sums would wrap onto the screen.
  SprPart far_right{kMax, 0, tex, 0, 0, 16, 16};
  SprPart far_left{kMin, 0, tex, 0, 0, 16, 16};
  // Source rectangles whose far corner lies beyond 32 bits.
  SprPart wide{0, 0, tex, kMax, 0, kMax, 16};
  SprPart tall{0, 0, tex, 0, kMax - 4, 16, 16};
  struct Case {
    int x;
    SprPart* part;
  };
  for (Case c : {Case{kMax, &far_right}, Case{-1, &far_left}, Case{0, &wide}, Case{0, &tall}}) {
    const SprRec desc = SPRdesc(0, c.x, 0, c.part);
    int32_t h = 0;
    ASSERT_EQ(SPRcreate(&h, &desc), 0);
  }
  SprPart shown;
  Sprite(0, 100, 100, &shown, tex, 16, 16);
  Frame();
  for (int x : {0, 5, 13, 790, 799}) EXPECT_EQ(At(x, 5), 0xFF000000u) << x;
  EXPECT_EQ(At(0, 0), 0xFF000000u);
  EXPECT_EQ(At(105, 105), 0xFFFF0000u);
}

TEST_F(SprTest, WithoutTheSpriteInterfaceNothingIsDrawnUntilRestored) {
  int32_t tex = Texture(16, 16, kRed);
  SprPart part;
  Sprite(0, 0, 0, &part, tex, 16, 16);
  SPRreleaseD3D();
  Frame();
  EXPECT_EQ(At(0, 0), 0xFF000000u);
  SPRrestoreALL();
  Frame();
  EXPECT_EQ(At(0, 0), 0xFFFF0000u);
  SPRsetPartsTexture(&part, 0, 1);
  EXPECT_EQ(part.texture, 0);
}

TEST_F(SprTest, RestoreWithoutADeviceTracesTheFailure) {
  SPRreleaseD3D();
  SPRterm();
  TPXreleaseAll();
  GRPreleaseDevice();
  plat::ClearTraceLog();
  SPRrestoreALL();
  ASSERT_FALSE(plat::TraceLog().empty());
  EXPECT_EQ(plat::TraceLog().back(), "D3DERR_INVALIDCALL\n");
  SPRmain();  // nothing to draw with: no crash
  ASSERT_EQ(GRPcreateDevice(), 0);
}

}  // namespace
