// The owner-filled item window: its title, the ids it is given, the price rate of its rows and the
// close switch.
#include "windows/uit_win.h"

#include <cstring>

#include "core/tpx.h"
#include "windows/win_kinds.h"
#include "windows/wm_item_panel.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"
#include "windows/wm_title_buttons.h"

CV5_WIN_FACTORY(UitWin)

namespace {
constexpr TpxColor kBlack{255, 0, 0, 0};
}  // namespace

UitWin::UitWin() : ItemListWin({"win_uit", 228, kMaxIds, kFirstRowId, kScrollId, true}) {}

int UitWin::Open(WinOpenParam& param) {
  close_enabled_ = 1;
  rate_ = param.mode;
  const bool placed = param.x != 0 || param.y != 0;
  OpenList(param, placed ? param.x : kX, placed ? param.y : kY);
  WMpartsList& parts = *Parts();
  // Every row shows its price at the rate (none at 0); the list is empty until the owner adds ids.
  for (int i = 0; i < kMaxRows; ++i)
    if (WMparts_ItemPanel* row = Row(i)) row->SetRate(rate_);
  if (auto* t = parts.Add<WMparts_StaticText>(kTitleId, 40, 4)) {
    t->AllocSize(128, 32);
    t->SetTextColor(kBlack);
  }
  return 0;
}

int UitWin::SetTitle(const char* text) {
  char copy[kMaxTitle + 1] = {};
  if (text) std::strncpy(copy, text, kMaxTitle);
  std::memcpy(title_, copy, sizeof title_);
  if (auto* t = parts_ ? parts_->Find<WMparts_StaticText>(kTitleId) : nullptr) t->SetText(0, 0, title_);
  return 0;
}

int UitWin::AddIds(int n, const int* ids, int refresh) {
  for (int i = 0; ids && i < n && count_ < kMaxIds; ++i) list_[static_cast<size_t>(count_++)] = ids[i];
  if (refresh == 1) Refresh();
  return 0;
}

int UitWin::EnableClose(int flag) {
  close_enabled_ = flag;
  if (flag == 0 || flag == 1)
    if (auto* c = parts_ ? parts_->Find<WMparts_CloseButton>(kCloseId) : nullptr) c->SetEnable(flag);
  return 0;
}

int UitWin::Restore() {
  SetTitle(title_);
  return Refresh();
}
