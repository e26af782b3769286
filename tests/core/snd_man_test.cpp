// Tests of the sound manager: volumes and their decibels, categories, loading WAV files whole,
// the start grace, fades, music numbers and the voice folder rule. Runs on the fixed step with the
// mixed output recorded, so levels are measured from what was actually mixed.
#include "core/snd_man.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/game_folder.h"
#include "core/message.h"
#include "core/pkgf.h"
#include "core/snd_voice.h"
#include "core/snd_wav.h"
#include "core/timer_man.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/audio.h"
#include "platform/big5.h"
#include "support/audio_measure.h"
#include "support/game_folder_mount.h"
#include "support/msgbox_recorder.h"

namespace {

// The clock is installed as a plain function, which can hold no state of its own, so the current
// time sits in a global that SetNow writes.
uint32_t g_now = 5000;
uint32_t TestClock() { return g_now; }

// Gives each test a fresh game folder, a hand-moved clock and an initialised SndMan. Time moves in
// two independent ways: SetNow advances the frame clock that fades are timed by, and Ticks
// advances the mixer. A test that needs both in step has to call both.
class SndManTest : public ::testing::Test {
 protected:
  // The folder is mounted, and the clock and cTimerMan are in place, before the manager is built,
  // so nothing in Init runs without them.
  void SetUp() override {
    MountTestGameFolder(game.Folder());
    old_clock = SetTimerClock(TestClock);
    cTimerMan = &timer;
    SetNow(5000);
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, game.Folder().c_str()), 0);
  }
  // Undoes SetUp in reverse. The manager goes first, while the timer and the folder still exist. A
  // test that called Output has already emptied snd, and the second reset then does nothing.
  void TearDown() override {
    snd.reset();
    cTimerMan = nullptr;
    SetTimerClock(old_clock);
    UnmountTestGameFolder();
  }
  // A new frame at ms on the frame clock.
  void SetNow(uint32_t ms) {
    now = g_now = ms;
    timer.Update();
  }
  // One tick mixes 735 stereo frames, a sixtieth of a second at 44100 Hz; the output offsets in
  // these tests are multiples of that.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) plat::AudioTick();
  }
  // Ends the manager's life: after this call a test may use neither snd nor a channel reference
  // taken from it.
  std::vector<int16_t> Output() {
    snd.reset();  // closes the output file
    return ReadStereo(game / "out.wav");
  }
  // The level on the channel's own buffer, in hundredths of a decibel. Master volume does not show
  // here, since it is set on the device's primary volume. The channel must be loaded, as a free
  // one has no buffer.
  int BufferVolume(int ch) { return snd->Channel(ch).buffer->GetVolume(); }

  // Declared ahead of wav, whose initialiser needs the folder's path. Both variables are set while
  // the fixture is constructed, so they are already in the environment when SetUp creates the
  // manager.
  TempFolder game;
  ScopedEnv fixed{"CV5_FIXED_STEP", "1"};
  ScopedEnv wav{"CV5_AUDIO_OUT", (game / "out.wav").c_str()};
  uint32_t now = 5000;
  TimerMan timer;
  TimerClock old_clock = nullptr;
  std::unique_ptr<SndMan> snd;
};

const plat::PcmFormat kMono44{1, 44100, 16, 2};

TEST(SndVolToDb, Values) {
  struct {
    // Results are hundredths of a decibel relative to 128: 64 gives 2000 * log10(64/128) = -602.
    // The fraction is dropped toward zero, so 127 gives -6 from about -6.8. Zero and below give
    // the floor, -10000. With flag 1 nothing rises above 0; with flag 0 a volume of 256 gains 602,
    // and 4096 stops at 1000.
    int v, flag, db;
  } cases[] = {{128, 1, 0},    {64, 1, -602}, {1, 1, -4214}, {0, 1, -10000}, {-3, 1, -10000},
               {32, 1, -1204}, {127, 1, -6},  {200, 1, 0},   {256, 0, 602},  {4096, 0, 1000}};
  for (auto c : cases) EXPECT_EQ(SndMan::VolToDb(c.v, c.flag), c.db) << c.v;
}

