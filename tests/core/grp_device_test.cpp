// The device layer: creation failures, the frame gate, scene clears, flip parity, the blank band
// and the lost-device recovery that brings every texture and the sprites back.
#include <gtest/gtest.h>

#include <cstring>

#include "core/graphics_fixture.h"
#include "platform/clock.h"
#include "platform/texture.h"

namespace {

using GrpTest = GraphicsTest;

int reloads = 0;

void MarkAsPicture(int index) {
  std::strcpy(TPXgetRec(index)->name, "title.bm");
  TPXgetRec(index)->kind = TpxKind::File;
}

int ReloadPicture(int index) {
  ++reloads;
  int status = TPXcreateAt(index, 32, 32, "pic");
  if (status == kTpxOk) MarkAsPicture(index);
  return status;
}

TEST_F(GrpTest, DeviceCreationFailuresReportTheKnownCauses) {
  SPRterm();
  TPXreleaseAll();
  GRPreleaseDevice();
  struct Case {
    plat::DeviceResult why;
    const char* text;  // null: no box
  };
  for (Case c : {Case{plat::DeviceResult::OutOfVideoMemory, "Direct3D進行處理時所需的顯示卡記憶體不足"},
                 Case{plat::DeviceResult::NotAvailable, "這個硬體不支援所指定的技術"},
                 Case{plat::DeviceResult::InvalidCall, nullptr}}) {
    boxes.boxes.clear();
    plat::FailNextDeviceCreate(c.why);
    EXPECT_NE(GRPcreateDevice(), 0);
    EXPECT_EQ(GRPgetDevice(), nullptr);
    if (c.text) {
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].caption, "GRPcreate");
      EXPECT_EQ(boxes.boxes[0].TextUtf8(), c.text);
    } else {
      EXPECT_TRUE(boxes.boxes.empty());
    }
  }
  // With no device every call is a no-op.
  GRPbeginScene();
  GRPendScene();
  GRPflip();
  GRPpresentBlank();
  GRPreset();
  EXPECT_EQ(GRPgetFlipParity(), 1);
  ASSERT_EQ(GRPcreateDevice(), 0);
}

TEST_F(GrpTest, TheFrameGateOpensOncePerSixtiethAndDoesNotCatchUp) {
  plat::SetFixedStep(true);
  EXPECT_EQ(GRPwaitFrame(), 1);
  EXPECT_EQ(GRPwaitFrame(), 0);
  plat::AdvanceFixedStepTick();
  EXPECT_EQ(GRPwaitFrame(), 1);
  EXPECT_EQ(GRPwaitFrame(), 0);
  plat::AdvanceFixedStepTick(5);  // late: one frame, not five
  EXPECT_EQ(GRPwaitFrame(), 1);
  EXPECT_EQ(GRPwaitFrame(), 0);
  plat::SetFixedStep(false);
}

TEST_F(GrpTest, BeginSceneClearsToOpaqueBlackAndDepthOne) {
  Dev().Clear({}, plat::kClearTarget | plat::kClearZBuffer, 0xFF123456u, 0.0f);
  EXPECT_EQ(GRPbeginScene(), 0);
  EXPECT_TRUE(Dev().InScene());
  EXPECT_EQ(At(0, 0), 0xFF000000u);
  EXPECT_EQ(At(799, 599), 0xFF000000u);
  EXPECT_EQ(Dev().DepthAt(400, 300), 0xFFFF);
  EXPECT_TRUE(Dev().States().z_enable);
  GRPendScene();
  EXPECT_FALSE(Dev().InScene());
}

TEST_F(GrpTest, FlipParityStartsAtOneAndTogglesWithEveryPresent) {
  EXPECT_EQ(GRPgetFlipParity(), 1);
  GRPflip();
  EXPECT_EQ(GRPgetFlipParity(), 0);
  GRPflip();
  EXPECT_EQ(GRPgetFlipParity(), 1);
  EXPECT_EQ(Dev().PresentCount(), 2u);
  GRPflipAlign();  // parity 1: nothing presented
  EXPECT_EQ(Dev().PresentCount(), 2u);
  GRPflip();
  GRPflipAlign();  // parity 0: one more present
  EXPECT_EQ(GRPgetFlipParity(), 1);
  EXPECT_EQ(Dev().PresentCount(), 4u);
  GRPflip();
  GRPreset();
  EXPECT_EQ(GRPgetFlipParity(), 1);
  EXPECT_EQ(GRPisWindowed(), 1);
  GRPsetRenderEnable(0);
  EXPECT_EQ(GRPgetRenderEnable(), 0);
  GRPsetRenderEnable(1);
}

