// The export and import dialogs (105 and 106), the recent export folders and the folder helpers:
// scanning for save files, copying them, splitting paths, creating folders and browsing.
#include "core/save_export.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "core/app.h"
#include "core/save_game.h"
#include "platform/big5.h"
#include "platform/dialog.h"
#include "platform/file_replace.h"
#include "platform/msgbox.h"
#include "platform/paths.h"

namespace {

// Shared by both dialogs: filled by KeepRecent during an export, offered by AddRecent when either
// dialog opens, emptied by ExportClearRecent.
std::array<std::string, kExportRecent> g_recent;

constexpr int kTextId = 1002;
constexpr int kLabelId = 1003;
constexpr int kIconId = 1004;

bool IsFolder(const std::string& game_path) {
  // With an error code the call reports a missing or unreadable path as false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(plat::ResolvePath(game_path), ec);
}

bool IsFile(const std::string& game_path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(plat::ResolvePath(game_path), ec);
}

std::string SaveInFolder(const std::string& folder, int slot) {
  char name[16];
  std::snprintf(name, sizeof name, "\\CVX%02d.SAV", slot);
  return folder + name;
}

// One loop serves both directions; out merely swaps source and target. A failed copy is counted
// and the loop goes on. A target file whose slot has no source is left alone, so the destination
// can end up with a mix of old and new saves.
int CopySaves(const std::string& folder, bool out) {
  int failed = 0;
  for (int slot = 1; slot <= kSaveSlots; ++slot) {
    const std::string from = out ? SaveMakeName(slot) : SaveInFolder(folder, slot);
    const std::string to = out ? SaveInFolder(folder, slot) : SaveMakeName(slot);
    if (!IsFile(from)) continue;
    if (!plat::CopyFileReplacing(plat::ResolvePath(from), plat::ResolvePath(to))) ++failed;
  }
  return failed;
}

// mkdir creates a single level and also fails when the folder already exists, so false does not
// mean that the folder is absent.
bool MakeOneFolder(const std::string& game_path) { return ::mkdir(plat::ResolvePath(game_path).c_str(), 0777) == 0; }

bool Confirm(const char* text, const char* caption) {
  return plat::MessageBox(B5(caption), B5(text), plat::MsgButtons::OkCancel) == plat::MsgAnswer::Ok;
}

void Tell(const char* text, const char* caption) { plat::MessageBox(B5(caption), B5(text), plat::MsgButtons::Ok); }

// The folder the list's text names: at most 259 characters, a trailing separator dropped.
std::string ChosenFolder(plat::Window* w) {
  std::string text = plat::GetItemText(w, kExportListId);
  if (text.size() > kExportPathMax) text.resize(kExportPathMax);
  std::string parent, last;
  ExportSplitPath(text, &parent, &last);
  // "D:\Backup\" splits into "D:\Backup" and an empty last part, so the parent is used. A text
  // without any separator also has an empty last part, but its parent equals the text and it is
  // returned as it is.
  return last.empty() && parent != text ? parent : text;
}

void AddAndSelect(plat::Window* w, const std::string& folder) {
  plat::ListSelectItem(w, kExportListId, plat::ListAddItem(w, kExportListId, folder));
}

void AddRecent(plat::Window* w) {
  for (const std::string& f : g_recent)
    if (!f.empty()) plat::ListAddItem(w, kExportListId, f);
}

void Browse(plat::Window* w) {
  // Browsing starts at the game folder; cancelling adds nothing to the list.
  std::string folder = GameFolder;
  if (ExportBrowseFolder(w, &folder) == 1) AddAndSelect(w, folder);
}

// The list's entries in list order become the recent folders.
void KeepRecent(plat::Window* w) {
  g_recent = {};
  const int n = plat::ListItemCount(w, kExportListId);
  for (int i = 0; i < n && i < kExportRecent; ++i) {
    // An entry's text is read by selecting it first, so this loop moves the selection. The chosen
    // folder must therefore be read before KeepRecent runs, as ExportOk does.
    plat::ListSelectItem(w, kExportListId, i);
    g_recent[static_cast<size_t>(i)] = plat::GetItemText(w, kExportListId).substr(0, kExportPathMax);
  }
}

// Each path ends the dialog with 1, also when the user declines a question or the copy fails, so
// that result does not tell whether anything was exported.
void ExportOk(plat::Window* w) {
  const std::string folder = ChosenFolder(w);
  if (!IsFolder(folder)) {
    if (!Confirm("所指定的資料夾不存在。要新增嗎？", "確認")) return plat::EndDialog(w, 1);
    // The existence check comes first because ExportMakeFolder reports failure for a folder that
    // is already there.
    if (ExportMakeFolder(folder) != 0) {
      Tell("資料夾的新增失敗了", "Error");
      return plat::EndDialog(w, 1);
    }
  } else if (ExportScanSaves(folder, nullptr) && !Confirm("所要匯出的資料夾中已存在記錄檔案。要覆蓋嗎？", "匯出成功")) {
    return plat::EndDialog(w, 1);
  }
  const int failed = ExportCopyOut(folder);
  // Done even when some files failed to copy, so the folders are offered again next time.
  KeepRecent(w);
  if (failed)
    Tell("記錄檔案的匯出失敗了", "Error");
  else
    Tell("已將記錄檔案匯出", "確認");
  plat::EndDialog(w, 1);
}

// Unlike an export, an import never creates the folder and leaves the recent list as it was.
void ImportOk(plat::Window* w) {
  const std::string folder = ChosenFolder(w);
  if (!IsFolder(folder)) {
    Tell("所要匯入的來源資料夾不存在", "Error");
  } else if (!ExportScanSaves(folder, nullptr)) {
    Tell("沒有記錄檔案", "Error");
  } else if (!ExportScanSaves(GameFolder, nullptr) || Confirm("要將現在的記錄檔案覆蓋過去嗎？", "匯入確認")) {
    // Reached without a question when the game folder holds no saves; otherwise the user has
    // agreed to overwrite them. Declining shows no message and just closes the dialog.
    if (ImportCopyIn(folder))
      Tell("記錄檔案的匯入失敗了", "Error");
    else
      Tell("已將記錄檔案匯入完成", "確認");
  }
  plat::EndDialog(w, 1);
}

plat::DialogTemplate Template(int id, const char* title, const char* label, const char* text) {
  using plat::ControlKind;
  // The two dialogs differ in id and three texts only. Button ids 1 and 2 are the ones the dialog
  // procedures test for OK and cancel.
  plat::DialogTemplate t;
  t.id = id;
  t.title = B5(title);
  t.width = 250;
  t.height = 92;
  t.controls = {
      {kIconId, ControlKind::Icon, "", {7, 7, 20, 20}},
      {kTextId, ControlKind::Label, B5(text), {34, 12, 210, 12}},
      {kLabelId, ControlKind::Label, B5(label), {7, 36, 120, 10}},
      {kExportListId, ControlKind::ComboList, "", {7, 48, 180, 14}},
      {kExportBrowseId, ControlKind::Button, B5("瀏覽(&B)..."), {191, 48, 52, 14}},
      {1, ControlKind::DefaultButton, "OK", {137, 72, 50, 14}},
      {2, ControlKind::Button, B5("取消"), {191, 72, 52, 14}},
  };
  return t;
}

// What both dialogs do alike: browse, cancel and close.
bool CommonCommand(plat::Window* w, plat::WinMsg msg, int id) {
  // The close box and the cancel button both give result 0. Returning true tells the dialog
  // procedure that the message is dealt with.
  if (msg == plat::WinMsg::Close || (msg == plat::WinMsg::Command && id == 2)) {
    plat::EndDialog(w, 0);
    return true;
  }
  if (msg == plat::WinMsg::Command && id == kExportBrowseId) {
    Browse(w);
    return true;
  }
  return false;
}

}  // namespace