// The Done-when level test: a tone through SndMan on the fixed step, measured from CV5_AUDIO_OUT.
TEST_F(SndManTest, ToneLevelInTheOutputFollowsTheVolumes) {
  // Six cases of 20 ticks take two seconds, so a three-second tone cannot run out during the
  // measurement.
  WriteTone(game, "snd/tone.wav", kMono44, 1000, 3000, 0.5);
  struct {
    int master, se, channel;
  } cases[] = {{128, 128, 128}, {64, 128, 128}, {128, 64, 128}, {128, 128, 32}, {64, 64, 64}, {100, 90, 80}};
  ASSERT_EQ(snd->LoadSe(3, "snd\\tone.wav"), 0);
  for (auto c : cases) {
    snd->SetMasterVolume(c.master);
    snd->SetSeVolume(c.se);
    ASSERT_EQ(snd->Play(3, c.channel, 1), 0);
    Ticks(20);
  }
  auto out = Output();
  // Two samples per frame, 735 frames per tick and 20 ticks per case. Checking the size first
  // keeps the level measurements below inside the recording.
  ASSERT_EQ(out.size(), 2u * 735 * 20 * std::size(cases));
  size_t at = 0;
  for (auto c : cases) {
    // Category and channel volume multiply in whole numbers before the conversion, while master is
    // converted separately and the decibels add. For {100, 90, 80}: 90 * 80 / 128 = 56, which is
    // -718; master 100 is -214; together -9.32 dB on top of the tone's own level.
    int effective = std::min(c.se * c.channel / 128, 128);
    double expected = SineDb(0.5) + (SndMan::VolToDb(c.master, 1) + SndMan::VolToDb(effective, 1)) / 100.0;
    // Both sides are measured, since a mono sound has to reach left and right alike. The first
    // tick of each case is skipped, keeping the change of volume out of the measurement.
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_NEAR(LevelDb(out, at + 735, at + 735 * 20, ch), expected, 1.0)
          << c.master << " " << c.se << " " << c.channel;
    at += 735 * 20;
  }
}

TEST_F(SndManTest, EffectiveVolumeByCategory) {
  WriteTone(game, "a.wav", kMono44, 500, 100);
  for (int ch : {0, 21, 22, 23}) ASSERT_EQ(snd->LoadSe(ch, "a.wav"), 0) << ch;
  snd->SetSeVolume(64);
  snd->SetMusicVolume(32);
  snd->SetVoiceVolume(128);
  struct {
    // Channels 0 and 21 follow the effect volume, 22 the music volume and 23 the voice volume.
    // Channel 21 at 64 under effect volume 64 gives 64 * 64 / 128 = 32, so -1204; channel 22 at 64
    // under music volume 32 gives 16, so -1806.
    int ch, volume, db;
  } cases[] = {
      {0, 128, -602}, {21, 64, -1204}, {22, 128, -1204}, {22, 64, -1806},  // music volume 32
      {23, 128, 0},   {23, 1, -4214},  {0, 300, -602},   {0, -5, -10000},  // clamped to 0-128
  };
  for (auto c : cases) {
    ASSERT_EQ(snd->SetVolume(c.ch, c.volume), 0);
    EXPECT_EQ(BufferVolume(c.ch), c.db) << c.ch << " " << c.volume;
  }
  // Music and voice volumes re-apply at once; the effect volume waits for the next SetVolume or Play.
  snd->SetVolume(22, 128);
  snd->SetMusicVolume(64);
  EXPECT_EQ(BufferVolume(22), -602);
  snd->SetVolume(23, 128);
  snd->SetVoiceVolume(32);
  EXPECT_EQ(BufferVolume(23), -1204);
  snd->SetVolume(0, 128);
  snd->SetSeVolume(128);
  EXPECT_EQ(BufferVolume(0), -602);
  snd->Play(0, 128, 0);
  EXPECT_EQ(BufferVolume(0), 0);
}

