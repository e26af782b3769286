// The sound manager: 24 channels (0-21 effects loaded whole, 22 the streamed background music,
// 23 the voice), the master, music, effect and voice volumes, fades stepped once a frame, the
// music numbers and the voice folder rule. One instance, reached through lpcSndMan.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class AudioDevice;
class SoundBuffer;
}  // namespace plat
class ValueTrack;
struct SndStream;

struct SndChannel {
  SndChannel();
  ~SndChannel();
  int32_t kind = 0;  // 0 free, 1 a sound loaded whole, 2 the music stream
  int32_t data_size = 0;
  char name[40] = {};
  std::atomic<int32_t> loop{0};  // also read by the music worker
  int32_t volume = 128;
  int32_t fade_state = 0;  // 0 idle, 1 playing, 256/257 fade-in, 512/513 fade-out
  int32_t fade_duration = 0;
  std::unique_ptr<ValueTrack> fade_track;
  int32_t start_grace = 0;
  uint32_t saved_position = 0;
  std::unique_ptr<plat::SoundBuffer> buffer;
};

class SndMan {
 public:
  static constexpr int kChannels = 24;
  static constexpr int kMusicChannel = 22;
  static constexpr int kVoiceChannel = 23;
  static constexpr int kStreamBlock = 176400;  // one second of 44100 Hz stereo 16 bits
  static constexpr int kStreamBlocks = 3;

  SndMan();
  ~SndMan();
  SndMan(const SndMan&) = delete;
  SndMan& operator=(const SndMan&) = delete;

  int Init(void* window, const char* game_folder);
  void Release();

  void SetMasterVolume(int v);
  int GetMasterVolume() const { return master_volume_; }
  void SetMusicVolume(int v);
  void SetVoiceVolume(int v);
  void SetSeVolume(int v);
  int GetMusicVolume() const { return music_volume_; }
  int GetSeVolume() const { return se_volume_; }
  int GetVoiceVolume() const { return voice_volume_; }
  static int VolToDb(int v, int flag);

  int LoadSe(int ch, const char* name);
  int LoadSPage(int ch, int kind, const char* name);
  int ReleaseSPage(int ch);
  void ReleaseAllSPage();
  int Play(int ch, int volume, int loop);
  int Stop(int ch);
  int Resume(int ch);
  int FadeIn(int ch, int duration, int loop);
  int FadeOut(int ch, int duration);
  int SetVolume(int ch, int volume);
  int IsPlaying(int ch);
  void Main();

  int LoadMusic(int n);
  int PlayMusic(int loop);
  int LoadPlayMusic(int n, int loop);
  int StopMusic();
  int ResumeMusic();
  int IsMusicPlaying();
  int FadeInMusic(int duration, int loop);
  int FadeOutMusic(int duration);
  int GetPlayingMusic();
  int GetMusicNumber() const { return music_number_; }

  int LoadVoice(const char* name);
  int PlayVoice();
  int StopVoice();
  int IsVoicePlaying();

  // Music streaming.
  int CreateStreamSPage(int ch, const char* name);
  void StreamThread();
  void FillStream(int block);
  int OpenStreamFile(const char* name);
  int CloseStreamFile();
  int ReadStream(int n, uint8_t* dst, int* got);
  int RewindStream();
  void WaitTrnsStream();
  void WaitEndStream();
  int StreamWorkerState() const;  // 0 not started, 1 first fill, 16 waiting, 32 refilling, 255 ended
  uint32_t StreamVisits() const;  // fixed-step pulls that waited for the worker to look at the cursor

  const SndChannel& Channel(int ch) const { return channels_[ch]; }
  int SavedPrimaryVolume() const { return saved_primary_volume_; }

 private:
  bool Usable(int ch) const;
  void UpdateFade(int ch);
  void ApplyWorkerStop();
  void ServeStream();
  bool StreamWorkPending() const;
  void PrimeStream();
  void ReleaseStream(int ch);

  std::unique_ptr<plat::AudioDevice> device_;
  std::array<SndChannel, kChannels> channels_;
  int master_volume_ = 128;
  int music_volume_ = 128;
  int se_volume_ = 128;
  int voice_volume_ = 128;
  int saved_primary_volume_ = -10000;
  int music_number_ = 0;
  int stream_channel_ = -1;
  std::string game_folder_;
  std::unique_ptr<SndStream> stream_;
};

extern SndMan* lpcSndMan;

// The music worker's entry: runs StreamThread on the SndMan it is given.
int SndManStreamProc(void* arg);

// Test probe of the stream's file use: the worker's reads (begin, end) and the main thread's close;
// also the worker finding the cursor in the end block of a non-looping track (before it stops it).
enum class SndStreamEvent { ReadBegin, ReadEnd, FileClosed, EndReached };
void SndSetStreamProbe(void (*probe)(SndStreamEvent event));