void ExportClearRecent() { g_recent = {}; }

const std::array<std::string, kExportRecent>& ExportRecentFolders() { return g_recent; }

std::string ExportFolderPath(int nn) {
  char tail[16];
  std::snprintf(tail, sizeof tail, "\\Save%02d", nn);
  return std::string(GameFolder) + App.ExportFolderName + tail;
}

int ExportNextFolderNo() {
  // Gaps are reused: with Save00, Save01 and Save03 present the answer is 2.
  for (int nn = 0; nn < 100; ++nn)
    if (!IsFolder(ExportFolderPath(nn))) return nn;
  return -1;
}

int ExportScanSaves(const std::string& folder, std::array<uint32_t, 3>* bits) {
  // Cleared before the scan, so the caller gets zeros when nothing is found. Pass null when just
  // the yes or no matters.
  if (bits) *bits = {};
  int found = 0;
  for (int slot = 1; slot <= kSaveSlots; ++slot) {
    if (!IsFile(SaveInFolder(folder, slot))) continue;
    found = 1;
    // Slot 33 sets bit 0 of word 1 and slot 80 bit 15 of word 2, so three words hold all the
    // slots.
    if (bits) (*bits)[static_cast<size_t>(slot - 1) / 32] |= 1u << ((slot - 1) % 32);
  }
  return found;
}

