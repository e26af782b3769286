// The window manager's save block: the custom status window's 68 bytes, written and read whether or
// not that window is open, so the blocks after it in the save file never shift; and that window's
// refresh after a load and its reset for a new game.
#include "core/save_transfer.h"
#include "model/musume_codes.h"
#include "windows/base_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
constexpr int kCstKind = WinKindNumber(WinKind::CstWin);
constexpr size_t kBlockBytes = CstSaveBlock::kWords * 4;
}  // namespace

std::array<int32_t, CstSaveBlock::kWords> CstDefaultBlock() {
  // Rows, skill slots, stored position, remembered position, folded: the new-game layout.
  return {
      mp::kStamina, mp::kSpirit, mp::kStress, mp::kCarefulness, mp::kMorals, 0, 0, 0, 0, 0, 0, 0, 800, 800, 512, 40, 0};
}

int WinMan::SaveCstWin(ByteWriter& w) {
  BaseWin* win = nullptr;
  auto* cst = SearchKind(kCstKind, &win) == 0 ? dynamic_cast<CstSaveBlock*>(win) : nullptr;
  if (!cst) return SaveCells(cst_block_, w);
  const size_t start = w.Size();
  const int r = cst->Save(w);
  // Whatever the window wrote, the block is 68 bytes.
  w.Bytes().resize(start + kBlockBytes, 0);
  return r;
}

int WinMan::LoadCstWin(ByteReader& r) {
  BaseWin* win = nullptr;
  auto* cst = SearchKind(kCstKind, &win) == 0 ? dynamic_cast<CstSaveBlock*>(win) : nullptr;
  if (cst) {
    const size_t start = r.Position();
    const int result = cst->Load(r);
    const size_t used = r.Position() - start;
    if (used < kBlockBytes) r.Skip(kBlockBytes - used);
    return result;
  }
  return LoadCells(cst_block_, r, 0xFFFF);
}

int WinMan::RefreshCstWin() {
  BaseWin* win = nullptr;
  auto* cst = SearchKind(kCstKind, &win) == 0 ? dynamic_cast<CstSaveBlock*>(win) : nullptr;
  return cst ? cst->RefreshIcons() : 0;
}

int WinMan::ResetCstWin() {
  // The kept block is where the next custom status window starts: an earlier game's layout must not
  // carry into the new one.
  cst_block_ = CstDefaultBlock();
  BaseWin* win = nullptr;
  auto* cst = SearchKind(kCstKind, &win) == 0 ? dynamic_cast<CstSaveBlock*>(win) : nullptr;
  return cst ? cst->Reset() : 0;
}
