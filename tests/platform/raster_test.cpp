// The rasteriser's pixel rules, its sampling and coverage, and the SIMD paths against the scalar
// reference on random scenes.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/device.h"
#include "platform/device_sprite.h"
#include "platform/random.h"

namespace {

using plat::raster::AlphaOp;
using plat::raster::Mul255;

TEST(RasterRules, ProductIsRoundedExactlyForAllByteValues) {
  for (uint32_t a = 0; a < 256; ++a)
    for (uint32_t b = 0; b < 256; ++b) {
      ASSERT_EQ(Mul255(a, b), static_cast<uint32_t>(std::lround(a * b / 255.0))) << a << " * " << b;
      // The SIMD kernels take the high half of t * 257 instead of (t + (t >> 8)) >> 8.
      uint32_t t = a * b + 128;
      ASSERT_EQ(Mul255(a, b), (t * 257) >> 16);
    }
}

TEST(RasterRules, ShadeAndBlendGiveTheDocumentedValues) {
  struct Case {
    uint32_t texel, colour;
    AlphaOp op;
    uint32_t shaded;
  };
  const Case cases[] = {
      {0xFF804020, 0xFF808080, AlphaOp::Modulate, 0xFF402010}, {0x80FFFFFF, 0xFF408040, AlphaOp::Modulate, 0x80408040},
      {0x40C0C0C0, 0xC0404040, AlphaOp::Modulate, 0x30303030}, {0xC8FFFFFF, 0x32FFFFFF, AlphaOp::Subtract, 0x96FFFFFF},
      {0x20FFFFFF, 0x32FFFFFF, AlphaOp::Subtract, 0x00FFFFFF},  // clamped at 0
      {0xFF202020, 0x32101010, AlphaOp::Subtract, 0xCD020202},  // colour still modulates
      {0xFF123456, 0xFFFFFFFF, AlphaOp::Modulate, 0xFF123456},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::raster::ShadeTexel(c.texel, c.colour, c.op), c.shaded) << std::hex << c.texel << " " << c.colour;
  EXPECT_EQ(plat::raster::BlendPixel(0x80FF0080, 0xFF102030), 0xBF881058u);
  EXPECT_EQ(plat::raster::BlendPixel(0x00FFFFFF, 0xFF102030), 0xFF102030u);  // alpha 0 keeps the target
  EXPECT_EQ(plat::raster::BlendPixel(0xFF123456, 0xFF102030), 0xFF123456u);  // alpha 255 replaces it
}

// A device with a sprite interface and helpers to make textures.
class RasterDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    device = plat::Device::Create(plat::PresentParams{});
    ASSERT_TRUE(device);
    sprite = plat::Sprite::Create(device.get());
    ASSERT_TRUE(sprite);
    device->Clear({}, plat::kClearTarget, 0xFF000000u, 1.0f);
  }
  std::unique_ptr<plat::Texture> Solid(int w, int h, uint32_t pixel) {
    auto t = device->CreateTexture(w, h);
    plat::LockedRect lr;
    t->Lock(&lr);
    for (int i = 0; i < w * h; ++i) lr.pixels[i] = pixel;
    t->Unlock();
    return t;
  }
  // Texel (x, y) = 0xFF000000 | x << 8 | y, so a pixel tells which texel it sampled.
  std::unique_ptr<plat::Texture> Coded(int w, int h) {
    auto t = device->CreateTexture(w, h);
    plat::LockedRect lr;
    t->Lock(&lr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) lr.pixels[y * lr.pitch + x] = 0xFF000000u | x << 8 | y;
    t->Unlock();
    return t;
  }
  void DrawOne(const plat::Texture* t, plat::Rect src, float sx, float sy, float x, float y, uint32_t colour,
               plat::TextureOp op = plat::TextureOp::Modulate) {
    sprite->Begin();
    device->States().alpha_op = op;
    sprite->Draw(t, src, sx, sy, x, y, colour);
    device->States().alpha_op = plat::TextureOp::Modulate;
    sprite->End();
  }
  uint32_t At(int x, int y) { return device->BackBuffer().At(x, y); }

  std::unique_ptr<plat::Device> device;
  std::unique_ptr<plat::Sprite> sprite;
};