TEST_F(SndManTest, PrimaryVolumeIsRestoredAtRelease) {
  // The fixture's manager has to go first: the replacement must find -300 on the device when it
  // initialises, because that is the level it saves and later puts back.
  snd.reset();
  {
    auto dev = plat::AudioDevice::Open();
    dev->SetPrimaryVolume(-300);
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, game.Folder().c_str()), 0);
    EXPECT_EQ(snd->SavedPrimaryVolume(), -300);
    snd->SetMasterVolume(64);
    EXPECT_EQ(snd->GetMasterVolume(), 64);
    // The master volume is seen through a separately opened device, which shows that it acts on
    // the shared primary level and not on the single channels.
    EXPECT_EQ(dev->GetPrimaryVolume(), -602);
    snd->SetMasterVolume(500);
    EXPECT_EQ(snd->GetMasterVolume(), 128);
    // Released by hand while dev is still open to read the result. TearDown destroys the same
    // manager afterwards, so destruction has to cope with one already released.
    snd->Release();
    EXPECT_EQ(dev->GetPrimaryVolume(), -300);
    dev->SetPrimaryVolume(0);
  }
}

TEST_F(SndManTest, ChannelOperationsRefuseBadAndFreeChannels) {
  // Valid channels are 0 to 23, so -1 and 24 fall just outside on either side. IsPlaying answers 0
  // for all three, where the other calls answer -1.
  for (int ch : {-1, 24, 5}) {  // 5 is free
    EXPECT_EQ(snd->Play(ch, 128, 0), -1);
    EXPECT_EQ(snd->Stop(ch), -1);
    EXPECT_EQ(snd->Resume(ch), -1);
    EXPECT_EQ(snd->FadeIn(ch, 100, 0), -1);
    EXPECT_EQ(snd->FadeOut(ch, 100), -1);
    EXPECT_EQ(snd->SetVolume(ch, 10), -1);
    EXPECT_EQ(snd->ReleaseSPage(ch), -1);
    EXPECT_EQ(snd->IsPlaying(ch), 0);
  }
  EXPECT_EQ(snd->LoadSe(24, "a.wav"), -1);
  EXPECT_EQ(snd->LoadSe(0, "missing.wav"), -1);
  // The message text is held in Big5, so it is converted before being compared with this UTF-8
  // literal.
  EXPECT_NE(plat::Big5ToUtf8(MessageBuffer).find("讀取失敗"), std::string::npos);
  // Without a device every operation fails and nothing breaks.
  SndMan none;
  EXPECT_EQ(none.LoadSe(0, "a.wav"), -1);
  EXPECT_EQ(none.LoadMusic(3), -1);
  EXPECT_EQ(none.Play(0, 128, 0), -1);
  EXPECT_EQ(none.IsMusicPlaying(), 0);
  // Neither call returns anything, so the check is only that they come back without a device.
  none.SetMasterVolume(64);
  none.Main();
}

TEST_F(SndManTest, ReleaseReturnsTheChannelToFree) {
  WriteTone(game, "a.wav", kMono44, 500, 100);
  ASSERT_EQ(snd->LoadSe(4, "a.wav"), 0);
  // The reference stays on the same channel through the release, so the later checks read the
  // fields as ReleaseSPage left them.
  const SndChannel& c = snd->Channel(4);
  EXPECT_EQ(c.kind, 1);
  // A tenth of a second at 44100 samples of 2 bytes each: 4410 * 2 = 8820.
  EXPECT_EQ(c.data_size, 8820);
  EXPECT_STREQ(c.name, "a.wav");
  // Moves volume, loop and grace off their resting values, so that the checks below can tell a
  // reset from fields that were never touched.
  snd->Play(4, 50, 1);
  ASSERT_EQ(snd->ReleaseSPage(4), 0);
  EXPECT_EQ(c.kind, 0);
  EXPECT_EQ(c.volume, 128);
  EXPECT_EQ(c.loop, 0);
  EXPECT_EQ(c.start_grace, 0);
  EXPECT_EQ(c.fade_state, 0);
  EXPECT_STREQ(c.name, "");
  EXPECT_FALSE(c.buffer);
}

