// The sample game's demo scripts, built by cvtool sample and run headless through the real windows and
// sound manager: a message with a face, a balloon with a speaking face, a choice answered by scripted
// input landing in a variable, and an effect and a music track heard in the captured output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/snd_man.h"
#include "platform/audio.h"
#include "support/audio_measure.h"
#include "support/tool_run.h"
#include "window_script_fixture.h"
#include "windows/sel_win.h"

namespace {

// The tone's pitch in Hz from the left channel's zero crossings over output frames [from, to).
double PitchHz(const std::vector<int16_t>& stereo, size_t from, size_t to) {
  // Counts sign changes between neighbouring left samples, with zero taken as positive. A tone
  // crosses twice per cycle, so 528 crossings in 13230 frames (0.3 s at 44100 Hz) give 528 * 44100
  // / 2 / 13230 = 880 Hz.
  int crossings = 0;
  // Starts one past from because each step looks back one frame. A capture that ends early stops
  // the loop while the divisor stays the whole window, so the pitch then reads low.
  for (size_t i = from + 1; i < to && 2 * i < stereo.size(); ++i)
    crossings += (stereo[2 * i - 2] < 0) != (stereo[2 * i] < 0);
  return crossings * 44100.0 / 2 / static_cast<double>(to - from);
}

class SampleDemoTest : public WindowScriptTest {
 protected:
  // The sample is built once for the whole suite, and the files copied here stay in the shared
  // folder for every test.
  static void SetUpTestSuite() {
    WindowScriptTest::SetUpTestSuite();
    built_ = new TempDir;
    build_ = new ToolRun(CvtoolSample(built_->path()));
    // What the demos name, next to the windows fixture's own sheets.
    for (const char* rel : {"face/bm/a020.bm", "face/mm/a020.mm", "face/bm/a010.bm", "face/mm/a010.mm", "snd/chime.wav",
                            "vo/hello.wav", "mu/bgm001.wav"}) {
      // A file that can't be opened is copied as empty; SetUp stops each test if the build itself
      // failed.
      std::ifstream in(built_->slash() + rel, std::ios::binary);
      folder->Write(rel, std::string(std::istreambuf_iterator<char>(in), {}));
    }
  }
  static void TearDownTestSuite() {
    delete build_;
    build_ = nullptr;
    delete built_;
    built_ = nullptr;
    WindowScriptTest::TearDownTestSuite();
  }
  void SetUp() override {
    WindowScriptTest::SetUp();
    ASSERT_EQ(build_->code, 0) << build_->out;
    audio_dir = std::make_unique<TempFolder>();
    // Both variables are in place before the sound manager is made and initialised, so its
    // start-up already sees them.
    fixed = std::make_unique<ScopedEnv>("CV5_FIXED_STEP", "1");
    wav = std::make_unique<ScopedEnv>("CV5_AUDIO_OUT", (*audio_dir / "out.wav").c_str());
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, folder->slash().c_str()), 0);
    lpcSndMan = snd.get();
  }
  void TearDown() override {
    // The global pointer goes first so that it never points at a destroyed manager. After Output()
    // both are already null and this does nothing more.
    lpcSndMan = nullptr;
    snd.reset();
    WindowScriptTest::TearDown();
  }
  // Puts the built script into the in-memory files under its full backslash path, while Load takes
  // the shorter name without MEV and the extension. A failed ASSERT here leaves only this helper,
  // not the calling test.
  void Demo(const char* name) {
    std::ifstream in(built_->slash() + "MEV/demo/" + name + ".BBN", std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(bytes.empty()) << name;
    files_["MEV\\demo\\" + std::string(name) + ".BBN"] = std::vector<uint8_t>(bytes.begin(), bytes.end());
    ASSERT_EQ(cMeveSys->Load(0, (std::string("demo\\") + name).c_str()), 0);
    ASSERT_EQ(cMeveSys->Run(0), 0);
  }
  void Step(int x = 0, int y = 599, int buttons = 0) {
    Frame(x, y, buttons);
    snd->Main();
    plat::AudioTick();
  }
  // Destroys the sound manager before reading its file back. Step() uses snd, so no frame may be
  // run after this call.
  std::vector<int16_t> Output() {
    lpcSndMan = nullptr;
    snd.reset();
    return ReadStereo(*audio_dir / "out.wav");
  }

  static inline TempDir* built_ = nullptr;
  static inline ToolRun* build_ = nullptr;
  // Members are destroyed in reverse order, so the sound manager and the environment settings go
  // before the folder that holds the output file.
  std::unique_ptr<TempFolder> audio_dir;
  std::unique_ptr<ScopedEnv> fixed, wav;
  std::unique_ptr<SndMan> snd;
};

