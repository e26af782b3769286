// Exporting and importing the save files: the folder helpers, and dialogs 105 and 106 driven by
// scripted steps and answered boxes (suggested folders, questions before overwriting, the copies,
// the recent folders and the failure box).
#include "core/save_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/app.h"
#include "platform/big5.h"
#include "platform/dialog.h"
#include "support/game_folder_mount.h"
#include "support/msgbox_recorder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class SaveExportTest : public testing::Test {
 protected:
  void SetUp() override {
    MountTestGameFolder(game_.slash());
    std::snprintf(App.ExportFolderName, sizeof App.ExportFolderName, "%s", "_CV5DAT");
    ExportClearRecent();
  }
  void TearDown() override {
    plat::SetDialogScript("");
    ExportClearRecent();
    UnmountTestGameFolder();
  }
  // A save file's bytes that tell the slot and the place apart.
  static std::string SaveBytes(int slot, const std::string& where) { return where + " save " + std::to_string(slot); }
  void PutSave(const TempDir& d, const std::string& rel_folder, int slot, const std::string& where) const {
    char name[16];
    std::snprintf(name, sizeof name, "CVX%02d.SAV", slot);
    d.Write(rel_folder.empty() ? name : rel_folder + "/" + name, SaveBytes(slot, where));
  }
  std::string Export(int nn) const {
    return game_.slash() + "_CV5DAT\\Save" + (nn < 10 ? "0" : "") + std::to_string(nn);
  }
  std::string ExportNative(int nn) const {
    return game_ / ("_CV5DAT/Save" + std::string(nn < 10 ? "0" : "") + std::to_string(nn));
  }
  static std::vector<std::string> Texts(const MsgBoxRecorder& r) {
    std::vector<std::string> out;
    for (const RecordedBox& b : r.boxes) out.push_back(b.CaptionUtf8() + ": " + b.TextUtf8());
    return out;
  }

  TempDir game_;
};

TEST(SaveExportPaths, SplitAtTheLastSeparatorSteppingOverBig5) {
  struct Case {
    std::string path, parent, last;
  };
  const std::string gong = "\xA5\x5C";  // a Big5 character whose second byte is a backslash
  const Case cases[] = {
      {"a\\b\\c", "a\\b", "c"}, {"abc", "abc", ""},        {"a\\b\\", "a\\b", ""},
      {"/x/y", "/x", "y"},      {"d\\" + gong, "d", gong}, {gong + "\\" + gong + gong, gong, gong + gong},
      {gong, gong, ""},
  };
  for (const Case& c : cases) {
    std::string parent = "?", last = "?";
    ExportSplitPath(c.path, &parent, &last);
    EXPECT_EQ(parent, c.parent) << c.path;
    EXPECT_EQ(last, c.last) << c.path;
  }
}

TEST_F(SaveExportTest, FolderNumbersScansAndFolders) {
  EXPECT_EQ(ExportNextFolderNo(), 0);
  fs::create_directories(ExportNative(0));
  fs::create_directories(ExportNative(2));
  EXPECT_EQ(ExportNextFolderNo(), 1);
  fs::create_directories(ExportNative(1));
  EXPECT_EQ(ExportNextFolderNo(), 3);
  for (int nn = 0; nn < 100; ++nn) fs::create_directories(ExportNative(nn));
  EXPECT_EQ(ExportNextFolderNo(), -1);

  // Save files are found in any letter case; other names are not save files.
  game_.Write("scan/cvx01.sav", "a");
  game_.Write("scan/CVX80.SAV", "b");
  game_.Write("scan/Cvx33.Sav", "c");
  game_.Write("scan/CVX81.SAV", "d");
  game_.Write("scan/CVX00.SAV", "e");
  std::array<uint32_t, 3> bits{};
  EXPECT_EQ(ExportScanSaves(game_.slash() + "scan", &bits), 1);
  EXPECT_EQ(bits, (std::array<uint32_t, 3>{1u, 1u << 0, 1u << 15}));
  EXPECT_EQ(ExportScanSaves(game_.slash() + "_CV5DAT", &bits), 0);
  EXPECT_EQ(bits, (std::array<uint32_t, 3>{}));

  // At most one missing level is made.
  EXPECT_EQ(ExportMakeFolder(game_.slash() + "new"), 0);
  EXPECT_EQ(ExportMakeFolder(game_.slash() + "new\\two\\three"), 0) << "the parent, then the folder";
  EXPECT_TRUE(fs::is_directory(game_ / "new/two/three"));
  EXPECT_EQ(ExportMakeFolder(game_.slash() + "x\\y\\z"), -1);
  game_.Write("file", "not a folder");
  EXPECT_EQ(ExportMakeFolder(game_.slash() + "file\\sub"), -1);
}

