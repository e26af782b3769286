// The home item window's tabs and the dress window's list of clothes.
#include "windows/item_win.h"

#include <array>

#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_layout.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_parts.h"

// Fills the shared item list window in two ways: by the group of the chosen tab, or with clothes
// alone. Each Open calls OpenList first, because it makes the parts and loads the sheet, and ends
// with Refresh, which comes back through BeforeRefresh to read the items. In the tabbed window
// tab_ drives the buttons, the title and the group together.
CV5_WIN_FACTORY(ItemWin)
CV5_WIN_FACTORY(KiseWin)

namespace {
// The source row of each tab's title in the strip.
constexpr int kTitleSrcY[ItemWin::kTabs] = {160, 192, 224, 176};
}  // namespace

// ---- ItemWin

ItemWin::ItemWin() : ItemListWin({"win_uit", 0, kMaxIds, kFirstRowId, kScrollId, false}) {}

int ItemWin::Open(WinOpenParam& param) {
  tab_ = 0;
  // Matches no tab, so the first refresh counts as a tab change and starts at the top.
  last_tab_ = -1;
  OpenList(param, kX, kY);
  // The tab buttons (ids 4-7 select tabs 0-3); a selected tab's button is disabled and looks selected.
  static const std::array<WinPartSpec, kTabs> kTabButtons{{
      {4, kPartImageButton, 144, 0, 32, 32, WinSheet::Own, 432, 128, 368, 128, 400, 128, 336, 128, B5("消費道具"), 13},
      {7, kPartImageButton, 184, 0, 32, 32, WinSheet::Own, 432, 32, 368, 32, 400, 32, 336, 32, B5("持有道具"), 16},
      {5, kPartImageButton, 224, 0, 32, 32, WinSheet::Own, 432, 64, 368, 64, 400, 64, 336, 64, B5("冒險裝備"), 14},
      {6, kPartImageButton, 264, 0, 32, 32, WinSheet::Own, 432, 96, 368, 96, 400, 96, 336, 96, B5("事件道具"), 15},
  }};
  WMpartsList& parts = *Parts();
  WinBuildParts(parts, kTabButtons, tex_);
  if (auto* title = parts.Add<WMparts_ImageStrip>(kTitleId, 40, 8)) {
    title->SetCellCount(kTabs);
    // The cells share one place and start with no size; BeforeRefresh gives 96 x 16 to the
    // selected tab's title alone.
    for (int t = 0; t < kTabs; ++t) title->SetCell(t, {0, 0, tex_, 416, kTitleSrcY[t], 0, 0});
  }
  // Must follow the tab buttons and the title, since the refresh sets their state.
  Refresh();
  return 0;
}

void ItemWin::BeforeRefresh(int* pos) {
  if (parts_) {
    // Goes by part id, not by place on the screen, where the buttons stand in the order 4, 7, 5,
    // 6.
    for (int t = 0; t < kTabs; ++t)
      if (auto* b = parts_->Find<WMparts_ImageButton>(kFirstTabId + t)) b->SetEnable(t == tab_ ? 0 : 1);
    if (auto* title = parts_->Find<WMparts_ImageStrip>(kTitleId))
      for (int t = 0; t < kTabs; ++t) title->SetCellSize(t, t == tab_ ? 96 : 0, t == tab_ ? 16 : 0);
  }
  ReadGroup(kTabGroups[tab_]);
  // Only a change of tab sends the list to the top; a refresh after scrolling or resizing keeps
  // its place.
  if (tab_ != last_tab_) {
    last_tab_ = tab_;
    *pos = 0;
  }
}

void ItemWin::OnKindEvent(WinInput& in) {
  if (in.event != kPartEvClick) return;
  // Button 6 gives tab 2. Ids outside the four tabs fall out of the range and are ignored.
  const int tab = in.value - kFirstTabId;
  if (tab < 0 || tab >= kTabs || tab == tab_) return;
  tab_ = tab;
  // Done before the report, so the list already holds the new tab's items when the result goes
  // out.
  Refresh();
  Report(kWinResTab, tab_);
}

// ---- KiseWin

KiseWin::KiseWin() : ItemListWin({"win_kise", 0, kMaxClothes, kFirstRowId, kScrollId, false}) {}

int KiseWin::Open(WinOpenParam& param) {
  OpenList(param, kX, kY);
  Refresh();
  return 0;
}

// The position is left alone, so the list keeps its place when it is read again.
void KiseWin::BeforeRefresh(int*) { ReadGroup(kClothes); }
