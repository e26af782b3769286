// Glyph compositing: cells cleared at the pen, advances of half a cell per byte, grey levels as alpha,
// and every write clipped to the surface.
#include "core/fontset_render.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/big5.h"
#include "platform/glyph.h"

namespace {

// Differs from 0, the value of a cleared cell, so untouched pixels can be told from cleared ones.
constexpr uint32_t kFill = 0x12345678;

// The view s points into pixels, which must be declared first because members are initialised in
// that order. The pitch counts pixels, not bytes.
struct Surface {
  Surface(int w, int h) : pixels(new uint32_t[static_cast<size_t>(w) * h]), s{pixels.get(), w, w, h} {
    std::fill(pixels.get(), pixels.get() + static_cast<size_t>(w) * h, kFill);
  }
  uint32_t At(int x, int y) const { return s.pixels[static_cast<size_t>(y) * s.pitch + x]; }
  std::unique_ptr<uint32_t[]> pixels;  // exact size, so the sanitizer sees a stray write
  GlyphSurface s;
};

std::unique_ptr<plat::GlyphFont> Kai(int cell) { return plat::GlyphFont::Open(B5("標楷體"), cell); }

TEST(FontRenderTest, MixedTextAdvancesHalfACellPerByte) {
  auto font = Kai(16);
  ASSERT_NE(font, nullptr);
  // With a cell of 16, A moves the pen by 8 and the two-byte character by 16, so B starts at 24.
  // Each glyph clears a full cell, so the second one also wipes the right half of A's cell.
  std::string text = std::string("A") + B5("國") + "B";
  Surface all(64, 16), guo(64, 16), b(64, 16);
  ASSERT_EQ(FontRenderText(*font, all.s, 0, 0, text.c_str(), 0xFFFFFF), 0);
  ASSERT_EQ(FontRenderText(*font, guo.s, 8, 0, B5("國"), 0xFFFFFF), 0);
  ASSERT_EQ(FontRenderText(*font, b.s, 24, 0, "B", 0xFFFFFF), 0);
  int ink = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 8; x < 24; ++x) EXPECT_EQ(all.At(x, y), guo.At(x, y)) << x << "," << y;
    for (int x = 24; x < 40; ++x) EXPECT_EQ(all.At(x, y), b.At(x, y)) << x << "," << y;
    // B's cell ends at 24 + 16 = 40, and nothing beyond it may be touched.
    for (int x = 40; x < 64; ++x) EXPECT_EQ(all.At(x, y), kFill);
    // Counting ink keeps the comparisons from passing on blank glyphs alone.
    for (int x = 0; x < 40; ++x) ink += all.At(x, y) != 0;
  }
  EXPECT_GT(ink, 20);
}

TEST(FontRenderTest, InkIsTheColourWithGreyAlpha) {
  auto font = Kai(16);
  ASSERT_NE(font, nullptr);
  Surface s(32, 16);
  ASSERT_EQ(FontRenderText(*font, s.s, 0, 0, B5("實"), 0xFF8040), 0);
  int solid = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      uint32_t p = s.At(x, y);
      if (p == 0) continue;
      EXPECT_EQ(p & 0xFFFFFF, 0xFF8040u);
      uint32_t a = p >> 24;
      // Grey levels run from 0 to 64 and alpha is four times the level, but 64 gives 255, since
      // 256 would not fit in a byte.
      EXPECT_TRUE(a == 255 || (a % 4 == 0 && a > 0 && a <= 252)) << a;
      solid += a >= 128;
    }
  EXPECT_GT(solid, 5);
  // Level 0 drops the colour as well, leaving the whole pixel 0.
  EXPECT_EQ(GlyphPixel(0, 0xFFFFFF), 0u);
  EXPECT_EQ(GlyphPixel(1, 0x102030), 0x04102030u);
  EXPECT_EQ(GlyphPixel(63, 0x102030), 0xFC102030u);
  EXPECT_EQ(GlyphPixel(64, 0x102030), 0xFF102030u);
}

TEST(FontRenderTest, SpaceClearsItsCellAndDrawsNothing) {
  for (int cell : {16, 14, 12, 24}) {
    auto font = Kai(cell);
    ASSERT_NE(font, nullptr);
    Surface s(48, 32);
    ASSERT_EQ(FontRenderText(*font, s.s, 4, 2, " ", 0xFFFFFF), 0);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) {
        // The cleared square is a full cell wide although a space advances only half: for 16 it
        // covers x 4 to 19 and y 2 to 17.
        bool in_cell = x >= 4 && x < 4 + cell && y >= 2 && y < 2 + cell;
        EXPECT_EQ(s.At(x, y), in_cell ? 0u : kFill) << "cell " << cell << " at " << x << "," << y;
      }
  }
}

TEST(FontRenderTest, WritesAreClippedAndLoneLeadBytesEndTheText) {
  auto font = Kai(24);
  ASSERT_NE(font, nullptr);
  Surface s(40, 20);
  std::string text;
  for (int i = 0; i < 40; ++i) text += B5("國");
  // The text is 40 * 24 = 960 pixels wide. The three positions cut it at the left and top, at the
  // right and bottom, and leave it wholly outside; clipping still counts as success.
  EXPECT_EQ(FontRenderText(*font, s.s, -10, -6, text.c_str(), 0xFFFFFF), 0);
  EXPECT_EQ(FontRenderText(*font, s.s, 30, 15, text.c_str(), 0xFFFFFF), 0);
  EXPECT_EQ(FontRenderText(*font, s.s, 5000, -5000, text.c_str(), 0xFFFFFF), 0);
  Surface a(40, 24), lone(40, 24);
  ASSERT_EQ(FontRenderText(*font, a.s, 0, 0, "A", 0xFFFFFF), 0);
  // A lead byte right before the terminator has no partner, and pairing it with the zero would
  // step past the end of the string. No cell is cleared for it either, so the picture equals that
  // of A alone.
  const char tail[] = {'A', '\xA4', '\0'};
  ASSERT_EQ(FontRenderText(*font, lone.s, 0, 0, tail, 0xFFFFFF), 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 40; ++x) EXPECT_EQ(lone.At(x, y), a.At(x, y));
}

}  // namespace
