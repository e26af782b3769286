// Tests of music streaming on the fixed step: seamless loops of short tracks, the end of a
// non-looping track, stop and resume, music numbers, releasing the stream during a refill, and the
// pulls that wait for the worker.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "core/message.h"
#include "core/snd_man.h"
#include "platform/audio.h"
#include "platform/big5.h"
#include "support/audio_measure.h"
#include "support/msgbox_recorder.h"

namespace {

constexpr int kRate = 44100;
const plat::PcmFormat kStereo44{2, kRate, 16, 4};

// Frame i of a test track: distinct, never silent, so that any gap or jump shows.
int16_t Left(size_t i) { return int16_t(1000 + i % 30000); }
int16_t Right(size_t i) { return int16_t(-1000 - int(i % 30000)); }

void WriteTrack(const TempFolder& game, int n, size_t frames) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < frames; ++i)
    for (int16_t v : {Left(i), Right(i)}) bytes.push_back(uint8_t(v)), bytes.push_back(uint8_t(uint16_t(v) >> 8));
  char name[32];
  std::snprintf(name, sizeof name, "mu/BGM%03d.WAV", n);
  std::filesystem::create_directories(game.path / "mu");
  ASSERT_TRUE(plat::WriteWavFile(game / name, kStereo44, bytes));
}

class SndStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, game.Folder().c_str()), 0);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      plat::AudioTick();
      snd->Main();
    }
  }
  std::vector<int16_t> Output() {
    snd.reset();
    return ReadStereo(game / "out.wav");
  }
  // Expects frames [from, to) of the output to be the track from frame track_at on, looping every
  // period frames (0: no loop).
  static void ExpectTrack(const std::vector<int16_t>& out, size_t from, size_t to, size_t track_at, size_t period) {
    for (size_t j = from; j < to; ++j) {
      size_t i = track_at + (j - from);
      if (period) i %= period;
      ASSERT_EQ(out[2 * j], Left(i)) << "output frame " << j;
      ASSERT_EQ(out[2 * j + 1], Right(i)) << "output frame " << j;
    }
  }
  static void ExpectSilent(const std::vector<int16_t>& out, size_t from, size_t to) {
    for (size_t j = 2 * from; j < 2 * to; ++j) ASSERT_EQ(out[j], 0) << "output frame " << j / 2;
  }

  TempFolder game;
  ScopedEnv fixed{"CV5_FIXED_STEP", "1"};
  ScopedEnv wav{"CV5_AUDIO_OUT", (game / "out.wav").c_str()};
  std::unique_ptr<SndMan> snd;
};

TEST_F(SndStreamTest, LoopingTrackShorterThanASecondHasNoGap) {
  const size_t n = 13230;  // 0.3 s
  WriteTrack(game, 7, n);
  ASSERT_EQ(snd->LoadPlayMusic(7, 1), 0);
  EXPECT_EQ(snd->GetPlayingMusic(), 7);
  Ticks(60 * 5);
  EXPECT_EQ(snd->IsMusicPlaying(), 1);
  EXPECT_EQ(snd->StreamWorkerState(), 16);
  auto out = Output();
  ASSERT_EQ(out.size(), 2u * 735 * 300);
  ExpectTrack(out, 0, 735 * 300, 0, n);
}

TEST_F(SndStreamTest, LongLoopingTrackWrapsAtItsEnd) {
  const size_t n = 44100 * 2 + 12345;  // not a whole number of blocks
  WriteTrack(game, 55, n);
  ASSERT_EQ(snd->LoadPlayMusic(55, 1), 0);
  Ticks(60 * 7);
  auto out = Output();
  ExpectTrack(out, 0, 735 * 420, 0, n);
}

// A pull waits for the worker only when the cursor has moved into another block since its last look:
// once a second of music, not every tick, and the music plays on without a gap all the same.
TEST_F(SndStreamTest, PullsWaitForTheWorkerOnlyWhenABlockHasBeenPlayed) {
  const size_t n = 44100 * 5;
  WriteTrack(game, 9, n);
  ASSERT_EQ(snd->LoadPlayMusic(9, 1), 0);
  const uint32_t at_start = snd->StreamVisits();
  Ticks(60 * 4);
  const uint32_t visits = snd->StreamVisits() - at_start;
  // The first look and the cursor's entries into blocks 1, 2 and 0 again (a wake of the worker's own
  // may have taken one of them), not the 240 pulls.
  EXPECT_LE(visits, 5u);
  Ticks(60 * 3);
  auto out = Output();
  ExpectTrack(out, 0, 735 * 420, 0, n);
}

