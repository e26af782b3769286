// The sound manager: device and volumes, channels loaded whole, fades, music numbers and voices.
// The music stream itself is in snd_stream.cpp.
#include "core/snd_man.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/message.h"
#include "core/pkgf.h"
#include "core/snd_stream.h"
#include "core/snd_voice.h"
#include "core/snd_wav.h"
#include "core/value_track.h"
#include "platform/audio.h"
#include "platform/big5.h"

// Each channel owns one device buffer, which a load fills and Play, Stop and Resume drive. Init
// must open the device first, because the channel calls refuse to work without it. Fades are only
// requested by FadeIn and FadeOut; Main, called once a frame, starts and steps them through
// SetVolume. Music and voice calls are thin layers over their fixed channels, and a music channel
// also shares its state with the stream worker.
SndMan* lpcSndMan = nullptr;

// Defined here because the header only forward-declares ValueTrack and SoundBuffer, and unique_ptr
// needs the whole type to destroy them.
SndChannel::SndChannel() = default;
SndChannel::~SndChannel() = default;

namespace {

int Clamp128(int v) { return std::clamp(v, 0, 128); }

// Copies name into the 40-byte channel name, cut at a character boundary so that it always fits.
void StoreName(char (&dst)[40], const char* name) {
  size_t n = 0;
  for (const char* p = name ? name : ""; *p;) {
    size_t len = plat::IsBig5Lead(uint8_t(*p)) && p[1] ? 2 : 1;
    if (n + len > sizeof dst - 1) break;
    for (size_t i = 0; i < len; ++i) dst[n++] = *p++;
  }
  dst[n] = '\0';
}

}  // namespace

SndMan::SndMan() : stream_(std::make_unique<SndStream>()) {}

SndMan::~SndMan() { Release(); }

int SndMan::Init(void*, const char* game_folder) {
  game_folder_ = game_folder ? game_folder : "";
  device_ = plat::AudioDevice::Open();
  if (!device_) return -1;
  saved_primary_volume_ = device_->GetPrimaryVolume();
  device_->SetPullHook([this] { ServeStream(); });
  return 0;
}

// The channels go first, while device_ is still set: Usable fails without it and ReleaseSPage
// would then do nothing. The hook captures this, so it is removed before the device goes.
void SndMan::Release() {
  if (!device_) return;
  ReleaseAllSPage();
  device_->SetPullHook(nullptr);
  device_->SetPrimaryVolume(saved_primary_volume_);
  device_.reset();
}

// Gives hundredths of a decibel relative to 128. For v = 64, log10(0.5) * 2000 is about -602; 128
// gives 0. Zero or less has no logarithm and gets the floor of -10000. Flag 1 caps the answer at
// 0, other flags at 1000.
int SndMan::VolToDb(int v, int flag) {
  if (v <= 0) return -10000;
  int db = int(std::log10(v * 0.0078125) * 20 * 100);
  if (db <= -10000) db = -10000;
  int cap = flag == 1 ? 0 : 1000;
  return db > cap ? cap : db;
}

void SndMan::SetMasterVolume(int v) {
  master_volume_ = Clamp128(v);
  if (device_) device_->SetPrimaryVolume(VolToDb(master_volume_, 1));
}

void SndMan::SetMusicVolume(int v) {
  music_volume_ = Clamp128(v);
  // Setting the channel's own volume again makes the new category volume heard at once; an empty
  // channel ignores it.
  SetVolume(kMusicChannel, channels_[kMusicChannel].volume);
}

void SndMan::SetVoiceVolume(int v) {
  voice_volume_ = Clamp128(v);
  SetVolume(kVoiceChannel, channels_[kVoiceChannel].volume);
}

// Only stored: an effect already playing takes it up at its next SetVolume.
void SndMan::SetSeVolume(int v) { se_volume_ = Clamp128(v); }

bool SndMan::Usable(int ch) const {
  return ch >= 0 && ch < kChannels && device_ && channels_[ch].kind != 0 && channels_[ch].buffer;
}

int SndMan::LoadSe(int ch, const char* name) { return LoadSPage(ch, 1, name); }

