// Clocks: the 64-bit performance counter with its frequency and the 32-bit millisecond tick count.
// Promises: both are steady (never step back) and read the host clock, unless the fixed step is on;
// then they are derived from a settable tick number only: milliseconds = tick * 1000 / 60 (truncated)
// plus an offset, the counter counts 1000 per tick at a frequency of 60000, so one tick is 1/60 s.
// Never: sleeps or caches a host reading across calls. The window loop advances the tick.
#pragma once
#include <cstdint>

namespace plat {

int64_t PerformanceCounter();
int64_t PerformanceFrequency();
// Milliseconds since an arbitrary start; wraps at 2^32 like the system's tick count.
uint32_t TickCount();

// The fixed step (CV5_FIXED_STEP): while on, the clocks read the tick set here. ms_offset is added to
// TickCount (mod 2^32), so a start near 2^32 tests the wrap. Turning it on starts at tick 0.
void SetFixedStep(bool on, uint32_t ms_offset = 0);
bool FixedStepOn();
void SetFixedStepTick(uint64_t tick);
void AdvanceFixedStepTick(uint64_t ticks = 1);
uint64_t FixedStepTick();

// The local date and time of day. With the fixed step on it is 2000-01-01 00:00:00 plus the seconds
// of the ticks run, so reports that print it are reproducible.
struct LocalDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalDateTime LocalNow();

}  // namespace plat
