// The text label and the drop-down list.
#include "windows/wm_text.h"

#include "core/pad.h"
#include "windows/win_man.h"

// ---- WMparts_StaticText

void WMparts_StaticText::Setup() {
  CreateSprite(0);
  sprite_.Point(&piece_, 1);
}

int WMparts_StaticText::AllocSize(int w, int h) {
  const int r = text_.Alloc(w, h, "WMparts_StaticText::AllocSize");
  // A failed allocation gives the piece zero size so nothing is drawn, while w_ and h_ still take
  // the requested size.
  piece_ = {0, 0, text_.Handle(), 0, 0, r == 0 ? w : 0, r == 0 ? h : 0};
  w_ = w;
  h_ = h;
  return r;
}

int WMparts_StaticText::SetText(int x, int y, const char* text) {
  text_.Draw(x, y, text, font_, &colour_);
  return 0;
}

int WMparts_StaticText::Fill(const TpxColor* colour) { return text_.Fill(0, 0, w_, h_, colour) == 0 ? 0 : 0xFFFF; }

int WMparts_StaticText::SetCentredText(int cells, const std::string& text) {
  Fill(nullptr);
  if (text.empty()) return 0;
  return SetText(WinCentreX(cells, static_cast<int>(text.size())), 0, text.c_str());
}

int WMparts_StaticText::SetFont(int font) {
  font_ = font;
  return 0;
}

int WMparts_StaticText::SetTextColor(const TpxColor& c) {
  colour_ = c;
  return 0;
}

// ---- WMparts_Selector

void WMparts_Selector::Setup() {
  // home_y_ keeps the closed position, because OpenList moves y_ up and CloseList needs the
  // original back.
  home_y_ = y_;
  layer_ = OwnerDepth();
  CreateSprite(0);
  const int32_t tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  row_image_ = {0, 0, tex, 192, 192, 0, 0};
  cursor_image_ = {0, 0, tex, 352, 192, 0, 0};
}

int WMparts_Selector::AllocSize(int w, int row_height, int rows) {
  if (rows < 1) rows = 1;
  const int r = text_.Alloc(w, row_height * rows, "WMparts_Selector::AllocSize");
  const int32_t tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  row_image_ = {0, 0, tex, 192, 192, w, row_height};
  cursor_image_ = {0, 0, tex, 352, 192, w, row_height};
  row_h_ = row_height;
  rows_ = rows;
  // Even entries hold row backgrounds and odd ones row texts, so row 2 uses 4 and 5. The assign
  // may move the storage the sprite points to, so ShowClosed must run afterwards.
  pieces_.assign(static_cast<size_t>(rows) * 2, SprPart{});
  for (int i = 0; i < rows; ++i) {
    pieces_[static_cast<size_t>(i) * 2] = row_image_;
    pieces_[static_cast<size_t>(i) * 2 + 1] = {0, 0, text_.Handle(), 0, i * row_height, w, row_height};
  }
  w_ = w;
  h_ = row_height;
  if (selected_ >= rows_) selected_ = 0;
  ShowClosed();
  return r;
}

void WMparts_Selector::ShowClosed() {
  if (rows_ == 0) {
    sprite_.Point(nullptr, 0);
    return;
  }
  // The copy keeps the selected row's place in the text texture but drops the y offset OpenList
  // gave it, so the closed text sits at the sprite's origin.
  closed_ = pieces_[static_cast<size_t>(selected_) * 2 + 1];
  closed_.y = 0;
  sprite_.Point(&closed_, 1);
}

int WMparts_Selector::SetLine(int row, int x, int y, const char* text) {
  text_.Draw(x, y + row * row_h_, text, 0, &colour_);
  return 0;
}

int WMparts_Selector::Select(int row) {
  if (row < 0 || row >= rows_) return 0xFFFF;  // a row the list does not have
  selected_ = row;
  // While the list is open its rows stay laid out around the earlier selection; CloseList then
  // shows the new one.
  if (!open_) ShowClosed();
  return 0;
}

int WMparts_Selector::GetSelected(int* row) const {
  if (row) *row = selected_;
  return 0;
}

