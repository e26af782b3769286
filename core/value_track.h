// ValueTrack: a keyframe curve over normalised time 0..1, run once or looped over a duration in
// milliseconds of the frame clock and interpolated linearly. Fades, slides and volume ramps use it.
#pragma once
#include <cstdint>
#include <vector>

class ValueTrack {
 public:
  ValueTrack() = default;  // no keys, loop 0, done 1

  void SetCount(int n);                              // n keys (all 0 until set); below 0 counts as 0
  int SetKey(int index, double time, double value);  // ignored outside 0..count-1; returns index
  void SetDuration(uint32_t milliseconds) { duration_ = milliseconds; }
  void SetLoop(int loop) { loop_ = loop; }
  void Start();  // start = the frame clock's now; done = 0 (1 at once for a duration of 0)

  // The current value; returns the done flag (1 once a non-looping run has passed its end, and
  // always for a duration of 0, which is done at once with its last value).
  int GetValue(double* out);
  int IsDone() const { return done_; }
  int GetCount() const { return static_cast<int>(times_.size()); }

 private:
  double LastValue() const { return values_.empty() ? 0.0 : values_.back(); }
  double Interpolate(double t) const;

  std::vector<double> times_;
  std::vector<double> values_;
  int32_t loop_ = 0;
  int32_t done_ = 1;
  uint32_t duration_ = 0;
  uint32_t start_ = 0;
};
