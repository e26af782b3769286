// The sprite interface's partial redraw: frame after frame over a whole-target clear, with pieces
// recoloured, moved by fractions, scaled, added, taken away, half off the target and with a
// texture's pixels changed, the presented frame is exactly what a full redraw of the same queue
// gives (a second device whose back buffer is touched before each end, so that it always draws all).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/device_sprite.h"

namespace {

struct PieceSpec {
  int texture;  // 0 coded, 1 half-transparent
  plat::Rect src;
  float scale_x, scale_y, x, y;
  uint32_t colour;
};

struct Screen {
  std::unique_ptr<plat::Device> device = plat::Device::Create(plat::PresentParams{});
  std::unique_ptr<plat::Sprite> sprite = plat::Sprite::Create(device.get());
  std::unique_ptr<plat::Texture> textures[2];

  Screen() {
    textures[0] = device->CreateTexture(64, 64);
    textures[1] = device->CreateTexture(32, 32);
    Paint(0, 0);
    plat::LockedRect lr;
    textures[1]->Lock(&lr);
    for (int i = 0; i < 32 * 32; ++i) lr.pixels[i] = 0x80FF4010u + static_cast<uint32_t>(i % 7);
    textures[1]->Unlock();
  }
  // Texel (x, y) of the coded texture = x << 8 | y | seed << 16, opaque.
  void Paint(int t, uint32_t seed) {
    if (t != 0) return;
    plat::LockedRect lr;
    textures[0]->Lock(&lr);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        lr.pixels[y * lr.pitch + x] = 0xFF000000u | seed << 16 | static_cast<uint32_t>(x << 8 | y);
    textures[0]->Unlock();
  }
  void Show(const std::vector<PieceSpec>& queue, bool whole) {
    device->Clear({}, plat::kClearTarget | plat::kClearZBuffer, 0xFF203040u, 1.0f);
    device->BeginScene();
    sprite->Begin();
    for (const PieceSpec& p : queue)
      sprite->Draw(textures[p.texture].get(), p.src, p.scale_x, p.scale_y, p.x, p.y, p.colour);
    if (whole) device->BackBuffer();  // the content counts as unknown: everything is drawn
    sprite->End();
    device->EndScene();
    device->Present();
  }
};

TEST(SpriteRedraw, EveryFrameEqualsAFullRedrawOfItsQueue) {
  Screen partial, full;
  const PieceSpec a{0, {0, 0, 64, 64}, 1, 1, 10, 10, 0xFFFFFFFF};
  const PieceSpec b{1, {0, 0, 32, 32}, 2.5f, 2.5f, 100, 100, 0xFFFFFFFF};
  const PieceSpec c{0, {8, 8, 40, 40}, 1.5f, 0.75f, 300.5f, 200.25f, 0xFF808080};
  const PieceSpec big{0, {0, 0, 64, 64}, 12.5f, 9.375f, 0, 0, 0xFFE0E0E0};
  PieceSpec b_tinted = b, c_moved = c, a_off = a;
  b_tinted.colour = 0x60FFC0FF;
  c_moved.x += 3.3f, c_moved.y -= 0.6f;
  a_off.x = -30.5f, a_off.y = 580;
  struct Step {
    std::vector<PieceSpec> queue;
    int repaint;  // > 0: the coded texture's pixels change before the frame
  };
  const std::vector<Step> steps = {
      {{a, b, c}, 0},          {{a, b, c}, 0},        {{a, b_tinted, c}, 0},  {{a, b_tinted, c_moved}, 0},
      {{a, b, b, c_moved}, 0}, {{b, b, c_moved}, 0},  {{b, b, c_moved}, 1},   {{b, b, c_moved}, 0},
      {{a_off, b, c}, 0},      {{big, a, c}, 0},      {{big, a, c_moved}, 2}, {{}, 0},
      {{a, b, c}, 0},          {{a, b, c, a_off}, 0}, {{c, b, a}, 0},         {{c, b, a}, 0},
  };
  int frame = 0;
  for (const Step& s : steps) {
    if (s.repaint) partial.Paint(0, static_cast<uint32_t>(s.repaint)), full.Paint(0, static_cast<uint32_t>(s.repaint));
    partial.Show(s.queue, false);
    full.Show(s.queue, true);
    const plat::Surface p = partial.device->FrontBuffer(), f = full.device->FrontBuffer();
    size_t differ = 0;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) differ += p.At(x, y) != f.At(x, y);
    EXPECT_EQ(differ, 0u) << "frame " << frame;
    ++frame;
  }
}

// Anything that reaches into the back buffer, or a clear of part of it, makes the next frame a full
// redraw, and a frame without any clear draws over what is there.
TEST(SpriteRedraw, ForeignWritesAndPartialClearsAreDrawnOver) {
  Screen s;
  const PieceSpec a{0, {0, 0, 64, 64}, 1, 1, 10, 10, 0xFFFFFFFF};
  s.Show({a}, false);
  s.Show({a}, false);
  s.device->BackBuffer().pixels[500 * 800 + 500] = 0xFF00FF00u;  // a stray pixel in the back buffer
  s.Show({a}, false);
  EXPECT_EQ(s.device->FrontBuffer().At(500, 500), 0xFF203040u);
  const plat::Rect band{0, 0, 800, 4};
  s.device->Clear({&band, 1}, plat::kClearTarget, 0xFF000000u, 1.0f);
  s.sprite->Begin();
  s.sprite->Draw(s.textures[0].get(), {0, 0, 64, 64}, 1, 1, 10, 0, 0xFFFFFFFF);
  s.sprite->End();
  s.device->Present();
  EXPECT_EQ(s.device->FrontBuffer().At(5, 2), 0xFF000000u);    // the band's clear
  EXPECT_EQ(s.device->FrontBuffer().At(5, 300), 0xFF203040u);  // what was there before
  EXPECT_EQ(s.device->FrontBuffer().At(10, 0), 0xFF000000u);   // the piece, texel (0, 0)
  EXPECT_EQ(s.device->FrontBuffer().At(11, 1), 0xFF000101u);
}

}  // namespace
