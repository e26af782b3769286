// The rasteriser's pixel rules, its sampling and coverage, and the SIMD paths against the scalar
// reference on random scenes.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The axis mapping written out literally: the quotient in double for every candidate pixel.
bool MapAxisByDivision(float pos, float scale, int src0, int len, int tex_len, int target_len, int* d0, int* d1,
                       std::vector<int32_t>& out) {
  if (len <= 0 || !std::isfinite(pos) || !std::isfinite(scale) || scale == 0.0f) return false;
  const double p = pos, s = scale;
  double lo = std::min(p, p + len * s), hi = std::max(p, p + len * s);
  if (hi < -1.0 || lo > target_len + 1.0) return false;
  int a = std::max(0, static_cast<int>(std::floor(std::max(lo, -2.0))) - 1);
  int b = std::min(target_len, static_cast<int>(std::ceil(std::min(hi, target_len + 2.0))) + 1);
  int first = -1, last = -1;
  for (int d = a; d < b; ++d) {
    double u = (d + 0.5 - p) / s;
    if (!(u >= 0.0 && u < len)) {
      if (first >= 0) break;
      continue;
    }
    if (first < 0) first = d;
    last = d;
    out.push_back(std::clamp(src0 + std::min(static_cast<int>(u), len - 1), 0, tex_len - 1));
  }
  if (first < 0) return false;
  *d0 = first;
  *d1 = last + 1;
  return true;
}

TEST(RasterAxis, MultipliedMappingEqualsTheDivisionEverywhere) {
  // Scales whose products land on whole numbers (0.5, 0.25, 3, 1.5625, 0.5859375: every 25th or 75th
  // pixel), ones that never do exactly, mirrors, and positions at, near and between pixel edges,
  // partly or wholly off the target.
  const float scales[] = {1.0f, 2.0f, 0.5f,        0.25f, 4.0f,  3.0f,  1.5625f,  0.5859375f, 1.37f,      0.78125f,
                          0.3f, 0.1f, 1.0f / 3.0f, 7.0f,  -1.0f, -0.5f, -1.5625f, -2.3f,      1.0000001f, 0.9999999f};
  const float positions[] = {0.0f,   100.0f, -10.0f,     -63.0f, 795.0f,   799.5f, 0.5f,    300.3f,
                             400.6f, -0.25f, 12.999999f, 1e-7f,  250.125f, 760.0f, -400.0f, 1000.0f};
  const int lens[] = {1, 7, 64, 300, 512};
  struct Case {
    float pos, scale;
    int len, src0, tex_len;
  };
  std::vector<Case> cases;
  plat::Random rng(11);
  for (float scale : scales)
    for (float pos : positions)
      for (int len : lens) cases.push_back({pos, scale, len, rng.Next() % 64, 64 << (rng.Next() % 4)});
  // Pixel 712 maps to exactly 128 by division, but to just below it by the product with 1 / scale.
  cases.push_back({38.8125f, 5.26318359f, 200, 0, 256});
  int compared = 0;
  for (const auto& [pos, scale, len, src0, tex_len] : cases) {
    std::vector<int32_t> want, got;
    int w0 = 0, w1 = 0, g0 = 0, g1 = 0;
    const bool want_any = MapAxisByDivision(pos, scale, src0, len, tex_len, 800, &w0, &w1, want);
    const bool got_any = plat::raster::MapAxis(pos, scale, src0, len, tex_len, 800, &g0, &g1, got);
    ASSERT_EQ(got_any, want_any) << "pos " << pos << " scale " << scale << " len " << len;
    if (!want_any) continue;
    ASSERT_EQ(g0, w0) << "pos " << pos << " scale " << scale << " len " << len;
    ASSERT_EQ(g1, w1) << "pos " << pos << " scale " << scale << " len " << len;
    ASSERT_EQ(got, want) << "pos " << pos << " scale " << scale << " len " << len;
    ++compared;
  }
  EXPECT_GT(compared, 1000);
  // Appends to what the table already holds.
  std::vector<int32_t> table = {7, 7};
  int d0 = 0, d1 = 0;
  ASSERT_TRUE(plat::raster::MapAxis(10.0f, 1.0f, 0, 3, 16, 800, &d0, &d1, table));
  EXPECT_EQ(table, (std::vector<int32_t>{7, 7, 0, 1, 2}));
}

// Scenes drawn on every path: each must give the scalar reference's bytes.
struct SceneKit {
  plat::Device* device;
  plat::Sprite* sprite;
  plat::Random rng;
  std::vector<std::unique_ptr<plat::Texture>> textures;

