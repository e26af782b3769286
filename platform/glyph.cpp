// GDI-like glyphs on FreeType and fontconfig.
#include "platform/glyph.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/big5.h"
#include "platform/font_config.h"

namespace plat {
namespace {

// Holds the FreeType instance that every face is opened from; ft stays null when FreeType does not
// start, and GlyphFont::Open then returns null.
struct Library {
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

FT_Library Ft() {
  static Library lib;
  return lib.ft;
}

// Folds only the ASCII letters; the bytes of other UTF-8 characters must be equal as they are.
bool SameFamily(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] - 'A' + 'a' : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] - 'A' + 'a' : b[i];
    if (x != y) return false;
  }
  return true;
}

// The file and face index fontconfig picks for a family, and the family it actually has.
bool Match(const std::string& family, std::string* file, int* index, std::string* found) {
  if (!FontConfigReady()) return false;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // The match is the nearest installed font, not necessarily the family asked for, which is why
  // the names it carries are compared below.
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return false;
  FcChar8* path = nullptr;
  FcChar8* fam = nullptr;
  int idx = 0;
  bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch) *index = idx;
    // A face may list several family names (localised ones too): take the one asked for if present.
    *found = family;
    bool listed = false;
    for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &fam) == FcResultMatch; ++n) {
      if (SameFamily(reinterpret_cast<const char*>(fam), family)) listed = true;
    }
    // With no matching name the font's first one is reported, and Open takes the difference as the
    // sign of a fallback.
    if (!listed && FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch)
      *found = reinterpret_cast<const char*>(fam);
  }
  FcPatternDestroy(match);
  return ok;
}

void WarnOnce(const std::string& wanted, const std::string& got) {
  static std::set<std::string> said;
  // insert reports true only for a name not yet in the set, so each wanted family is reported once
  // per run.
  if (said.insert(wanted).second)
    std::fprintf(stderr, "glyph: font family '%s' not found, using '%s'\n", wanted.c_str(), got.c_str());
}

}  // namespace

// Owns one FreeType face. Closing it needs the FreeType instance alive, so fonts must be gone
// before the static Library is destroyed at exit.
struct GlyphFont::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

std::string FamilyForFace(std::string_view face_big5) {
  if (face_big5 == B5("標楷體")) return "AR PL UKai TW";
  if (face_big5 == B5("細明體")) return "AR PL UMing TW";
  return Big5ToUtf8(face_big5);
}

// Defined here because the unique_ptr can only delete Face where its definition is complete.
GlyphFont::~GlyphFont() = default;

// Resolves the name to a file, opens the face and scales it to the cell. Heights outside 1 to 256
// are refused, and each early return frees what was opened so far through the unique_ptr.
std::unique_ptr<GlyphFont> GlyphFont::Open(std::string_view face_big5, int cell_height) {
  if (cell_height <= 0 || cell_height > 256 || !Ft()) return nullptr;
  std::string family = FamilyForFace(face_big5);
  std::string file, found;
  int index = 0;
  if (!Match(family, &file, &index, &found)) return nullptr;
  if (!SameFamily(found, family)) WarnOnce(family, found);
  std::unique_ptr<GlyphFont> font(new GlyphFont);
  font->face_ = std::make_unique<Face>();
  if (FT_New_Face(Ft(), file.c_str(), index, &font->face_->face) != 0) {
    font->face_->face = nullptr;
    return nullptr;
  }
  FT_Face f = font->face_->face;
  // The cell height is ascent + descent as the Windows metrics give them; the em follows from it.
  double ascent = f->ascender, descent = -f->descender;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  if (ascent + descent <= 0) return nullptr;
  // For a cell of 16, 1024 units per em and ascent + descent of 1130, em is about 14.5 pixels,
  // passed as 928 in 64ths. At 72 dpi one point is one pixel.
  double em = cell_height * f->units_per_EM / (ascent + descent);
  if (FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72) != 0) return nullptr;
  font->cell_ = cell_height;
  font->ascent_ = static_cast<int>(std::lround(cell_height * ascent / (ascent + descent)));
  font->family_ = found;
  return font;
}

// Resets info and bitmap first, so a blank or failed glyph still has a valid advance, a 1 x 1 box
// and no bytes. error_ is written only on failure and keeps its text after a later success.
bool GlyphFont::Glyph(uint8_t lead, uint8_t trail, GlyphInfo* info, std::vector<uint8_t>* bitmap) {
  bool pair = trail != 0 && IsBig5Lead(lead);
  *info = GlyphInfo{};
  // A cell of 16 advances 16 for a pair and 8 for a single byte; an odd cell of 15 gives 15 and 7.
  info->cell_inc_x = (pair ? 2 : 1) * cell_ / 2;
  info->black_box_x = 1;
  info->black_box_y = 1;
  bitmap->clear();
  if (pair && lead == 0x81 && trail == 0x57) return true;  // the icon cell
  // A lone byte from 0x80 up is no character by itself and is drawn as U+FFFD.
  char32_t cp = pair ? Big5PairToUnicode(lead, trail) : lead < 0x80 ? lead : 0xFFFD;
  FT_Face f = face_->face;
  if (FT_Error e = FT_Load_Char(f, cp, FT_LOAD_NO_HINTING | FT_LOAD_RENDER); e != 0) {
    const char* text = FT_Error_String(e);
    error_ = text ? text : "glyph error " + std::to_string(e);
    return false;
  }
  // The bitmap belongs to the face's glyph slot and the next load overwrites it, so its pixels are
  // copied out below.
  const FT_Bitmap& bm = f->glyph->bitmap;
  if (bm.width == 0 || bm.rows == 0 || !bm.buffer) return true;  // blank: a space
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
    error_ = "glyph bitmap is not 8-bit grey";
    return false;
  }
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  info->black_box_x = w;
  info->black_box_y = h;
  info->origin_x = f->glyph->bitmap_left;
  info->origin_y = f->glyph->bitmap_top;
  // Rounds the width up to a multiple of four: 13 becomes 16, and 16 stays 16.
  info->pitch = (w + 3) & ~3;
  bitmap->assign(static_cast<size_t>(info->pitch) * h, 0);
  int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    // A negative pitch means the bottom row is stored first: with 10 rows and a pitch of -8, row 0
    // starts at byte 72.
    if (bm.pitch < 0) src = bm.buffer + static_cast<ptrdiff_t>(h - 1 - y) * -bm.pitch;
    // Scales to 0-64 with rounding: with levels at 255, a source value of 255 gives 64, 128 gives
    // 32 and 1 gives 0. The padding bytes keep the zero from assign.
    for (int x = 0; x < w; ++x)
      (*bitmap)[static_cast<size_t>(y) * info->pitch + x] = static_cast<uint8_t>((src[x] * 64 + levels / 2) / levels);
  }
  return true;
}

}  // namespace plat
