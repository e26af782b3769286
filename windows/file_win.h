// FileWin, the save file window (kind 22): the 80 save slots as five pages of 16 panels, the page
// buttons, the title of the mode (save or load) and the buttons that run the export and import
// dialogs. It reports the slot clicked and then waits until its owner, which saves or loads,
// activates it again.
#pragma once
#include <array>
#include <cstdint>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"
#include "windows/wm_file_panel.h"

class FileWin : public StdWin {
 public:
  static constexpr int kPanels = 16, kPages = 5;
  static constexpr int kTitleId = 100, kFirstPageButton = 101, kExportId = 110, kImportId = 111;
  static constexpr int kLoadMode = 1;

  FileWin();

  int Open(WinOpenParam& param) override;
  int32_t GetTexture() const override { return tex_; }
  int Restore() override;

  int Rescan();
  int Activate();
  // The folder scan: every "CVX??.SAV" of the game folder, and the header of each slot's file.
  int GetDir();
  int GetCount() const { return found_; }
  // 0 with slot n's record, or 0xFFFF (out untouched) for a slot outside 1-80.
  int GetSlotInfo(int slot, FileSlotInfo* out) const;
  // 1 when the slot's save file opens for reading.
  static int Exists(int slot);
  int ShowPage();

  int Page() const { return page_; }
  int Mode() const { return mode_; }
  bool ExportPending() const { return export_pending_ != 0; }
  bool ImportPending() const { return import_pending_ != 0; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void RunDialog(int button, uint32_t message, int& pending);
  void ReadHeader(int slot);

  WinOwnedSheet tex_;
  int found_ = -1;
  int page_ = 0;
  std::array<FileSlotInfo, 80> slots_{};
  int export_pending_ = 0;
  int import_pending_ = 0;
};