TEST_F(SaveExportTest, ExportSuggestsTheNextFolderCreatesItAndCopiesTheSaves) {
  PutSave(game_, "", 1, "game");
  PutSave(game_, "", 80, "game");
  MsgBoxRecorder boxes;
  ASSERT_TRUE(plat::SetDialogScript("press 1"));
  EXPECT_EQ(ExportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes),
            (std::vector<std::string>{"確認: 所指定的資料夾不存在。要新增嗎？", "確認: 已將記錄檔案匯出"}));
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].buttons, plat::MsgButtons::OkCancel);
  EXPECT_EQ(game_.Read("_CV5DAT/Save00/CVX01.SAV"), SaveBytes(1, "game"));
  EXPECT_EQ(game_.Read("_CV5DAT/Save00/CVX80.SAV"), SaveBytes(80, "game"));
  EXPECT_FALSE(fs::exists(ExportNative(0) + "/CVX02.SAV"));
  EXPECT_EQ(ExportRecentFolders()[0], Export(0));

  // The next export suggests Save01 and lists the recent folder; into the recent one (it holds saves
  // now) it asks first, and a refusal copies nothing.
  PutSave(game_, "", 1, "changed");
  boxes.boxes.clear();
  boxes.answers = {plat::MsgAnswer::Cancel};
  ASSERT_TRUE(plat::SetDialogScript("1001=" + plat::Big5ToUtf8(Export(0)) + ",press 1"));
  EXPECT_EQ(ExportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"匯出成功: 所要匯出的資料夾中已存在記錄檔案。要覆蓋嗎？"}));
  EXPECT_EQ(game_.Read("_CV5DAT/Save00/CVX01.SAV"), SaveBytes(1, "game"));
  boxes.boxes.clear();
  ASSERT_TRUE(plat::SetDialogScript("1001=" + plat::Big5ToUtf8(Export(0)) + ",press 1"));
  EXPECT_EQ(ExportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"匯出成功: 所要匯出的資料夾中已存在記錄檔案。要覆蓋嗎？",
                                                    "確認: 已將記錄檔案匯出"}));
  EXPECT_EQ(game_.Read("_CV5DAT/Save00/CVX01.SAV"), SaveBytes(1, "changed"));
  // The list held the suggestion and the recent folder, in sorted order.
  EXPECT_EQ(ExportRecentFolders()[0], Export(0));
  EXPECT_EQ(ExportRecentFolders()[1], Export(1));
  EXPECT_EQ(ExportRecentFolders()[2], "");
}

TEST_F(SaveExportTest, ExportRefusalsAndFailures) {
  PutSave(game_, "", 5, "game");
  MsgBoxRecorder boxes;
  // Cancel closes; a refused new folder closes; a folder that cannot be made says so.
  ASSERT_TRUE(plat::SetDialogScript("press 2"));
  EXPECT_EQ(ExportRunDialog(), 0);
  boxes.answers = {plat::MsgAnswer::Cancel};
  ASSERT_TRUE(plat::SetDialogScript("press 1"));
  EXPECT_EQ(ExportRunDialog(), 1);
  EXPECT_FALSE(fs::exists(ExportNative(0)));
  ASSERT_TRUE(plat::SetDialogScript("1001=" + game_.slash() + "a\\b\\c,press 1"));
  EXPECT_EQ(ExportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes),
            (std::vector<std::string>{"確認: 所指定的資料夾不存在。要新增嗎？",
                                      "確認: 所指定的資料夾不存在。要新增嗎？", "Error: 資料夾的新增失敗了"}));
  EXPECT_EQ(ExportRecentFolders()[0], "") << "nothing was exported";

  // A copy that fails is reported instead of the success box.
  boxes.boxes.clear();
  fs::create_directories(game_ / "out/CVX05.SAV");  // a folder where the copy must go
  ASSERT_TRUE(plat::SetDialogScript("1001=" + game_.slash() + "out,press 1"));
  EXPECT_EQ(ExportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Error: 記錄檔案的匯出失敗了"}));
}

