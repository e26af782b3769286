// The item list windows' shared frame, rows, scroll bar, resize handle and results.
#include "windows/item_list_win.h"

#include <algorithm>

#include "core/pad.h"
#include "model/item_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_item_panel.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"
#include "windows/wm_title_buttons.h"

namespace {
// Lays out a resizable window of item rows and turns its part events into results. OpenList builds
// the frame, the parts and an empty list; the kind then calls Refresh, which lets BeforeRefresh
// fill the list and hands the scroll position to Layout. Scrolling, resizing and restoring take
// that same path, so the rows follow from list_, count_, rows_ and the bar's position.
constexpr int kFramePieces = 2 + ItemListWin::kMaxRows;
constexpr int kBottomPiece = 1, kFirstMiddle = 2;
}  // namespace

void ItemListWin::OpenList(WinOpenParam& p, int x, int y) {
  SetOpenParam(p);
  SetActivePolicy(ActivePolicy::FlagOnly);
  rows_ = kOpenRows;
  count_ = 0;
  resizing_ = 0;
  tex_.Load(shape_.sheet);  // the pool has reported a failure; the window goes without its pictures
  OpenFixed(x, y, kW, (rows_ + 2) * kRowH);
  SetMovePolicy(MovePolicy::SpritesAndParts);

  frame_ = &AddSprite(kFramePieces);
  frame_->Piece(0) = {0, 0, tex_, 0, shape_.top_src_y, kW, kRowH};

  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kCloseId, 0, 0)) {
    c->SetSize(32, 32);
    c->SetImages(tex_, {336, 0, 336, 0, 368, 0, 336, 0});
  }
  // All ten rows are made at once, and Layout hides those beyond rows_, so a resize adds or
  // removes no parts.
  for (int i = 0; i < kMaxRows; ++i) parts.Add<WMparts_ItemPanel>(shape_.first_row_id + i, kRowX, kRowH + kRowH * i);
  parts.Add<WMparts_ScrollBar>(shape_.scroll_id, kScrollX, kRowH);
  Layout(0);
}

void ItemListWin::ReadGroup(int group) {
  count_ = cItemMan ? cItemMan->ListByGroup(group, list_.data(), shape_.capacity) : 0;
  // Old ids are wiped as well, so none stay behind a count of 0.
  if (!cItemMan) list_.fill(0);
}

WMparts_ItemPanel* ItemListWin::Row(int i) const {
  return parts_ ? parts_->Find<WMparts_ItemPanel>(shape_.first_row_id + i) : nullptr;
}

int ItemListWin::ScrollPos() const {
  int pos = 0;
  if (auto* bar = parts_ ? parts_->Find<WMparts_ScrollBar>(shape_.scroll_id) : nullptr) bar->GetPos(&pos);
  return pos;
}

int ItemListWin::Refresh() {
  int pos = ScrollPos();
  BeforeRefresh(&pos);
  // The kind may have set count_ itself; the clamp keeps ListAt within the ids the list may hold.
  count_ = std::clamp(count_, 0, shape_.capacity);
  Layout(pos);
  return 0;
}

void ItemListWin::Layout(int pos) {
  if (frame_) {
    frame_->Piece(kBottomPiece) = {0, (rows_ + 1) * kRowH, tex_, 0, 192, kW, kRowH};
    for (int k = 0; k < kMaxRows; ++k) {
      const bool shown = k < rows_;
      frame_->Piece(kFirstMiddle + k) = {0, kRowH + kRowH * k, tex_, 0, 48, shown ? kW : 0, shown ? kRowH : 0};
    }
  }
  if (auto* bar = parts_ ? parts_->Find<WMparts_ScrollBar>(shape_.scroll_id) : nullptr) {
    bar->SetLength(rows_ * kRowH);
    // The last position that still fills the window: 20 items in 8 rows give 12. With fewer items
    // than rows the value is negative.
    bar->SetRange(0, count_ - rows_);
    if (shape_.page_by_rows) bar->SetPage(rows_);
    bar->SetPos(pos);
    // Read back after the range and position are set, so the rows start where the bar really
    // stands, not where the caller asked.
    pos = bar->Position();
  }
  for (int i = 0; i < kMaxRows; ++i) {
    WMparts_ItemPanel* row = Row(i);
    if (!row) continue;
    if (i < rows_) {
      row->SetItem(ListAt(pos + i));  // an id without an item record hides the row
    } else {
      row->SetHidden(1);
    }
  }
}

bool ItemListWin::OnBeforeParts(WinInput& in) {
  if (!active_) return false;
  const PadMouse& m = *PADgetMouse();
  if (resizing_) {
    // The top strip is taken off before dividing. A mouse 200 below the window's top gives (200 -
    // 32) / 32 = 5 rows, and the height becomes (5 + 2) * 32 = 224.
    const int rows = std::clamp((in.mouse_y - in.win_y - kRowH) / kRowH, kMinRows, kMaxRows);
    if (rows != rows_) {
      rows_ = rows;
      h_ = (rows_ + 2) * kRowH;
      Refresh();
    }
    // Tested after the resize, so the row count under the mouse at the release still counts.
    if (m.drag_state == 3) resizing_ = 0;
  }
  if (m.drag_state == 1) {
    const int hx = in.win_x + kHandleX, hy = in.win_y + HandleY();
    if (in.mouse_x >= hx && in.mouse_x < hx + kHandleSize && in.mouse_y >= hy && in.mouse_y < hy + kHandleSize) {
      resizing_ = 1;
      return false;
    }
  }
  return true;
}

void ItemListWin::OnActive(WinInput& in) {
  // The events run in a fixed order, with the cancel last: a row is decided and the kind's own
  // parts are served before Cancel is called.
  if (in.event == kPartEvRow) Decide(in.value);
  if (in.event == kPartEvScroll) Refresh();
  OnKindEvent(in);
  const bool right = (PADgetMouse()->pressed & kPadMouseRight) && RightCancels();
  if (in.event == kPartEvClose || right) Cancel();
}
