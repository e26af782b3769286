// The built program, run headless in a game folder of its own: the export and import dialogs opened
// by the window's private messages, answered by scripted dialog steps and boxes, the save files copied
// and every dialog, list and box in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace {

TEST(SaveExportRun, ThePrivateMessagesOpenExportAndImport) {
  TempDir game;
  std::filesystem::copy_file(std::string(CV5_BUILD_DIR) + "/CV5", game / "CV5");
  std::filesystem::permissions(game / "CV5", std::filesystem::perms::owner_all);
  game.Write("CVX01.SAV", "slot 1");
  game.Write("CVX12.SAV", "slot 12");
  game.Write("_CV5DAT/Save00/cvx05.sav", "slot 5 from an earlier export");
  game.Write("input.txt", "5 app 8\n15 app 9\n");
  const std::string folder = game.slash() + "_CV5DAT\\";
  // Export: OK on the suggested folder. Import: the earlier export, typed in.
  const std::string steps = "press 1;1001=" + folder + "Save00,press 1";
  const ToolRun run = RunCommand("cd '" + game.path() +
                                 "' && env CV5_HEADLESS=1 CV5_FIXED_STEP=1 CV5_SEED=1 CV5_MAX_FRAMES=30 "
                                 "CV5_INPUT=input.txt CV5_DIALOG='" +
                                 steps + "' CV5_MSGBOX='確認=ok,匯入確認=ok' ./CV5");
  ASSERT_EQ(run.code, 0) << run.out;
  const std::string& log = run.out;
  const std::string expected[] = {
      "dialog: 105 將記錄檔案匯出\n",
      "dialog: 105 list 1001: " + folder + "Save01 [" + folder + "Save01]\n",
      "msgbox: 確認: 所指定的資料夾不存在。要新增嗎？ -> ok\n",
      "msgbox: 確認: 已將記錄檔案匯出 -> ok\n",
      "dialog: 106 將記錄檔案匯入\n",
      "dialog: 106 list 1001: " + folder + "Save01 [" + folder + "Save01 | " + folder + "Save01]\n",
      "msgbox: 匯入確認: 要將現在的記錄檔案覆蓋過去嗎？ -> ok\n",
      "msgbox: 確認: 已將記錄檔案匯入完成 -> ok\n",
  };
  size_t at = 0;
  for (const std::string& line : expected) {
    const size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "in:\n" << log;
    at = found + line.size();
  }
  EXPECT_EQ(game.Read("_CV5DAT/Save01/CVX01.SAV"), "slot 1");
  EXPECT_EQ(game.Read("_CV5DAT/Save01/CVX12.SAV"), "slot 12");
  EXPECT_EQ(game.Read("CVX05.SAV"), "slot 5 from an earlier export");
  EXPECT_EQ(game.Read("CVX01.SAV"), "slot 1") << "a slot the source lacks stays";
}

}  // namespace
