// The built program, run headless in a game folder of its own: the settings file it writes at exit,
// after scripted menu commands, Alt+Enter and the debug keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/env.h"
#include "platform/big5.h"
#include "support/temp_dir.h"

namespace {

class ProgramRun : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(CV5_BUILD_DIR) + "/CV5", game / "CV5");
    std::filesystem::permissions(game / "CV5", std::filesystem::perms::owner_all);
  }
  // Runs the program for `frames` ticks with the input script; returns its exit code.
  int Run(long frames, const std::string& input, const std::string& boxes = "") {
    game.Write("input.txt", input);
    std::string cmd = "cd '" + game.path() +
                      "' && env CV5_HEADLESS=1 CV5_FIXED_STEP=1 CV5_SEED=1 CV5_MAX_FRAMES=" + std::to_string(frames) +
                      " CV5_INPUT=input.txt CV5_MSGBOX='" + boxes + "' ./CV5 2> log.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<uint8_t> Settings() {
    const std::string s = game.Read("CV5.env");
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  static std::vector<uint8_t> File(const EnvSettingsBlock& s) {
    ByteWriter w;
    EnvEncode(s, w);
    w.I32(144);
    w.Zeros(144);
    return w.Bytes();
  }
  TempDir game;
};

TEST_F(ProgramRun, WritesTheDefaultsWhenThereWasNoFile) {
  ASSERT_EQ(Run(10, ""), 0) << game.Read("log.txt");
  const std::vector<uint8_t> bytes = Settings();
  ASSERT_EQ(bytes.size(), 180u);
  EXPECT_EQ(bytes, File(EnvDefaults()));
}

TEST_F(ProgramRun, MenuCommandsAndAltEnterReachTheFile) {
  ASSERT_EQ(Run(30,
                "2 menu 40003\n"
                "4 menu 40002\n"
                "6 menu 40012\n"  // full screen
                "8 menu 40014\n"
                "10 menu 40006\n"  // greyed in the menu now, but a command message is still taken
                "12 key down AltEnter\n12 key up AltEnter\n"),  // back to the window
            0)
      << game.Read("log.txt");
  EnvSettingsBlock want = EnvDefaults();
  want[kEnvEventAuto] = 0;
  want[kEnvVoice] = 0;
  want[kEnvWaitTime] = 1;
  want[kEnvScreenMode] = 0;  // Alt+Enter brought the window back, and the setting followed
  EXPECT_EQ(Settings(), File(want));

  // Full screen is kept when the run ends there, and the next start reads every setting back.
  ASSERT_EQ(Run(10, "3 menu 40012\n"), 0) << game.Read("log.txt");
  want[kEnvScreenMode] = 1;
  EXPECT_EQ(Settings(), File(want));
  ASSERT_EQ(Run(5, ""), 0);
  EXPECT_EQ(Settings(), File(want));
}

TEST_F(ProgramRun, EndInDebugModeLogsThePopupSwitchBoxes) {
  game.Write("db.txt", std::string(B5("西川大橋")) + "\r\n");
  ASSERT_EQ(Run(10, "3 key down End\n3 key up End\n5 key down End\n5 key up End\n"), 0) << game.Read("log.txt");
  const std::string log = game.Read("log.txt");
  const size_t first = log.find("msgbox: debug: popup switch ON->OFF -> ok");
  const size_t second = log.find("msgbox: debug: popup switch OFF->ON -> ok");
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_NE(second, std::string::npos) << log;
  EXPECT_LT(first, second);
}

TEST_F(ProgramRun, HomeInDebugModeShowsTheStatusReport) {
  game.Write("db.txt", std::string(B5("西川大橋")) + "\r\n");
  ASSERT_EQ(Run(10, "3 key down Home\n3 key up Home\n"), 0) << game.Read("log.txt");
  const std::string log = game.Read("log.txt");
  const size_t dialog = log.find("dialog: 103 對話框\n");
  const size_t text = log.find("dialog: 103 text 1003:\n");
  ASSERT_NE(dialog, std::string::npos) << log;
  ASSERT_NE(text, std::string::npos) << log;
  EXPECT_LT(dialog, text);
  // The report's first line carries the game's date and the clock of the fixed step, then its sections.
  EXPECT_NE(log.find("歲)-----遊戲內的日期：2001/04/08（", text), std::string::npos) << log;
  EXPECT_NE(log.find("除錯日期：2000/01/01 00:00\r\n", text), std::string::npos) << log;
  for (const char* section : {"身體參數", "女兒的戰鬥評價", "才藝班的累積評價", "peek/poke區域", "旗標區域"})
    EXPECT_NE(log.find(section, text), std::string::npos) << section;
}

}  // namespace
