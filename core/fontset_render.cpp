// Glyph compositing for FontSet::DrawText.
#include "core/fontset_render.h"

#include <algorithm>
#include <vector>

#include "platform/big5.h"
#include "platform/glyph.h"
#include "platform/msgbox.h"

namespace {

// Composites text into a pixel surface one character at a time. FontRenderText takes one or two
// bytes, fetches the grey glyph, blanks the cell at the pen through Fill, writes the glyph's rows
// as alpha in one colour and moves the pen by the glyph's own advance. Pixels are replaced, not
// blended with what was there. Both steps clip to the surface, so the pen may start or run outside
// it.
void Fill(const GlyphSurface& s, int x0, int y0, int w, int h, uint32_t value) {
  int x1 = std::min(s.width, x0 + w), y1 = std::min(s.height, y0 + h);
  for (int y = std::max(0, y0); y < y1; ++y)
    for (int x = std::max(0, x0); x < x1; ++x) s.pixels[static_cast<size_t>(y) * s.pitch + x] = value;
}

}  // namespace

int FontRenderText(plat::GlyphFont& font, const GlyphSurface& s, int x, int y, const char* text, uint32_t rgb) {
  if (!text) return 0;
  const int cell = font.CellHeight();
  const int ascent = font.Ascent();
  std::vector<uint8_t> bits;
  int pen = x;
  for (size_t i = 0; text[i];) {
    auto lead = static_cast<uint8_t>(text[i]);
    uint8_t trail = 0;
    if (plat::IsBig5Lead(lead)) {
      trail = static_cast<uint8_t>(text[i + 1]);
      if (!trail) break;  // a lead byte without its trail byte ends the text
    }
    i += trail ? 2 : 1;
    plat::GlyphInfo g;
    if (!font.Glyph(lead, trail, &g, &bits)) {
      plat::MessageBox("Error", plat::Utf8ToBig5(font.LastError()), plat::MsgButtons::Ok);
      // Characters drawn before this one stay on the surface.
      return 0xFFFF;
    }
    Fill(s, pen, y, cell, cell, 0);
    // A box of at most 1 x 1 or an empty bitmap draws nothing, but the cell has been cleared and
    // the pen still moves on.
    if ((g.black_box_x > 1 || g.black_box_y > 1) && !bits.empty()) {
      // origin_y is measured up from the baseline: with y 100, ascent 13 and origin_y 11 the top
      // row is 102, and a 16-pixel cell then has room for 14 rows.
      int top = y + ascent - g.origin_y;
      int left = pen + g.origin_x;
      // Rows down to the bottom of the cell, and never more than the glyph has.
      int rows = std::min(g.black_box_y, cell - (ascent - g.origin_y));
      for (int r = 0; r < rows; ++r) {
        int ty = top + r;
        if (ty < 0 || ty >= s.height) continue;
        const uint8_t* src = bits.data() + static_cast<size_t>(r) * g.pitch;
        for (int c = 0; c < g.black_box_x; ++c) {
          int tx = left + c;
          // Clipped columns are skipped while c still counts them, so a glyph cut at the left edge
          // keeps its remaining columns in place.
          if (tx < 0 || tx >= s.width) continue;
          s.pixels[static_cast<size_t>(ty) * s.pitch + tx] = GlyphPixel(src[c], rgb);
        }
      }
    }
    pen += g.cell_inc_x;
  }
  return 0;
}
