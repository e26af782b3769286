// Picture recipes rendered into images: rectangles, outlines, triangles and text in the game's font.
#include "tools/pic_recipe.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/big5.h"
#include "platform/glyph.h"
#include "platform/image.h"
#include "platform/raster.h"

namespace cvtool {

namespace {

// Runs a recipe one statement at a time, drawing straight into the caller's image. RenderPicRecipe
// looks up which values a statement takes, parses them, then calls Canvas for shapes or DrawText
// for labels. 'size' must come first and only once, since it allocates the pixels the others write
// to. This limit bounds sizes and coordinates alike, so a sum such as x + w stays within 8192 and
// cannot overflow an int.
constexpr int kMaxSide = 4096;

bool ParseNumber(const std::string& word, long min, long max, long* out) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (errno || *end || v < min || v > max) return false;
  *out = v;
  return true;
}

// The digits are checked first because strtoul would also take a sign, leading blanks or "0x";
// "0x1234" has the right length but is refused. Six digits get full alpha, so FF0000 becomes
// 0xFFFF0000.
bool ParseColour(const std::string& word, uint32_t* out) {
  if (word.size() != 6 && word.size() != 8) return false;
  if (word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  uint32_t v = static_cast<uint32_t>(std::strtoul(word.c_str(), nullptr, 16));
  *out = word.size() == 6 ? 0xFF000000u | v : v;
  return true;
}

// Holds the image without owning it and reads its size at each call, so it can be made before
// 'size' has set one.
class Canvas {
 public:
  explicit Canvas(plat::Image* image) : img_(image) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < img_->width && y < img_->height)
      img_->pixels[static_cast<size_t>(y) * img_->width + x] = c;
  }
  // Mixes the colour over the pixel already there, where Set replaces it; DrawText uses it for
  // soft glyph edges.
  void Blend(int x, int y, uint32_t c) {
    if (x < 0 || y < 0 || x >= img_->width || y >= img_->height) return;
    uint32_t& p = img_->pixels[static_cast<size_t>(y) * img_->width + x];
    p = plat::raster::BlendPixel(c, p);
  }
  void Fill(int x, int y, int w, int h, uint32_t c) {
    // Clipping the corners first keeps the loops inside the image: x -2 with w 5 fills columns 0
    // to 2. A zero size, or a rectangle fully outside, leaves them nothing to do.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, img_->width), y1 = std::min(y + h, img_->height);
    for (int j = y0; j < y1; ++j)
      for (int i = x0; i < x1; ++i) img_->pixels[static_cast<size_t>(j) * img_->width + i] = c;
  }
  void Frame(int x, int y, int w, int h, uint32_t c) {
    // Without this, a height of 0 would still draw lines on rows y and y - 1.
    if (w <= 0 || h <= 0) return;
    Fill(x, y, w, 1, c);
    Fill(x, y + h - 1, w, 1, c);
    Fill(x, y, 1, h, c);
    Fill(x + w - 1, y, 1, h, c);
  }
  // Pixels whose centre lies inside the triangle (or on its edges).
  void Triangle(const long* v, uint32_t c) {
    const double ax = v[0], ay = v[1], bx = v[2], by = v[3], cx = v[4], cy = v[5];
    const long x0 = std::min({v[0], v[2], v[4]}), x1 = std::max({v[0], v[2], v[4]});
    const long y0 = std::min({v[1], v[3], v[5]}), y1 = std::max({v[1], v[3], v[5]});
    // The sign tells on which side of the line from p to q the point lies; 0 is on the line.
    auto edge = [](double px, double py, double qx, double qy, double x, double y) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (long y = y0; y <= y1; ++y)
      for (long x = x0; x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                     e2 = edge(cx, cy, ax, ay, px, py);
        // Accepting both signs makes the order of the corners irrelevant. For 0,0 4,0 0,4 the
        // pixel 1,2 has its centre on the long edge and is drawn; the centre of 2,2 lies beyond
        // it.
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
          Set(static_cast<int>(x), static_cast<int>(y), c);
      }
  }

 private:
  plat::Image* img_;
};

