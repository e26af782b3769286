// Text into an A8R8G8B8 surface glyph by glyph, the drawing half of FontSet::DrawText: each character
// clears its cell x cell square at the pen, then copies its grey glyph as alpha in one colour. Every
// write is clipped to the surface; a Big5 lead byte followed by the end of the text ends it.
#pragma once
#include <cstdint>

namespace plat {
class GlyphFont;
}

struct GlyphSurface {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0;
  int height = 0;
};

// 0, or 0xFFFF when a glyph cannot be read (after the "Error" box with the system's text).
int FontRenderText(plat::GlyphFont& font, const GlyphSurface& surface, int x, int y, const char* text, uint32_t rgb);

// The pixel of a grey level g (0-64) in colour rgb: 0 for g 0, else alpha 4 g (255 for 64).
inline uint32_t GlyphPixel(int g, uint32_t rgb) {
  if (g <= 0) return 0;
  uint32_t alpha = g >= 64 ? 255u : static_cast<uint32_t>(4 * g);
  return alpha << 24 | (rgb & 0xFFFFFF);
}
