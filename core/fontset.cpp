// FontSet over the platform glyphs and the texture pool.
#include "core/fontset.h"

#include "core/fontset_render.h"
#include "core/tpx.h"
#include "platform/big5.h"
#include "platform/glyph.h"
#include "platform/texture.h"

// Opens one glyph font per cell height and draws text into pool textures: DrawText finds the
// texture, packs the colour, locks the pixels and leaves the compositing to FontRenderText.
FontSet* cFontSet = nullptr;

FontSet::FontSet() {
  for (int i = 0; i < kFonts; ++i) {
    fonts_[i].cell_height = kCellHeights[i];
    // A font that could not be opened stays null; DrawText then refuses that index while the
    // others go on working.
    fonts_[i].glyphs = plat::GlyphFont::Open(B5("標楷體"), kCellHeights[i]);
  }
}

FontSet::~FontSet() = default;

int FontSet::DrawText(int32_t texture, int font, int x, int y, const char* text, const TpxColor* colour) {
  if (font < 0 || font >= kFonts || !fonts_[font].glyphs) return 0xFFFF;
  plat::Texture* tex = TPXgetTexture(texture);
  if (!tex) return 0xFFFF;
  uint32_t rgb = 0xFFFFFF;
  // Each channel is cut to its low 8 bits and packed as 0xRRGGBB: red 255, green 128, blue 0 gives
  // 0xFF8000.
  if (colour)
    rgb = (static_cast<uint32_t>(colour->red) & 0xFF) << 16 | (static_cast<uint32_t>(colour->green) & 0xFF) << 8 |
          (static_cast<uint32_t>(colour->blue) & 0xFF);
  plat::LockedRect lr;
  if (!tex->Lock(&lr)) return 0xFFFF;
  GlyphSurface surface{lr.pixels, lr.pitch, tex->Width(), tex->Height()};
  int status = FontRenderText(*fonts_[font].glyphs, surface, x, y, text, rgb);
  tex->Unlock();  // also after a glyph failure, so the texture stays usable
  return status;
}