int ExportCopyOut(const std::string& folder) { return CopySaves(folder, true); }
int ImportCopyIn(const std::string& folder) { return CopySaves(folder, false); }

void ExportSplitPath(const std::string& path, std::string* parent, std::string* last) {
  size_t cut = std::string::npos;
  // Moves by whole characters, since the second byte of a Big5 pair can equal a backslash.
  for (size_t i = 0; i < path.size(); i += plat::Big5CharLen(path, i))
    if (path[i] == '\\' || path[i] == '/') cut = i;
  // The separator itself goes to neither part: "D:\Games\Save01" gives "D:\Games" and "Save01".
  // Either output may be null.
  if (parent) *parent = cut == std::string::npos ? path : path.substr(0, cut);
  if (last) *last = cut == std::string::npos ? std::string() : path.substr(cut + 1);
}

int ExportMakeFolder(const std::string& path) {
  // The folder itself is tried first. On a first export the export folder may be missing too; then
  // the parent is made and the folder tried again. If the parent already exists, its own creation
  // fails and the result is -1.
  if (MakeOneFolder(path)) return 0;
  std::string parent;
  ExportSplitPath(path, &parent, nullptr);
  if (!MakeOneFolder(parent)) return -1;
  return MakeOneFolder(path) ? 0 : -2;
}

int ExportBrowseFolder(plat::Window* dialog, std::string* path) {
  if (!path) return 0;
  // The browser works on native paths, so the text is converted on the way in and back to Big5 on
  // success. Cancelling leaves *path unchanged.
  std::string native = plat::ResolvePath(*path);
  if (!plat::BrowseForFolder(dialog, B5("請選擇資料夾"), &native)) return 0;
  *path = plat::Utf8ToBig5(native);
  return 1;
}

bool ExportDlgProc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter*) {
  if (msg == plat::WinMsg::Init) {
    const int nn = ExportNextFolderNo();
    // The first free folder is preselected, so pressing OK at once exports into a new one. When
    // all 100 exist, nothing is selected.
    if (nn >= 0) AddAndSelect(w, ExportFolderPath(nn));
    AddRecent(w);
    return true;
  }
  if (CommonCommand(w, msg, id)) return true;
  if (msg == plat::WinMsg::Command && id == 1) {
    ExportOk(w);
    return true;
  }
  return false;
}

bool ImportDlgProc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter*) {
  if (msg == plat::WinMsg::Init) {
    // The newest export folder: the one before the first free number.
    const int nn = ExportNextFolderNo();
    // With 3 as the first free number Save02 is selected, and with none free Save99. When even
    // Save00 is missing there is nothing to suggest. After a gap, later folders are not
    // considered.
    if (nn != 0) AddAndSelect(w, ExportFolderPath(nn < 0 ? 99 : nn - 1));
    AddRecent(w);
    return true;
  }
  if (CommonCommand(w, msg, id)) return true;
  if (msg == plat::WinMsg::Command && id == 1) {
    ImportOk(w);
    return true;
  }
  return false;
}

int ExportRunDialog() {
  return plat::RunModalDialog(
      Template(kExportDialogId, "將記錄檔案匯出", "匯出的資料夾：", "將「Corvanta５」的記錄檔案，匯出至任意資料夾。"),
      nullptr, ExportDlgProc);
}

int ImportRunDialog() {
  return plat::RunModalDialog(Template(kImportDialogId, "將記錄檔案匯入", "匯入的來源資料夾：",
                                       "將「Corvanta５」的記錄檔案，從任意資料夾匯入。"),
                              nullptr, ImportDlgProc);
}

void RunExportDialog() { ExportRunDialog(); }
void RunImportDialog() { ImportRunDialog(); }
