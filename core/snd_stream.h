// The music stream's state shared by the main thread and the music worker (inside the sound manager).
// Every word both sides touch is atomic; the file and the ring buffer are used by the worker only
// while it runs, and the main thread closes or releases them only after it has joined the worker.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "core/snd_man.h"
#include "platform/audio_event.h"

struct SndStream {
  std::atomic<int32_t> state{0};  // worker state
  std::atomic<int32_t> next_block{0};
  std::atomic<int32_t> end_block{-1};
  std::atomic<int32_t> end_flag{0};
  std::atomic<int32_t> data_start{0};
  std::atomic<int32_t> data_read{0};
  std::atomic<int32_t> data_size{0};
  std::atomic<bool> quit{false};    // the main thread's end request
  std::atomic<bool> go{false};      // playback has been started: do the first fill
  std::atomic<bool> primed{false};  // the first fill is done
  std::FILE* file = nullptr;
  std::thread worker;
  plat::AudioEvent event;  // set when the ring buffer stops
  // The worker ended a non-looping track: it stopped the buffer at this cursor, which the main
  // thread takes as the channel's saved position.
  std::atomic<bool> worker_stopped{false};
  std::atomic<uint32_t> worker_stop_position{0};
  // Fixed step: each pull asks the worker to look at the cursor (kick) and waits until it has (served).
  std::atomic<uint32_t> kick{0};
  std::atomic<uint32_t> served{0};
};

void SndStreamProbe(SndStreamEvent event);
