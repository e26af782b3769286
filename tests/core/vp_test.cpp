// Tests of the movie player on the fixed step, with movies written by the project's own writer:
// playing to the end with the end event through the window's message, the pictures shown on the
// way, the sound at the master volume outside the primary volume, playing twice, VPupdate and VPstop.
#include "core/vp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "core/grp_device.h"
#include "core/message.h"
#include "core/snd_man.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/movie.h"
#include "support/audio_measure.h"

namespace {

class VPTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetFixedStep(true);
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, dir.Folder().c_str()), 0);
    lpcSndMan = snd.get();
    VPinit();
    GRPsetRenderEnable(1);
    VPsetPostHook([this](uint32_t m) { queue.push_back(m); });
  }
  void TearDown() override {
    VPterm();
    VPsetPostHook(nullptr);
    lpcSndMan = nullptr;
    snd.reset();
    plat::SetFixedStep(false);
  }
  std::string Movie(const char* name, double seconds) {
    std::string error;
    EXPECT_TRUE(plat::WriteTestMovie(dir / name, seconds, 320, 240, &error)) << error;
    return dir / name;
  }
  // One loop tick: the clock, the movie, the sound, then the window procedure for posted messages.
  void Tick() {
    plat::AdvanceFixedStepTick();
    plat::MovieTick();
    plat::AudioTick();
    std::vector<uint32_t> messages;
    messages.swap(queue);
    for (uint32_t m : messages) {
      if (m == kVPnotifyMessage) {
        ++events;
        VPevent();
      }
    }
  }
  // Ticks until the movie stops playing (at most limit ticks); returns the ticks taken.
  int PlayOut(int limit) {
    int n = 0;
    while (VPisPlay() && n < limit) Tick(), ++n;
    return n;
  }
  static int Channel(uint32_t argb, int shift) { return int(argb >> shift & 0xFF); }
  static void ExpectTopColour(double seconds) {
    ASSERT_TRUE(plat::MoviePictureShown());
    uint32_t want = plat::TestMovieTopColour(seconds);
    uint32_t got = plat::MoviePicture()[150 * plat::kMovieWidth + 400];
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(Channel(got, shift), Channel(want, shift), 40) << seconds << "s " << std::hex << got;
    EXPECT_EQ(got >> 24, 0xFFu);
  }

  TempFolder dir;
  ScopedEnv wav{"CV5_AUDIO_OUT", (dir / "out.wav").c_str()};
  std::unique_ptr<SndMan> snd;
  std::vector<uint32_t> queue;
  int events = 0;
};

TEST_F(VPTest, MissingMovieDoesNotPlay) {
  EXPECT_EQ(VPplay((dir / "CV5OP.MPG").c_str(), 0, 0), 0xFFFF);
  EXPECT_EQ(VPisPlay(), 0);
  EXPECT_EQ(GRPgetRenderEnable(), 1);
  EXPECT_FALSE(plat::MoviePictureShown());
  EXPECT_NE(std::string(MessageBuffer).find("VPplay : RenderFile error"), std::string::npos);
  std::ofstream(dir / "junk.mpg") << "not a movie";
  EXPECT_EQ(VPplay((dir / "junk.mpg").c_str(), 0, 0), 0xFFFF);
  EXPECT_EQ(VPisPlay(), 0);
}

// The Done-when movie test: plays to its end, shows its pictures on the way, posts the end event.
TEST_F(VPTest, PlaysToItsEndAndPostsTheEndEvent) {
  std::string movie = Movie("CV5OP.MPG", 2.0);
  ASSERT_EQ(VPplay(movie.c_str(), 0, 0), 0);
  EXPECT_EQ(VPisPlay(), 1);
  EXPECT_EQ(GRPgetRenderEnable(), 0);
  EXPECT_NE(VPgetWnd(), 0);
  EXPECT_NE(std::string(MessageBuffer).find("Render=FALSE"), std::string::npos);
  uint64_t serial = plat::MoviePictureSerial();
  for (int i = 0; i < 30; ++i) Tick();
  ExpectTopColour(0.5);
  EXPECT_GT(plat::MoviePictureSerial(), serial);
  for (int i = 0; i < 60; ++i) Tick();
  ExpectTopColour(1.5);
  int rest = PlayOut(300);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(VPisPlay(), 0);
  EXPECT_NEAR(90 + rest, 120, 4);  // 2 s at 60 ticks a second
  EXPECT_FALSE(plat::MoviePictureShown());
  EXPECT_EQ(VPgetWnd(), 0);
  EXPECT_EQ(GRPgetRenderEnable(), 0);  // the opening task turns drawing on again, not VPstop
}