TEST_F(RasterDraw, ModulateSubtractAndBlendReachTheBackBuffer) {
  device->Clear({}, plat::kClearTarget, 0xFF102030u, 1.0f);
  auto opaque = Solid(16, 16, 0xFF804020);
  auto half = Solid(16, 16, 0x80FF0080);
  auto strong = Solid(16, 16, 0xC8FFFFFF);
  auto clear = Solid(16, 16, 0x00FFFFFF);
  DrawOne(opaque.get(), {0, 0, 4, 4}, 1, 1, 0, 0, 0xFF808080);
  DrawOne(half.get(), {0, 0, 4, 4}, 1, 1, 10, 0, 0xFFFFFFFF);
  DrawOne(strong.get(), {0, 0, 4, 4}, 1, 1, 20, 0, 0x32FFFFFF, plat::TextureOp::Subtract);
  DrawOne(clear.get(), {0, 0, 4, 4}, 1, 1, 30, 0, 0xFFFFFFFF);
  DrawOne(opaque.get(), {0, 0, 4, 4}, 1, 1, 40, 0, 0x00FFFFFF);
  EXPECT_EQ(At(0, 0), 0xFF402010u);
  EXPECT_EQ(At(3, 3), 0xFF402010u);
  EXPECT_EQ(At(4, 0), 0xFF102030u);
  EXPECT_EQ(At(10, 0), 0xBF881058u);
  // 0x96 alpha white over 0xFF102030.
  EXPECT_EQ(At(20, 0), plat::raster::BlendPixel(0x96FFFFFF, 0xFF102030));
  EXPECT_EQ(At(20, 0), 0xC19DA3AAu);  // the target alpha blends too
  EXPECT_EQ(At(30, 0), 0xFF102030u);  // texel alpha 0
  EXPECT_EQ(At(40, 0), 0xFF102030u);  // colour alpha 0
}

TEST_F(RasterDraw, UnscaledCopyIsExactAndFractionalPositionsSnapToPixelCentres) {
  auto t = Coded(64, 64);
  DrawOne(t.get(), {5, 7, 25, 17}, 1, 1, 100, 200, 0xFFFFFFFF);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(100 + x, 200 + y), 0xFF000000u | (5 + x) << 8 | (7 + y));
  EXPECT_EQ(At(99, 200), 0xFF000000u);
  EXPECT_EQ(At(120, 200), 0xFF000000u);
  EXPECT_EQ(At(100, 210), 0xFF000000u);

  // x = 300.3: pixel 300's centre is 0.2 into the first texel. x = 400.6: pixel 400's centre lies
  // before it, so the piece starts at pixel 401.
  DrawOne(t.get(), {0, 0, 4, 1}, 1, 1, 300.3f, 10, 0xFFFFFFFF);
  DrawOne(t.get(), {0, 0, 4, 1}, 1, 1, 400.6f, 10, 0xFFFFFFFF);
  EXPECT_EQ(At(300, 10), 0xFF000000u);
  EXPECT_EQ(At(303, 10), 0xFF000300u);
  EXPECT_EQ(At(304, 10), 0xFF000000u);
  EXPECT_EQ(At(400, 10), 0xFF000000u);
  EXPECT_EQ(At(401, 10), 0xFF000000u);
  EXPECT_EQ(At(404, 10), 0xFF000300u);
  EXPECT_EQ(At(405, 10), 0xFF000000u);
}

TEST_F(RasterDraw, ScaledPiecesSampleTexelsAtPixelCentres) {
  auto t = Coded(64, 64);
  // Scale 2: each texel covers a 2 x 2 block.
  DrawOne(t.get(), {0, 0, 8, 8}, 2, 2, 10, 10, 0xFFFFFFFF);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(At(10 + x, 10 + y), 0xFF000000u | (x / 2) << 8 | (y / 2));
  EXPECT_EQ(At(26, 10), 0xFF000000u);
  // Scale 0.5: pixel d samples texel floor((d + 0.5) * 2) = 2d + 1.
  DrawOne(t.get(), {0, 0, 16, 16}, 0.5f, 0.5f, 100, 100, 0xFFFFFFFF);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(100 + x, 100 + y), 0xFF000000u | (2 * x + 1) << 8 | (2 * y + 1));
  EXPECT_EQ(At(108, 100), 0xFF000000u);
  // Scale -1 mirrors the piece to the left of its position.
  DrawOne(t.get(), {0, 0, 4, 1}, -1, 1, 304, 50, 0xFFFFFFFF);
  EXPECT_EQ(At(303, 50), 0xFF000000u);
  EXPECT_EQ(At(300, 50), 0xFF000300u);
  EXPECT_EQ(At(304, 50), 0xFF000000u);
  // Scale 0 draws nothing.
  DrawOne(t.get(), {0, 0, 4, 4}, 0, 1, 500, 50, 0xFFFFFFFF);
  EXPECT_EQ(At(500, 50), 0xFF000000u);
}

TEST_F(RasterDraw, ClipsToTheTargetAndClampsTexelsToTheTexture) {
  auto t = Coded(16, 16);
  DrawOne(t.get(), {0, 0, 16, 16}, 1, 1, -10, -12, 0xFFFFFFFF);
  EXPECT_EQ(At(0, 0), 0xFF000000u | 10 << 8 | 12);
  EXPECT_EQ(At(5, 3), 0xFF000000u | 15 << 8 | 15);
  EXPECT_EQ(At(6, 3), 0xFF000000u);
  DrawOne(t.get(), {0, 0, 16, 16}, 1, 1, 795, 596, 0xFFFFFFFF);
  EXPECT_EQ(At(799, 599), 0xFF000000u | 4 << 8 | 3);
  // A source rectangle reaching past the texture repeats its edge texels.
  DrawOne(t.get(), {12, 0, 20, 1}, 1, 1, 200, 300, 0xFFFFFFFF);
  EXPECT_EQ(At(203, 300), 0xFF000000u | 15 << 8);
  EXPECT_EQ(At(207, 300), 0xFF000000u | 15 << 8);
}

