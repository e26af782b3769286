// FontSet::DrawText into pool textures: the four sizes, 8 pixels per byte with font 0, spaces,
// 24 x 24 cells with font 3, colours, and refusals.
#include "core/fontset.h"

#include <gtest/gtest.h>

#include "core/graphics_fixture.h"
#include "platform/big5.h"
#include "platform/texture.h"

namespace {

// Draws text into textures filled with a marker colour and reads the pixels back: the marker means
// untouched, zero means cleared, other values come from glyphs. The inherited fixture must start
// the device and texture pool first, since the targets come from that pool. Results are checked
// against characters drawn alone, cell geometry and return codes.
class FontSetTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    fonts = std::make_unique<FontSet>();
  }
  // A texture filled with a marker colour, so cleared and drawn pixels show.
  int32_t Marked(int w, int h) { return Texture(w, h, TpxColor{0x12, 0x34, 0x56, 0x78}); }
  // The colour of Marked as Pixel returns it, alpha in the top byte; change both together. Being
  // non-zero, it cannot pass for a cleared pixel.
  static constexpr uint32_t kMark = 0x12345678;
  std::unique_ptr<FontSet> fonts;
};

TEST_F(FontSetTest, MixedTextAdvancesEightPixelsPerByteWithFont0) {
  int32_t all = Marked(300, 20), guo = Marked(300, 20), b = Marked(300, 20);
  std::string text = std::string("A") + B5("國") + "B";
  ASSERT_EQ(fonts->DrawText(all, 0, 0, 0, text.c_str()), 0);
  // Each character is drawn alone where the mixed string should place it: one byte for A puts 國 at
  // 8, and its two Big5 bytes put B at 8 + 16 = 24.
  ASSERT_EQ(fonts->DrawText(guo, 0, 8, 0, B5("國")), 0);
  ASSERT_EQ(fonts->DrawText(b, 0, 24, 0, "B"), 0);
  plat::Texture *ta = TPXgetTexture(all), *tg = TPXgetTexture(guo), *tb = TPXgetTexture(b);
  int ink = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 8; x < 24; ++x) EXPECT_EQ(ta->Pixel(x, y), tg->Pixel(x, y)) << x << "," << y;
    // B is one byte but its cell is 16 pixels wide, so columns 24 to 39 must match and the marker
    // survives from 40.
    for (int x = 24; x < 40; ++x) EXPECT_EQ(ta->Pixel(x, y), tb->Pixel(x, y)) << x << "," << y;
    for (int x = 40; x < 300; ++x) EXPECT_EQ(ta->Pixel(x, y), kMark);
    for (int x = 0; x < 40; ++x) ink += (ta->Pixel(x, y) >> 24) != 0;
  }
  EXPECT_GT(ink, 20);
  for (int x = 0; x < 300; ++x) EXPECT_EQ(ta->Pixel(x, 16), kMark);  // the 16-pixel cell ends at row 15
}

TEST_F(FontSetTest, SpaceClearsOneCellPerSize) {
  for (int font = 0; font < FontSet::kFonts; ++font) {
    int cell = FontSet::kCellHeights[font];
    int32_t t = Marked(64, 64);
    ASSERT_EQ(fonts->DrawText(t, font, 3, 5, " "), 0);
    plat::Texture* tex = TPXgetTexture(t);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        bool in = x >= 3 && x < 3 + cell && y >= 5 && y < 5 + cell;
        ASSERT_EQ(tex->Pixel(x, y), in ? 0u : kMark) << "font " << font << " at " << x << "," << y;
      }
    TPXrelease(t);
  }
}

TEST_F(FontSetTest, ColourRecordGivesRgbAndWhiteByDefault) {
  int32_t t = Marked(32, 32);
  TpxColor c{7, 255, 128, 0};  // alpha not used
  ASSERT_EQ(fonts->DrawText(t, 3, 0, 0, B5("國"), &c), 0);
  plat::Texture* tex = TPXgetTexture(t);
  int inked = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      if (uint32_t p = tex->Pixel(x, y)) {
        // A surviving marker would fail here with 0x345678, so the whole 24 x 24 cell must have
        // been rewritten.
        EXPECT_EQ(p & 0xFFFFFF, 0xFF8000u);
        ++inked;
      }
  EXPECT_GT(inked, 20);
  // Redrawn over the orange glyph: any pixel left from the first draw would fail the white check.
  ASSERT_EQ(fonts->DrawText(t, 3, 0, 0, B5("國")), 0);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      if (uint32_t p = tex->Pixel(x, y)) {
        EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
      }
}

TEST_F(FontSetTest, RefusalsAndClipping) {
  int32_t t = Marked(16, 16);
  EXPECT_EQ(fonts->DrawText(0x1C0050, 0, 0, 0, "x"), 0xFFFF);  // a slot without texture
  EXPECT_EQ(fonts->DrawText(0x120000, 0, 0, 0, "x"), 0xFFFF);
  EXPECT_EQ(fonts->DrawText(t, 4, 0, 0, "x"), 0xFFFF);
  EXPECT_EQ(fonts->DrawText(t, -1, 0, 0, "x"), 0xFFFF);
  std::string longtext;
  for (int i = 0; i < 127; ++i) longtext += B5("國");
  // From (-7, 9) the text crosses the left, right and bottom edges, and clipping still returns
  // success.
  EXPECT_EQ(fonts->DrawText(t, 3, -7, 9, longtext.c_str()), 0);  // 2032 pixels into a 16-pixel texture
  EXPECT_FALSE(TPXgetTexture(t)->Locked());
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