TEST_F(SndManTest, LongNamesAreCutToTheChannelNameSize) {
  // 64 characters in all. The file is still found under its full name; only the copy kept in the
  // channel is shortened, and that copy loses its extension too.
  std::string name = std::string(60, 'n') + ".wav";
  WriteTone(game, name, kMono44, 500, 10);
  ASSERT_EQ(snd->LoadSe(0, name.c_str()), 0);
  EXPECT_EQ(std::strlen(snd->Channel(0).name), 39u);
  EXPECT_EQ(std::string(snd->Channel(0).name), name.substr(0, 39));
}

TEST_F(SndManTest, StartGraceCountsAsPlayingForThreeFrames) {
  WriteTone(game, "blip.wav", kMono44, 500, 5);  // shorter than one tick
  ASSERT_EQ(snd->LoadSe(0, "blip.wav"), 0);
  EXPECT_EQ(snd->IsPlaying(0), 0);
  snd->Play(0, 128, 0);
  // The 5 ms sound ends inside the first tick, so from then on only the grace makes IsPlaying
  // answer 1. Each Main uses up one frame of it, and after the third the answer is 0.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(snd->IsPlaying(0), 1) << frame;
    Ticks(1);
    EXPECT_FALSE(snd->Channel(0).buffer->IsPlaying());
    snd->Main();
  }
  EXPECT_EQ(snd->IsPlaying(0), 0);
  snd->Resume(0);  // a resume grants the grace again
  EXPECT_EQ(snd->IsPlaying(0), 1);
}

TEST_F(SndManTest, FadeInRisesOverItsDuration) {
  WriteTone(game, "a.wav", kMono44, 500, 2000);
  ASSERT_EQ(snd->LoadSe(0, "a.wav"), 0);
  snd->Play(0, 128, 0);
  ASSERT_EQ(snd->FadeIn(0, 1000, 1), 0);
  EXPECT_FALSE(snd->Channel(0).buffer->IsPlaying());  // a playing channel is stopped first
  // 256 marks a fade-in that has been asked for but not begun. The first Main makes it 257 and
  // starts the buffer, and the end of the fade leaves 1.
  EXPECT_EQ(snd->Channel(0).fade_state, 256);
  struct {
    uint32_t at;
    int volume, state;
  } steps[] = {{0, 0, 257}, {250, 32, 257}, {500, 64, 257}, {999, 127, 257}, {1000, 128, 257}, {1001, 128, 1}};
  uint32_t start = now;
  for (auto s : steps) {
    SetNow(start + s.at);
    snd->Main();
    EXPECT_EQ(snd->Channel(0).volume, s.volume) << s.at;
    EXPECT_EQ(snd->Channel(0).fade_state, s.state) << s.at;
    EXPECT_TRUE(snd->Channel(0).buffer->IsPlaying());
  }
  // The loop setting comes from FadeIn's last argument and replaces the 0 given to Play.
  EXPECT_EQ(snd->Channel(0).loop, 1);
  EXPECT_EQ(BufferVolume(0), 0);
}

TEST_F(SndManTest, AFadeInIsHeardRisingToFullLevel) {
  WriteTone(game, "a.wav", kMono44, 500, 2000);
  ASSERT_EQ(snd->LoadSe(0, "a.wav"), 0);
  ASSERT_EQ(snd->FadeIn(0, 1000, 1), 0);
  uint32_t start = now;
  // 81 frames reach 1333 ms, well past the fade, so ticks 70 to 75 are at full level. Main runs
  // before each tick, so a tick is mixed at its own frame's volume: tick 30 is at 500 ms and
  // volume 64, about 6 dB down, and tick 15 at volume 32, about 12 dB down.
  for (int frame = 0; frame <= 80; ++frame) {
    SetNow(start + uint32_t(frame * 1000 / 60));
    snd->Main();
    Ticks(1);
  }
  // In the output: near silence at the start, about 6 dB below the full level half way, full after.
  auto out = Output();
  const double full = LevelDb(out, 70 * 735, 75 * 735);
  EXPECT_NEAR(full, SineDb(0.5), 0.5);
  EXPECT_LT(LevelDb(out, 0, 735) - full, -20.0);
  EXPECT_NEAR(LevelDb(out, 29 * 735, 31 * 735) - full, -6.0, 1.0);
  EXPECT_LT(LevelDb(out, 14 * 735, 16 * 735), LevelDb(out, 29 * 735, 31 * 735) - 2.0);
}