TEST_F(SndStreamTest, NonLoopingTrackOfTwoAndAHalfSecondsStopsAtTwo) {
  WriteTrack(game, 2, 44100 * 5 / 2);
  ASSERT_EQ(snd->LoadMusic(2), 0);
  EXPECT_EQ(snd->StreamWorkerState(), 0);  // waits for the first start
  ASSERT_EQ(snd->PlayMusic(0), 0);
  Ticks(60 * 3);
  EXPECT_EQ(snd->IsMusicPlaying(), 0);
  EXPECT_EQ(snd->GetPlayingMusic(), 0);
  EXPECT_EQ(snd->StreamWorkerState(), 255);
  // The worker stopped the buffer; the main thread took its cursor as the saved position.
  EXPECT_EQ(snd->Channel(22).saved_position, uint32_t(2 * SndMan::kStreamBlock));
  auto out = Output();
  ExpectTrack(out, 0, 88200, 0, 0);
  ExpectSilent(out, 88200, 735 * 180);
}

// The worker is slow to stop the buffer once the cursor is in the end block: a pull waits for it all
// the same, so nothing of the end block is mixed.
void SlowEnd(SndStreamEvent e) {
  if (e == SndStreamEvent::EndReached) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST_F(SndStreamTest, PullWaitsUntilTheWorkerHasStoppedAnEndedTrack) {
  WriteTrack(game, 2, 44100 * 5 / 2);
  ASSERT_EQ(snd->LoadPlayMusic(2, 0), 0);
  SndSetStreamProbe(SlowEnd);
  Ticks(60 * 3);
  SndSetStreamProbe(nullptr);
  EXPECT_EQ(snd->StreamWorkerState(), 255);
  EXPECT_EQ(snd->Channel(22).saved_position, uint32_t(2 * SndMan::kStreamBlock));
  auto out = Output();
  ExpectTrack(out, 0, 88200, 0, 0);
  ExpectSilent(out, 88200, 735 * 180);
}

TEST_F(SndStreamTest, StopAndResumeContinueWhereTheMusicStopped) {
  const size_t n = 66150;  // 1.5 s
  WriteTrack(game, 3, n);
  ASSERT_EQ(snd->LoadPlayMusic(3, 1), 0);
  Ticks(72);
  ASSERT_EQ(snd->StopMusic(), 0);
  Ticks(60);
  EXPECT_EQ(snd->IsMusicPlaying(), 0);
  EXPECT_EQ(snd->StreamWorkerState(), 16);  // keeps waiting while stopped
  ASSERT_EQ(snd->ResumeMusic(), 0);
  EXPECT_EQ(snd->IsMusicPlaying(), 1);
  Ticks(180);
  auto out = Output();
  ExpectTrack(out, 0, 72 * 735, 0, n);
  ExpectSilent(out, 72 * 735, 132 * 735);
  ExpectTrack(out, 132 * 735, 312 * 735, 72 * 735, n);
}

TEST_F(SndStreamTest, FadedInMusicReachesFullLevel) {
  WriteTrack(game, 4, 44100);
  ASSERT_EQ(snd->LoadMusic(4), 0);
  ASSERT_EQ(snd->FadeInMusic(0, 1), 0);
  Ticks(30);
  EXPECT_EQ(snd->Channel(22).fade_state, 1);
  EXPECT_EQ(snd->FadeOutMusic(0), 0);
  Ticks(2);
  EXPECT_EQ(snd->IsMusicPlaying(), 0);
  EXPECT_EQ(snd->FadeOutMusic(100), -1);  // no longer playing
}

TEST_F(SndStreamTest, MusicNumbers) {
  MsgBoxRecorder boxes;
  WriteTrack(game, 1, 44100 * 3);
  ASSERT_EQ(snd->LoadPlayMusic(1, 1), 0);
  Ticks(3);
  EXPECT_EQ(snd->LoadMusic(0), -1);  // silent
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_EQ(snd->ResumeMusic(), 0);
  EXPECT_EQ(snd->LoadMusic(56), -1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "SndMan::LoadMusic");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "音樂編號是無效的值(56)");
  EXPECT_FALSE(snd->Channel(22).buffer->IsPlaying());  // the old music was stopped first
  EXPECT_EQ(snd->LoadMusic(-1), -1);
  EXPECT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(snd->LoadMusic(9), -1);  // no such file
  EXPECT_EQ(snd->GetMusicNumber(), 0);
  EXPECT_EQ(snd->Channel(22).kind, 0);
  EXPECT_EQ(snd->PlayMusic(1), 0);  // without music: stops channel 22
  EXPECT_EQ(snd->FadeInMusic(100, 1), -1);
  EXPECT_EQ(snd->FadeOutMusic(100), -1);
  PopupSwitch = 0;  // the message only shows while the popup switch is on
  EXPECT_EQ(snd->LoadMusic(77), -1);
  PopupSwitch = 1;
  EXPECT_EQ(boxes.boxes.size(), 2u);
}

