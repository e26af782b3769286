// Glyphs: the Kai face is found, cells advance half the cell height per byte, grey levels run 0-64.
#include "platform/glyph.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/big5.h"

namespace {

// Checks the advance rule at several sizes: a one-byte character moves on by half the cell height
// and a two-byte character by all of it, so at 16 they give 8 and 16. A trail byte of 0 marks the
// one-byte form.
TEST(GlyphTest, GameFaceIsTheKaiFaceAtEveryCellHeight) {
  EXPECT_EQ(plat::FamilyForFace(B5("標楷體")), "AR PL UKai TW");
  EXPECT_EQ(plat::FamilyForFace(B5("細明體")), "AR PL UMing TW");
  for (int cell : {16, 14, 12, 24}) {
    auto font = plat::GlyphFont::Open(B5("標楷體"), cell);
    ASSERT_NE(font, nullptr) << cell;
    EXPECT_EQ(font->Family(), "AR PL UKai TW");
    EXPECT_EQ(font->CellHeight(), cell);
    EXPECT_GT(font->Ascent(), cell / 2) << cell;
    EXPECT_LT(font->Ascent(), cell) << cell;
    plat::GlyphInfo info;
    std::vector<uint8_t> bits;
    ASSERT_TRUE(font->Glyph('A', 0, &info, &bits));
    EXPECT_EQ(info.cell_inc_x, cell / 2);
    std::string shi = B5("實");
    ASSERT_TRUE(font->Glyph(static_cast<uint8_t>(shi[0]), static_cast<uint8_t>(shi[1]), &info, &bits));
    EXPECT_EQ(info.cell_inc_x, cell);
    // The black box stays inside the cell.
    EXPECT_GE(info.origin_x, 0);
    // One pixel of overhang is tolerated here and above the ascent.
    EXPECT_LE(info.origin_x + info.black_box_x, cell + 1);
    EXPECT_LE(info.origin_y, font->Ascent() + 1);
  }
}

TEST(GlyphTest, BitmapsHave65LevelsAndPaddedRows) {
  auto font = plat::GlyphFont::Open(B5("標楷體"), 16);
  ASSERT_NE(font, nullptr);
  plat::GlyphInfo info;
  std::vector<uint8_t> bits;
  std::string ch = B5("國");
  ASSERT_TRUE(font->Glyph(static_cast<uint8_t>(ch[0]), static_cast<uint8_t>(ch[1]), &info, &bits));
  EXPECT_GT(info.black_box_x, 8);
  EXPECT_GT(info.black_box_y, 8);
  // Rows are padded to a multiple of four bytes, so a reader must step by pitch and not by the box
  // width; the padding bytes are zero.
  EXPECT_EQ(info.pitch % 4, 0);
  EXPECT_GE(info.pitch, info.black_box_x);
  ASSERT_EQ(bits.size(), static_cast<size_t>(info.pitch) * info.black_box_y);
  // Full coverage is 64, not 255, which has to be allowed for when blending.
  EXPECT_EQ(*std::max_element(bits.begin(), bits.end()), 64);
  size_t mid = std::count_if(bits.begin(), bits.end(), [](uint8_t g) { return g > 0 && g < 64; });
  EXPECT_GT(mid, 0u);  // anti-aliased edges
  for (int y = 0; y < info.black_box_y; ++y)
    for (int x = info.black_box_x; x < info.pitch; ++x) EXPECT_EQ(bits[y * info.pitch + x], 0);
}

// A glyph with nothing to draw reports a 1 x 1 box but returns no bitmap bytes, so the box size
// must not be used to read the bits. Its advance is still valid: 8 for the space in a 16-pixel
// cell.
TEST(GlyphTest, BlankGlyphsAreOneByOne) {
  auto font = plat::GlyphFont::Open(B5("標楷體"), 16);
  ASSERT_NE(font, nullptr);
  plat::GlyphInfo info;
  std::vector<uint8_t> bits;
  ASSERT_TRUE(font->Glyph(' ', 0, &info, &bits));
  EXPECT_EQ(info.black_box_x, 1);
  EXPECT_EQ(info.black_box_y, 1);
  EXPECT_TRUE(bits.empty());
  EXPECT_EQ(info.cell_inc_x, 8);
  // The icon cell and the punctuation CP950 lacks never fail.
  ASSERT_TRUE(font->Glyph(0x81, 0x57, &info, &bits));
  EXPECT_TRUE(bits.empty());
  EXPECT_EQ(info.cell_inc_x, 16);
  // Unlike the pair before it, this one has a shape to draw, while both take the full 16-pixel
  // cell.
  ASSERT_TRUE(font->Glyph(0x81, 0x42, &info, &bits));
  EXPECT_FALSE(bits.empty());
  EXPECT_EQ(info.cell_inc_x, 16);
}

}  // namespace
