// The single-instance rule a player meets: without CV5_HEADLESS the key is the window title alone, so a
// second start is refused even from another game folder (headless runs add the folder; see
// cv5_run_test). Both runs share a network namespace of their own, where the instance socket lives, so
// that other programs on the machine cannot meet them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

TEST(Cv5Instance, APlayersSecondStartIsRefusedFromAnotherFolder) {
  if (RunCommand("unshare -n true").code != 0) GTEST_SKIP() << "no network namespace for the instance socket";
  TempDir t;
  for (const char* folder : {"a", "b"}) {
    fs::create_directories(t / folder);
    std::error_code ec;
    fs::create_hard_link(fs::path(CV5_BUILD_DIR) / "CV5", t / (std::string(folder) + "/CV5"), ec);
    if (ec) fs::copy_file(fs::path(CV5_BUILD_DIR) / "CV5", t / (std::string(folder) + "/CV5"));
  }
  // A player's run, as far as the test can: no CV5_HEADLESS, SDL's dummy drivers asked for by name,
  // boxes answered from CV5_MSGBOX rather than shown.
  const std::string player = "env -u CV5_HEADLESS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CV5_MSGBOX=ok ";
  const std::string script = "cd " + t.path() + "/a && " + player + "CV5_MAX_FRAMES=20000 CV5_SHOT=" + t.path() +
                             "/shots CV5_SHOT_FRAMES=2 ./CV5 2>first.log & first=$!; "
                             "i=0; while [ ! -f " +
                             t.path() +
                             "/shots/frame00002.png ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; "
                             "cd " +
                             t.path() + "/b && " + player + "CV5_FIXED_STEP=1 CV5_MAX_FRAMES=5 CV5_SHOT=" + t.path() +
                             "/second CV5_SHOT_FRAMES=1 ./CV5 2>second.log; "
                             "echo second=$?; "
                             "i=0; while ! grep -q 'brought this window to the front' " +
                             t.path() +
                             "/a/first.log && [ $i -lt 200 ]; "
                             "do sleep 0.05; i=$((i+1)); done; "
                             "kill $first; wait $first";
  t.Write("both.sh", script + "\n");
  ToolRun r = RunCommand("unshare -n sh " + t.path() + "/both.sh");
  ASSERT_TRUE(fs::exists(t / "shots/frame00002.png")) << "the first run got going: " << r.out << t.Read("a/first.log");
  EXPECT_NE(r.out.find("second=0"), std::string::npos) << r.out;
  EXPECT_EQ(t.Read("b/second.log"), "");
  EXPECT_FALSE(fs::exists(t / "second"));
  EXPECT_FALSE(fs::exists(t / "b/CV5.env")) << "the refused start wrote nothing";
  EXPECT_NE(t.Read("a/first.log").find("brought this window to the front"), std::string::npos) << t.Read("a/first.log");
}

}  // namespace
