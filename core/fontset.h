// FontSet: the four fonts of the face "標楷體" (cells 16, 14, 12 and 24 pixels) and DrawText, which
// renders Big5 and ASCII text into a texture of the pool, clipped to it. One instance, cFontSet.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

namespace plat {
class GlyphFont;
}
struct TpxColor;

class FontSet {
 public:
  static constexpr int kFonts = 4;
  static constexpr int16_t kCellHeights[kFonts] = {16, 14, 12, 24};

  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // 0, or 0xFFFF for a bad font index, a font that could not be made, no texture, or a glyph that
  // cannot be read. The colour's alpha is not used; no colour draws white.
  int DrawText(int32_t texture, int font, int x, int y, const char* text, const TpxColor* colour = nullptr);

 private:
  struct Font {
    std::unique_ptr<plat::GlyphFont> glyphs;
    int16_t cell_height = 0;
    int16_t zero = 0;
  };
  std::array<Font, kFonts> fonts_;
};

extern FontSet* cFontSet;
