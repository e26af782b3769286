// Files of the game folder the game may do without: with each one taken out of the sample, the
// program still runs from the logo to the title without a message box (the opening movie is
// skipped, a missing music track or logo voice is silent), and the title shows as it does with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/sample_run.h"

namespace {

struct OptionalFile {
  const char* name;
  const char* path;
};

class OptionalFiles : public SampleRunTest, public ::testing::WithParamInterface<OptionalFile> {};

constexpr uint32_t kTitleBand = 0xFF3C5A99u;  // the sample title's band at (110, 90)

TEST_P(OptionalFiles, TheTitleComesWithoutABox) {
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::remove(Path(GetParam().path), ec)) << GetParam().path;
  const SampleRunResult run =
      Run({{"CV5_TRACE", "1"}, {"CV5_MAX_FRAMES", "660"}, {"CV5_SHOT", Path("shots")}, {"CV5_SHOT_FRAMES", "650"}});
  ASSERT_EQ(run.exit_code, 0) << run.log;
  EXPECT_EQ(run.Boxes(), std::vector<std::string>{}) << run.log;
  const std::vector<std::string> tasks = {"0070h Tsks_c_boot", "0001h Tsks_c_logo", "0018h Tsks_c_opening",
                                          "0002h Tsks_c_title"};
  EXPECT_EQ(run.Tasks(), tasks) << run.log;
  int w = 0, h = 0;
  const std::vector<uint32_t> shot = ReadPngArgb(Path("shots/frame00650.png"), &w, &h);
  ASSERT_EQ(w * h, 800 * 600);
  EXPECT_EQ(shot[90 * 800 + 110], kTitleBand);
}

INSTANTIATE_TEST_SUITE_P(Sample, OptionalFiles,
                         ::testing::Values(OptionalFile{"OpeningMovie", "CV5OP.MPG"},
                                           OptionalFile{"TitleMusic", "mu/bgm001.wav"},
                                           OptionalFile{"LogoVoice", "vo/sys/sys1001a.wav"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
