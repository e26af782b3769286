// Both programs started as a player would (no CV5_HEADLESS) where there is no display: each says so
// on standard error, names the headless setting, and ends with a failure code instead of running unseen.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace {

TEST(NoDisplay, BothProgramsSayNoDisplayWasFoundAndExitNonZero) {
  const char* programs[] = {"CV5", "setup"};
  TempDir dir;
  for (const char* program : programs) {
    // timeout ends a program that would run unseen; its code 124 fails the check below.
    ToolRun r = RunCommand("cd " + dir.path() +
                           " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u CV5_HEADLESS "
                           "timeout 20 " +
                           std::string(CV5_BUILD_DIR) + "/" + program + " /nonexistent");
    EXPECT_EQ(r.code, 1) << program << ": " << r.out;
    EXPECT_NE(r.out.find("no display found"), std::string::npos) << program << ": " << r.out;
    EXPECT_NE(r.out.find("CV5_HEADLESS=1"), std::string::npos) << program << ": " << r.out;
  }
}

}  // namespace
