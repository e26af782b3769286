// The sound manager's fade curve and clock.
#include "core/snd_fade.h"

#include <chrono>

namespace {
// Fades take their time from one replaceable millisecond clock, and a track turns the time since
// Start into a value. SetCount has to size the keys before SetKey can fill them, and a new track
// counts as done until Start clears the flag.
std::function<uint32_t()>& ClockSource() {
  static std::function<uint32_t()> source;
  return source;
}
}  // namespace

uint32_t SndClockNow() {
  if (auto& s = ClockSource()) return s();
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SndClockSetSource(std::function<uint32_t()> source) { ClockSource() = std::move(source); }

void SndTrack::SetCount(int n) {
  n = n < 0 ? 0 : n;
  times_.assign(n, 0.0);
  values_.assign(n, 0.0);
}

int SndTrack::SetKey(int index, double time, double value) {
  if (index >= 0 && index < int(times_.size())) {
    times_[index] = time;
    values_[index] = value;
  }
  return index;
}

void SndTrack::Start() {
  start_ = SndClockNow();
  done_ = 0;
}

int SndTrack::GetValue(double* out) {
  int n = int(values_.size());
  double last = n ? values_[n - 1] : 0.0;
  if (done_ || n < 2 || duration_ == 0) {
    done_ = 1;
    *out = last;
    return 1;
  }
  // Unsigned subtraction gives the right span even when the 32-bit count wraps after Start.
  uint32_t elapsed = SndClockNow() - start_;
  if (elapsed > duration_) {
    if (loop_) {
      // The remainder keeps the phase: 2500 elapsed over a duration of 1000 gives 500, so t is
      // 0.5.
      elapsed %= duration_;
    } else {
      elapsed = duration_;
      done_ = 1;
    }
  }
  double t = double(elapsed) / duration_;
  if (t > 1) t = 1;
  int i = 1;
  while (i < n - 1 && t > times_[i]) ++i;
  int d = i - 1;
  double span = times_[i] - times_[d];
  *out = span > 0 ? values_[d] + (values_[i] - values_[d]) * (t - times_[d]) / span : values_[i];
  return done_;
}
