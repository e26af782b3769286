// The software device: clears, scenes, presents into the front buffer, the lost cycle, textures.
#include "platform/device.h"

#include <gtest/gtest.h>

#include "platform/device_sprite.h"

namespace {

std::unique_ptr<plat::Device> NewDevice() {
  auto d = plat::Device::Create(plat::PresentParams{});
  EXPECT_TRUE(d);
  return d;
}

TEST(Device, ClearsTheWholeTargetOrClippedRectanglesWithColourAndDepth) {
  auto d = NewDevice();
  ASSERT_EQ(d->Clear({}, plat::kClearTarget | plat::kClearZBuffer, 0xFF112233u, 0.5f), plat::DeviceResult::Ok);
  EXPECT_EQ(d->BackBuffer().At(0, 0), 0xFF112233u);
  EXPECT_EQ(d->BackBuffer().At(799, 599), 0xFF112233u);
  EXPECT_EQ(d->DepthAt(400, 300), 32768);
  // The first two rectangles reach past the target and are clipped; the third has its left edge
  // right of its right edge and is therefore empty. Right and bottom edges are exclusive, so the
  // first one fills x 0 to 9 and y 0 to 2.
  const plat::Rect rects[] = {{-5, -5, 10, 3}, {790, 598, 900, 700}, {50, 50, 40, 60}};
  d->Clear(rects, plat::kClearTarget, 0xFF000000u, 0.0f);
  EXPECT_EQ(d->BackBuffer().At(0, 0), 0xFF000000u);
  EXPECT_EQ(d->BackBuffer().At(9, 2), 0xFF000000u);
  EXPECT_EQ(d->BackBuffer().At(10, 2), 0xFF112233u);
  EXPECT_EQ(d->BackBuffer().At(9, 3), 0xFF112233u);
  EXPECT_EQ(d->BackBuffer().At(799, 599), 0xFF000000u);
  EXPECT_EQ(d->BackBuffer().At(45, 55), 0xFF112233u);  // empty rectangle
  EXPECT_EQ(d->DepthAt(0, 0), 32768);                  // target only
  d->Clear({}, plat::kClearZBuffer, 0, 1.0f);
  EXPECT_EQ(d->DepthAt(0, 0), 0xFFFF);
  EXPECT_EQ(d->BackBuffer().At(799, 599), 0xFF000000u);
}

// A scene cannot be opened inside another or closed when none is open, and presenting is refused
// until the open scene ends.
TEST(Device, ScenesNestOnceAndPresentHandsTheFrameToThePresenter) {
  auto d = NewDevice();
  EXPECT_EQ(d->EndScene(), plat::DeviceResult::InvalidCall);
  EXPECT_EQ(d->BeginScene(), plat::DeviceResult::Ok);
  EXPECT_EQ(d->BeginScene(), plat::DeviceResult::InvalidCall);
  EXPECT_EQ(d->Present(), plat::DeviceResult::InvalidCall);
  EXPECT_EQ(d->EndScene(), plat::DeviceResult::Ok);

  std::vector<uint32_t> seen;
  // The handler is shared by the whole process and this one refers to a local vector, so the
  // previous handler is put back before the test ends.
  auto previous = plat::SetPresentHandler([&](const plat::Surface& f) { seen.push_back(f.At(1, 1)); });
  d->Clear({}, plat::kClearTarget, 0xFFAA0000u, 1.0f);
  EXPECT_EQ(d->Present(), plat::DeviceResult::Ok);
  d->Clear({}, plat::kClearTarget, 0xFF00BB00u, 1.0f);
  EXPECT_EQ(d->Present(), plat::DeviceResult::Ok);
  plat::SetPresentHandler(previous);
  EXPECT_EQ(seen, (std::vector<uint32_t>{0xFFAA0000u, 0xFF00BB00u}));
  EXPECT_EQ(d->FrontBuffer().At(5, 5), 0xFF00BB00u);
  EXPECT_EQ(d->PresentCount(), 2u);
  // Two buffers flip: the back buffer is now the frame presented before.
  EXPECT_EQ(d->BackBuffer().At(5, 5), 0xFFAA0000u);
}

// The device goes from Lost to NotReset to Ok. Each failed Present uses up one lost frame, so
// ForceLoss(2) needs two of them before a reset is possible, and while it is still Lost even Reset
// is refused.
TEST(Device, ForcedLossLastsNPresentsThenWaitsForAReset) {
  auto d = NewDevice();
  auto sprite = plat::Sprite::Create(d.get());
  d->ForceLoss(2);
  EXPECT_EQ(d->TestCooperativeLevel(), plat::DeviceResult::Lost);
  EXPECT_EQ(d->Clear({}, plat::kClearTarget, 0, 1.0f), plat::DeviceResult::Lost);
  EXPECT_EQ(d->BeginScene(), plat::DeviceResult::Lost);
  EXPECT_EQ(d->Reset(plat::PresentParams{}), plat::DeviceResult::Lost);
  EXPECT_EQ(d->Present(), plat::DeviceResult::Lost);
  EXPECT_EQ(d->TestCooperativeLevel(), plat::DeviceResult::Lost);
  EXPECT_EQ(d->Present(), plat::DeviceResult::Lost);
  EXPECT_EQ(d->TestCooperativeLevel(), plat::DeviceResult::NotReset);
  // Being ready for a reset is not enough to present; the call keeps failing, and failed presents
  // are not counted.
  EXPECT_EQ(d->Present(), plat::DeviceResult::Lost);
  EXPECT_EQ(d->PresentCount(), 0u);
  // A live sprite interface must be released before the reset.
  EXPECT_EQ(d->Reset(plat::PresentParams{}), plat::DeviceResult::InvalidCall);
  // Releasing the sprite is what lets the next Reset succeed; until then it answers InvalidCall.
  sprite.reset();
  plat::PresentParams full;
  full.windowed = false;
  EXPECT_EQ(d->Reset(full), plat::DeviceResult::Ok);
  EXPECT_FALSE(d->Params().windowed);
  EXPECT_EQ(d->TestCooperativeLevel(), plat::DeviceResult::Ok);
  EXPECT_EQ(d->Present(), plat::DeviceResult::Ok);
  // A loss of 0 frames is ready to reset at once.
  d->ForceLoss(0);
  EXPECT_EQ(d->TestCooperativeLevel(), plat::DeviceResult::NotReset);
}

TEST(Device, CreationAndTextureFailuresCanBeForced) {
  // The forced failure is used up by one creation, so the second Create succeeds and sets the
  // result back to Ok.
  plat::FailNextDeviceCreate(plat::DeviceResult::OutOfVideoMemory);
  plat::DeviceResult r = plat::DeviceResult::Ok;
  EXPECT_FALSE(plat::Device::Create(plat::PresentParams{}, &r));
  EXPECT_EQ(r, plat::DeviceResult::OutOfVideoMemory);
  auto d = plat::Device::Create(plat::PresentParams{}, &r);
  ASSERT_TRUE(d);
  EXPECT_EQ(r, plat::DeviceResult::Ok);

  d->FailTextureCreates(1);
  EXPECT_FALSE(d->CreateTexture(16, 16, &r));
  EXPECT_EQ(r, plat::DeviceResult::OutOfVideoMemory);
  EXPECT_TRUE(d->CreateTexture(16, 16));
}

// Each side must be a power of two from 1 to 2048, and the sides need not be equal: 1 x 2048
// passes, while 300, 0, 4096 and -16 fail.
TEST(Texture, SidesArePowersOfTwoAndLockIsExclusive) {
  struct Case {
    int w, h;
    bool ok;
  };
  for (Case c : {Case{16, 16, true}, Case{1, 2048, true}, Case{512, 32, true}, Case{300, 32, false}, Case{0, 16, false},
                 Case{4096, 16, false}, Case{-16, 16, false}})
    EXPECT_EQ(plat::Texture::Create(c.w, c.h) != nullptr, c.ok) << c.w << " x " << c.h;
  auto t = plat::Texture::Create(32, 16);
  EXPECT_EQ(t->Pixel(31, 15), 0u);  // transparent black
  plat::LockedRect lr;
  EXPECT_FALSE(t->Unlock());
  ASSERT_TRUE(t->Lock(&lr));
  // The pitch counts pixels, not bytes, so the last pixel of this 32 x 16 texture is at 32 * 15 +
  // 31 = 511.
  EXPECT_EQ(lr.pitch, 32);
  // The refused second lock must leave lr as it was, because the next line still writes through
  // it.
  EXPECT_FALSE(t->Lock(&lr));
  lr.pixels[lr.pitch * 15 + 31] = 0x12345678u;
  EXPECT_TRUE(t->Unlock());
  EXPECT_EQ(t->Pixel(31, 15), 0x12345678u);
}

}  // namespace