int WMparts_Selector::SetRowImage(const SprPart& piece) {
  row_image_ = piece;
  for (int i = 0; i < rows_; ++i) {
    SprPart& bg = pieces_[static_cast<size_t>(i) * 2];
    const int y = bg.y;
    bg = piece;
    bg.y = y;
  }
  return 0;
}

int WMparts_Selector::SetCursorImage(const SprPart& piece) {
  cursor_image_ = piece;
  return 0;
}

int WMparts_Selector::SetTextColor(const TpxColor& c) {
  colour_ = c;
  return 0;
}

void WMparts_Selector::OpenList() {
  open_ = 1;
  for (int i = 0; i < rows_; ++i) {
    // The sprite itself stays put and the rows spread around it. With row 2 selected and 16-pixel
    // rows, row 0 lies at -32 and row 2 at 0, while y_ moves up by 32 so the hit area covers the
    // same rows.
    pieces_[static_cast<size_t>(i) * 2].y = (i - selected_) * row_h_;
    pieces_[static_cast<size_t>(i) * 2 + 1].y = (i - selected_) * row_h_;
  }
  sprite_.Point(pieces_.data(), rows_ * 2);
  y_ = home_y_ - selected_ * row_h_;
  h_ = row_h_ * rows_;
  sprite_.SetLayer(layer_ > 0 ? layer_ - 1 : 0);
  pressed_ = 0;
}

void WMparts_Selector::CloseList() {
  open_ = 0;
  y_ = home_y_;
  sprite_.SetLayer(layer_);
  ShowClosed();
  h_ = row_h_;
}

int WMparts_Selector::Main(WinInput& in) {
  if (!enabled_ || rows_ == 0) return 0;
  const PadMouse& m = *PADgetMouse();
  const bool inside = MouseIn(in);
  if (!open_) {
    if (inside && OwnerInFront(in)) {
      // States 0 and 1 arm the list and a later state opens it, so a button already held when the
      // mouse enters does not.
      if (m.drag_state == 0 || m.drag_state == 1)
        pressed_ = 1;
      else if (pressed_)
        OpenList();
    } else if (!inside) {
      pressed_ = 0;
    }
    return 0;
  }
  // y_ is the top of the open list here. With y_ 68, win_y 50 and 16-pixel rows, a mouse at 153
  // gives 35 / 16, row 2. Outside, -1 matches no row and clears the highlight.
  const int row = inside ? (m.y - y_ - in.win_y) / row_h_ : -1;
  for (int i = 0; i < rows_; ++i) {
    SprPart& bg = pieces_[static_cast<size_t>(i) * 2];
    // Only the texture and source position are copied, so the row keeps its own place and size.
    const SprPart& src = i == row ? cursor_image_ : row_image_;
    bg.texture = src.texture;
    bg.src_x = src.src_x;
    bg.src_y = src.src_y;
  }
  if (m.drag_state == 3) {
    if (inside && OwnerInFront(in) && row >= 0 && row < rows_) {
      // Choosing the row already selected closes the list without a report. selected_ must be set
      // before CloseList, which draws from it.
      if (row != selected_) Report(in, kPartEvClick, id_);
      selected_ = row;
    }
    CloseList();
  }
  return 0;
}

int WMparts_Selector::Move(int win_x, int win_y) {
  // The sprite follows home_y_ even while open, since the pieces already carry the upward offset.
  sprite_.MoveTo(win_x + x_, win_y + home_y_);
  return 0;
}

int WMparts_Selector::SetPriority(int layer) {
  layer_ = layer;
  sprite_.SetLayer(open_ && layer > 0 ? layer - 1 : layer);
  return 0;
}

int WMparts_Selector::SetHidden(int flag) {
  sprite_.Show(flag != 1);
  return 0;
}

const SprPart* WMparts_Selector::DrawnPieces(int* n) const {
  SprRec* rec = sprite_.Rec();
  if (n) *n = rec ? rec->part_count : 0;
  return rec ? rec->parts : nullptr;
}

CV5_PART_FACTORY(WMparts_StaticText)
CV5_PART_FACTORY(WMparts_Selector)