int SndMan::LoadSPage(int ch, int kind, const char* name) {
  if (ch < 0 || ch >= kChannels || !device_) return -1;
  // The old sound goes before the new one is read, so a failed load leaves the channel empty.
  ReleaseSPage(ch);
  uint8_t* block = nullptr;
  int32_t size = 0;
  if (PKGFload(name ? name : "", &block, &size) != 0) {
    FormatMessage(B5("SndMan::LoadSPage(%d,%s):讀取失敗\n"), ch, name ? name : "");
    return -1;
  }
  // Hands the block back through PKGFfree on every return below.
  std::unique_ptr<uint8_t, int (*)(uint8_t*)> file(block, PKGFfree);
  SndWav wav;
  if (!SndParseWav(std::span<const uint8_t>(block, size_t(size)), &wav)) {
    FormatMessage("SndMan::LoadSPage : %s is not wavfile.\n", name ? name : "");
    return -1;
  }
  auto buffer = device_->CreateBuffer(wav.format, uint32_t(wav.data.size()));
  if (!buffer) {
    FormatMessage("%s", B5("SndMan::LoadSPage : 次要緩衝區製作失敗.\n"));
    return -1;
  }
  plat::SoundBuffer::Regions r;
  if (!buffer->Lock(0, buffer->Size(), &r)) {
    FormatMessage("%s", B5("SndMan::LoadSPage : 次要緩衝區鎖定失敗.\n"));
    return -1;
  }
  std::copy_n(wav.data.data(), r.first_bytes, r.first);
  // A lock can come in two pieces; the second continues the data where the first ended.
  if (r.second) std::copy_n(wav.data.data() + r.first_bytes, r.second_bytes, r.second);
  buffer->Unlock();

  SndChannel& c = channels_[ch];
  c.buffer = std::move(buffer);
  StoreName(c.name, name);
  c.kind = kind;
  c.data_size = int32_t(wav.data.size());
  c.fade_state = 0;
  c.start_grace = 0;
  return 0;
}

int SndMan::ReleaseSPage(int ch) {
  if (!Usable(ch)) return -1;
  SndChannel& c = channels_[ch];
  // A stream's worker uses the buffer, so ReleaseStream must join it before the reset below.
  if (c.kind == 2) {
    ReleaseStream(ch);
  } else {
    Stop(ch);
  }
  c.buffer.reset();
  c.fade_track.reset();
  c.kind = 0;
  c.loop = 0;
  c.volume = 128;
  c.start_grace = 0;
  c.name[0] = '\0';
  c.fade_state = 0;
  c.saved_position = 0;
  return 0;
}

void SndMan::ReleaseAllSPage() {
  for (int ch = 0; ch < kChannels; ++ch) ReleaseSPage(ch);
}

int SndMan::Play(int ch, int volume, int loop) {
  if (!Usable(ch)) return -1;
  SndChannel& c = channels_[ch];
  // Takes up a stop position the worker left behind now, so that it can't overwrite the zero set
  // below at a later call.
  ApplyWorkerStop();
  SetVolume(ch, volume);
  c.saved_position = 0;
  c.buffer->SetPosition(0);
  // Set before PrimeStream, because the worker's first fill reads it to decide whether the end of
  // a short track ends the stream.
  c.loop = loop;
  if (c.kind == 2) PrimeStream();
  // The stream's buffer is a ring and has to go round even when the track itself plays once.
  c.buffer->Play(loop != 0 || c.kind == 2);
  c.fade_state = 1;
  c.start_grace = 3;
  return 0;
}

int SndMan::Stop(int ch) {
  if (!Usable(ch)) return -1;
  SndChannel& c = channels_[ch];
  if (c.buffer->IsPlaying()) {
    c.buffer->Stop();
    c.saved_position = c.buffer->GetPosition();
    // Lets a refill in progress finish, though the wait is bounded.
    if (c.kind == 2) WaitTrnsStream();
  }
  return 0;
}

// Goes on from the position Stop saved, with the loop flag of the last start; volume and fade
// state stay as they are.
int SndMan::Resume(int ch) {
  if (!Usable(ch)) return -1;
  SndChannel& c = channels_[ch];
  ApplyWorkerStop();
  c.buffer->SetPosition(c.saved_position);
  if (c.kind == 2) PrimeStream();
  c.buffer->Play(c.loop != 0 || c.kind == 2);
  c.start_grace = 3;
  return 0;
}

int SndMan::FadeIn(int ch, int duration, int loop) {
  if (!Usable(ch)) return -1;
  SndChannel& c = channels_[ch];
  if (c.buffer->IsPlaying()) Stop(ch);
  // Only a request: the next Main starts playback and the curve.
  c.fade_state = 256;
  c.fade_duration = duration;
  c.loop = loop;
  return 0;
}

int SndMan::FadeOut(int ch, int duration) {
  if (!Usable(ch)) return -1;
  channels_[ch].fade_state = 512;
  channels_[ch].fade_duration = duration;
  return 0;
}

int SndMan::SetVolume(int ch, int volume) {
  if (!Usable(ch)) return -1;
  SndChannel& c = channels_[ch];
  c.volume = Clamp128(volume);
  int category = ch == kMusicChannel ? music_volume_ : ch == kVoiceChannel ? voice_volume_ : se_volume_;
  // The two volumes multiply on the 128 scale: a category of 64 and a channel volume of 64 give
  // 32, about -1204 in VolToDb.
  int effective = std::min(category * c.volume / 128, 128);
  c.buffer->SetVolume(VolToDb(effective, 1));
  return 0;
}