TEST_F(VPTest, BarsMoveFromPictureToPicture) {
  std::string movie = Movie("m.mpg", 1.0);
  ASSERT_EQ(VPplay(movie.c_str(), 0, 0), 0);
  std::vector<uint32_t> rows[2];
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 12; ++i) Tick();
    const uint32_t* row = plat::MoviePicture() + 500 * plat::kMovieWidth;
    rows[k].assign(row, row + plat::kMovieWidth);
  }
  EXPECT_NE(rows[0], rows[1]);
  int light = 0, dark = 0;
  for (uint32_t p : rows[1]) (Channel(p, 8) > 128 ? light : dark)++;
  EXPECT_GT(light, 300);  // half light, half dark bars
  EXPECT_GT(dark, 300);
}

TEST_F(VPTest, SoundFollowsTheMasterVolumeOnlyOnce) {
  std::string movie = Movie("m.mpg", 2.0);
  snd->SetMasterVolume(64);  // primary volume -602
  ASSERT_EQ(VPplay(movie.c_str(), 0, 0), 0);
  PlayOut(300);
  snd.reset();
  lpcSndMan = nullptr;
  auto out = ReadStereo(dir / "out.wav");
  ASSERT_GT(out.size(), 2u * 44100 * 2 * 9 / 10);
  // The writer's tone is at half of full scale; the movie takes the master's -6.02 dB once.
  for (int ch = 0; ch < 2; ++ch) EXPECT_NEAR(LevelDb(out, 22050, 66150, ch), SineDb(0.5) - 6.02, 1.0);
}

TEST_F(VPTest, PlayingAgainStopsTheFirstMovie) {
  std::string a = Movie("a.mpg", 2.0);
  std::string b = Movie("b.mpg", 1.0);
  ASSERT_EQ(VPplay(a.c_str(), 0, 0), 0);
  for (int i = 0; i < 90; ++i) Tick();
  ExpectTopColour(1.5);
  ASSERT_EQ(VPplay(b.c_str(), 0, 0), 0);
  EXPECT_EQ(VPisPlay(), 1);
  Tick();
  ExpectTopColour(0.0);  // the second movie from its start
  int n = PlayOut(300);
  EXPECT_NEAR(n, 60, 4);
  EXPECT_EQ(events, 1);  // only the second movie's end
}

TEST_F(VPTest, UpdateRestartsAtTheCurrentPosition) {
  VPupdate();  // nothing plays: nothing happens
  EXPECT_EQ(VPisPlay(), 0);
  std::string movie = Movie("m.mpg", 3.0);
  ASSERT_EQ(VPplay(movie.c_str(), 0, 0), 0);
  for (int i = 0; i < 75; ++i) Tick();
  ClearMessage();
  VPupdate();
  EXPECT_STREQ(MessageBuffer, "VPupdate():cur=12500000\n");
  EXPECT_EQ(VPisPlay(), 1);
  ExpectTopColour(1.25);  // the picture at the position, not the movie's first
  int n = PlayOut(400);
  EXPECT_NEAR(75 + n, 180, 4);
  EXPECT_EQ(events, 1);
}

TEST_F(VPTest, StartPositionIsTakenFromBothHalves) {
  std::string movie = Movie("m.mpg", 3.0);
  int64_t pos = 20000000;  // 2 s
  ASSERT_EQ(VPplay(movie.c_str(), uint32_t(pos & 0xFFFFFFFF), int32_t(pos >> 32)), 0);
  Tick();
  ExpectTopColour(2.0);
  EXPECT_NEAR(PlayOut(300), 60, 4);
}

TEST_F(VPTest, StopTwice) {
  std::string movie = Movie("m.mpg", 2.0);
  ASSERT_EQ(VPplay(movie.c_str(), 0, 0), 0);
  Tick();
  EXPECT_EQ(VPstop(), 0);
  EXPECT_EQ(VPisPlay(), 0);
  EXPECT_FALSE(plat::MoviePictureShown());
  EXPECT_EQ(VPstop(), 0);
  EXPECT_EQ(VPisPlay(), 0);
  VPevent();  // no graph: nothing to read
  for (int i = 0; i < 200; ++i) Tick();
  EXPECT_EQ(events, 0);  // a stopped movie posts nothing
}

}  // namespace