TEST_F(RasterDraw, PiecesAreDrawnInQueueOrder) {
  auto red = Solid(16, 16, 0xFFFF0000);
  auto green = Solid(16, 16, 0x8000FF00);
  sprite->Begin();
  sprite->Draw(red.get(), {0, 0, 16, 16}, 4, 4, 0, 0, 0xFFFFFFFF);  // rows 0-63, across bands
  sprite->Draw(green.get(), {0, 0, 16, 16}, 4, 4, 0, 0, 0xFFFFFFFF);
  sprite->End();
  EXPECT_EQ(At(0, 0), plat::raster::BlendPixel(0x8000FF00, 0xFFFF0000));
  EXPECT_EQ(At(63, 63), At(0, 0));
}

// Random scenes: every path must give the scalar reference's bytes.
void RenderRandomScene(plat::raster::Path path, uint32_t seed, std::vector<uint32_t>* out) {
  plat::Random rng(seed);
  auto device = plat::Device::Create(plat::PresentParams{});
  auto sprite = plat::Sprite::Create(device.get());
  std::vector<std::unique_ptr<plat::Texture>> textures;
  const int sides[] = {16, 32, 64, 128, 256};
  for (int i = 0; i < 6; ++i) {
    auto t = device->CreateTexture(sides[rng.Next() % 5], sides[rng.Next() % 5]);
    plat::LockedRect lr;
    t->Lock(&lr);
    const int kind = rng.Next() % 3;  // opaque, alpha 0/255 mixed, anything
    for (int p = 0; p < t->Width() * t->Height(); ++p) {
      uint32_t rgb = static_cast<uint32_t>(rng.Next()) << 9 ^ static_cast<uint32_t>(rng.Next());
      uint32_t a = kind == 0 ? 255 : kind == 1 ? (rng.Next() % 2 ? 255 : 0) : rng.Next() % 256;
      lr.pixels[p] = a << 24 | (rgb & 0xFFFFFF);
    }
    t->Unlock();
    textures.push_back(std::move(t));
  }
  device->Clear({}, plat::kClearTarget, 0xFF000000u | static_cast<uint32_t>(rng.Next()), 1.0f);
  sprite->Begin();
  for (int i = 0; i < 60; ++i) {
    const plat::Texture* t = textures[rng.Next() % textures.size()].get();
    int w = 1 + rng.Next() % t->Width(), h = 1 + rng.Next() % t->Height();
    int sx = rng.Next() % (t->Width() - w + 1), sy = rng.Next() % (t->Height() - h + 1);
    const float scales[] = {1.0f, 1.0f, 2.0f, 0.5f, 0.78125f, 1.37f, -1.0f, 3.0f};
    float scx = scales[rng.Next() % 8], scy = scales[rng.Next() % 8];
    float x = static_cast<float>(rng.Next() % 900 - 50), y = static_cast<float>(rng.Next() % 700 - 50);
    if (rng.Next() % 4 == 0) x += (rng.Next() % 100) / 100.0f;
    uint32_t colour = rng.Next() % 3 == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(rng.Next()) << 17 ^ rng.Next();
    device->States().alpha_op = rng.Next() % 4 == 0 ? plat::TextureOp::Subtract : plat::TextureOp::Modulate;
    sprite->Draw(t, {sx, sy, sx + w, sy + h}, scx, scy, x, y, colour);
  }
  plat::raster::Path saved = plat::raster::ActivePath();
  plat::raster::SetActivePath(path);
  sprite->End();
  plat::raster::SetActivePath(saved);
  plat::Surface s = device->BackBuffer();
  out->assign(s.pixels, s.pixels + s.width * s.height);
}

TEST(RasterPaths, EveryPathMatchesTheScalarReference) {
  using plat::raster::Path;
  int compared = 0;
  for (Path path : {Path::Sse2, Path::Avx2}) {
    if (!plat::raster::PathSupported(path)) continue;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      std::vector<uint32_t> ref, got;
      RenderRandomScene(Path::Scalar, seed, &ref);
      RenderRandomScene(path, seed, &got);
      ASSERT_EQ(ref.size(), got.size());
      size_t diff = 0;
      while (diff < ref.size() && ref[diff] == got[diff]) ++diff;
      ASSERT_EQ(diff, ref.size()) << plat::raster::PathName(path) << " seed " << seed << " first difference at ("
                                  << diff % 800 << ", " << diff / 800 << ")";
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "no SIMD path on this CPU";
}

}  // namespace