// Draws Big5 text with the game's face; false with a reason when the face or a glyph fails.
bool DrawText(Canvas& canvas, std::map<int, std::unique_ptr<plat::GlyphFont>>& fonts, int x, int y, int px,
              uint32_t colour, const std::string& utf8, std::string* why) {
  // One font per pixel size, opened on first use and kept in the caller's map for later 'text'
  // lines.
  std::unique_ptr<plat::GlyphFont>& font = fonts[px];
  if (!font) font = plat::GlyphFont::Open(plat::Utf8ToBig5("標楷體"), px);
  if (!font) {
    *why = "no font face for text";
    return false;
  }
  const std::string big5 = plat::Utf8ToBig5(utf8);
  // A character that Big5 lacks turns up as '?', so more of them than the text itself had means
  // that something was lost.
  if (std::count(big5.begin(), big5.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
    *why = "a character of the text has no Big5 form";
    return false;
  }
  // y is the top of the cell, while glyphs are placed from the baseline.
  const int baseline = y + font->Ascent();
  int pen = x;
  plat::GlyphInfo info;
  std::vector<uint8_t> bits;
  for (size_t i = 0; i < big5.size(); ++i) {
    const auto lead = static_cast<uint8_t>(big5[i]);
    uint8_t trail = 0;
    // A lead byte takes the next byte with it, so one pass of the loop handles one character, not
    // one byte.
    if (plat::IsBig5Lead(lead) && i + 1 < big5.size()) trail = static_cast<uint8_t>(big5[++i]);
    if (!font->Glyph(lead, trail, &info, &bits)) {
      *why = "text: " + font->LastError();
      return false;
    }
    const int left = pen + info.origin_x, top = baseline - info.origin_y;
    for (int j = 0; j < info.black_box_y; ++j)
      for (int k = 0; k < info.black_box_x; ++k) {
        // Rows lie pitch bytes apart, which can be more than the width of the glyph's box.
        const size_t at = static_cast<size_t>(j) * info.pitch + k;
        const uint32_t level = at < bits.size() ? bits[at] : 0;
        if (!level) continue;
        // Coverage is scaled from 0-64 to 0-255 and then multiplied by the colour's own alpha:
        // level 32 gives 32 * 255 / 64 = 127 for an opaque colour.
        const uint32_t a = plat::raster::Mul255(colour >> 24, std::min<uint32_t>(255, level * 255 / 64));
        canvas.Blend(left + k, top + j, a << 24 | (colour & 0xFFFFFF));
      }
    // The pen moves by the cell's advance, not by the box width, so a blank glyph still takes up
    // room.
    pen += info.cell_inc_x;
  }
  return true;
}

}  // namespace

// Clears the image first. After an error it holds whatever was drawn before the bad line, so
// callers should use it only on true.
bool RenderPicRecipe(const std::string& text, plat::Image* out, std::string* error) {
  *out = plat::Image{};
  Canvas canvas(out);
  std::map<int, std::unique_ptr<plat::GlyphFont>> fonts;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool sized = false;
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string op;
    if (!(words >> op) || op[0] == '#') continue;
    // The numbers and colours each statement takes, in order: 'n' a coordinate, 's' a size,
    // 'c' a colour, 'C' an optional colour.
    static const std::map<std::string, std::string> kShapes = {{"size", "ssC"},    {"fill", "nnssc"},
                                                               {"frame", "nnssc"}, {"box", "nnsscc"},
                                                               {"tri", "nnnnnnc"}, {"text", "nnsc"}};
    auto shape = kShapes.find(op);
    if (shape == kShapes.end()) return fail("unknown statement '" + op + "'");
    if (op != "size" && !sized) return fail("'" + op + "' before 'size'");
    if (op == "size" && sized) return fail("a second 'size'");
    // Values not given stay 0, so a 'size' without a colour fills the canvas with transparent
    // black.
    long n[8] = {};
    uint32_t c[2] = {0, 0};
    int nn = 0, nc = 0;
    for (char kind : shape->second) {
      std::string w;
      if (!(words >> w)) {
        // The optional colour is the last value of its statement, so nothing is left to read.
        if (kind == 'C') break;
        return fail("'" + op + "' needs more values");
      }
      if (kind == 'c' || kind == 'C') {
        if (!ParseColour(w, &c[nc++])) return fail("'" + w + "' is not a colour (RRGGBB or AARRGGBB)");
      } else if (!ParseNumber(w, kind == 's' ? 0 : -kMaxSide, kMaxSide, &n[nn++])) {
        return fail("'" + w + "' is not a number in range");
      }
    }
    std::string rest;
    std::getline(words, rest);
    // When only blanks are left, the search finds nothing and the erase empties the string, so
    // trailing blanks do not count as extra values.
    rest.erase(0, rest.find_first_not_of(" \t"));
    if (op == "text" && rest.empty()) return fail("'text' needs the text");
    if (op != "text" && !rest.empty()) return fail("'" + op + "' takes no more values than given");

    const int a = static_cast<int>(n[0]), b = static_cast<int>(n[1]);
    // The meaning depends on the statement: for 'text' the third number, here w, is the cell
    // height.
    const int w = static_cast<int>(n[2]), h = static_cast<int>(n[3]);
    if (op == "size") {
      if (a < 1 || b < 1) return fail("the canvas needs a size of at least 1 x 1");
      out->width = a;
      out->height = b;
      out->pixels.assign(static_cast<size_t>(a) * b, c[0]);
      sized = true;
    } else if (op == "fill") {
      canvas.Fill(a, b, w, h, c[0]);
    } else if (op == "frame") {
      canvas.Frame(a, b, w, h, c[0]);
    } else if (op == "box") {
      // The fill goes first, since the outline replaces its border pixels.
      canvas.Fill(a, b, w, h, c[0]);
      canvas.Frame(a, b, w, h, c[1]);
    } else if (op == "tri") {
      canvas.Triangle(n, c[0]);
    } else if (op == "text") {
      std::string why;
      if (w < 4) return fail("text cells must be at least 4 pixels high");
      if (!DrawText(canvas, fonts, a, b, w, c[0], rest, &why)) return fail(why);
    }
  }
  if (!sized) return fail("no 'size'");
  return true;
}

}  // namespace cvtool
