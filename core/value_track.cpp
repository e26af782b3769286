// ValueTrack: keys, start and the piecewise-linear evaluation against the frame clock.
#include "core/value_track.h"

#include <cstddef>

#include "core/timer_man.h"

namespace {
uint32_t FrameNow() { return cTimerMan ? cTimerMan->GetNow() : 0; }
}  // namespace

void ValueTrack::SetCount(int n) {
  if (n < 0) n = 0;
  times_.assign(static_cast<std::size_t>(n), 0.0);
  values_.assign(static_cast<std::size_t>(n), 0.0);
}

int ValueTrack::SetKey(int index, double time, double value) {
  if (index >= 0 && index < GetCount()) {
    times_[index] = time;
    values_[index] = value;
  }
  return index;
}

void ValueTrack::Start() {
  start_ = FrameNow();
  done_ = duration_ == 0 ? 1 : 0;  // a run of length 0 is over as soon as it starts
}

// The run that reaches its end, and every call after it, give exactly the last key's value.
int ValueTrack::GetValue(double* out) {
  double value = LastValue();
  // A run of length 0 has nothing to interpolate (and nothing to loop over): it ends at once.
  if (duration_ == 0) done_ = 1;
  if (!done_) {
    uint32_t elapsed = FrameNow() - start_;
    if (elapsed > duration_) {
      if (loop_ == 1) {
        elapsed %= duration_;
      } else {
        elapsed = duration_;
        done_ = 1;
      }
    }
    if (!done_) {
      double t = static_cast<double>(elapsed) / static_cast<double>(duration_);
      if (t > 1.0) t = 1.0;
      value = Interpolate(t);
    }
  }
  if (out) *out = value;
  return done_;
}

double ValueTrack::Interpolate(double t) const {
  const int count = GetCount();
  if (count < 2) return LastValue();
  int i = 1;
  while (i < count - 1 && !(t <= times_[i])) ++i;
  const int d = i - 1;
  // Exactly on a key (the end of a run above all) gives that key's value, free of rounding.
  if (t == times_[i]) return values_[i];
  const double span = times_[i] - times_[d];
  if (span == 0.0) return values_[i];  // two keys at one time: the later one holds from there
  return values_[d] + (values_[i] - values_[d]) * (t - times_[d]) / span;
}
