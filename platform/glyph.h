// Glyphs for text drawing, the stand-in for GDI fonts and glyph outlines: a face found with fontconfig
// (the game's Big5 face names map to the Debian Kai and Ming faces), sized so that the cell height is
// ascent + descent, rendered unhinted by FreeType into 8-bit grey bitmaps of 65 levels (0-64) with
// rows padded to four bytes, the black box, the origin and the cell increment of a fixed-pitch Big5
// font: half the cell height per byte of the character. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct GlyphInfo {
  int black_box_x = 0;  // bitmap width; 1 x 1 with no bitmap for a blank glyph
  int black_box_y = 0;
  int origin_x = 0;  // left edge of the black box from the pen
  int origin_y = 0;  // top of the black box above the baseline
  int cell_inc_x = 0;
  int pitch = 0;  // bytes per bitmap row (a multiple of 4)
};

class GlyphFont {
 public:
  // Opens the face for a Big5 face name at a cell height in pixels; null when no face can be loaded.
  // An unknown name, or a face fontconfig does not have, falls back to its best match (said once on
  // standard error).
  static std::unique_ptr<GlyphFont> Open(std::string_view face_big5, int cell_height);
  ~GlyphFont();

  int CellHeight() const { return cell_; }
  int Ascent() const { return ascent_; }
  const std::string& Family() const { return family_; }  // the family that was loaded (UTF-8)

  // The glyph of one character: a single byte, or a Big5 lead and trail byte (trail 0 for one byte).
  // The icon cell 0x81 0x57 is blank here (the text layout draws it). False when FreeType fails.
  bool Glyph(uint8_t lead, uint8_t trail, GlyphInfo* info, std::vector<uint8_t>* bitmap);
  // The system's text for the last failure of Glyph (UTF-8).
  const std::string& LastError() const { return error_; }

 private:
  GlyphFont() = default;
  struct Face;
  std::unique_ptr<Face> face_;
  int cell_ = 0;
  int ascent_ = 0;
  std::string family_;
  std::string error_;
};

// The fontconfig family a Big5 face name stands for ("標楷體" -> "AR PL UKai TW").
std::string FamilyForFace(std::string_view face_big5);

}  // namespace plat
