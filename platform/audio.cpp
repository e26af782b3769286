// The sound stand-in's mixer and output: buffers and queues registered with one process-wide core,
// mixed to 44100 Hz stereo 16 bits by SDL's callback or by the fixed step's pulls.
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/audio_event.h"
#include "platform/audio_wav.h"
#include "platform/clock.h"
#include "platform/test_settings.h"

namespace plat {

// Mixes the registered buffers and queues into one 16-bit stereo stream, when SDL's callback asks
// for it or when AudioPull() is called. The sound objects own their states, and the core lists raw
// pointers to them from creation until the destructor. One mutex guards the core and these states;
// the pull hook and SDL's opening and closing run with it released, because they can lead to code
// that takes it. The first AudioDevice opens the output and the last one closes it.
struct BufferState {
  PcmFormat format;
  std::vector<uint8_t> data;
  uint32_t frames = 0;
  uint64_t pos = 0;  // play position in frames, 32.32 fixed point
  uint64_t step = 0;
  bool playing = false;
  bool loop = false;
  int volume = 0;
  bool outside_primary = false;
  AudioEvent* stop_event = nullptr;
  bool locked = false;
  uint32_t lock_offset = 0;
  std::vector<uint8_t> staging;
};

// Samples are used up as they are mixed, so a queue has no position to rewind; played counts
// frames, not single samples.
struct QueueState {
  std::deque<int16_t> samples;  // interleaved stereo
  bool playing = false;
  int volume = 0;
  bool outside_primary = true;
  uint64_t played = 0;
};

struct AudioCore {
  std::mutex mutex;
  int refs = 0;
  bool fixed_step = false;  // decided when the output opens
  SDL_AudioDeviceID device = 0;
  std::string driver;
  int primary_volume = 0;  // lives as long as the process, like the system's own output volume
  // These pointers own nothing. Each SoundBuffer keeps its state alive and takes it off this list,
  // under the lock, before letting go.
  std::vector<BufferState*> buffers;
  std::vector<QueueState*> queues;
  std::function<void()> pull_hook;
  WavWriter out;
  uint64_t frames_mixed = 0;
  std::vector<float> acc;
  std::vector<int16_t> mixed;
};

namespace {

AudioCore& Core() {
  static AudioCore core;
  return core;
}

// 8-bit samples are unsigned around 128, so byte 192 gives 0.5; 16-bit samples are signed, low
// byte first. A mono buffer ignores the channel and gives both sides the same sample.
float SampleAt(const BufferState& b, uint32_t frame, int channel) {
  const uint8_t* p = b.data.data() + size_t(frame) * b.format.block_align;
  if (b.format.channels == 2) p += channel * (b.format.bits / 8);
  if (b.format.bits == 8) return (int(*p) - 128) / 128.0f;
  return int16_t(p[0] | p[1] << 8) / 32768.0f;
}

// Adds one buffer's sound into acc (stereo floats). Called with the core locked. The position wraps
// (or the buffer stops) as soon as it passes the end, so the cursor always reads inside the buffer.
void MixBuffer(BufferState& b, float gain, float* acc, int frames) {
  // An empty buffer ends at once and still signals its stop event. Leaving here also keeps the
  // modulo below from dividing by 0.
  if (b.frames == 0) {
    b.playing = false;
    if (b.stop_event) b.stop_event->Set();
    return;
  }
  for (int i = 0; i < frames && b.playing; ++i) {
    uint32_t f = uint32_t(b.pos >> 32);
    // At gain 0 only the sampling is skipped; the position still moves, so a muted buffer ends or
    // loops on time.
    if (gain > 0) {
      float frac = float(b.pos & 0xFFFFFFFFu) / 4294967296.0f;
      // The frame after the last one is frame 0 in a loop and the last frame itself otherwise, so
      // blending never reads past the end.
      uint32_t next = f + 1 < b.frames ? f + 1 : (b.loop ? 0 : f);
      for (int c = 0; c < 2; ++c) {
        float s0 = SampleAt(b, f, c), s = s0;
        if (frac != 0) s = s0 + (SampleAt(b, next, c) - s0) * frac;
        acc[2 * i + c] += s * gain;
      }
    }
    b.pos += b.step;
    if ((b.pos >> 32) >= b.frames) {
      if (b.loop) {
        // The remainder is kept instead of starting at 0, so the loop stays in time: in a buffer
        // of 100 frames, position 100.5 goes on at 0.5.
        b.pos %= uint64_t(b.frames) << 32;
      } else {
        b.playing = false;
        // A sound that has run out is rewound, so the next Play() starts at its beginning; Stop()
        // leaves the position where it was.
        b.pos = 0;
        if (b.stop_event) b.stop_event->Set();
      }
    }
  }
}

// The caller must hold the mutex. Sources are summed as floats and limited once at the end, so a
// loud moment in one can still be cancelled by another.
void MixLocked(AudioCore& core, int16_t* out, int frames) {
  core.acc.assign(size_t(frames) * 2, 0.0f);
  float primary = VolumeGain(core.primary_volume);
  for (BufferState* b : core.buffers) {
    if (b->playing)
      MixBuffer(*b, VolumeGain(b->volume) * (b->outside_primary ? 1.0f : primary), core.acc.data(), frames);
  }
  for (QueueState* q : core.queues) {
    if (!q->playing) continue;
    float gain = VolumeGain(q->volume) * (q->outside_primary ? 1.0f : primary);
    // A short queue gives what it has and the rest of the block stays silent: with 300 frames
    // queued and 1024 wanted, 300 are mixed and counted, and the queue remains playing.
    size_t n = std::min(q->samples.size() / 2, size_t(frames));
    for (size_t i = 0; i < 2 * n; ++i) {
      core.acc[i] += q->samples[i] / 32768.0f * gain;
    }
    q->samples.erase(q->samples.begin(), q->samples.begin() + 2 * n);
    q->played += n;
  }
  for (size_t i = 0; i < core.acc.size(); ++i) {
    float v = std::nearbyint(core.acc[i] * 32768.0f);
    // The limit is needed even for a single source, since a full 1.0 becomes 32768, one more than
    // 16 bits can hold.
    out[i] = int16_t(std::clamp(v, -32768.0f, 32767.0f));
  }
  core.out.Write(out, size_t(frames) * 4);
  core.frames_mixed += frames;
}

// Runs on SDL's audio thread, hence the lock. The length is in bytes, four to a frame, so 4096
// bytes ask for 1024 frames.
void SdlCallback(void*, Uint8* stream, int len) {
  AudioCore& core = Core();
  std::lock_guard lock(core.mutex);
  MixLocked(core, reinterpret_cast<int16_t*>(stream), len / 4);
}

// Opens the SDL output; with no sound device, SDL's dummy driver (said once on standard error).
bool OpenSdl(AudioCore& core, std::string* error) {
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = SdlCallback;
  // The last 0 allows no change of format: SDL converts for the device itself, and the callback
  // can rely on 16-bit stereo.
  auto open = [&] { return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); };
  if (!GetTestSettings().headless) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      core.device = open();
      if (core.device) {
        core.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
        return true;
      }
      // The subsystem must be shut down before the second attempt, as SDL chooses a driver only
      // when audio starts afresh.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::fprintf(stderr, "audio: no sound device (%s); playing silently on the dummy driver\n", SDL_GetError());
  }
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && (core.device = open()) != 0;
  // The hint is needed only while the dummy driver starts; resetting it lets a later opening look
  // for a real device again.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!ok) {
    if (error) *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  core.driver = "dummy";
  return true;
}

}  // namespace

