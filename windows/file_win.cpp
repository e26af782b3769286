// The save file window: the folder scan that finds the slot files and reads their headers (a header
// that is short or not a save file's shows as a slot with data and nothing else), the pages of
// panels, and the export and import buttons, which wait for the front buffer before their dialog.
#include "windows/file_win.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/env.h"
#include "core/game_folder.h"
#include "core/grp_device.h"
#include "core/message.h"
#include "core/save_game.h"
#include "platform/big5.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_text_texture.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_parts.h"

CV5_WIN_FACTORY(FileWin)

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kExportMessage = plat::kMsgApp + 8;
constexpr uint32_t kImportMessage = plat::kMsgApp + 9;

// The slot a directory entry's name gives: "CVXnn.SAV" in any letter case, nn 01-80; 0 for a name of
// that form whose number gives no slot, -1 for any other name.
int SlotOfName(const std::string& name) {
  if (name.size() != 9) return -1;
  std::string up = name;
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (up.compare(0, 3, "CVX") != 0 || up.compare(5, 4, ".SAV") != 0) return -1;
  if (!std::isdigit(static_cast<unsigned char>(up[3])) || !std::isdigit(static_cast<unsigned char>(up[4]))) return 0;
  const int n = (up[3] - '0') * 10 + (up[4] - '0');
  return n >= 1 && n <= kSaveSlots ? n : 0;
}

std::time_t WriteTime(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_mtime : 0;
}

int16_t Int16At(const uint8_t* b, size_t at) { return static_cast<int16_t>(b[at] | b[at + 1] << 8); }
}  // namespace

FileWin::FileWin() = default;

int FileWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  SetActivePolicy(ActivePolicy::FlagOnly);
  tex_.Load("data");  // the pool has reported a failure
  OpenFixed(0, 0, 800, 600);
  active_ = 0;
  SetMovePolicy(MovePolicy::PartsOnly);
  mode_ = param.mode;
  page_ = EnvSettings[kEnvLastSavePage] / 10 % 10;
  if (page_ < 0 || page_ >= kPages) page_ = 0;
  GetDir();

  WMpartsList& parts = MakeParts();
  for (int id = 1; id <= kPanels; ++id)
    parts.Add<WMparts_FilePanel>(id, 400 * ((id - 1) / 8), 104 + 48 * ((id - 1) % 8));
  if (auto* s = parts.Add<WMparts_ImageStrip>(kTitleId, 0, 0)) {
    s->SetCellCount(2);
    s->SetCell(0, {312, 24, tex_, mode_ == kLoadMode ? 184 : 0, 224, 176, 56});
    s->SetCell(1, {496, 24, tex_, 88, 288, 192, 80});
  }
  for (int k = 0; k < kPages; ++k)
    if (auto* b = parts.Add<WMparts_ImageButton>(kFirstPageButton + k, 376 + 16 * k, 48)) {
      b->SetNormalImage({0, 0, tex_, 16 * k, 288, 16, 24});
      b->SetHoverImage({0, 0, tex_, 16 * k, 320, 16, 24});
      b->SetPressedImage({0, 0, tex_, 16 * k, 320, 16, 24});
      b->SetDisabledImage({0, 0, tex_, 16 * k, 352, 16, 24});
      b->SetSize(16, 16);
    }
  const SprPart normal{0, 0, tex_, 288, 288, 176, 32}, hover{0, 0, tex_, 288, 328, 176, 32},
      pressed{0, 0, tex_, 288, 368, 176, 32};
  const struct {
    int id, y;
    const char* text;
  } buttons[2] = {{kExportId, 32, B5("資料的匯出")}, {kImportId, 64, B5("資料的匯入")}};
  for (const auto& t : buttons)
    if (auto* b = parts.Add<WMparts_TandTButton>(t.id, 504, t.y)) {
      b->SetSize(176, 32);
      b->AllocTextSize(128, 16);
      b->SetTextColor({255, 0, 0, 0});
      b->SetTextOffset(24, 8);
      b->SetText(0, 0, t.text);
      b->SetNormalImages(1, &normal);
      b->SetSpareImages(1, &normal);
      b->SetHoverImages(1, &hover);
      b->SetPressedImages(1, &pressed);
      b->SetSelected(0);
    }
  ShowPage();
  return 0;
}

int FileWin::Activate() {
  active_ = 1;
  if (parts_)
    for (int id = 1; id <= kPanels; ++id)
      if (auto* p = parts_->Find<WMparts_FilePanel>(id)) p->Rearm();
  return 0;
}

int FileWin::Rescan() {
  GetDir();
  return ShowPage();
}

int FileWin::GetSlotInfo(int slot, FileSlotInfo* out) const {
  if (slot < 1 || slot > kSaveSlots) return 0xFFFF;
  if (out) *out = slots_[static_cast<size_t>(slot - 1)];
  return 0;
}

