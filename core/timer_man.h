// The frame clock TimerMan: one millisecond sample per frame and 32 stopwatches measured against it.
// Every wait, fade and animation reads the same sample, so all parts of a frame agree on the time.
#pragma once
#include <array>
#include <cstdint>

class TimerMan {
 public:
  static constexpr int kStopwatches = 32;
  static constexpr uint32_t kHandleTag = 0x0E;  // handle = 0x0E0000 | index

  TimerMan();  // takes a first sample, so time read before the first frame is not 0

  void Update();  // now = the clock source's current milliseconds; once per frame, first of all steps
  uint32_t GetNow() const { return now_; }

  // Takes the lowest free stopwatch, started at now; 0xFFFF and handle 0 when all are taken.
  int Create(uint32_t* handle);
  int Delete(uint32_t handle);              // 0, or 0xFFFF for an invalid handle
  int Reset(uint32_t handle);               // start = now; 0, or 0xFFFF for an invalid handle
  uint32_t GetTime(uint32_t handle) const;  // now - start (unsigned: a clock wrap is harmless); 0 if invalid

 private:
  static bool Valid(uint32_t handle) { return (handle >> 16) == kHandleTag && (handle & 0xFFFF) < kStopwatches; }

  uint32_t now_ = 0;
  std::array<int32_t, kStopwatches> in_use_{};
  std::array<uint32_t, kStopwatches> start_{};
};

extern TimerMan* cTimerMan;  // null until created at start-up

// The millisecond source TimerMan::Update samples (a wrapping 32-bit count). Defaults to the steady
// clock; tests and the fixed-step mode install their own. Returns the previous source; null restores
// the default.
using TimerClock = uint32_t (*)();
TimerClock SetTimerClock(TimerClock clock);
