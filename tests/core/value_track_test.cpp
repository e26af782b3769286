// Value tracks against a stepped frame clock: once, looped, the exact end, several keys, duration 0
// and the clock wrap.
#include "core/value_track.h"

#include <gtest/gtest.h>

#include "support/test_clock.h"

namespace {

struct Sample {
  uint32_t elapsed;
  double value;
  int done;
};

void Ramp(ValueTrack& t, uint32_t duration, int loop, double from, double to) {
  t.SetCount(2);
  t.SetLoop(loop);
  t.SetDuration(duration);
  t.SetKey(0, 0.0, from);
  t.SetKey(1, 1.0, to);
}

// Starts the track at `start` and checks each sample in order, one frame per sample.
void Expect(ValueTrack& track, TestClock& clock, uint32_t start, std::initializer_list<Sample> samples) {
  clock.Frame(start);
  track.Start();
  for (const Sample& s : samples) {
    SCOPED_TRACE(testing::Message() << "elapsed " << s.elapsed);
    clock.Frame(start + s.elapsed);
    double v = -1;
    EXPECT_EQ(track.GetValue(&v), s.done);
    EXPECT_DOUBLE_EQ(v, s.value);
    EXPECT_EQ(track.IsDone(), s.done);
  }
}

}  // namespace

TEST(ValueTrack, IdleBeforeStart) {
  TestClock clock;
  ValueTrack empty;
  double v = -1;
  EXPECT_EQ(empty.IsDone(), 1);
  EXPECT_EQ(empty.GetValue(&v), 1);
  EXPECT_EQ(v, 0.0);

  ValueTrack t;
  Ramp(t, 1000, 0, 10, 20);
  EXPECT_EQ(t.GetValue(&v), 1);  // not started: done, with the last value
  EXPECT_EQ(v, 20.0);
}

TEST(ValueTrack, OnceRunsToItsEndAndStays) {
  TestClock clock;
  ValueTrack t;
  Ramp(t, 1000, 0, 0, 255);
  Expect(t, clock, 1000,
         {{0, 0, 0}, {500, 127.5, 0}, {999, 254.745, 0}, {1000, 255, 0}, {1001, 255, 1}, {5000, 255, 1}});
  // Once done, the clock no longer matters.
  clock.Frame(1000);
  double v = 0;
  EXPECT_EQ(t.GetValue(&v), 1);
  EXPECT_EQ(v, 255.0);
}

TEST(ValueTrack, ExactEndIsTheLastValueAndDoneOnlyAfterIt) {
  TestClock clock;
  ValueTrack t;
  t.SetCount(3);
  t.SetDuration(300);
  // Keys where 0.3 + (0.9 - 0.3) misses 0.9 by one unit in the last place.
  t.SetKey(0, 0.0, 0.1);
  t.SetKey(1, 0.7, 0.3);
  t.SetKey(2, 1.0, 0.9);
  clock.Frame(50);
  t.Start();
  double v = 0;
  clock.Frame(350);  // elapsed equals the duration
  EXPECT_EQ(t.GetValue(&v), 0);
  EXPECT_EQ(v, 0.9);  // exactly, not a rounded interpolation
  clock.Frame(351);
  EXPECT_EQ(t.GetValue(&v), 1);
  EXPECT_EQ(v, 0.9);
  // A late frame that skips past the end is done at once, still exactly the last value.
  t.Start();
  clock.Frame(351 + 10000);
  EXPECT_EQ(t.GetValue(&v), 1);
  EXPECT_EQ(v, 0.9);
}

TEST(ValueTrack, LoopRepeatsAndNeverEnds) {
  TestClock clock;
  ValueTrack t;
  Ramp(t, 1000, 1, 0, 255);
  Expect(t, clock, 20,
         {{500, 127.5, 0},
          {1000, 255, 0},
          {1001, 0.255, 0},
          {1500, 127.5, 0},
          {2000, 0, 0},
          {2750, 191.25, 0},
          {1000000 + 250, 63.75, 0}});
}

TEST(ValueTrack, ThreeKeysPickTheirSegment) {
  TestClock clock;
  ValueTrack t;
  t.SetCount(3);
  t.SetDuration(1000);
  t.SetLoop(0);
  t.SetKey(0, 0.0, 0);
  t.SetKey(1, 0.5, 100);
  t.SetKey(2, 1.0, 0);
  Expect(t, clock, 0, {{250, 50, 0}, {500, 100, 0}, {750, 50, 0}, {1000, 0, 0}, {1200, 0, 1}});
}

TEST(ValueTrack, DurationZeroIsDoneAtOnceWithItsLastValue) {
  TestClock clock;
  for (int loop : {0, 1}) {
    SCOPED_TRACE(loop);
    ValueTrack t;
    Ramp(t, 0, loop, 3, 9);
    clock.Frame(100);
    t.Start();
    EXPECT_EQ(t.IsDone(), 1);
    double v = 0;
    EXPECT_EQ(t.GetValue(&v), 1);  // same frame: no division by zero, no modulo by zero
    EXPECT_EQ(v, 9.0);
    clock.Advance(17);
    EXPECT_EQ(t.GetValue(&v), 1);
    EXPECT_EQ(v, 9.0);

    // A running track whose duration drops to 0 ends at its next reading.
    t.SetDuration(500);
    t.Start();
    clock.Advance(100);
    t.SetDuration(0);
    EXPECT_EQ(t.GetValue(&v), 1);
    EXPECT_EQ(v, 9.0);
  }
}

TEST(ValueTrack, RunsAcrossTheClockWrap) {
  TestClock clock;
  ValueTrack t;
  Ramp(t, 1000, 0, 0, 255);
  Expect(t, clock, 0xFFFFFE0Cu, {{500, 127.5, 0}, {1000, 255, 0}, {1001, 255, 1}});  // wraps at 500
  ValueTrack loop;
  Ramp(loop, 1000, 1, 0, 100);
  Expect(loop, clock, 0xFFFFFF00u, {{0x100, 25.6, 0}, {1750, 75, 0}});
}

TEST(ValueTrack, RestartAndReshape) {
  TestClock clock;
  ValueTrack t;
  Ramp(t, 100, 0, 0, 10);
  Expect(t, clock, 0, {{200, 10, 1}});
  Expect(t, clock, 300, {{50, 5, 0}});  // Start again runs it anew

  // Keys outside the table are ignored; SetCount replaces the keys.
  EXPECT_EQ(t.SetKey(2, 0.5, 99), 2);
  EXPECT_EQ(t.SetKey(-1, 0.5, 99), -1);
  Expect(t, clock, 500, {{50, 5, 0}});
  t.SetCount(3);
  EXPECT_EQ(t.GetCount(), 3);
  t.SetKey(0, 0.0, 0);
  t.SetKey(1, 0.25, 40);
  t.SetKey(2, 1.0, 100);
  Expect(t, clock, 600, {{10, 16, 0}, {25, 40, 0}, {50, 60, 0}});
}

TEST(ValueTrack, WithoutAFrameClockTimeStandsStill) {
  ValueTrack t;
  Ramp(t, 100, 0, 4, 8);
  t.Start();
  double v = 0;
  EXPECT_EQ(t.GetValue(&v), 0);
  EXPECT_EQ(v, 4.0);
}