TEST_F(GrpTest, PresentBlankBlacksTheMenuBandOfTheShownFrame) {
  const uint32_t grey = 0xFF808080u;
  Dev().Clear({}, plat::kClearTarget, grey, 1.0f);
  GRPflip();
  Dev().Clear({}, plat::kClearTarget, grey, 1.0f);
  GRPflip();
  GRPflip();  // parity 0 now
  ASSERT_EQ(GRPgetFlipParity(), 0);
  GRPpresentBlank();
  plat::Surface front = Dev().FrontBuffer();
  EXPECT_EQ(front.At(0, 0), 0xFF000000u);
  EXPECT_EQ(front.At(799, 35), 0xFF000000u);
  EXPECT_EQ(front.At(0, 36), grey);
  EXPECT_EQ(front.At(799, 599), grey);
  EXPECT_EQ(GRPgetFlipParity(), 1);  // align + two presents from 0
}

TEST_F(GrpTest, ALostDeviceResetsAndEveryTextureComesBack) {
  int32_t blank = Texture(300, 20, TpxColor{255, 255, 0, 0}, "text");
  int32_t other = Texture(64, 64, TpxColor{255, 0, 255, 0}, "other");
  // A picture slot whose loader hook makes it again (the file loader plugs in the same way).
  reloads = 0;
  int32_t pic = Texture(32, 32, TpxColor{255, 0, 0, 255}, "pic");
  MarkAsPicture(pic & 0xFFFF);
  TPXgetRec(pic & 0xFFFF)->reload = ReloadPicture;
  SprPart part;
  Sprite(0, 0, 0, &part, other, 64, 64);
  Frame();
  EXPECT_EQ(At(10, 10), 0xFF00FF00u);
  GRPflip();
  ASSERT_EQ(GRPgetFlipParity(), 0);
  FormatMessage("stale");

  Dev().ForceLoss(2);
  for (int frame = 0; frame < 2; ++frame) {
    Frame();  // the clear fails: no scene is begun, nothing drawn
    EXPECT_FALSE(Dev().InScene());
    GRPflip();
    EXPECT_EQ(GRPgetFlipParity(), frame == 0 ? 0 : 1) << frame;  // the reset sets it to 1
    ASSERT_FALSE(plat::TraceLog().empty());
    EXPECT_EQ(plat::TraceLog().back(), "GRPflip : Device Lost.\n");
  }
  // The second failed present made the device ready: GRPflip ran the reset.
  EXPECT_EQ(Dev().TestCooperativeLevel(), plat::DeviceResult::Ok);
  EXPECT_EQ(GRPgetFlipParity(), 1);
  EXPECT_EQ(MessageBuffer[0], '\0');
  EXPECT_EQ(reloads, 1);
  for (int32_t h : {blank, other, pic}) ASSERT_NE(TPXgetTexture(h), nullptr) << std::hex << h;
  EXPECT_EQ(TPXgetTexture(blank)->Width(), 512);
  EXPECT_EQ(TPXgetTexture(blank)->Height(), 32);
  EXPECT_EQ(TPXgetRec(blank & 0xFFFF)->width, 300);
  EXPECT_EQ(std::memcmp(TPXgetRec(blank & 0xFFFF)->name, "*\0text", 7), 0);
  EXPECT_STREQ(TPXgetRec(pic & 0xFFFF)->name, "title.bm");
  // Blank contents are gone until their owner draws them again; the sprites draw again.
  EXPECT_EQ(TPXgetTexture(other)->Pixel(0, 0), 0u);
  TpxColor green{255, 0, 255, 0};
  TPXfillRect(other, 0, 0, 64, 64, &green);
  Frame();
  EXPECT_EQ(At(10, 10), 0xFF00FF00u);
}

TEST_F(GrpTest, ATextureThatCannotBeMadeAgainKeepsItsSlotForItsOwner) {
  int32_t a = Texture(16, 16, TpxColor{255, 1, 1, 1}, "a");
  int32_t b = Texture(16, 16, TpxColor{255, 2, 2, 2}, "b");
  Dev().ForceLoss(0);
  Dev().FailTextureCreates(1);  // a's reload fails
  GRPflip();
  EXPECT_EQ(TPXgetTexture(a), nullptr);
  EXPECT_NE(TPXgetTexture(b), nullptr);
  // The next creation does not take a's slot.
  int32_t c = 0;
  ASSERT_EQ(TPXcreate(&c, 16, 16, "c"), 0);
  EXPECT_EQ(c, 0x1C0002);
  // The next reset tries again; a release frees the slot.
  GRPreset();
  EXPECT_NE(TPXgetTexture(a), nullptr);
  Dev().ForceLoss(0);
  Dev().FailTextureCreates(1);
  GRPflip();
  EXPECT_EQ(TPXrelease(a), 0);
  EXPECT_EQ(TPXsearchNullTexture(), a);
}

}  // namespace
