// The sprite pass of the busy screen (scene A) on each rasteriser path, beside a memcpy of one
// 800 x 600 frame timed in the same iterations: the counters give both medians and their ratio.
// Scene A: an opaque 800 x 600 picture 1:1 unmodulated, four translucent 800 x 300 quads at
// (0, 100 i) scaled from one 512 x 512 texture, then 100 round 64 x 64 sprites, mostly modulated.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstring>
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
      sprite->Draw(quad.get(), {0, 0, 512, 512}, 800.0f / 512, 300.0f / 512, 0, 100.0f * i,
                   0xFFFFFFFFu - static_cast<uint32_t>(i) * 0x00202020u);
    for (int k = 0; k < 100 && (parts & kSmall); ++k) {
      uint32_t colour = k % 3 == 0 ? 0xFFFFFFFFu : 0xC0FF8040u;
      sprite->Draw(small.get(), {0, 0, 64, 64}, 1, 1, static_cast<float>(73 * k % 760 - 10),
                   static_cast<float>(131 * k % 560 - 10), colour);
    }
    sprite->End();
  }
};

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// This thread's CPU time in seconds: on a shared machine wall time counts the other processes too.
double ThreadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Times `parts` of scene A on `path`, each iteration preceded by a memcpy of one frame done twice
// and timed the second time, with both frames in cache (not counted in the iteration time); reports
// both medians (thread CPU time) and their ratio, and the fastest of each.
void RunScene(benchmark::State& state, Path path, int parts) {
  if (!plat::raster::PathSupported(path)) {
    state.SkipWithError("path not supported on this CPU");
    return;
  }
  Scene scene;
  const plat::Surface back = scene.device->BackBuffer();
  const size_t frame_bytes = static_cast<size_t>(back.pitch) * back.height * sizeof(uint32_t);
  std::vector<uint32_t> from(back.pixels, back.pixels + frame_bytes / 4), to(frame_bytes / 4);
  const Path saved = plat::raster::ActivePath();
  plat::raster::SetActivePath(path);
  std::vector<double> copies, draws;
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), frame_bytes);
    benchmark::ClobberMemory();
    const double t0 = ThreadSeconds();
    std::memcpy(to.data(), from.data(), frame_bytes);
    benchmark::ClobberMemory();
    const double t1 = ThreadSeconds();
    scene.Draw(parts);
    benchmark::DoNotOptimize(back.pixels[0]);
    benchmark::ClobberMemory();
    const double t2 = ThreadSeconds();
    const double draw = t2 - t1;
    copies.push_back(t1 - t0);
    draws.push_back(draw);
    state.SetIterationTime(draw);
  }
  plat::raster::SetActivePath(saved);
  if (draws.empty()) return;
  const double copy = Median(copies), draw = Median(draws);
  state.counters["memcpy_us"] = copy * 1e6;
  state.counters["scene_us"] = draw * 1e6;
  state.counters["x_memcpy"] = draw / copy;
  state.counters["scene_min_us"] = *std::min_element(draws.begin(), draws.end()) * 1e6;
  state.counters["memcpy_min_us"] = *std::min_element(copies.begin(), copies.end()) * 1e6;
  state.SetLabel(plat::raster::PathName(path));
}

void BM_SceneA(benchmark::State& state) { RunScene(state, static_cast<Path>(state.range(0)), Scene::kAll); }

BENCHMARK(BM_SceneA)
    ->Arg(static_cast<int>(Path::Scalar))
    ->Arg(static_cast<int>(Path::Sse2))
    ->Arg(static_cast<int>(Path::Avx2))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One part of the scene at a time on the best path: where the frame's time goes.
void BM_ScenePart(benchmark::State& state) {
  const int part = static_cast<int>(state.range(0));
  RunScene(state, plat::raster::BestPath(), part);
  state.SetLabel(std::string(part == Scene::kPicture ? "opaque picture"
                             : part == Scene::kQuads ? "four scaled quads"
                                                     : "100 small sprites") +
                 ", " + plat::raster::PathName(plat::raster::BestPath()));
}

BENCHMARK(BM_ScenePart)
    ->Arg(Scene::kPicture)
    ->Arg(Scene::kQuads)
    ->Arg(Scene::kSmall)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