  enum Alpha { kOpaque, kBinary, kAny, kTranslucent };
  plat::Texture* Make(int w, int h, Alpha alpha) {
    auto t = device->CreateTexture(w, h);
    plat::LockedRect lr;
    t->Lock(&lr);
    for (int p = 0; p < w * h; ++p) {
      uint32_t rgb = static_cast<uint32_t>(rng.Next()) << 9 ^ static_cast<uint32_t>(rng.Next());
      uint32_t a = alpha == kOpaque        ? 255
                   : alpha == kBinary      ? (rng.Next() % 2 ? 255 : 0)
                   : alpha == kTranslucent ? 1 + rng.Next() % 254
                                           : rng.Next() % 256;
      lr.pixels[p] = a << 24 | (rgb & 0xFFFFFF);
    }
    t->Unlock();
    textures.push_back(std::move(t));
    return textures.back().get();
  }
  // Runs of 16 texels, each run opaque, transparent or mixed, so whole groups take every branch.
  plat::Texture* Runs(int w, int h) {
    plat::Texture* t = Make(w, h, kAny);
    plat::LockedRect lr;
    t->Lock(&lr);
    for (int p = 0; p < w * h; ++p) {
      const int kind = (p / 16 + p / w) % 3;
      if (kind < 2) lr.pixels[p] = (lr.pixels[p] & 0x00FFFFFF) | (kind == 0 ? 0xFF000000u : 0u);
    }
    t->Unlock();
    return t;
  }
  void Draw(const plat::Texture* t, plat::Rect src, float sx, float sy, float x, float y, uint32_t colour,
            bool subtract = false) {
    device->States().alpha_op = subtract ? plat::TextureOp::Subtract : plat::TextureOp::Modulate;
    sprite->Draw(t, src, sx, sy, x, y, colour);
    device->States().alpha_op = plat::TextureOp::Modulate;
  }
  uint32_t Colour() { return static_cast<uint32_t>(rng.Next()) << 17 ^ static_cast<uint32_t>(rng.Next()); }
};

using SceneFn = void (*)(SceneKit& kit);

// Renders one scene on one path and returns the back buffer.
std::vector<uint32_t> Render(plat::raster::Path path, SceneFn scene, uint32_t seed) {
  auto device = plat::Device::Create(plat::PresentParams{});
  auto sprite = plat::Sprite::Create(device.get());
  SceneKit kit{device.get(), sprite.get(), plat::Random(seed), {}};
  device->Clear({}, plat::kClearTarget, 0xFF000000u | static_cast<uint32_t>(kit.rng.Next()) << 4, 1.0f);
  sprite->Begin();
  scene(kit);
  plat::raster::Path saved = plat::raster::ActivePath();
  plat::raster::SetActivePath(path);
  sprite->End();
  plat::raster::SetActivePath(saved);
  plat::Surface s = device->BackBuffer();
  return std::vector<uint32_t>(s.pixels, s.pixels + s.width * s.height);
}

void RandomScene(SceneKit& kit) {
  plat::Texture* pool[6];
  const int sides[] = {16, 32, 64, 128, 256};
  for (auto& t : pool)
    t = kit.Make(sides[kit.rng.Next() % 5], sides[kit.rng.Next() % 5],
                 static_cast<SceneKit::Alpha>(kit.rng.Next() % 3));
  for (int i = 0; i < 60; ++i) {
    const plat::Texture* t = pool[kit.rng.Next() % 6];
    int w = 1 + kit.rng.Next() % t->Width(), h = 1 + kit.rng.Next() % t->Height();
    int sx = kit.rng.Next() % (t->Width() - w + 1), sy = kit.rng.Next() % (t->Height() - h + 1);
    const float scales[] = {1.0f, 1.0f, 2.0f, 0.5f, 0.78125f, 1.37f, -1.0f, 3.0f};
    float scx = scales[kit.rng.Next() % 8], scy = scales[kit.rng.Next() % 8];
    float x = static_cast<float>(kit.rng.Next() % 900 - 50), y = static_cast<float>(kit.rng.Next() % 700 - 50);
    if (kit.rng.Next() % 4 == 0) x += (kit.rng.Next() % 100) / 100.0f;
    uint32_t colour = kit.rng.Next() % 3 == 0 ? 0xFFFFFFFFu : kit.Colour();
    kit.Draw(t, {sx, sy, sx + w, sy + h}, scx, scy, x, y, colour, kit.rng.Next() % 4 == 0);
  }
}

