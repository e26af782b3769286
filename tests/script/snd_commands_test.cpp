// Assembled scripts that play through the real sound manager, heard in the captured output: effects
// on the script channels, the music by number, the voice, and the refusals (channel range, files
// that are not there) in the box log whatever the popup switch says.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/env.h"
#include "core/message.h"
#include "core/snd_man.h"
#include "platform/audio.h"
#include "script_harness.h"
#include "support/audio_measure.h"
#include "support/game_folder_mount.h"

namespace {

// Channels, rate, bits and bytes per sample frame. The last follows from the others: 1 * 16 / 8 =
// 2, and 4 for the stereo music below.
const plat::PcmFormat kMono44{1, 44100, 16, 2};
// 44100 / 60 = 735, so a count of game frames converts to a place in the recording without
// rounding.
constexpr size_t kTick = 735;  // output frames of one 60 Hz frame

// Runs the real sound manager over a temporary game folder of generated tones and records what it
// plays. A test starts a script, steps frames, then takes the recording with Output and measures
// the level over ranges of frames.
class SndCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The effect and the music last three seconds, longer than the stretches measured, so silence
    // there means a stop and not the end of the file. The voice is only 200 ms long.
    WriteTone(game, "snd/tone.wav", kMono44, 1000, 3000, 0.5);
    WriteTone(game, "mu/BGM001.WAV", plat::PcmFormat{2, 44100, 16, 4}, 500, 3000, 0.5);
    WriteTone(game, "vo/hello.wav", kMono44, 700, 200, 0.5);
    MountTestGameFolder(game.Folder());
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, game.Folder().c_str()), 0);
    // The global only borrows the manager; snd owns it.
    lpcSndMan = snd.get();
    saved_env_ = EnvSettings;
    // On for the tests here, because VocPlay ends at once with the voice off.
    EnvSettings[kEnvVoice] = 1;
    popup_ = PopupSwitch;
    PopupSwitch = 0;  // the script error boxes show whatever it says
  }
  void TearDown() override {
    PopupSwitch = popup_;
    EnvSettings = saved_env_;
    // Cleared before the manager is destroyed so that the global does not dangle, and the folder
    // is unmounted only after the manager is gone.
    lpcSndMan = nullptr;
    snd.reset();
    UnmountTestGameFolder();
  }
  void Start(const std::string& src) {
    ASSERT_TRUE(h.LoadSource(0, "t\\snd", src));
    ASSERT_EQ(cMeveSys->Run(0), 0);
  }
  // One frame: the scripts, the sound manager, one frame of output.
  void Frame() {
    // The scripts run first, so that a sound they start reaches the manager and the output in the
    // same frame.
    h.Frame();
    snd->Main();
    plat::AudioTick();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Must come last in a test: it destroys the manager that Frame uses. TearDown copes with the
  // manager already being gone.
  std::vector<int16_t> Output() {
    lpcSndMan = nullptr;
    snd.reset();  // closes the output file
    return ReadStereo(game / "out.wav");
  }
  double Level(const std::vector<int16_t>& out, int from_frame, int to_frame) {
    // Frames 2 to 20, for example, become the stretch from 1470 to 14700 in the recording.
    return LevelDb(out, kTick * static_cast<size_t>(from_frame), kTick * static_cast<size_t>(to_frame));
  }

  // Declared ahead of the output path, which is built from it. Both environment values are in
  // place before SetUp creates the manager.
  TempFolder game;
  ScopedEnv fixed{"CV5_FIXED_STEP", "1"};
  ScopedEnv wav{"CV5_AUDIO_OUT", (game / "out.wav").c_str()};
  ScriptHarness h;
  std::unique_ptr<SndMan> snd;
  EnvSettingsBlock saved_env_{};
  int popup_ = 1;
};

// Frames 2 to 20 lie within the first wait and 30 to 40 after the stop. The tone would last 180
// frames by itself, so the silence comes from SndSeStop.
TEST_F(SndCommandsTest, AnEffectPlaysOnItsChannelUntilStopped) {
  Start("SndSeLoad 8, \"tone\"\nSndSePlay 8\nWait 6, 0\nSndSeStop 8\nWait 6, 0\nEND\n");
  Frames(60);
  EXPECT_FALSE(cMeveSys->IsRunning());
  auto out = Output();
  EXPECT_GT(Level(out, 2, 20), -20.0) << "the tone is heard";
  EXPECT_LT(Level(out, 30, 40), -90.0) << "and stops";
  EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();
}

// The first 60 frames cover one second of the tone. With about two seconds left to play, only the
// held key can end the wait within three more frames.
TEST_F(SndCommandsTest, SndSeWaitWaitsForTheEndAndTheFastKeyCutsItShort) {
  Start("SndSeLoad 9, \"tone\"\nSndSePlay 9\nSndSeWait 9\nLET a = 1\nEND\n");
  Frames(60);
  EXPECT_EQ(h.Var("a"), 0) << "the three-second tone still plays";
  h.input.keys = {plat::kKeyLCtrl};
  Frames(3);
  EXPECT_EQ(h.Var("a"), 100);
}

