// An auto-reset event for the sound stand-in: set by the mixer when a buffer stops, waited on with a
// time-out by the music worker. Wake() ends a wait early without setting the event (the fixed step
// uses it to have the worker look at the play cursor now instead of at its next time-out).
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace plat {

class AudioEvent {
 public:
  enum class WaitResult { Signalled, TimedOut, Woken };

  // Sets the event; one waiter (the current or the next) takes it and the event resets itself.
  void Set();
  // Ends the current or next wait with Woken, unless the event is set by then.
  void Wake();
  // Waits at most timeout_ms. A set event wins over a pending wake.
  WaitResult Wait(uint32_t timeout_ms);
  // Clears the event and any pending wake.
  void Reset();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_ = false;
  bool woken_ = false;
};

}  // namespace plat
