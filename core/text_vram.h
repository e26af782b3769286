// TextVram: a text surface. A grid of at most 12 rows of bytes (stride = columns + 2 bytes a row),
// laid out with line feeds, wrapping and the rule that 0x81 0x41 / 0x81 0x42 never begin a row, drawn
// with the glyph renderer into one texture and shown through one sprite of half-width character cells.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/spr.h"
#include "core/tpx.h"

class TextVram {
 public:
  static constexpr int kMaxRows = 12;
  static constexpr int kRowBytes = 80;
  static constexpr int kMaxColumns = kRowBytes - 3;  // a row holds stride bytes and its terminator
  static constexpr int kLayer = 4;
  // The icon character and where its two cells come from in the window-parts texture (fixed 8-pixel
  // columns whatever the font size).
  static constexpr uint8_t kIconLead = 0x81, kIconTrail = 0x57;
  static constexpr int kIconSrcX = 384, kIconSrcY = 0, kIconCellStep = 8;

  TextVram() = default;
  ~TextVram();  // releases the texture and the sprite
  TextVram(const TextVram&) = delete;
  TextVram& operator=(const TextVram&) = delete;

  // 0, or 0xFFFF for a surface already made, bad sizes or font type, or no texture or sprite.
  int CreateTextVram(int x, int y, int columns, int rows, int font_type);
  int Clear();
  // Appends text (its name macros expanded) at the write position and draws the surface again.
  int Print(const char* text);
  int Show(int flag);
  int SetLayer(int layer);
  void SetTextColor(const TpxColor& colour) { colour_ = colour; }

  // The laid-out text of a row (zero-terminated), and the state, for owners and tests.
  const char* Row(int row) const { return text_[row].data(); }
  int Column() const { return column_; }
  int CurrentRow() const { return row_; }
  int Stride() const { return stride_; }
  int Rows() const { return rows_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int32_t Texture() const { return texture_; }
  int32_t Sprite() const { return sprite_; }
  const SprPart& Cell(int row, int column) const { return cells_[static_cast<size_t>(row) * stride_ + column]; }

 private:
  void Layout(const char* text);
  void Render();
  void SetIconCells(int row, int column);

  int32_t width_ = 0, height_ = 0;
  int32_t column_ = 0, row_ = 0;
  int32_t stride_ = 0, rows_ = 0;
  int32_t font_type_ = 0, glyph_ = 0, line_gap_ = 0;
  TpxColor colour_{255, 0, 0, 0};
  int32_t texture_ = 0;
  int32_t sprite_ = 0;
  std::vector<SprPart> cells_;
  std::array<std::array<char, kRowBytes>, kMaxRows> text_{};
};