TEST_F(SndManTest, FadeOutStopsAndKeepsTheSavedCursor) {
  WriteTone(game, "a.wav", kMono44, 500, 4000);
  ASSERT_EQ(snd->LoadSe(0, "a.wav"), 0);
  snd->Play(0, 128, 1);
  ASSERT_EQ(snd->FadeOut(0, 1000), 0);
  uint32_t start = now;
  // Frame 60 falls exactly on 1000 ms and is still part of the fade; the Main of frame 61 ends it
  // before that frame's tick.
  for (int frame = 0; frame <= 61; ++frame) {
    SetNow(start + uint32_t(frame * 1000 / 60) + (frame == 61 ? 2 : 0));
    snd->Main();
    Ticks(1);
    if (frame == 30) {
      EXPECT_EQ(snd->Channel(0).volume, 64);
    }
  }
  const SndChannel& c = snd->Channel(0);
  EXPECT_EQ(c.fade_state, 0);
  EXPECT_FALSE(c.buffer->IsPlaying());
  EXPECT_EQ(c.saved_position, c.buffer->GetPosition());
  // Frames 0 to 60 were mixed, which is 61 ticks of 735 samples at 2 bytes. The position counts
  // bytes, not samples.
  EXPECT_EQ(c.saved_position, 61u * 735 * 2);
  // The fade has lowered the channel's volume, so it is raised again for Resume, which then
  // carries on from the saved cursor and not from the start.
  snd->SetVolume(0, 128);
  snd->Resume(0);
  EXPECT_EQ(c.buffer->GetPosition(), 61u * 735 * 2);
  Ticks(1);
  EXPECT_EQ(c.buffer->GetPosition(), 62u * 735 * 2);
  // The faded-out level heard in the output falls by about 6 dB by the middle of the fade.
  auto out = Output();
  EXPECT_NEAR(LevelDb(out, 29 * 735, 31 * 735) - LevelDb(out, 0, 735), -6.0, 1.0);
}

TEST_F(SndManTest, FadeOfZeroDurationEndsAtOnce) {
  WriteTone(game, "a.wav", kMono44, 500, 1000);
  ASSERT_EQ(snd->LoadSe(0, "a.wav"), 0);
  // The clock does not move in this test, so no time ever passes. A fade of zero duration
  // therefore has to finish in the very next Main instead of waiting for the duration to be
  // exceeded.
  snd->FadeIn(0, 0, 0);
  snd->Main();
  EXPECT_EQ(snd->Channel(0).fade_state, 1);
  EXPECT_EQ(snd->Channel(0).volume, 128);
  snd->FadeOut(0, 0);
  snd->Main();
  EXPECT_EQ(snd->Channel(0).fade_state, 0);
  EXPECT_FALSE(snd->Channel(0).buffer->IsPlaying());
}

