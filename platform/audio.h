// The sound stand-in: one output device (SDL audio) fed by a mixer of our own.
// Promises: secondary buffers of any 8/16-bit mono/stereo PCM at any rate, resampled to 44100 Hz
// stereo; volumes in hundredths of a decibel (gain 10^(v/2000), -10000 and below silent); a primary
// volume that multiplies every buffer except those made "outside the primary volume" (the movie's),
// kept for the whole process so that a caller can read it, change it and put it back; play once or
// looping, stop, play cursor get/set, lock/unlock in two regions, and an event set when a playing
// buffer stops. Every call is thread-safe; buffers are never touched by the caller's data in place
// (a lock hands out a copy that unlock writes back), so the mixer and a filling thread never race.
//
// Output: in real time SDL pulls the mixer from its own thread (falling back to SDL's dummy driver,
// with one line on standard error, when there is no sound device). Under CV5_FIXED_STEP no device is
// opened: the main loop calls AudioTick() once per tick, which first runs the pull hook (the music
// worker serving the current cursor) and then mixes 735 sample frames. CV5_AUDIO_OUT=file.wav
// records everything mixed, in either mode.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {

class AudioEvent;
struct AudioCore;
struct BufferState;
struct QueueState;

constexpr int kAudioRate = 44100;         // the output rate, stereo 16 bits
constexpr int kAudioFramesPerTick = 735;  // 44100 / 60
constexpr int kAudioSilence = -10000;     // hundredths of a decibel

struct PcmFormat {
  int channels = 1;
  int rate = 22050;
  int bits = 16;
  int block_align = 2;
  // 1-2 channels, 8 or 16 bits, block alignment matching them, a rate from 100 to 192000 Hz.
  bool Valid() const;
};

// The gain of a volume in hundredths of a decibel (0 for -10000 and below, 1 for 0 and above).
float VolumeGain(int hundredths_db);

class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  void Play(bool loop);
  // Stops a playing buffer (sets the stop event); the cursor stays where it is.
  void Stop();
  bool IsPlaying() const;
  uint32_t GetPosition() const;  // play cursor in bytes
  void SetPosition(uint32_t bytes);
  void SetVolume(int hundredths_db);
  int GetVolume() const;
  uint32_t Size() const { return size_; }
  const PcmFormat& Format() const { return format_; }

  struct Regions {
    uint8_t* first = nullptr;
    uint32_t first_bytes = 0;
    uint8_t* second = nullptr;  // the part that wrapped to the start of the buffer
    uint32_t second_bytes = 0;
  };
  // Locks bytes from offset (wrapping at the end). Fails for an empty range, a range longer than the
  // buffer, an offset outside it, or while another lock is held.
  bool Lock(uint32_t offset, uint32_t bytes, Regions* out);
  void Unlock();
  // The event set whenever the buffer goes from playing to stopped; null for none.
  void SetStopEvent(AudioEvent* event);

 private:
  friend class AudioDevice;
  SoundBuffer(std::shared_ptr<BufferState> state, const PcmFormat& f, uint32_t size);
  std::shared_ptr<BufferState> state_;
  PcmFormat format_;
  uint32_t size_;
};

// A push stream of 44100 Hz stereo 16-bit frames (the movie's sound): the mixer plays what was pushed,
// in order, and silence when it runs dry.
class AudioQueue {
 public:
  ~AudioQueue();
  AudioQueue(const AudioQueue&) = delete;
  AudioQueue& operator=(const AudioQueue&) = delete;

  void Push(const int16_t* frames, size_t count);
  void Clear();
  void SetPlaying(bool playing);
  void SetVolume(int hundredths_db);
  int GetVolume() const;
  size_t Queued() const;    // frames not yet mixed
  uint64_t Played() const;  // frames mixed since creation

 private:
  friend class AudioDevice;
  explicit AudioQueue(std::shared_ptr<QueueState> state) : state_(std::move(state)) {}
  std::shared_ptr<QueueState> state_;
};

class AudioDevice {
 public:
  // Opens the output (shared by every open device object). Null when not even the dummy driver opens.
  static std::unique_ptr<AudioDevice> Open(std::string* error = nullptr);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  int GetPrimaryVolume() const;
  void SetPrimaryVolume(int hundredths_db);

  // Null for an invalid format or a size below one sample frame. The data starts silent.
  std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes, bool outside_primary = false);
  std::unique_ptr<AudioQueue> CreateQueue(bool outside_primary);

  // The function the fixed step runs before each pull (main thread); empty for none.
  void SetPullHook(std::function<void()> hook);
  // The SDL driver in use ("dummy", "alsa", ...), or "fixed-step" when no device was opened.
  std::string DriverName() const;

 private:
  AudioDevice() = default;
};

// True when the output is pulled by the loop ticks (the clocks' fixed step, or CV5_FIXED_STEP=1, when
// the output opened).
bool AudioFixedStep();
// One loop tick: in fixed step, the pull hook and then 735 mixed frames; otherwise nothing.
void AudioTick();
// Mixes frames now as the fixed step does (hook first), whatever the mode; for tests and the tick.
void AudioPull(int frames);
// Frames mixed since the output was opened.
uint64_t AudioFramesMixed();

}  // namespace plat
