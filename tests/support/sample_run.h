// Headless runs of the game program on the sample game: the sample built once (cvtool sample, as ./run
// lays out its game folder) with a link of the program, and each run in a hard-linked copy of that
// folder of its own, so that the settings and save files one run writes never reach another. The run's
// standard error is split into the message-box log and the task log (with CV5_TRACE=1).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/sample_copy.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

struct SampleRunResult {
  int exit_code = -1;
  std::string log;  // standard error

  // Lines of the log that begin with `prefix`, without it.
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
  }
  // "CAPTION: TEXT -> ANSWER" of every message box.
  std::vector<std::string> Boxes() const { return Lines("msgbox: "); }
  // "XXXXh ClassName" of every task created, in order.
  std::vector<std::string> Tasks() const { return Lines("trace: Tsks::Create "); }
};

class SampleRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SampleCopy::Build(true); }
  static void TearDownTestSuite() { SampleCopy::Free(); }
  void SetUp() override { ASSERT_TRUE(SampleCopy::CopyInto(game_)); }

  // Runs the program headless under the fixed step with the settings given (CV5_ names); the test
  // settings of the test's own environment are not passed on.
  SampleRunResult Run(const std::map<std::string, std::string>& settings) {
    std::string cmd = "cd '" + game_.path() + "' && env";
    for (const char* drop : {"CV5_INPUT", "CV5_DIALOG", "CV5_SHOT", "CV5_SHOT_FRAMES", "CV5_MSGBOX", "CV5_TRACE",
                             "CV5_SEED", "CV5_MAX_FRAMES", "CV5_AUDIO_OUT"})
      cmd += std::string(" -u ") + drop;
    cmd += " CV5_HEADLESS=1 CV5_FIXED_STEP=1";
    for (const auto& [k, v] : settings) cmd += " " + k + "='" + v + "'";
    cmd += " sh -c '{ ./CV5 2>&1 1>&3; } 3>/dev/null'";  // standard error alone
    const ToolRun r = RunCommand(cmd);
    return SampleRunResult{r.code, r.out};
  }
  // A file written into the run's game folder (an input script, a settings file; a file of the sample
  // is replaced, not written through).
  void Write(const std::string& rel, const std::string& bytes) { SampleCopy::Replace(game_, rel, bytes); }
  std::string Path(const std::string& rel) const { return game_ / rel; }

  TempDir game_;
};