// Each star becomes 'a' at stage 0 and 'b' at the later stages tried here, so "D**" at stage 1
// gives "Dbb". The "sy" prefix goes to its own folder ahead of the plain "s" one. A leading S is
// filed under a small "s", while E and Z keep their case in the folder name. Names whose first
// letter has no folder, such as "x1", lie directly in "vo".
TEST(SndVoicePath, FolderRule) {
  struct {
    const char* name;
    int stage;
    const char* path;
  } cases[] = {
      {"S*yo01", 0, "vo\\s\\Sayo01.wav"},  // the replaced letter is what is checked
      {"S*yo01", 1, "vo\\s\\Sbyo01.wav"}, {"s*", 3, "vo\\s\\sb.wav"},
      {"sy_ok", 0, "vo\\sys\\sy_ok.wav"}, {"SY_ok", 0, "vo\\sys\\SY_ok.wav"},
      {"e12", 0, "vo\\e\\e12.wav"},       {"E12", 0, "vo\\E\\E12.wav"},
      {"c*01", 2, "vo\\c\\cb01.wav"},     {"Z9", 0, "vo\\Z\\Z9.wav"},
      {"q1", 0, "vo\\q\\q1.wav"},         {"x1", 0, "vo\\x1.wav"},
      {"*abc", 0, "vo\\aabc.wav"},        {"*ek", 1, "vo\\bek.wav"},
      {"D**", 1, "vo\\Dbb.wav"},          {"s", 0, "vo\\s\\s.wav"},
  };
  for (auto c : cases) EXPECT_EQ(SndVoicePath(c.name, c.stage), c.path) << c.name << " " << c.stage;
}

TEST_F(SndManTest, VoiceLoadsThroughTheFolderRuleWithCaseFolded) {
  // Case on disk differs from the path the rule builds, in folders, name and extension. The file
  // must still be found, and the channel keeps the built path and not the spelling on disk.
  WriteTone(game, "VO/S/sayo01.WAV", kMono44, 500, 100);
  WriteTone(game, "VO/e/E12.wav", kMono44, 500, 100);
  ASSERT_EQ(snd->LoadVoice("S*yo01"), 0);
  EXPECT_STREQ(snd->Channel(23).name, "vo\\s\\Sayo01.wav");
  EXPECT_EQ(snd->PlayVoice(), 0);
  EXPECT_EQ(snd->IsVoicePlaying(), 1);
  EXPECT_EQ(snd->StopVoice(), 0);
  ASSERT_EQ(snd->LoadVoice("e12"), 0);  // loading frees what the channel held
  EXPECT_STREQ(snd->Channel(23).name, "vo\\e\\e12.wav");
  EXPECT_EQ(snd->LoadVoice("sy_ok"), -1);
}

TEST_F(SndManTest, VoiceStarFollowsTheDaughtersSchoolStage) {
  WriteTone(game, "vo/s/Sayo01.wav", kMono44, 500, 100);
  WriteTone(game, "vo/s/Sbyo01.wav", kMono44, 500, 100);
  EXPECT_EQ(SndDaughterStage(), 0);  // no daughter: read as 0
  Calendar calendar;
  Musume daughter;
  cCalendar = &calendar;
  cMusume = &daughter;
  ASSERT_EQ(calendar.SetDate(2003, 6, 1), 0);  // the third school year: her second stage
  daughter.UpdateSchoolStage();
  EXPECT_EQ(SndDaughterStage(), 1);
  ASSERT_EQ(snd->LoadVoice("S*yo01"), 0);
  EXPECT_STREQ(snd->Channel(23).name, "vo\\s\\Sbyo01.wav");
  // Going back to an earlier year must bring the first stage's letter back, so the stage is worked
  // out anew and does not only move forward.
  ASSERT_EQ(calendar.SetDate(2001, 6, 1), 0);
  daughter.UpdateSchoolStage();
  ASSERT_EQ(snd->LoadVoice("S*yo01"), 0);
  EXPECT_STREQ(snd->Channel(23).name, "vo\\s\\Sayo01.wav");
  // Both globals point at locals of this test and are cleared before those go out of scope.
  cMusume = nullptr;
  cCalendar = nullptr;
}

