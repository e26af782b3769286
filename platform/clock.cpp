// Host clocks on the steady clock, and the fixed-step source that replaces them in scripted runs.
#include "platform/clock.h"

#include <atomic>
#include <chrono>

namespace plat {
namespace {

std::atomic<bool> g_fixed{false};
std::atomic<uint64_t> g_tick{0};
std::atomic<uint32_t> g_offset{0};

constexpr int64_t kFixedCountsPerTick = 1000;
constexpr int64_t kFixedFrequency = 60 * kFixedCountsPerTick;

int64_t HostNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int64_t PerformanceCounter() {
  if (g_fixed.load(std::memory_order_relaxed))
    return static_cast<int64_t>(g_tick.load(std::memory_order_relaxed)) * kFixedCountsPerTick;
  return HostNanoseconds();
}

int64_t PerformanceFrequency() { return g_fixed.load(std::memory_order_relaxed) ? kFixedFrequency : 1000000000; }

uint32_t TickCount() {
  if (g_fixed.load(std::memory_order_relaxed)) {
    uint64_t ms = g_tick.load(std::memory_order_relaxed) * 1000 / 60;
    return static_cast<uint32_t>(ms + g_offset.load(std::memory_order_relaxed));
  }
  return static_cast<uint32_t>(HostNanoseconds() / 1000000);
}

void SetFixedStep(bool on, uint32_t ms_offset) {
  g_tick.store(0);
  g_offset.store(ms_offset);
  g_fixed.store(on);
}

bool FixedStepOn() { return g_fixed.load(); }
void SetFixedStepTick(uint64_t tick) { g_tick.store(tick); }
void AdvanceFixedStepTick(uint64_t ticks) { g_tick.fetch_add(ticks); }
uint64_t FixedStepTick() { return g_tick.load(); }

}  // namespace plat