TEST_F(SaveExportTest, ImportSuggestsTheNewestExportAndAsksBeforeReplacingSaves) {
  PutSave(game_, "_CV5DAT/Save00", 2, "old export");
  PutSave(game_, "_CV5DAT/Save01", 2, "new export");
  PutSave(game_, "_CV5DAT/Save01", 7, "new export");
  MsgBoxRecorder boxes;
  // No saves in the game folder: no question.
  ASSERT_TRUE(plat::SetDialogScript("press 1"));
  EXPECT_EQ(ImportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"確認: 已將記錄檔案匯入完成"}));
  EXPECT_EQ(game_.Read("CVX02.SAV"), SaveBytes(2, "new export"));
  EXPECT_EQ(game_.Read("CVX07.SAV"), SaveBytes(7, "new export"));

  // Saves in the game folder: asked first; a refusal copies nothing.
  boxes.boxes.clear();
  boxes.answers = {plat::MsgAnswer::Cancel};
  ASSERT_TRUE(plat::SetDialogScript("1001=" + plat::Big5ToUtf8(Export(0)) + ",press 1"));
  EXPECT_EQ(ImportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"匯入確認: 要將現在的記錄檔案覆蓋過去嗎？"}));
  EXPECT_EQ(boxes.boxes[0].buttons, plat::MsgButtons::OkCancel);
  EXPECT_EQ(game_.Read("CVX02.SAV"), SaveBytes(2, "new export"));
  boxes.boxes.clear();
  ASSERT_TRUE(plat::SetDialogScript("1001=" + plat::Big5ToUtf8(Export(0)) + ",press 1"));
  EXPECT_EQ(ImportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes),
            (std::vector<std::string>{"匯入確認: 要將現在的記錄檔案覆蓋過去嗎？", "確認: 已將記錄檔案匯入完成"}));
  EXPECT_EQ(game_.Read("CVX02.SAV"), SaveBytes(2, "old export"));
  EXPECT_EQ(game_.Read("CVX07.SAV"), SaveBytes(7, "new export")) << "a slot the source lacks stays";

  // A missing folder and a folder without saves.
  boxes.boxes.clear();
  fs::create_directories(game_ / "empty");
  ASSERT_TRUE(plat::SetDialogScript("1001=" + game_.slash() + "none,press 1;1001=" + game_.slash() + "empty,press 1"));
  EXPECT_EQ(ImportRunDialog(), 1);
  EXPECT_EQ(ImportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"Error: 所要匯入的來源資料夾不存在", "Error: 沒有記錄檔案"}));
  EXPECT_EQ(ExportRecentFolders()[0], "") << "importing keeps no recent folders";
}

// What the dialogs' lists hold when they open, read through the dialog's own procedure.
std::string ListOnOpen(int dialog) {
  std::string shown;
  plat::DialogTemplate t;
  t.id = dialog;
  t.controls = {{kExportListId, plat::ControlKind::ComboList, "", {0, 0, 10, 10}}};
  auto proc = dialog == kExportDialogId ? ExportDlgProc : ImportDlgProc;
  plat::SetDialogScript("");
  plat::RunModalDialog(t, nullptr, [&](plat::Window* w, plat::WinMsg msg, int id, plat::Painter* p) {
    const bool r = proc(w, msg, id, p);
    if (msg == plat::WinMsg::Init) shown = plat::GetItemText(w, kExportListId);
    return r;
  });
  return shown;
}

TEST_F(SaveExportTest, WithAllHundredFoldersExportSuggestsNoneAndImportSave99) {
  EXPECT_EQ(ListOnOpen(kExportDialogId), Export(0));
  EXPECT_EQ(ListOnOpen(kImportDialogId), "") << "nothing exported yet";
  for (int nn = 0; nn < 100; ++nn) fs::create_directories(ExportNative(nn));
  EXPECT_EQ(ListOnOpen(kExportDialogId), "");
  EXPECT_EQ(ListOnOpen(kImportDialogId), Export(99));
}

TEST_F(SaveExportTest, ABrowsedFolderIsAddedAndSelected) {
  PutSave(game_, "", 3, "game");
  fs::create_directories(game_ / "picked");
  MsgBoxRecorder boxes;
  // Browse (the folder browser takes the next step), then OK on the export dialog.
  ASSERT_TRUE(plat::SetDialogScript("press 1005;100=" + (game_ / "picked") + ",press 1;press 1"));
  EXPECT_EQ(ExportRunDialog(), 1);
  EXPECT_EQ(Texts(boxes), (std::vector<std::string>{"確認: 已將記錄檔案匯出"}));
  EXPECT_EQ(game_.Read("picked/CVX03.SAV"), SaveBytes(3, "game"));
}

}  // namespace
