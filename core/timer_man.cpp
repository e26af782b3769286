// The frame clock: the per-frame millisecond sample and the stopwatch table.
#include "core/timer_man.h"

#include "platform/clock.h"

TimerMan* cTimerMan = nullptr;

namespace {

// The platform's millisecond ticks: the steady clock, or the fixed step when that is on.
uint32_t SteadyMs() { return static_cast<uint32_t>(plat::TickCount()); }

TimerClock g_clock = &SteadyMs;

}  // namespace

TimerClock SetTimerClock(TimerClock clock) {
  TimerClock previous = g_clock;
  g_clock = clock ? clock : &SteadyMs;
  return previous;
}

TimerMan::TimerMan() { Update(); }

void TimerMan::Update() { now_ = g_clock(); }

int TimerMan::Create(uint32_t* handle) {
  for (int i = 0; i < kStopwatches; ++i) {
    if (in_use_[i]) continue;
    in_use_[i] = 1;
    start_[i] = now_;
    if (handle) *handle = (kHandleTag << 16) | static_cast<uint32_t>(i);
    return 0;
  }
  if (handle) *handle = 0;
  return 0xFFFF;
}

int TimerMan::Delete(uint32_t handle) {
  if (!Valid(handle)) return 0xFFFF;
  in_use_[handle & 0xFFFF] = 0;
  return 0;
}

int TimerMan::Reset(uint32_t handle) {
  if (!Valid(handle)) return 0xFFFF;
  start_[handle & 0xFFFF] = now_;
  return 0;
}

uint32_t TimerMan::GetTime(uint32_t handle) const {
  if (!Valid(handle)) return 0;
  return now_ - start_[handle & 0xFFFF];
}
