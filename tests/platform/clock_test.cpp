// The clocks: the fixed step's tick arithmetic and wrap, and the host clock's direction.
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

// The fixed step is a process-wide setting, so each test ends by turning it off; otherwise later
// tests would read a clock that stands still.
class FixedStep : public ::testing::Test {
 protected:
  void TearDown() override { plat::SetFixedStep(false); }
};

TEST_F(FixedStep, MillisecondsAreTickTimes1000Over60Truncated) {
  plat::SetFixedStep(true);
  struct Case {
    uint64_t tick;
    uint32_t ms;
  };
  // The division drops the fraction: tick 1 is 16.67 and gives 16, tick 59 is 983.33 and gives
  // 983.
  for (Case c : {Case{0, 0}, Case{1, 16}, Case{2, 33}, Case{3, 50}, Case{59, 983}, Case{60, 1000}, Case{61, 1016}}) {
    plat::SetFixedStepTick(c.tick);
    EXPECT_EQ(plat::TickCount(), c.ms) << "tick " << c.tick;
  }
  plat::SetFixedStepTick(10);
  plat::AdvanceFixedStepTick();
  EXPECT_EQ(plat::FixedStepTick(), 11u);
  // The counter advances exactly 1/60 of its frequency per tick.
  int64_t c0 = plat::PerformanceCounter();
  plat::AdvanceFixedStepTick(3);
  // Multiplying by 60 instead of dividing the frequency keeps the comparison exact.
  EXPECT_EQ((plat::PerformanceCounter() - c0) * 60, 3 * plat::PerformanceFrequency());
}

TEST_F(FixedStep, AnOffsetNearTheTopWrapsTheTickCount) {
  plat::SetFixedStep(true, 0xFFFFFFF0u);
  // The offset is added to the tick time, so with the tick at 0 it is returned unchanged.
  EXPECT_EQ(plat::TickCount(), 0xFFFFFFF0u);
  plat::SetFixedStepTick(1);
  EXPECT_EQ(plat::TickCount(), 0u);  // 0xFFFFFFF0 + 16 wraps
  EXPECT_TRUE(plat::FixedStepOn());
  plat::SetFixedStep(false);
  EXPECT_FALSE(plat::FixedStepOn());
}

TEST(HostClock, NeverStepsBack) {
  EXPECT_GT(plat::PerformanceFrequency(), 1000);
  int64_t a = plat::PerformanceCounter();
  int64_t b = plat::PerformanceCounter();
  // Two quick reads may return the same value, so equality is accepted.
  EXPECT_LE(a, b);
}

}  // namespace
