// cvtool's wav and movie commands: what they write is read back by the game's own loaders, and bad
// arguments give a one-line error with exit code 1.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/snd_wav.h"
#include "platform/audio_wav.h"
#include "platform/movie.h"
#include "support/audio_measure.h"
#include "support/tool_run.h"

namespace {

TEST(CvtoolWav, WritesTheFormatAskedFor) {
  TempFolder dir;
  struct {
    const char* args;
    int channels, rate, bits;
    // Sample data without the header: rate x seconds x channels x bits / 8. The first row is 22050
    // x 0.1 x 1 x 1 = 2205, the second 44100 x 0.25 x 2 x 2 = 44100.
    size_t bytes;
  } cases[] = {
      {"--tone 440 --ms 100 --rate 22050 --channels 1 --bits 8", 1, 22050, 8, 2205},
      {"--tone 1000 --ms 250", 2, 44100, 16, 44100},  // music form by default
      {"--ms 10 --tone 0 --channels 1", 1, 44100, 16, 882},
  };
  for (auto c : cases) {
    // The / binds tighter than +, so the path is joined first. It goes to the shell unquoted and
    // must hold no spaces.
    ToolRun r = Cvtool("wav " + dir / "t.wav" + " " + c.args);
    ASSERT_EQ(r.code, 0) << r.out;
    plat::PcmFormat f;
    std::vector<uint8_t> data;
    ASSERT_TRUE(plat::ReadWavFile(dir / "t.wav", &f, &data));
    EXPECT_EQ(f.channels, c.channels) << c.args;
    EXPECT_EQ(f.rate, c.rate) << c.args;
    EXPECT_EQ(f.bits, c.bits) << c.args;
    EXPECT_EQ(data.size(), c.bytes) << c.args;
    // The game's loader takes the same file.
    std::vector<uint8_t> file = plat::WavHeader(f, uint32_t(data.size()));
    // The buffer is put together again from the format and data just read, header first, as
    // SndParseWav takes a whole file in memory.
    file.insert(file.end(), data.begin(), data.end());
    SndWav wav;
    ASSERT_TRUE(SndParseWav(file, &wav));
    EXPECT_EQ(wav.data.size(), c.bytes);
  }
}

TEST(CvtoolWav, ToneIsAtHalfOfFullScale) {
  TempFolder dir;
  ASSERT_EQ(Cvtool("wav " + dir / "t.wav" + " --tone 1000 --ms 500").code, 0);
  auto s = ReadStereo(dir / "t.wav");
  // 500 ms at the default rate of 44100 is 22050 frames, so the whole tone is measured.
  EXPECT_NEAR(LevelDb(s, 0, 22050, 0), SineDb(0.5), 0.05);
  EXPECT_NEAR(LevelDb(s, 0, 22050, 1), SineDb(0.5), 0.05);
}

// Bad values and missing ones count as usage errors with exit code 2; only a failure to write the
// file exits with 1.
TEST(CvtoolWav, BadArguments) {
  TempFolder dir;
  std::string out = dir / "t.wav";
  // Each entry starts with a space because it is appended to the output path; the empty one leaves
  // the path alone on the command line.
  for (const char* args :
       {"", " --tone 440", " --ms 100", " --tone 440 --ms", " --tone x --ms 100", " --tone 440 --ms 100 --bits 12",
        " --tone 440 --ms 100 --channels 3", " --tone 440 --ms 0", " --tone 440 --ms 100 --volume 3"}) {
    EXPECT_TRUE(IsUsageError("wav", out + args)) << args;
  }
  // The arguments are valid here, so the run gets as far as opening the output and reports the
  // system's reason.
  ToolRun r = Cvtool("wav " + dir / "no/such/folder/t.wav" + " --tone 440 --ms 10");
  EXPECT_TRUE(FailsWithOneLine(r));
  EXPECT_NE(r.out.find("cannot write: No such file or directory"), std::string::npos) << r.out;
}

TEST(CvtoolMovie, WritesAMovieThePlayerReads) {
  TempFolder dir;
  ToolRun r = Cvtool("movie " + dir / "m.mpg" + " --seconds 1.5 --size 160x120");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(r.out.empty()) << r.out;
  plat::MovieGraph graph;
  ASSERT_EQ(graph.RenderFile(dir / "m.mpg"), 0u);
  int64_t cur = -1, stop = -1;
  ASSERT_EQ(graph.GetPositions(&cur, &stop), 0);
  EXPECT_EQ(cur, 0);
  // Positions count 100 ns units, 1e7 to the second: a stop of 15000000 is 1.5 s, and 1.4 to 1.6 s
  // passes.
  EXPECT_NEAR(double(stop) / 1e7, 1.5, 0.1);
}

TEST(CvtoolMovie, BadArguments) {
  TempFolder dir;
  std::string out = dir / "m.mpg";
  // Covers a missing value, zero, text for a number, sizes that are refused or malformed, and an
  // option the command does not take.
  for (const char* args : {"", " --seconds", " --seconds 0", " --seconds x", " --seconds 1 --size 15x9",
                           " --seconds 1 --size 100", " --seconds 1 --size 8x8", " --seconds 1 --fps 30"}) {
    EXPECT_TRUE(IsUsageError("movie", out + args)) << args;
  }
  ToolRun r = Cvtool("movie " + dir / "no/such/m.mpg" + " --seconds 1");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("m.mpg"), std::string::npos) << r.out;
}

}  // namespace
