// The sprite pass of a busy screen on each rasteriser path: a full-screen opaque picture, four
// half-screen translucent quads scaled down from 512 x 512, and 100 small 64 x 64 sprites of which
// two thirds are modulated by a colour.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/device_sprite.h"
#include "platform/random.h"
#include "platform/raster.h"

namespace {

using plat::raster::Path;

struct Scene {
  std::unique_ptr<plat::Device> device;
  std::unique_ptr<plat::Sprite> sprite;
  std::unique_ptr<plat::Texture> picture, quad, small;

  Scene() {
    device = plat::Device::Create(plat::PresentParams{});
    sprite = plat::Sprite::Create(device.get());
    plat::Random rng(7);
    picture = Fill(1024, 1024, [&](int, int) { return 0xFF000000u | static_cast<uint32_t>(rng.Next()) << 9; });
    // Translucent everywhere, so every covered pixel blends.
    quad = Fill(512, 512, [&](int x, int y) {
      return static_cast<uint32_t>(32 + (x + y) % 192) << 24 | static_cast<uint32_t>(rng.Next()) << 8;
    });
    // A round sprite: opaque inside, transparent outside, a soft rim.
    small = Fill(64, 64, [&](int x, int y) {
      int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
      uint32_t a = d2 < 784 ? 255 : d2 < 1024 ? 255 - (d2 - 784) : 0;
      return a << 24 | 0x00C08040u;
    });
  }

  template <class F>
  std::unique_ptr<plat::Texture> Fill(int w, int h, F f) {
    auto t = device->CreateTexture(w, h);
    plat::LockedRect lr;
    t->Lock(&lr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) lr.pixels[y * lr.pitch + x] = f(x, y);
    t->Unlock();
    return t;
  }

  enum Parts { kPicture = 1, kQuads = 2, kSmall = 4, kAll = 7 };
  void Draw(int parts = kAll) {
    sprite->Begin();
    if (parts & kPicture) sprite->Draw(picture.get(), {0, 0, 800, 600}, 1, 1, 0, 0, 0xFFFFFFFF);
    for (int i = 0; i < 4 && (parts & kQuads); ++i)
      sprite->Draw(quad.get(), {0, 0, 512, 512}, 400.0f / 512, 300.0f / 512, 400.0f * (i % 2), 300.0f * (i / 2),
                   0xFFFFFFFF);
    for (int i = 0; i < 100 && (parts & kSmall); ++i) {
      uint32_t colour = i % 3 == 0 ? 0xFFFFFFFFu : 0xC0FF8040u;
      sprite->Draw(small.get(), {0, 0, 64, 64}, 1, 1, static_cast<float>(i % 10 * 72 + 20),
                   static_cast<float>(i / 10 * 56 + 10), colour);
    }
    sprite->End();
  }
};

void BM_SpritePass(benchmark::State& state) {
  const Path path = static_cast<Path>(state.range(0));
  if (!plat::raster::PathSupported(path)) {
    state.SkipWithError("path not supported on this CPU");
    return;
  }
  Scene scene;
  const Path saved = plat::raster::ActivePath();
  plat::raster::SetActivePath(path);
  for (auto _ : state) {
    scene.Draw();
    benchmark::DoNotOptimize(scene.device->BackBuffer().pixels[0]);
  }
  plat::raster::SetActivePath(saved);
  state.SetLabel(plat::raster::PathName(path));
}

BENCHMARK(BM_SpritePass)
    ->Arg(static_cast<int>(Path::Scalar))
    ->Arg(static_cast<int>(Path::Sse2))
    ->Arg(static_cast<int>(Path::Avx2))
    ->Unit(benchmark::kMillisecond);

// One part of the scene at a time on the best path: where the frame's time goes.
void BM_ScenePart(benchmark::State& state) {
  Scene scene;
  const int part = static_cast<int>(state.range(0));
  for (auto _ : state) {
    scene.Draw(part);
    benchmark::DoNotOptimize(scene.device->BackBuffer().pixels[0]);
  }
  state.SetLabel(std::string(part == Scene::kPicture ? "opaque picture"
                             : part == Scene::kQuads ? "four scaled quads"
                                                     : "100 small sprites") +
                 ", " + plat::raster::PathName(plat::raster::ActivePath()));
}

BENCHMARK(BM_ScenePart)->Arg(Scene::kPicture)->Arg(Scene::kQuads)->Arg(Scene::kSmall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