// Opaque unshaded unscaled pieces (rows copied as they are), beside ones with a single transparent
// texel per row or a colour that leaves nothing unchanged, clipped at every edge.
void CopyScene(SceneKit& kit) {
  plat::Texture* opaque = kit.Make(1024, 1024, SceneKit::kOpaque);
  plat::Texture* holed = kit.Make(256, 256, SceneKit::kOpaque);
  plat::LockedRect lr;
  holed->Lock(&lr);
  for (int y = 0; y < 256; y += 3) lr.pixels[y * lr.pitch + (y * 7) % 256] &= 0x00FFFFFF;
  holed->Unlock();
  kit.Draw(opaque, {0, 0, 800, 600}, 1, 1, 0, 0, 0xFFFFFFFF);
  kit.Draw(opaque, {100, 50, 400, 350}, 1, 1, -50, -20, 0xFFFFFFFF);  // off the top-left corner
  kit.Draw(opaque, {0, 0, 300, 300}, 1, 1, 650, 450, 0xFFFFFFFF);     // off the bottom-right corner
  kit.Draw(holed, {0, 0, 256, 256}, 1, 1, 300, 200, 0xFFFFFFFF);
  kit.Draw(holed, {3, 5, 200, 250}, 1, 1, 500.5f, -100, 0xFFFFFFFF);     // half-pixel position, off the top
  kit.Draw(opaque, {0, 0, 200, 200}, 1, 1, 100, 350, 0xFEFFFFFF);        // shaded: alpha 254
  kit.Draw(opaque, {0, 0, 200, 200}, 1, 1, 250, 350, 0x00FFFFFF, true);  // subtract nothing
  kit.Draw(opaque, {0, 0, 200, 200}, 1, 1, 400, 350, 0x01FFFFFF, true);  // subtract 1
}

// Scaled pieces with a constant colour: rows shaded once per call (scaled up across, rows used once
// or repeated), texels reused enough to be multiplied by their alpha, scale factors below and above 1
// across and down (one window, two windows, the texel table), mirrored, narrow and clipped.
void ScaledScene(SceneKit& kit) {
  plat::Texture* quad = kit.Make(512, 512, SceneKit::kTranslucent);
  plat::Texture* runs = kit.Runs(128, 64);
  plat::Texture* any = kit.Make(64, 64, SceneKit::kAny);
  plat::Texture* narrow = kit.Make(4, 16, SceneKit::kAny);
  for (int i = 0; i < 4; ++i)
    kit.Draw(quad, {0, 0, 512, 512}, 800.0f / 512, 300.0f / 512, 0, 100.0f * i,
             0xFFFFFFFFu - static_cast<uint32_t>(i) * 0x00202020u);
  const float scales[] = {1.3f, 1.7f, 2.0f, 2.5f, 4.0f, 0.9f, 0.6f, 0.5f, 0.3f, -1.25f, -0.7f};
  int k = 0;
  for (float sx : scales)
    for (float sy : {0.75f, 1.0f, 1.6f, 3.0f}) {
      const float x = static_cast<float>(k * 97 % 900 - 60), y = static_cast<float>(k * 61 % 700 - 60);
      const uint32_t colour = k % 5 == 0 ? 0xFFFFFFFFu : kit.Colour();
      kit.Draw(k % 2 ? runs : any, {3, 2, 61, 50}, sx, sy, x, y, colour, k % 4 == 3);
      ++k;
    }
  kit.Draw(narrow, {0, 0, 4, 16}, 5.0f, 2.0f, 700, 20, kit.Colour());
  kit.Draw(narrow, {1, 0, 3, 16}, 30.0f, 1.0f, -20, 500, 0xFFFFFFFF);
}

// The same texture, rectangle and colour drawn many times in one call (texels made ready once and
// shared), some shaded, some not, some with the subtract op, clipped at every edge.
void RepeatScene(SceneKit& kit) {
  plat::Texture* round = kit.Runs(64, 64);
  plat::Texture* any = kit.Make(32, 32, SceneKit::kAny);
  const uint32_t colours[] = {0xFFFFFFFFu, 0xC0FF8040u, 0x80FFFFFFu};
  for (int k = 0; k < 100; ++k) {
    const float x = static_cast<float>(73 * k % 860 - 40), y = static_cast<float>(131 * k % 660 - 40);
    kit.Draw(round, {0, 0, 64, 64}, 1, 1, x, y, colours[k % 3]);
    if (k % 4 == 0) kit.Draw(any, {2, 2, 30, 30}, 2, 2, y, x * 0.7f, 0x60FFFFFFu, true);
    if (k % 5 == 0) kit.Draw(any, {0, 0, 32, 32}, 1, 1, x + 0.5f, y, 0xFF808080u);
  }
}