// WAV files written byte by byte, to walk the chunks as the loader does.
struct WavBytes {
  // The RIFF size stays 0 in every file built here, so the parser must not depend on it.
  std::vector<uint8_t> b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  // Low byte first, as WAV files store numbers: 44100 is 0xAC44 and is written as 44 AC.
  void U16(int v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
  void U32(uint32_t v) { U16(int(v & 0xFFFF)), U16(int(v >> 16)); }
  // The size written is independent of the body's real length, which lets a test claim more bytes
  // than it supplies. No pad byte is added after an odd size.
  void Chunk(const char* id, uint32_t size, const std::vector<uint8_t>& body) {
    b.insert(b.end(), id, id + 4);
    U32(size);
    b.insert(b.end(), body.begin(), body.end());
  }
  // The 16 common bytes with the given tag, then `extra` (the extensible format's 24 bytes).
  void Fmt(int channels, int rate, int bits, uint32_t size = 16, int tag = 1, const std::vector<uint8_t>& extra = {}) {
    // U16 and U32 append only to b, so the file so far is set aside while b serves to build the
    // chunk's body, then put back.
    std::vector<uint8_t> save = b;
    b.clear();
    U16(tag), U16(channels), U32(rate), U32(rate * channels * bits / 8), U16(channels * bits / 8), U16(bits);
    b.insert(b.end(), extra.begin(), extra.end());
    std::vector<uint8_t> body = b;
    b = save;
    // A size below the body's length cuts it, as with 12 for the short chunk. A larger size does
    // not pad, so a caller passing extra bytes has to give 16 plus their count.
    body.resize(std::min<size_t>(size, body.size()));
    Chunk("fmt ", size, body);
  }
};

TEST(SndWavWalk, Chunks) {
  WavBytes w;
  w.Fmt(2, 11025, 8);
  w.Chunk("LIST", 3, {1, 2, 3});  // odd size: the next chunk follows without a pad byte
  w.Chunk("data", 4, {9, 8, 7, 6});
  SndWav wav;
  ASSERT_TRUE(SndParseWav(w.b, &wav));
  EXPECT_EQ(wav.format.channels, 2);
  EXPECT_EQ(wav.format.rate, 11025);
  EXPECT_EQ(wav.format.bits, 8);
  EXPECT_EQ(wav.format.block_align, 2);
  ASSERT_EQ(wav.data.size(), 4u);
  EXPECT_EQ(wav.data[0], 9);

  WavBytes none;  // no "fmt ": 1 channel, 22050 Hz, 16 bits
  none.Chunk("data", 2, {1, 2});
  // The same SndWav is used again, so the defaults must replace the stereo 8-bit format left by
  // the first file.
  ASSERT_TRUE(SndParseWav(none.b, &wav));
  EXPECT_EQ(wav.format.channels, 1);
  EXPECT_EQ(wav.format.rate, 22050);
  EXPECT_EQ(wav.format.bits, 16);
  EXPECT_EQ(wav.data.size(), 2u);

  WavBytes big;  // a "data" size beyond the file is bounded by the bytes present
  big.Fmt(1, 44100, 16);
  big.Chunk("data", 1000000, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(SndParseWav(big.b, &wav));
  EXPECT_EQ(wav.data.size(), 6u);

  WavBytes short_fmt;  // a "fmt " chunk shorter than 16 bytes is refused
  short_fmt.Fmt(1, 44100, 16, 12);
  short_fmt.Chunk("data", 2, {0, 0});
  EXPECT_FALSE(SndParseWav(short_fmt.b, &wav));

  std::vector<uint8_t> not_riff = {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  EXPECT_FALSE(SndParseWav(not_riff, &wav));
  EXPECT_FALSE(SndParseWav(std::vector<uint8_t>{'R', 'I', 'F', 'F'}, &wav));

  WavBytes huge_chunk;  // a chunk size that runs past the end ends the walk without data
  // The chunk's body would start at byte 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits. A position
  // kept that way would jump backwards instead of ending the walk.
  huge_chunk.Chunk("junk", 0xFFFFFFF0u, {});
  // Parsing succeeds even with no data, so the caller has to deal with an empty result itself.
  ASSERT_TRUE(SndParseWav(huge_chunk.b, &wav));
  EXPECT_TRUE(wav.data.empty());
}

// The extensible format's 24 bytes: extension size 22, valid bits, channel mask, the sub-format whose
// first two bytes are its tag.
std::vector<uint8_t> Extension(int sub_tag) {
  std::vector<uint8_t> e = {
      22,   0, 16, 0,    4, 0,    0,    0,   uint8_t(sub_tag), uint8_t(sub_tag >> 8), 0, 0, 0, 0, 0x10, 0,
      0x80, 0, 0,  0xAA, 0, 0x38, 0x9B, 0x71};
  return e;
}

TEST(SndWavWalk, OnlyIntegerPcmIsTaken) {
  struct Case {
    const char* what;
    int tag;
    uint32_t size;
    std::vector<uint8_t> extra;
    bool taken;
  };
  std::vector<uint8_t> odd_guid = Extension(1);
  // Changes one bit in the last byte of the identifier. Its leading tag still reads 1, so a check
  // of the tag alone would wrongly accept it.
  odd_guid[23] ^= 1;
  const Case cases[] = {
      {"pcm", 1, 16, {}, true},
      {"pcm with an empty extension", 1, 18, {0, 0}, true},
      {"extensible pcm", 0xFFFE, 40, Extension(1), true},
      {"float", 3, 16, {}, false},
      {"ms adpcm", 2, 20, {2, 0, 0xF4, 0x01}, false},
      {"ima adpcm", 0x11, 20, {2, 0, 0xF9, 0x01}, false},
      {"extensible float", 0xFFFE, 40, Extension(3), false},
      {"extensible with another identifier", 0xFFFE, 40, odd_guid, false},
      {"extensible cut short", 0xFFFE, 18, {0, 0}, false},
  };
  for (const Case& c : cases) {
    WavBytes w;
    w.Fmt(1, 22050, 16, c.size, c.tag, c.extra);
    w.Chunk("data", 4, {1, 2, 3, 4});
    SndWav wav;
    EXPECT_EQ(SndParseWav(w.b, &wav), c.taken) << c.what;
    if (c.taken) {
      EXPECT_EQ(wav.data.size(), 4u) << c.what;
    }
  }
}

TEST_F(SndManTest, WavFilesThatCannotPlayAreRefused) {
  WavBytes big;
  big.Fmt(1, 44100, 16);
  big.Chunk("data", 1000000, {1, 2, 3, 4, 5, 6});
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // LoadSe opens it.
  std::ofstream(game / "big.wav", std::ios::binary).write(reinterpret_cast<char*>(big.b.data()), big.b.size());
  ASSERT_EQ(snd->LoadSe(0, "big.wav"), 0);
  EXPECT_EQ(snd->Channel(0).data_size, 6);

  WavBytes nodata;
  nodata.Fmt(1, 44100, 16);
  std::ofstream(game / "nodata.wav", std::ios::binary).write(reinterpret_cast<char*>(nodata.b.data()), nodata.b.size());
  // The parser accepts this file, so the failure comes a step later, when a buffer is to be made
  // from no bytes, and carries a different message.
  EXPECT_EQ(snd->LoadSe(1, "nodata.wav"), -1);
  EXPECT_NE(plat::Big5ToUtf8(MessageBuffer).find("次要緩衝區製作失敗"), std::string::npos);

  WavBytes floats;  // the mixer does not play float samples: the loader's failure, not noise
  floats.Fmt(1, 44100, 32, 16, 3);
  floats.Chunk("data", 8, {0, 0, 0x80, 0x3F, 0, 0, 0x80, 0xBF});
  std::ofstream(game / "float.wav", std::ios::binary).write(reinterpret_cast<char*>(floats.b.data()), floats.b.size());
  // Clears the text left by the previous failure, so the message checked next can only come from
  // this load.
  MessageBuffer[0] = '\0';
  EXPECT_EQ(snd->LoadSe(2, "float.wav"), -1);
  EXPECT_NE(std::string(MessageBuffer).find("float.wav is not wavfile"), std::string::npos) << MessageBuffer;

  std::ofstream(game / "text.wav") << "not a wave file at all";
  EXPECT_EQ(snd->LoadSe(1, "text.wav"), -1);
  EXPECT_NE(std::string(MessageBuffer).find("is not wavfile"), std::string::npos);
}

}  // namespace