// The mixer steps through the data by block_align, so it must match the other fields: stereo at 16
// bits needs 4, mono at 8 bits needs 1.
bool PcmFormat::Valid() const {
  return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && block_align == channels * bits / 8 &&
         rate >= 100 && rate <= 192000;
}

// Turns hundredths of a decibel into a factor: -2000 is -20 dB and gives 0.1, and -600 gives about
// 0.5. Values from 0 up give 1, so nothing is amplified.
float VolumeGain(int hundredths_db) {
  if (hundredths_db <= kAudioSilence) return 0.0f;
  if (hundredths_db >= 0) return 1.0f;
  return float(std::pow(10.0, hundredths_db / 2000.0));
}

// While a device is open, the choice made at its opening counts, even if the settings have changed
// since.
bool AudioFixedStep() {
  AudioCore& core = Core();
  std::lock_guard lock(core.mutex);
  return core.refs > 0 ? core.fixed_step : FixedStepOn() || GetTestSettings().fixed_step;
}

std::unique_ptr<AudioDevice> AudioDevice::Open(std::string* error) {
  AudioCore& core = Core();
  std::unique_lock lock(core.mutex);
  if (core.refs == 0) {
    core.fixed_step = FixedStepOn() || GetTestSettings().fixed_step;
    if (!core.fixed_step) {
      lock.unlock();
      bool ok = OpenSdl(core, error);
      lock.lock();
      // The count is still 0 here, so the next call tries to open the output again.
      if (!ok) return nullptr;
    } else {
      core.driver = "fixed-step";
    }
    core.frames_mixed = 0;
    if (const std::string& out = GetTestSettings().audio_out; !out.empty()) {
      if (!core.out.Open(out, PcmFormat{2, kAudioRate, 16, 4}))
        std::fprintf(stderr, "audio: cannot write %s\n", out.c_str());
    }
    // SDL opens a device paused; the callback starts to ask for sound only after this call.
    if (core.device) SDL_PauseAudioDevice(core.device, 0);
  }
  ++core.refs;
  return std::unique_ptr<AudioDevice>(new AudioDevice());
}