// Opaque rows followed by a piece that blends over exactly their columns (the rows are then read from
// the texels and written once): scaled and unscaled, shaded or not, with all-opaque, all-clear and
// mixed groups, row ends, and rows the second piece covers only in part.
void HandOnScene(SceneKit& kit) {
  plat::Texture* picture = kit.Make(1024, 1024, SceneKit::kOpaque);
  plat::Texture* runs = kit.Runs(128, 64);
  plat::Texture* any = kit.Make(512, 128, SceneKit::kAny);
  kit.Draw(picture, {0, 0, 803, 600}, 1, 1, 0, 0, 0xFFFFFFFF);
  kit.Draw(runs, {0, 0, 128, 64}, 800.0f / 128, 1.5f, 0, 90, 0xFFFFFFFF);
  kit.Draw(runs, {0, 0, 128, 64}, 800.0f / 128, 0.75f, 0, 250, kit.Colour());
  kit.Draw(picture, {7, 9, 412, 209}, 1, 1, 13, 300, 0xFFFFFFFF);
  kit.Draw(any, {50, 0, 455, 100}, 1, 1, 13, 330, kit.Colour(), kit.rng.Next() % 2 == 0);
  kit.Draw(runs, {0, 0, 128, 64}, 1, 1, 13, 450, 0xFFFFFFFF);  // other columns: copied first
  for (int k = 0; k < 6; ++k) {
    kit.Draw(picture, {0, 0, 64, 64}, 1, 1, 600, static_cast<float>(300 + 40 * k), 0xFFFFFFFF);
    kit.Draw(runs, {0, 0, 64, 64}, 1, 1, 600, static_cast<float>(300 + 40 * k), 0xC0FFFFFF);
  }
}

// Two large rectangles each drawn five times with its own colour: more texels to shade beforehand than
// one call keeps, so the second is shaded pixel by pixel.
void LargeScene(SceneKit& kit) {
  plat::Texture* big = kit.Make(1024, 1024, SceneKit::kAny);
  const uint32_t colours[] = {kit.Colour(), kit.Colour()};
  for (int k = 0; k < 10; ++k) kit.Draw(big, {0, 0, 1024, 1024}, 800.0f / 1024, 600.0f / 1024, 0, 0, colours[k % 2]);
}

// A texture drawn, then changed (made translucent) while the same sprite interface draws it again:
// the second call must see the new texels, not what it learnt of the old ones.
void RelockScene(SceneKit& kit) {
  plat::Texture* t = kit.Make(256, 256, SceneKit::kOpaque);
  kit.Draw(t, {0, 0, 256, 256}, 1, 1, 10, 10, 0xFFFFFFFF);
  kit.sprite->End();
  plat::LockedRect lr;
  t->Lock(&lr);
  for (int p = 0; p < 256 * 256; p += 5) lr.pixels[p] = (lr.pixels[p] & 0x00FFFFFF) | 0x40000000u;
  t->Unlock();
  kit.sprite->Begin();
  kit.Draw(t, {0, 0, 256, 256}, 1, 1, 100, 100, 0xFFFFFFFF);
}

TEST(RasterPaths, EveryPathMatchesTheScalarReference) {
  using plat::raster::Path;
  struct Case {
    const char* name;
    SceneFn scene;
    uint32_t seeds;
  };
  const Case cases[] = {{"random", RandomScene, 12}, {"copy", CopyScene, 2},     {"scaled", ScaledScene, 3},
                        {"repeat", RepeatScene, 3},  {"relock", RelockScene, 2}, {"hand-on", HandOnScene, 3},
                        {"large", LargeScene, 1}};
  int compared = 0;
  for (Path path : {Path::Sse2, Path::Avx2}) {
    if (!plat::raster::PathSupported(path)) continue;
    for (const Case& c : cases)
      for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
        const std::vector<uint32_t> ref = Render(Path::Scalar, c.scene, seed), got = Render(path, c.scene, seed);
        ASSERT_EQ(ref.size(), got.size());
        size_t diff = 0;
        while (diff < ref.size() && ref[diff] == got[diff]) ++diff;
        ASSERT_EQ(diff, ref.size()) << plat::raster::PathName(path) << " " << c.name << " seed " << seed
                                    << " first difference at (" << diff % 800 << ", " << diff / 800 << ")";
        ++compared;
      }
  }
  if (compared == 0) GTEST_SKIP() << "no SIMD path on this CPU";
}

// The relock scene on one path, checked against the rules directly: pixels of the second draw blend.
TEST_F(RasterDraw, ATextureChangedBetweenCallsIsDrawnAsItIsNow) {
  auto t = Solid(16, 16, 0xFF804020);
  DrawOne(t.get(), {0, 0, 16, 16}, 1, 1, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(At(5, 5), 0xFF804020u);
  plat::LockedRect lr;
  t->Lock(&lr);
  lr.pixels[0] = 0x80FF0080;
  t->Unlock();
  DrawOne(t.get(), {0, 0, 16, 16}, 1, 1, 100, 0, 0xFFFFFFFF);
  EXPECT_EQ(At(100, 0), plat::raster::BlendPixel(0x80FF0080, 0xFF000000));
  EXPECT_EQ(At(101, 0), 0xFF804020u);
}

}  // namespace
