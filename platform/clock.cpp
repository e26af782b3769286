// Host clocks on the steady clock, and the fixed-step source that replaces them in scripted runs.
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace plat {
namespace {

// Each clock has two sources: the host's clocks, or, while g_fixed is on, pure arithmetic on
// g_tick. SetFixedStep chooses the source and the tick setters move the fixed time. The shared
// state is atomic, so threads can read the clocks while another advances the tick.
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
    // Computed from the total tick, so rounding never accumulates: ticks 1, 2 and 3 give 16, 33
    // and 50 ms.
    uint64_t ms = g_tick.load(std::memory_order_relaxed) * 1000 / 60;
    return static_cast<uint32_t>(ms + g_offset.load(std::memory_order_relaxed));
  }
  return static_cast<uint32_t>(HostNanoseconds() / 1000000);
}

void SetFixedStep(bool on, uint32_t ms_offset) {
  // The tick restarts at 0 whether the fixed step is being turned on or off.
  g_tick.store(0);
  g_offset.store(ms_offset);
  g_fixed.store(on);
}

bool FixedStepOn() { return g_fixed.load(); }
void SetFixedStepTick(uint64_t tick) { g_tick.store(tick); }
void AdvanceFixedStepTick(uint64_t ticks) { g_tick.fetch_add(ticks); }
uint64_t FixedStepTick() { return g_tick.load(); }

LocalDateTime LocalNow() {
  LocalDateTime t;
  if (FixedStepOn()) {
    // Days since 2000-01-01 to a civil date (the proleptic calendar's days-to-date conversion).
    const uint64_t seconds = FixedStepTick() / 60;
    t.second = static_cast<int>(seconds % 60);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.hour = static_cast<int>(seconds / 3600 % 24);
    // 10957 days separate 1970-01-01 from 2000-01-01, and 719468 more reach back to 0000-03-01.
    // Starting years in March puts the leap day last. Tick 0 gives z = 730425, era 4, yoe 399, doy
    // 306 and mp 10, which is 2000-01-01.
    const int64_t z = static_cast<int64_t>(seconds / 86400) + 10957 + 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month 0 is March here, so 10 and 11 are January and February and belong to the next calendar
    // year.
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  return t;
}

}  // namespace plat
