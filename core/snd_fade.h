// The fade curve and the clock the sound manager's fades run on: a two-key track over milliseconds
// of the frame clock. Kept local to the sound manager until the shared frame clock and value track
// exist; the interface is theirs, so switching is a change of these two names.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Milliseconds of the frame clock (sampled once a frame). Tests replace the source.
uint32_t SndClockNow();
void SndClockSetSource(std::function<uint32_t()> source);  // empty: the steady clock

// A keyframe curve run once or looped over a duration in milliseconds of SndClockNow().
// Times are 0 to 1, values doubles, interpolated linearly. A track of duration 0 or with fewer than
// two keys is done at once and gives its last value (0 with no keys), instead of dividing by zero.
class SndTrack {
 public:
  void SetCount(int n);
  int SetKey(int index, double time, double value);
  void SetDuration(uint32_t ms) { duration_ = ms; }
  void SetLoop(int loop) { loop_ = loop; }
  void Start();
  int GetValue(double* out);  // returns the done flag
  int IsDone() const { return done_; }

 private:
  std::vector<double> times_, values_;
  int loop_ = 0;
  int done_ = 1;
  uint32_t duration_ = 0;
  uint32_t start_ = 0;
};