int SndMan::IsPlaying(int ch) {
  if (ch < 0 || ch >= kChannels) return 0;
  const SndChannel& c = channels_[ch];
  // A channel just started counts as playing until Main has counted the grace down from 3,
  // whatever the buffer reports.
  if (c.start_grace > 0) return 1;
  return device_ && c.buffer && c.buffer->IsPlaying() ? 1 : 0;
}

void SndMan::Main() {
  ApplyWorkerStop();
  for (int ch = 0; ch < kChannels; ++ch)
    if (channels_[ch].buffer) UpdateFade(ch);
}

void SndMan::UpdateFade(int ch) {
  SndChannel& c = channels_[ch];
  if (c.start_grace > 0) --c.start_grace;
  // Builds a straight line over fade_duration; a negative duration becomes 0, which ends the fade
  // at its first GetValue.
  auto start_track = [&](double from, double to) {
    c.fade_track = std::make_unique<ValueTrack>();
    c.fade_track->SetCount(2);
    c.fade_track->SetLoop(0);
    c.fade_track->SetDuration(uint32_t(std::max(c.fade_duration, 0)));
    c.fade_track->SetKey(0, 0.0, from);
    c.fade_track->SetKey(1, 1.0, to);
    c.fade_track->Start();
  };
  if (c.fade_state == 256) {
    start_track(0.0, 128.0);
    Play(ch, 0, c.loop);
    // Has to follow Play, which sets the state to 1 and would cancel the fade. The next test then
    // steps the curve in this same pass.
    c.fade_state = 257;
  }
  if (c.fade_state == 257 && c.fade_track) {
    double v;
    int done = c.fade_track->GetValue(&v);
    SetVolume(ch, int(v));
    if (done) {
      c.fade_track.reset();
      SetVolume(ch, 128);
      c.fade_state = 1;
    }
  }
  if (c.fade_state == 512) {
    start_track(128.0, 0.0);
    c.fade_state = 513;
  }
  if (c.fade_state == 513 && c.fade_track) {
    double v;
    int done = c.fade_track->GetValue(&v);
    SetVolume(ch, int(v));
    if (done) {
      c.fade_track.reset();
      Stop(ch);
      c.fade_state = 0;
    }
  }
}

// ---- music

int SndMan::LoadMusic(int n) {
  // Comes before the number is checked, so 0 and invalid numbers also stop the current music.
  StopMusic();
  if (n == 0) return -1;
  if (n < 1 || n > 55) {
    ReportMessage("SndMan::LoadMusic", FormatMessage(B5("音樂編號是無效的值(%d)"), n));
    return -1;
  }
  char name[32];
  std::snprintf(name, sizeof name, "mu\\bgm%03d.wav", n);
  // A failed load leaves 0 here, which makes PlayMusic stop the channel and the music fades
  // refuse.
  music_number_ = CreateStreamSPage(kMusicChannel, name) == 0 ? n : 0;
  return music_number_ ? 0 : -1;
}

int SndMan::PlayMusic(int loop) {
  if (music_number_)
    Play(kMusicChannel, 128, loop);
  else
    Stop(kMusicChannel);
  return 0;
}

int SndMan::LoadPlayMusic(int n, int loop) {
  int r = LoadMusic(n);
  if (r == 0) PlayMusic(loop);
  return r;
}

int SndMan::StopMusic() { return Stop(kMusicChannel); }
int SndMan::ResumeMusic() { return Resume(kMusicChannel); }
int SndMan::IsMusicPlaying() { return IsPlaying(kMusicChannel); }

int SndMan::FadeInMusic(int duration, int loop) {
  if (!music_number_) return -1;
  if (IsMusicPlaying()) StopMusic();
  return FadeIn(kMusicChannel, duration, loop);
}

int SndMan::FadeOutMusic(int duration) {
  if (!music_number_ || !IsMusicPlaying()) return -1;
  return FadeOut(kMusicChannel, duration);
}

int SndMan::GetPlayingMusic() { return IsMusicPlaying() ? music_number_ : 0; }

// ---- voice

int SndMan::LoadVoice(const char* name) {
  // The stage is looked up at load time, so a later change doesn't affect a voice already loaded.
  return LoadSe(kVoiceChannel, SndVoicePath(name, SndDaughterStage()).c_str());
}

int SndMan::PlayVoice() {
  // The result is dropped: PlayVoice answers 0 even when no voice is loaded.
  Play(kVoiceChannel, 128, 0);
  return 0;
}

int SndMan::StopVoice() {
  Stop(kVoiceChannel);
  return 0;
}

int SndMan::IsVoicePlaying() { return IsPlaying(kVoiceChannel); }