int FileWin::Exists(int slot) {
  std::FILE* f = plat::OpenGameFile(SaveMakeName(slot), "rb");
  if (!f) return 0;
  std::fclose(f);
  return 1;
}

int FileWin::GetDir() {
  found_ = 0;
  slots_ = {};
  const std::string folder = plat::ResolvePath(GameFolder);
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  // A folder without any save file (or not there yet) is the ordinary empty result.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const int slot = SlotOfName(it->path().filename().string());
    if (slot < 0) continue;
    ++found_;
    if (slot == 0) continue;
    FileSlotInfo& s = slots_[static_cast<size_t>(slot - 1)];
    s.present = 1;
    s.write_time = WriteTime(it->path());
  }
  if (ec && ec != std::errc::no_such_file_or_directory) ReportMessage("FileWin::GetDir", ec.message().c_str());
  for (int n = 1; n <= kSaveSlots; ++n)
    if (slots_[static_cast<size_t>(n - 1)].present) ReadHeader(n);
  return 0;
}

// The header of a slot's file; a file that does not open, is short or is not a save file keeps an
// empty text and zero values. The names text is taken from its 32-byte field only and always ended.
void FileWin::ReadHeader(int slot) {
  std::FILE* f = plat::OpenGameFile(SaveMakeName(slot), "rb");
  if (!f) return;
  uint8_t h[kSaveHeaderSize];
  const size_t got = std::fread(h, 1, sizeof h, f);
  std::fclose(f);
  if (got != sizeof h || SaveCheckHeader({h, got}, nullptr) != 0) return;
  FileSlotInfo& s = slots_[static_cast<size_t>(slot - 1)];
  s.header = 1;
  int16_t* values[6] = {&s.age, &s.sign, &s.blood, &s.month, &s.day, &s.term};
  for (size_t i = 0; i < 6; ++i) *values[i] = Int16At(h, 4 + 2 * i);
  // At most 31 bytes of the field, not ending inside a two-byte character.
  char field[kSaveNameField + 1] = {};
  std::memcpy(field, h + 16, kSaveNameField);
  const int len = WinBig5Cut(field, static_cast<int>(kSaveNameField) - 1);
  std::memcpy(s.text, field, static_cast<size_t>(len));
  s.text[len] = 0;
}

int FileWin::ShowPage() {
  if (!parts_) return 0;
  for (int k = 0; k < kPages; ++k)
    if (auto* b = parts_->Find<WMparts_ImageButton>(kFirstPageButton + k)) b->SetEnable(k != page_);
  for (int id = 1; id <= kPanels; ++id)
    if (auto* p = parts_->Find<WMparts_FilePanel>(id)) {
      const int slot = page_ * kPanels + id;
      p->SetData(slot, mode_, slots_[static_cast<size_t>(slot - 1)]);
    }
  return 0;
}

int FileWin::Restore() {
  if (parts_)
    for (int id : {kExportId, kImportId})
      if (auto* b = parts_->Find<WMparts_TandTButton>(id)) {
        b->SetTextOffset(24, 8);
        b->RedrawText();
      }
  return ShowPage();
}

// Nothing, not even the parts, takes input until the owner activates the window.
bool FileWin::OnBeforeParts(WinInput&) { return active_ != 0; }

void FileWin::OnActive(WinInput& in) {
  if (in.event == kPartEvFile) {
    Decide(in.value);
    active_ = 0;
    return;
  }
  // A dialog click that waits for the front buffer is taken again every frame.
  if (export_pending_) {
    in.event = kPartEvClick;
    in.value = kExportId;
  }
  if (import_pending_) {
    in.event = kPartEvClick;
    in.value = kImportId;
  }
  if (in.event != kPartEvClick) return;
  if (in.value >= kFirstPageButton && in.value < kFirstPageButton + kPages) {
    page_ = in.value - kFirstPageButton;
    ShowPage();
  } else if (in.value == kExportId) {
    RunDialog(kExportId, kExportMessage, export_pending_);
  } else if (in.value == kImportId) {
    RunDialog(kImportId, kImportMessage, import_pending_);
  }
}

// The dialog runs inside the message send; afterwards the slots may have changed on disk.
void FileWin::RunDialog(int button, uint32_t message, int& pending) {
  if (GRPgetFlipParity() != 1) {
    pending = 1;
    return;
  }
  pending = 0;
  plat::SendMessage(message, 0, 0);
  if (auto* b = parts_ ? parts_->Find<WMparts_TandTButton>(button) : nullptr) b->SetState(0);
  Rescan();
  Restore();
  if (cWinMan) cWinMan->DrawLabelAtlas();
}