AudioDevice::~AudioDevice() {
  AudioCore& core = Core();
  SDL_AudioDeviceID closing = 0;
  {
    std::lock_guard lock(core.mutex);
    if (--core.refs > 0) return;
    closing = core.device;
    core.device = 0;
  }
  // Closing waits for the callback, which takes the lock: close outside it.
  if (closing) {
    SDL_CloseAudioDevice(closing);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard lock(core.mutex);
  // The lock was released while the device closed, so a new device may have been opened meanwhile;
  // its hook and recording must then be left alone.
  if (core.refs == 0) {
    core.out.Close();
    core.pull_hook = nullptr;
  }
}

int AudioDevice::GetPrimaryVolume() const {
  std::lock_guard lock(Core().mutex);
  return Core().primary_volume;
}

void AudioDevice::SetPrimaryVolume(int v) {
  std::lock_guard lock(Core().mutex);
  Core().primary_volume = std::clamp(v, kAudioSilence, 0);
}

std::string AudioDevice::DriverName() const {
  std::lock_guard lock(Core().mutex);
  return Core().driver;
}

void AudioDevice::SetPullHook(std::function<void()> hook) {
  std::lock_guard lock(Core().mutex);
  Core().pull_hook = std::move(hook);
}

// Returns null for a bad format or less than one frame of data. A partial frame at the end can be
// locked but is not played: 10 bytes at 4 per frame make 2 frames.
std::unique_ptr<SoundBuffer> AudioDevice::CreateBuffer(const PcmFormat& format, uint32_t bytes, bool outside_primary) {
  if (!format.Valid() || bytes < uint32_t(format.block_align)) return nullptr;
  auto state = std::make_shared<BufferState>();
  state->format = format;
  // Silence is 0x80 in 8-bit data, because SampleAt() takes 128 as the middle.
  state->data.assign(bytes, format.bits == 8 ? 0x80 : 0);
  state->frames = bytes / format.block_align;
  // Source frames per output frame, in 32.32 fixed point: a rate of 22050 gives half a frame, and
  // 44100 exactly one, which needs no blending.
  state->step = (uint64_t(format.rate) << 32) / kAudioRate;
  state->outside_primary = outside_primary;
  {
    std::lock_guard lock(Core().mutex);
    Core().buffers.push_back(state.get());
  }
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(state, format, bytes));
}

std::unique_ptr<AudioQueue> AudioDevice::CreateQueue(bool outside_primary) {
  auto state = std::make_shared<QueueState>();
  state->outside_primary = outside_primary;
  {
    std::lock_guard lock(Core().mutex);
    Core().queues.push_back(state.get());
  }
  return std::unique_ptr<AudioQueue>(new AudioQueue(state));
}

void AudioPull(int frames) {
  AudioCore& core = Core();
  std::function<void()> hook;
  {
    std::lock_guard lock(core.mutex);
    // The hook is copied and called without the lock, because pushing to a queue takes the same
    // mutex and would block forever. It runs before the mix, so what it pushes is heard in this
    // block.
    hook = core.pull_hook;
  }
  if (hook) hook();
  std::lock_guard lock(core.mutex);
  core.mixed.resize(size_t(frames) * 2);
  MixLocked(core, core.mixed.data(), frames);
}

// Does nothing when SDL drives the output or no device is open. The inner block ends the lock
// before AudioPull() takes it again.
void AudioTick() {
  AudioCore& core = Core();
  {
    std::lock_guard lock(core.mutex);
    if (!core.fixed_step || core.refs == 0) return;
  }
  AudioPull(kAudioFramesPerTick);
}

uint64_t AudioFramesMixed() {
  std::lock_guard lock(Core().mutex);
  return Core().frames_mixed;
}

// ---- SoundBuffer

SoundBuffer::SoundBuffer(std::shared_ptr<BufferState> state, const PcmFormat& f, uint32_t size)
    : state_(std::move(state)), format_(f), size_(size) {}

SoundBuffer::~SoundBuffer() {
  std::lock_guard lock(Core().mutex);
  auto& v = Core().buffers;
  v.erase(std::remove(v.begin(), v.end(), state_.get()), v.end());
}