TEST_F(SndStreamTest, LoadingNewMusicEndsTheOldWorker) {
  WriteTrack(game, 1, 44100 * 3);
  WriteTrack(game, 2, 44100 * 3);
  ASSERT_EQ(snd->LoadPlayMusic(1, 1), 0);
  Ticks(10);
  ASSERT_EQ(snd->LoadPlayMusic(2, 1), 0);
  EXPECT_EQ(snd->GetPlayingMusic(), 2);
  Ticks(10);
  auto out = Output();
  ExpectTrack(out, 0, 7350, 0, 0);
  ExpectTrack(out, 7350, 14700, 0, 0);  // the new track from its start
}

TEST_F(SndStreamTest, StreamOnAnotherChannelEndsTheFirstStream) {
  WriteTrack(game, 1, 44100 * 3);
  WriteTrack(game, 2, 44100 * 3);
  ASSERT_EQ(snd->CreateStreamSPage(22, "mu\\bgm001.wav"), 0);
  ASSERT_EQ(snd->Play(22, 128, 1), 0);
  Ticks(10);
  // At most one worker: the stream on channel 22 is released (worker joined, file closed) before
  // channel 5 opens its file and starts its own worker.
  ASSERT_EQ(snd->CreateStreamSPage(5, "mu\\bgm002.wav"), 0);
  EXPECT_EQ(snd->Channel(22).kind, 0);
  EXPECT_FALSE(snd->Channel(22).buffer);
  EXPECT_EQ(snd->Channel(5).kind, 2);
  ASSERT_EQ(snd->Play(5, 128, 1), 0);
  Ticks(10);
  EXPECT_EQ(snd->IsPlaying(5), 1);
  ASSERT_EQ(snd->ReleaseSPage(5), 0);
  EXPECT_EQ(snd->StreamWorkerState(), 0);
  auto out = Output();
  ExpectTrack(out, 0, 7350, 0, 0);
  ExpectTrack(out, 7350, 14700, 0, 0);  // the second stream from its start
}

// A refill that outlasts the bounded waits: the file must stay open until the worker has left.
std::mutex g_log_mutex;
std::vector<SndStreamEvent> g_log;
std::atomic<bool> g_trap{false};
std::atomic<bool> g_in_read{false};

void Probe(SndStreamEvent e) {
  if (e == SndStreamEvent::ReadBegin && g_trap.exchange(false)) {
    g_in_read = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  }
  std::lock_guard lock(g_log_mutex);
  g_log.push_back(e);
}

TEST_F(SndStreamTest, ReleaseDuringARefillWaitsForTheWorker) {
  WriteTrack(game, 5, 44100 * 5);
  ASSERT_EQ(snd->LoadPlayMusic(5, 1), 0);
  SndSetStreamProbe(Probe);
  g_trap = true;
  // Move the cursor into block 1: the worker's next wake refills block 2 and sleeps in its read.
  snd->Channel(22).buffer->SetPosition(SndMan::kStreamBlock);
  for (int i = 0; i < 1000 && !g_in_read; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_TRUE(g_in_read);
  ASSERT_EQ(snd->ReleaseSPage(22), 0);
  SndSetStreamProbe(nullptr);
  EXPECT_EQ(snd->StreamWorkerState(), 0);
  EXPECT_EQ(snd->Channel(22).kind, 0);
  std::lock_guard lock(g_log_mutex);
  ASSERT_GE(g_log.size(), 3u);
  EXPECT_EQ(g_log.back(), SndStreamEvent::FileClosed);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), SndStreamEvent::FileClosed), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), SndStreamEvent::ReadBegin),
            std::count(g_log.begin(), g_log.end(), SndStreamEvent::ReadEnd));
}

}  // namespace