TEST_F(SampleDemoTest, TalkShowsAMessageWithAFaceAndABalloonWithASpeakingFace) {
  Demo("talk");
  // The guard bounds the wait, so a stuck script fails at the assertions below instead of hanging.
  // Waiting for the second row means the whole message has begun to show.
  int guard = 0;
  while ((!Msg() || std::string(Msg()->Text().Row(1)).empty()) && guard++ < 100) Step();
  ASSERT_NE(Msg(), nullptr);
  EXPECT_STREQ(Msg()->Text().Row(0), "Good morning.");
  EXPECT_STREQ(Msg()->Text().Row(1), "Shall we begin?");
  ASSERT_EQ(Faces().size(), 1u);
  EXPECT_EQ(Faces()[0]->Code(), "a020");
  EXPECT_EQ(Faces()[0]->Name(), "Helper");
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_NE(At(24 + 72, 396 + 40), kBlack) << "the face is drawn at the left";
  EXPECT_TRUE(WaitIconShown(Msg()));
  // A click takes two frames, one with the button down and one with it up.
  Step(400, 500, kPadMouseLeft);
  Step(400, 500);
  guard = 0;
  // Remembers that a voice was heard in some earlier frame. Without it, the silence before the
  // voice starts would look the same as the silence after it ends.
  bool spoke = false;
  while (!(Balloon() && WaitIconShown(Balloon()) && !snd->IsVoicePlaying() && spoke) && guard++ < 200) {
    Step();
    spoke = spoke || snd->IsVoicePlaying();
  }
  EXPECT_TRUE(spoke) << "the right face spoke its voice";
  ASSERT_NE(Balloon(), nullptr);
  EXPECT_STREQ(Balloon()->Text().Row(0), "Hello!");
  ASSERT_EQ(Faces().size(), 1u);
  EXPECT_EQ(Faces()[0]->Code(), "a010");
  EXPECT_NE(At(600 + 72, 396 + 40), kBlack) << "the face is drawn at the right";
  Step(400, 500, kPadMouseLeft);  // after the voice only a click goes on (automatic progress is off)
  Step(400, 500);
  guard = 0;
  while (cMeveSys->IsRunning() && guard++ < 400) Step();
  EXPECT_FALSE(cMeveSys->IsRunning());
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(Balloon(), nullptr);
  EXPECT_TRUE(Faces().empty());
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.size();
}

TEST_F(SampleDemoTest, MenuAnswerLandsInItsVariable) {
  Demo("menu");
  int guard = 0;
  SelWin* sel = nullptr;
  while (!(sel = Find<SelWin>(WinKind::SelWin)) && guard++ < 100) Step();
  ASSERT_NE(sel, nullptr);
  // The window gets twenty more frames before its rectangle is read and clicked.
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(sel->Count(), 3);
  int x, y, w, h;
  sel->GetRect(&x, &y, &w, &h);
  // The middle of the second row: one full row height down, then half of another.
  const int cx = x + 16 + w / 2, cy = y + 16 + SelWin::kRowH + SelWin::kRowH / 2;  // "The park"
  Step(cx, cy, kPadMouseLeft);
  Step(cx, cy);
  guard = 0;
  while (cMeveSys->IsRunning() && guard++ < 100) Step();
  EXPECT_EQ(Var("ANSWER"), 200);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(SampleDemoTest, SoundPlaysTheChimeAndTheMusic) {
  Demo("sound");
  int guard = 0;
  while (cMeveSys->IsRunning() && guard++ < 600) Step();
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(Var("TRACK"), 100);
  EXPECT_TRUE(boxes.boxes.empty());
  // Taken only after the last Step(), since it ends the sound manager.
  auto out = Output();
  EXPECT_GT(LevelDb(out, 735 * 2, 735 * 20), -20.0) << "the chime";
  // Over this 0.3 s window one crossing is worth about 1.7 Hz, so the tolerance of 20 allows
  // roughly twelve stray or lost crossings.
  EXPECT_NEAR(PitchHz(out, 735 * 2, 735 * 20), 880, 20) << "the chime's pitch";
  EXPECT_GT(LevelDb(out, 735 * 120, 735 * 200), -20.0) << "the music, after the voice";
  EXPECT_NEAR(PitchHz(out, 735 * 120, 735 * 200), 440, 20) << "the music's pitch";
}

}  // namespace
