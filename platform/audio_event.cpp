// The auto-reset event of the sound stand-in.
#include "platform/audio_event.h"

#include <chrono>

namespace plat {

// Two flags behind one mutex carry Set and Wake to Wait, which clears only the flag it reports, so
// a wake pending behind a set event ends the following wait.
void AudioEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  cv_.notify_all();
}

void AudioEvent::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  cv_.notify_all();
}

AudioEvent::WaitResult AudioEvent::Wait(uint32_t timeout_ms) {
  std::unique_lock lock(mutex_);
  // The flags are tested before sleeping, so an earlier Set returns at once.
  cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return set_ || woken_; });
  if (set_) {
    set_ = false;
    return WaitResult::Signalled;
  }
  if (woken_) {
    woken_ = false;
    return WaitResult::Woken;
  }
  return WaitResult::TimedOut;
}

void AudioEvent::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
  woken_ = false;
}

}  // namespace plat
