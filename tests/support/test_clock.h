// A settable millisecond source for the frame clock: installs itself as TimerMan's clock for its
// lifetime and creates cTimerMan (restoring both after), so tests step time frame by frame.
#pragma once
#include <cstdint>

#include "core/timer_man.h"

class TestClock {
 public:
  explicit TestClock(uint32_t start_ms = 1000) {
    ms_ = start_ms;
    previous_clock_ = SetTimerClock(&Read);
    previous_man_ = cTimerMan;
    cTimerMan = &man_;
    man_.Update();
  }
  ~TestClock() {
    cTimerMan = previous_man_;
    SetTimerClock(previous_clock_);
  }
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  // Moves the source without a new frame sample (the frame clock must not see it yet).
  void Set(uint32_t ms) { ms_ = ms; }
  // Starts a frame at the given time, as the frame step's TimerMan::Update does.
  void Frame(uint32_t ms) {
    ms_ = ms;
    man_.Update();
  }
  void Advance(uint32_t delta_ms) { Frame(ms_ + delta_ms); }
  uint32_t Now() const { return ms_; }
  TimerMan& Man() { return man_; }

 private:
  static uint32_t Read() { return ms_; }
  static inline uint32_t ms_ = 0;
  TimerMan man_;
  TimerMan* previous_man_ = nullptr;
  TimerClock previous_clock_ = nullptr;
};
