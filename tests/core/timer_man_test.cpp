// The frame clock: one sample per frame, the stopwatch table and its handles, the 32-bit wrap.
#include "core/timer_man.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/test_clock.h"

TEST(TimerMan, SamplesTheClockOncePerFrame) {
  TestClock clock(5000);
  EXPECT_EQ(cTimerMan->GetNow(), 5000u);
  clock.Set(5040);  // the source moves, but the frame's sample stays until the next Update
  EXPECT_EQ(cTimerMan->GetNow(), 5000u);
  cTimerMan->Update();
  EXPECT_EQ(cTimerMan->GetNow(), 5040u);
}

TEST(TimerMan, DefaultClockIsTheSteadyClockInMilliseconds) {
  { TestClock clock(7); }  // installs and then restores the default source
  auto steady_ms = [] {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  };
  uint32_t before = steady_ms();
  TimerMan man;
  uint32_t after = steady_ms();
  EXPECT_LE(man.GetNow() - before, after - before);  // sampled between the two readings
}

TEST(TimerMan, StopwatchMeasuresFromTheFrameSample) {
  TestClock clock(1000);
  clock.Set(1030);  // later than the frame's sample: Create must not take a fresh reading
  uint32_t h = 0;
  ASSERT_EQ(cTimerMan->Create(&h), 0);
  EXPECT_EQ(h, 0x0E0000u);
  EXPECT_EQ(cTimerMan->GetTime(h), 0u);  // created and read in the same frame
  clock.Frame(1250);
  EXPECT_EQ(cTimerMan->GetTime(h), 250u);
  EXPECT_EQ(cTimerMan->Reset(h), 0);
  EXPECT_EQ(cTimerMan->GetTime(h), 0u);
  clock.Frame(1400);
  EXPECT_EQ(cTimerMan->GetTime(h), 150u);
}

TEST(TimerMan, ThirtyTwoStopwatchesThenFullThenReuseLowest) {
  TestClock clock;
  uint32_t handles[32];
  for (uint32_t i = 0; i < 32; ++i) {
    ASSERT_EQ(cTimerMan->Create(&handles[i]), 0);
    EXPECT_EQ(handles[i], 0x0E0000u | i);
  }
  uint32_t h = 0x12345678;
  EXPECT_EQ(cTimerMan->Create(&h), 0xFFFF);
  EXPECT_EQ(h, 0u);
  // A caller that goes on with handle 0 gets the "invalid" answers.
  EXPECT_EQ(cTimerMan->GetTime(h), 0u);
  EXPECT_EQ(cTimerMan->Reset(h), 0xFFFF);
  EXPECT_EQ(cTimerMan->Delete(h), 0xFFFF);

  EXPECT_EQ(cTimerMan->Delete(handles[20]), 0);
  EXPECT_EQ(cTimerMan->Delete(handles[7]), 0);
  ASSERT_EQ(cTimerMan->Create(&h), 0);
  EXPECT_EQ(h, 0x0E0007u);
  ASSERT_EQ(cTimerMan->Create(&h), 0);
  EXPECT_EQ(h, 0x0E0014u);
  EXPECT_EQ(cTimerMan->Create(&h), 0xFFFF);
}

TEST(TimerMan, InvalidHandlesAreRefused) {
  TestClock clock(100);
  uint32_t h = 0;
  ASSERT_EQ(cTimerMan->Create(&h), 0);
  clock.Advance(50);
  const uint32_t bad[] = {0, 0x0E0020, 0x0E0000 | 0xFFFF, 0x0F0000, 0x1E0000, 0x7E0000, 0xFF0E0000, 0x000E};
  for (uint32_t b : bad) {
    SCOPED_TRACE(b);
    EXPECT_EQ(cTimerMan->GetTime(b), 0u);
    EXPECT_EQ(cTimerMan->Reset(b), 0xFFFF);
    EXPECT_EQ(cTimerMan->Delete(b), 0xFFFF);
  }
  EXPECT_EQ(cTimerMan->GetTime(h), 50u);  // the real stopwatch was not touched
}

TEST(TimerMan, ElapsedTimeSurvivesTheClockWrap) {
  TestClock clock(0xFFFFFF00u);
  uint32_t h = 0;
  ASSERT_EQ(cTimerMan->Create(&h), 0);
  clock.Advance(0x100);  // now 0
  EXPECT_EQ(cTimerMan->GetNow(), 0u);
  EXPECT_EQ(cTimerMan->GetTime(h), 0x100u);
  clock.Advance(0x2345);
  EXPECT_EQ(cTimerMan->GetTime(h), 0x2445u);
}
