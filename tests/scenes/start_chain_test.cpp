// The start-up chain in the game program on the sample game, headless under the fixed step: boot,
// logo, opening movie and title in that order (the task log), what each screen shows (shots), the logo's
// minimum time, and the title menu leading on to the new game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png_read.h"
#include "support/sample_run.h"

namespace {

class StartChain : public SampleRunTest {
 protected:
  uint32_t PixelAt(const std::string& shot, int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = ReadPngArgb(Path("shots/" + shot), &w, &h);
    if (w != 800 || h != 600) return 0;
    return px[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)];
  }
};

// Colours of the sample's logo box and title band.
constexpr uint32_t kLogoBox = 0xFF2A4D8Fu;
constexpr uint32_t kTitleBand = 0xFF3C5A99u;

TEST_F(StartChain, BootLogoAndOpeningLeadToTheTitle) {
  const SampleRunResult run = Run(
      {{"CV5_TRACE", "1"}, {"CV5_MAX_FRAMES", "640"}, {"CV5_SHOT", Path("shots")}, {"CV5_SHOT_FRAMES", "100,320,420,620"}});
  ASSERT_EQ(run.exit_code, 0) << run.log;
  const std::vector<std::string> tasks = {"0070h Tsks_c_boot", "0001h Tsks_c_logo", "0018h Tsks_c_opening",
                                          "0002h Tsks_c_title"};
  EXPECT_EQ(run.Tasks(), tasks) << run.log;
  EXPECT_EQ(run.Boxes(), std::vector<std::string>{}) << run.log;
  // The logo is up, and still up five seconds after its voice began (the voice itself is shorter).
  EXPECT_EQ(PixelAt("frame00100.png", 260, 230), kLogoBox);
  EXPECT_EQ(PixelAt("frame00320.png", 260, 230), kLogoBox);
  // The opening movie (the sample's test pattern: its top half green), then the title.
  const uint32_t movie = PixelAt("frame00420.png", 400, 100);
  EXPECT_GT(movie >> 8 & 0xFF, 200u) << std::hex << movie;
  EXPECT_LT(movie >> 16 & 0xFF, 60u) << std::hex << movie;
  EXPECT_EQ(PixelAt("frame00620.png", 110, 90), kTitleBand);
}

TEST_F(StartChain, TheTitleMenuOpensOnAClickAndNewGameGoesToRegistration) {
  // A click on the idle title, then on the only entry, "重新開始" (the menu's top is 428).
  Write("input.txt", "620 click 400 300\n660 click 333 449\n");
  const SampleRunResult run = Run({{"CV5_TRACE", "1"},
                                   {"CV5_MAX_FRAMES", "760"},
                                   {"CV5_INPUT", "input.txt"},
                                   {"CV5_SHOT", Path("shots")},
                                   {"CV5_SHOT_FRAMES", "650"}});
  ASSERT_EQ(run.exit_code, 0) << run.log;
  // The menu stands over the title at (312, 428): its one choice shows at (328, 444).
  EXPECT_NE(PixelAt("frame00650.png", 340, 455), PixelAt("frame00650.png", 340, 500));
  const std::vector<std::string> tasks = run.Tasks();
  ASSERT_GE(tasks.size(), 4u) << run.log;
  EXPECT_EQ(tasks[3], "0002h Tsks_c_title");
  // The registration scene follows the title's fade-out.
  const std::vector<std::string> boxes = run.Boxes();
  const bool reached = std::find(tasks.begin(), tasks.end(), "001Ch Tsks_c_inpcube") != tasks.end() ||
                       (boxes.size() == 1 && boxes[0].find("(001Ch)") != std::string::npos);
  EXPECT_TRUE(reached) << run.log;
}

}  // namespace
