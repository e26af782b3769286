// Copying every save file to or from another folder: the export and import dialogs of the main window
// with their list of recent export folders (kept while the program runs), and the folder helpers they
// use. Folder texts are in the game's path form (Big5; '\' or '/' separate).
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace plat {
class Window;
enum class WinMsg;
class Painter;
}  // namespace plat

constexpr int kExportDialogId = 105;
constexpr int kImportDialogId = 106;
constexpr int kExportListId = 1001;  // the folder list with its editable text
constexpr int kExportBrowseId = 1005;
constexpr int kExportRecent = 4;
constexpr size_t kExportPathMax = 259;  // characters of a folder text

// Empties the recent export folders (start-up).
void ExportClearRecent();
// The recent export folders, newest list order first; empty texts are unused.
const std::array<std::string, kExportRecent>& ExportRecentFolders();

// The smallest NN 0-99 for which the game folder's export folder has no "Save%02d" folder; -1 when
// all 100 exist.
int ExportNextFolderNo();
// The path of export folder NN: the game folder, the export folder name, "\Save%02d".
std::string ExportFolderPath(int nn);
// 1 when folder holds at least one of the 80 save files, in any letter case (bit n - 1 of bits for
// slot n), else 0.
int ExportScanSaves(const std::string& folder, std::array<uint32_t, 3>* bits);
// Copy the game folder's save files into folder, or back; existing targets are replaced, missing
// sources skipped. Each returns how many files could not be copied.
int ExportCopyOut(const std::string& folder);
int ImportCopyIn(const std::string& folder);
// Splits at the last separator, stepping over Big5 pairs; without one the parent is the whole path
// and the last part is empty.
void ExportSplitPath(const std::string& path, std::string* parent, std::string* last);
// 0 when the folder was created; -1 when neither it nor its parent could be; -2 when the parent was
// created and the folder still could not be. At most one missing level is created.
int ExportMakeFolder(const std::string& path);
// The folder browser, titled "請選擇資料夾", starting at *path; 1 with the chosen folder in *path, else 0.
int ExportBrowseFolder(plat::Window* dialog, std::string* path);

// The procedures of dialogs 105 and 106.
bool ExportDlgProc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter* painter);
bool ImportDlgProc(plat::Window* w, plat::WinMsg msg, int id, plat::Painter* painter);
// Runs a dialog modally; its result (1 after OK, 0 when cancelled or closed).
int ExportRunDialog();
int ImportRunDialog();
// The window procedure's private messages 8 and 9 (the owner hooks export_dialog, import_dialog).
void RunExportDialog();
void RunImportDialog();
