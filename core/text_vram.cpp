// TextVram: creation, the cell layout, the text layout walk and rendering through the font set.
#include "core/text_vram.h"

#include <cstring>

#include "core/fontset.h"
#include "core/text_macro.h"
#include "platform/big5.h"
#include "windows/win_man.h"

namespace {
// The punctuation that never begins a row: 0x81 0x41 and 0x81 0x42.
bool NeverBeginsRow(const char* p) {
  // The casts matter where char is signed, as 0x81 would then compare as negative. The second byte
  // is read only after the first has matched, so the end of the text is not passed.
  return static_cast<uint8_t>(p[0]) == 0x81 &&
         (static_cast<uint8_t>(p[1]) == 0x41 || static_cast<uint8_t>(p[1]) == 0x42);
}

}  // namespace

// The sprite is released while cells_, which holds its parts, still exists; members are destroyed
// after this body.
TextVram::~TextVram() {
  if (texture_) TPXrelease(texture_);
  if (sprite_) SPRrelease(&sprite_);
}

int TextVram::CreateTextVram(int x, int y, int columns, int rows, int font_type) {
  // Rows and columns beyond the text grid would write past its rows: refused like bad sizes.
  if (!cells_.empty() || columns + 2 < 1 || rows < 1 || rows > kMaxRows || columns > kMaxColumns) return 0xFFFF;
  if (font_type < 0 || font_type > 2) return 0xFFFF;
  static constexpr int kGlyph[3] = {16, 14, 12}, kGap[3] = {6, 2, 2};
  glyph_ = kGlyph[font_type];
  line_gap_ = kGap[font_type];
  const int stride = columns + 2;
  // Each cell is half a glyph wide. With 20 columns of font 0 the stride is 22 and the texture 22
  // * 16 / 2 = 176 wide. The line gap is left out of the texture and applied only where the cells
  // are placed.
  width_ = stride * glyph_ / 2;
  height_ = rows * glyph_;
  if (TPXcreate(&texture_, width_, height_, "TextVram::CreateTextVram") != 0) {
    texture_ = 0;
    width_ = height_ = 0;
    return 0xFFFF;
  }
  stride_ = stride;
  rows_ = rows;
  font_type_ = font_type;
  column_ = row_ = 0;
  // Sized before the sprite takes the address of its data; resizing it later would leave that
  // pointer dangling.
  cells_.assign(static_cast<size_t>(rows) * stride, SprPart{});
  const SprRec desc = SPRdesc(kLayer, x, y, cells_.data(), rows * stride);
  if (SPRcreate(&sprite_, &desc) != 0) {
    sprite_ = 0;
    TPXrelease(texture_);
    texture_ = 0;
    // Empty cells mark the object as not created, so creation can be tried again.
    cells_.clear();
    cells_.shrink_to_fit();
    width_ = height_ = 0;
    stride_ = rows_ = 0;
    return 0xFFFF;
  }
  Clear();
  return 0;
}

int TextVram::Clear() {
  const TpxColor clear{0, 0, 0, 0};
  if (texture_) TPXfillRect(texture_, 0, 0, width_, height_, &clear);
  for (int i = 0; i < rows_; ++i) {
    for (int j = 0; j < stride_; ++j) {
      text_[i][j] = '\0';
      // Also undoes icon cells. In font 0, row 1 is drawn at y 22 but read from y 16.
      cells_[static_cast<size_t>(i) * stride_ + j] =
          SprPart{j * glyph_ / 2, i * (glyph_ + line_gap_), texture_, j * glyph_ / 2, i * glyph_, glyph_ / 2, glyph_};
    }
  }
  column_ = row_ = 0;
  return 0;
}

void TextVram::SetIconCells(int row, int column) {
  // Without a window manager the icon has no picture: its cells stay blank.
  const int32_t parts = cWinMan ? cWinMan->GetPartsTex() : 0;
  for (int k = 0; k < 2 && column + k < stride_; ++k) {
    SprPart& cell = cells_[static_cast<size_t>(row) * stride_ + column + k];
    cell.texture = parts;
    cell.src_x = kIconSrcX + k * kIconCellStep;
    cell.src_y = kIconSrcY;
  }
}

// Continues at the stored column and row, so successive prints join up until Clear.
void TextVram::Layout(const char* p) {
  while (*p) {
    const bool two = plat::StartsTextPair(*p);
    if (two && !p[1]) break;  // a lead byte without its trail ends the text
    const int len = two ? 2 : 1;
    if (*p == '\n') {
      column_ = 0;
      ++row_;
      ++p;
      continue;
    }
    // With 20 columns a single byte wraps at column 20, but a pair already at 19, as it would need
    // columns 19 and 20.
    if (column_ >= stride_ - 2 - (two ? 1 : 0)) {
      if (row_ < rows_) text_[row_][column_] = '\0';
      column_ = 0;
      ++row_;
    }
    if (row_ >= rows_) break;  // the rest of the text is dropped
    if (two && static_cast<uint8_t>(p[0]) == kIconLead && static_cast<uint8_t>(p[1]) == kIconTrail)
      SetIconCells(row_, column_);
    std::memcpy(&text_[row_][column_], p, static_cast<size_t>(len));
    column_ += len;
    p += len;
    // Such punctuation is hung onto the current row, using the two spare cells. With 20 columns, a
    // pair ending at column 20 lets it occupy 20 and 21 instead of opening the next row.
    if (column_ >= stride_ - 3 && NeverBeginsRow(p)) {
      std::memcpy(&text_[row_][column_], p, 2);
      column_ += 2;
      p += 2;
    }
  }
}

// Redraws every row from the stored text; without a font set the texture is left cleared.
void TextVram::Render() {
  if (!texture_) return;
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(texture_, 0, 0, width_, height_, &clear);
  if (!cFontSet) return;
  for (int i = 0; i < rows_; ++i) cFontSet->DrawText(texture_, font_type_, 0, i * glyph_, text_[i].data(), &colour_);
}

int TextVram::Print(const char* text) {
  char expanded[kTextExpandSize];
  // Macros are expanded before layout, so rows wrap by the length of the replaced text.
  ExpandTextMacro(text ? text : "", expanded, sizeof expanded);
  if (!cells_.empty()) Layout(expanded);
  Render();
  return 0;
}

int TextVram::Show(int flag) {
  SPRshow(sprite_, flag);
  return 0;
}

int TextVram::SetLayer(int layer) {
  SPRsetLayer(sprite_, layer);
  return 0;
}