// Does not rewind: a stopped buffer goes on from its position, and a playing one only changes its
// loop setting.
void SoundBuffer::Play(bool loop) {
  std::lock_guard lock(Core().mutex);
  state_->playing = true;
  state_->loop = loop;
}

void SoundBuffer::Stop() {
  std::lock_guard lock(Core().mutex);
  // A buffer that is already silent does not signal its stop event a second time.
  if (!state_->playing) return;
  state_->playing = false;
  if (state_->stop_event) state_->stop_event->Set();
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard lock(Core().mutex);
  return state_->playing;
}

uint32_t SoundBuffer::GetPosition() const {
  std::lock_guard lock(Core().mutex);
  return uint32_t(state_->pos >> 32) * format_.block_align;
}

void SoundBuffer::SetPosition(uint32_t bytes) {
  std::lock_guard lock(Core().mutex);
  uint32_t frame = bytes / format_.block_align;
  // An offset inside a frame is rounded down to the frame's start, and one at or past the end goes
  // to 0.
  state_->pos = frame < state_->frames ? uint64_t(frame) << 32 : 0;
}

void SoundBuffer::SetVolume(int v) {
  std::lock_guard lock(Core().mutex);
  state_->volume = std::clamp(v, kAudioSilence, 0);
}

int SoundBuffer::GetVolume() const {
  std::lock_guard lock(Core().mutex);
  return state_->volume;
}

// Hands out a copy, so the mixer goes on playing the old data until Unlock(). A refused call
// leaves the regions untouched; one lock at a time is allowed.
bool SoundBuffer::Lock(uint32_t offset, uint32_t bytes, Regions* out) {
  std::lock_guard lock(Core().mutex);
  BufferState& s = *state_;
  if (s.locked || bytes == 0 || bytes > size_ || offset >= size_) return false;
  s.locked = true;
  s.lock_offset = offset;
  s.staging.resize(bytes);
  // A range past the end goes on at the start: with size 1000, offset 900 and 300 bytes, the first
  // region has 100 bytes and the second 200.
  uint32_t first = std::min(bytes, size_ - offset);
  std::memcpy(s.staging.data(), s.data.data() + offset, first);
  std::memcpy(s.staging.data() + first, s.data.data(), bytes - first);
  *out = Regions{s.staging.data(), first, bytes > first ? s.staging.data() + first : nullptr, bytes - first};
  return true;
}

void SoundBuffer::Unlock() {
  std::lock_guard lock(Core().mutex);
  BufferState& s = *state_;
  if (!s.locked) return;
  uint32_t bytes = uint32_t(s.staging.size());
  uint32_t first = std::min(bytes, size_ - s.lock_offset);
  // The whole range is written back, changed or not, which is why Lock() fills the copy with the
  // current data first.
  std::memcpy(s.data.data() + s.lock_offset, s.staging.data(), first);
  std::memcpy(s.data.data(), s.staging.data() + first, bytes - first);
  s.locked = false;
}

// The event is not owned: it must outlive its use here or be replaced by null, which turns the
// signal off.
void SoundBuffer::SetStopEvent(AudioEvent* event) {
  std::lock_guard lock(Core().mutex);
  state_->stop_event = event;
}

// ---- AudioQueue

AudioQueue::~AudioQueue() {
  std::lock_guard lock(Core().mutex);
  auto& v = Core().queues;
  v.erase(std::remove(v.begin(), v.end(), state_.get()), v.end());
}

// The count is in frames, so twice as many samples are read. They are queued even while the queue
// is not playing.
void AudioQueue::Push(const int16_t* frames, size_t count) {
  std::lock_guard lock(Core().mutex);
  state_->samples.insert(state_->samples.end(), frames, frames + 2 * count);
}

// Drops the waiting samples only; the playing state and the count of played frames go on
// unchanged.
void AudioQueue::Clear() {
  std::lock_guard lock(Core().mutex);
  state_->samples.clear();
}

void AudioQueue::SetPlaying(bool playing) {
  std::lock_guard lock(Core().mutex);
  state_->playing = playing;
}

void AudioQueue::SetVolume(int v) {
  std::lock_guard lock(Core().mutex);
  state_->volume = std::clamp(v, kAudioSilence, 0);
}

int AudioQueue::GetVolume() const {
  std::lock_guard lock(Core().mutex);
  return state_->volume;
}

size_t AudioQueue::Queued() const {
  std::lock_guard lock(Core().mutex);
  return state_->samples.size() / 2;
}

// Counts the frames really taken from the queue, so silence during a gap is not included.
uint64_t AudioQueue::Played() const {
  std::lock_guard lock(Core().mutex);
  return state_->played;
}

}  // namespace plat