// Scripts may play on channels 8 to 15, and the cases include the numbers just outside, 7 and 16.
// SndSeLoad accepts channel 7, as only one box appears and it names the channel of the second
// command; the sound is loaded, yet playing it is refused.
TEST_F(SndCommandsTest, ChannelsOutsideTheScriptsRangeAreRefused) {
  struct Case {
    const char* line;
    const char* channel;
  } cases[] = {{"SndSePlay 7", "(7)"}, {"SndSeLoop 16", "(16)"}, {"SndSeStop 0", "(0)"}, {"SndSeVol 7, 10", "(7)"},
               {"SndSeFI -8", "(-8)"}, {"SndSeFO 7", "(7)"},     {"SndSeWait 7", "(7)"}};
  for (const Case& c : cases) {
    const char* line = c.line;
    SCOPED_TRACE(line);
    h.boxes.boxes.clear();
    Start(std::string("SndSeLoad 7, \"tone\"\n") + line + "\nLET a = 1\nEND\n");
    Frames(3);
    EXPECT_EQ(h.Var("a"), 100);
    ASSERT_EQ(h.boxes.boxes.size(), 1u) << h.BoxLog();
    const std::string text = h.boxes.boxes[0].TextUtf8();
    EXPECT_NE(text.find("請指定8～15之間的數值"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("音效編號") + c.channel), std::string::npos) << text;
    cMeveSys->GetVI("a")->value = 0;
  }
  // Taken once after the loop: seven cases of three frames each record 21 frames, enough for the
  // 20 measured.
  auto out = Output();
  EXPECT_LT(Level(out, 0, 20), -90.0) << "nothing played";
}

// The folder holds only music number 1, so 9 and 77 both fail. The script goes on after each
// failure, and the boxes come in script order.
TEST_F(SndCommandsTest, FilesThatAreNotThereAreReported) {
  EnvSettings[kEnvVoice] = 1;
  Start(
      "SndSeLoad 8, \"nosuch\"\nSndBgmPlay 9\nVocReady \"nosuch\"\nVocPlay \"gone\"\nSndBgmPlay 77\nLET a = 1\nEND\n");
  Frames(30);
  EXPECT_EQ(h.Var("a"), 100);
  std::vector<std::string> texts = h.BoxTexts();
  // Guards the indexing below. The effect's text shows the path built from the operand, while the
  // voice texts show the bare name.
  ASSERT_GE(texts.size(), 5u) << h.BoxLog();
  EXPECT_EQ(texts[0], "音效檔案'snd\\nosuch.wav'的讀取失敗了");
  EXPECT_EQ(texts[1], "音樂編號9的播放失敗了");
  EXPECT_EQ(texts[2], "聲音檔案'nosuch'的讀取失敗了");
  EXPECT_EQ(texts[3], "聲音檔案'gone'的讀取失敗了");
  EXPECT_EQ(texts.back(), "音樂編號77的播放失敗了");
}

TEST_F(SndCommandsTest, MusicStartsByNumberAndTheSameNumberIsLeftPlaying) {
  Start(
      "SndBgmPlay 1, 1\nSndBgmGetNo n\nLET a = 1\nSndBgmPlay 1\nLET b = 1\nWait 15, 0\nSndBgmStop\n"
      "SndBgmGetNo m\nWait 6, 0\nEND\n");
  // The frames until the music has started are counted, because the stretches measured below are
  // taken from that point.
  int frames = 0;
  while (h.Var("a") == 0 && frames < 20) Frame(), ++frames;
  EXPECT_EQ(h.Var("n"), 100);
  Frame();
  EXPECT_EQ(h.Var("b"), 100) << "the number that plays is not started again";
  Frames(120);
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(h.Var("m"), 0);
  auto out = Output();
  EXPECT_GT(Level(out, frames + 5, frames + 60), -20.0) << "the music is heard";
  EXPECT_LT(Level(out, frames + 80, frames + 100), -90.0) << "and stops";
}

// A delay of 15 is one second, so the whole command takes 1000 + 200 + 1000 = 2200 ms. The voice
// fills about frames 60 to 72 of the recording, and the measured 64 to 72 lie inside it.
TEST_F(SndCommandsTest, VoicePlaysWithItsDelaysOrNotAtAllWithTheVoiceOff) {
  Start("VocPlay \"hello\", 15, 15\nLET a = 1\nEND\n");
  int frames = 0;
  while (cMeveSys->IsRunning() && frames < 300) Frame(), ++frames;
  // One second before, the 0.2-second voice, one second after.
  EXPECT_GE(h.now - 1000u, 2200u);
  EXPECT_EQ(h.Var("a"), 100);
  // The setting is read when the command runs, so changing it between two scripts is enough.
  EnvSettings[kEnvVoice] = 0;
  Start("VocPlay \"hello\", 15, 15\nLET b = 1\nEND\n");
  Frame();
  EXPECT_EQ(h.Var("b"), 100) << "ends at once with the voice off";
  auto out = Output();
  EXPECT_LT(Level(out, 2, 50), -90.0) << "silent during the start delay";
  EXPECT_GT(Level(out, 64, 72), -20.0) << "the voice after one second";
  EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();
}

}  // namespace
