// Text surfaces: the character grid (wrapping at the stride, the punctuation that never begins a row,
// line feeds, dropped rows, appending), the cell layout and the icon cells, creation refusals, and
// the drawn surface compared with the glyph renderer pixel by pixel.
#include "core/text_vram.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/fontset.h"
#include "core/tex_base_env.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "platform/raster.h"
#include "platform/texture.h"
#include "support/msgbox_recorder.h"
#include "windows/win_man.h"

namespace {

const std::string kComma = "\x81\x41";  // never begins a row
const std::string kStop = "\x81\x42";   // never begins a row
const std::string kIcon = "\x81\x57";   // drawn from the window-parts texture
const std::string kHan = "\xA4\x40";    // an ordinary two-byte character

class TextVramTest : public ::testing::Test {
 protected:
  // The usual surface of the message windows: 46 columns x 4 rows, font 0, at (100, 200).
  void Make(int columns = 46, int rows = 4, int font = 0) {
    ASSERT_EQ(tv_.CreateTextVram(100, 200, columns, rows, font), 0);
  }
  std::string Row(int i) const { return tv_.Row(i); }

  layers_test::ScreenEnv screen_;
  MsgBoxRecorder boxes_;
  TextVram tv_;
};

TEST_F(TextVramTest, WrapsAtTheGivenColumnCount) {
  Make();
  tv_.Print(std::string(50, 'a').c_str());
  EXPECT_EQ(Row(0), std::string(46, 'a'));
  EXPECT_EQ(Row(1), std::string(4, 'a'));
  EXPECT_EQ(tv_.CurrentRow(), 1);
  EXPECT_EQ(tv_.Column(), 4);
}

TEST_F(TextVramTest, TwoByteCharacterThatWouldPassTheRowGoesToTheNext) {
  Make();
  tv_.Print((std::string(45, 'a') + kHan + "b").c_str());
  EXPECT_EQ(Row(0), std::string(45, 'a'));  // ends at column 45
  EXPECT_EQ(Row(1), kHan + "b");
  // At column 44 it still fits.
  tv_.Clear();
  tv_.Print((std::string(44, 'a') + kHan + "b").c_str());
  EXPECT_EQ(Row(0), std::string(44, 'a') + kHan);
  EXPECT_EQ(Row(1), "b");
}

TEST_F(TextVramTest, PunctuationNeverBeginsARow) {
  Make();
  const struct {
    std::string text, row0, row1;
  } cases[] = {
      // 46 bytes fill the row; the comma stays on it (48 bytes).
      {std::string(46, 'a') + kComma + "b", std::string(46, 'a') + kComma, "b"},
      {std::string(46, 'a') + kStop, std::string(46, 'a') + kStop, ""},
      {std::string(45, 'a') + kComma + "b", std::string(45, 'a') + kComma, "b"},
      {std::string(44, 'a') + kHan + kComma, std::string(44, 'a') + kHan + kComma, ""},
      // Only one: a second comma begins the next row.
      {std::string(46, 'a') + kComma + kComma, std::string(46, 'a') + kComma, kComma},
      // Another two-byte character is wrapped as usual.
      {std::string(46, 'a') + kHan, std::string(46, 'a'), kHan},
      // Well inside the row the comma is an ordinary character.
      {"ab" + kComma + "c", "ab" + kComma + "c", ""},
  };
  for (const auto& c : cases) {
    tv_.Clear();
    tv_.Print(c.text.c_str());
    EXPECT_EQ(Row(0), c.row0) << c.text.size();
    EXPECT_EQ(Row(1), c.row1) << c.text.size();
  }
}

TEST_F(TextVramTest, LineFeedsStartRowsAndTextPastTheLastRowIsDropped) {
  Make();
  tv_.Print("one\ntwo\n\nfour\nfive\nsix");
  EXPECT_EQ(Row(0), "one");
  EXPECT_EQ(Row(1), "two");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "four");
  EXPECT_EQ(tv_.CurrentRow(), 4);
  tv_.Print("more");  // still dropped
  EXPECT_EQ(Row(3), "four");
  // A full last row drops what would wrap.
  tv_.Clear();
  tv_.Print(std::string(46 * 4 + 10, 'z').c_str());
  EXPECT_EQ(Row(3), std::string(46, 'z'));
}

TEST_F(TextVramTest, PrintsAppendAtTheWritePositionUntilCleared) {
  Make();
  tv_.Print("ab");
  tv_.Print("cd");
  EXPECT_EQ(Row(0), "abcd");
  tv_.Print("");
  EXPECT_EQ(Row(0), "abcd");
  tv_.Print((std::string(44, 'x')).c_str());  // 48 bytes in all: wraps after 46
  EXPECT_EQ(Row(0), "abcd" + std::string(42, 'x'));
  EXPECT_EQ(Row(1), "xx");
  tv_.Clear();
  EXPECT_EQ(Row(0), "");
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(tv_.Column(), 0);
  EXPECT_EQ(tv_.CurrentRow(), 0);
}

TEST_F(TextVramTest, TextIsExpandedAndALoneLeadByteEndsIt) {
  Musume girl;
  girl.SetGivenName(B5("美雪"));
  cMusume = &girl;
  Make();
  tv_.Print(plat::Utf8ToBig5("你好%女兒的名字%").c_str());
  cMusume = nullptr;
  EXPECT_EQ(plat::Big5ToUtf8(tv_.Row(0)), "你好美雪");
  tv_.Print("ab\xA4");
  EXPECT_EQ(plat::Big5ToUtf8(tv_.Row(0)), "你好美雪ab");
  EXPECT_EQ(tv_.Column(), 10);
}

TEST_F(TextVramTest, CellsCutTheTextureIntoHalfWidthCharacters) {
  const struct { int font, glyph, gap; } cases[] = {{0, 16, 6}, {1, 14, 2}, {2, 12, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    TextVram tv;
    ASSERT_EQ(tv.CreateTextVram(30, 40, 20, 3, c.font), 0);
    EXPECT_EQ(tv.Stride(), 22);
    EXPECT_EQ(tv.Width(), 22 * c.glyph / 2);
    EXPECT_EQ(tv.Height(), 3 * c.glyph);
    const SprPart& cell = tv.Cell(2, 5);
    EXPECT_EQ(cell.x, 5 * c.glyph / 2);
    EXPECT_EQ(cell.y, 2 * (c.glyph + c.gap));
    EXPECT_EQ(cell.src_x, 5 * c.glyph / 2);
    EXPECT_EQ(cell.src_y, 2 * c.glyph);
    EXPECT_EQ(cell.width, c.glyph / 2);
    EXPECT_EQ(cell.height, c.glyph);
    EXPECT_EQ(cell.texture, tv.Texture());
    SprRec* rec = nullptr;
    ASSERT_EQ(SPRgetPtr(tv.Sprite(), &rec), 0);
    EXPECT_EQ(rec->layer, TextVram::kLayer);
    EXPECT_EQ(rec->x, 30);
    EXPECT_EQ(rec->y, 40);
    EXPECT_EQ(rec->visible, 1);
    EXPECT_EQ(rec->part_count, 3 * 22);
    tv.Show(0);
    EXPECT_EQ(rec->visible, 0);
    tv.SetLayer(9);
    SPRgetPtr(tv.Sprite(), &rec);
    EXPECT_EQ(rec->layer, 9);
  }
}

TEST_F(TextVramTest, IconTakesTwoCellsFromTheWindowPartsUntilCleared) {
  struct Parts : WinMan {
    explicit Parts(int32_t t) : WinMan(t) {}
  } parts(layers_test::SolidTexture(512, 64, 0xFF00FF00));
  cWinMan = &parts;
  Make();
  tv_.Print(("ab" + kIcon + "c").c_str());
  cWinMan = nullptr;
  EXPECT_EQ(Row(0), "ab" + kIcon + "c");
  for (int k = 0; k < 2; ++k) {
    const SprPart& cell = tv_.Cell(0, 2 + k);
    EXPECT_EQ(cell.texture, parts.GetPartsTex());
    EXPECT_EQ(cell.src_x, 384 + 8 * k);
    EXPECT_EQ(cell.src_y, 0);
    EXPECT_EQ(cell.x, (2 + k) * 8);
    EXPECT_EQ(cell.width, 8);
  }
  EXPECT_EQ(tv_.Cell(0, 4).texture, tv_.Texture());
  screen_.Draw();
  EXPECT_EQ(screen_.Pixel(100 + 16, 200), 0xFF00FF00u);
  EXPECT_EQ(screen_.Pixel(100 + 31, 215), 0xFF00FF00u);
  // Without a window manager the icon cells are blank.
  tv_.Clear();
  EXPECT_EQ(tv_.Cell(0, 2).texture, tv_.Texture());
  EXPECT_EQ(tv_.Cell(0, 2).src_x, 16);
  tv_.Print(kIcon.c_str());
  EXPECT_EQ(tv_.Cell(0, 0).texture, 0);
  EXPECT_EQ(tv_.Cell(0, 1).texture, 0);
}

TEST(TextVramIcon, CellsComeFromTheSameTwoColumnsForEveryFont) {
  const struct { int font, cell_width; } cases[] = {{0, 8}, {1, 7}, {2, 6}};
  layers_test::ScreenEnv screen;
  MsgBoxRecorder boxes;  // the window manager finds none of its sheets here and says so; the test sets its own
  struct Parts : WinMan {
    explicit Parts(int32_t t) { parts_tex_ = t; }
  } parts(layers_test::SolidTexture(512, 64, 0xFF00FF00));
  cWinMan = &parts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    TextVram tv;
    ASSERT_EQ(tv.CreateTextVram(0, 0, 46, 4, c.font), 0);
    tv.Print(("a" + kIcon).c_str());
    EXPECT_EQ(tv.Cell(0, 1).src_x, 384);
    EXPECT_EQ(tv.Cell(0, 2).src_x, 392);
    EXPECT_EQ(tv.Cell(0, 2).src_y, 0);
    EXPECT_EQ(tv.Cell(0, 2).width, c.cell_width);
    EXPECT_EQ(tv.Cell(0, 2).texture, parts.GetPartsTex());
  }
  cWinMan = nullptr;
}

TEST_F(TextVramTest, CreationRefusesBadArgumentsAndASecondCall) {
  const struct {
    int columns, rows, font;
  } bad[] = {{-3, 4, 0}, {46, 0, 0}, {46, 13, 0}, {78, 4, 0}, {46, 4, 3}, {46, 4, -1}};
  for (const auto& b : bad) {
    TextVram tv;
    EXPECT_EQ(tv.CreateTextVram(0, 0, b.columns, b.rows, b.font), 0xFFFF) << b.columns << " " << b.rows;
    EXPECT_EQ(tv.Width(), 0);
    EXPECT_EQ(tv.Sprite(), 0);
    tv.Print("safe");  // an empty surface takes text without harm
  }
  TextVram widest;
  ASSERT_EQ(widest.CreateTextVram(0, 0, 77, 12, 2), 0);
  widest.Print(("\n\n\n\n\n\n\n\n\n\n\n" + std::string(77, 'w') + kComma).c_str());
  EXPECT_EQ(std::string(widest.Row(11)), std::string(77, 'w') + kComma);  // 79 bytes and the terminator
  Make();
  EXPECT_EQ(tv_.CreateTextVram(0, 0, 10, 1, 0), 0xFFFF);
  EXPECT_EQ(tv_.Stride(), 48);
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(TextVramTest, FailedTextureOrSpriteLeavesTheSurfaceEmpty) {
  GRPgetDevice()->FailTextureCreates(1);
  TextVram tv;
  EXPECT_EQ(tv.CreateTextVram(0, 0, 46, 4, 0), 0xFFFF);
  EXPECT_EQ(tv.Width(), 0);
  EXPECT_EQ(tv.Texture(), 0);
  // The same surface can be made once the texture can.
  EXPECT_EQ(tv.CreateTextVram(0, 0, 46, 4, 0), 0);
  // No sprite left: the texture goes back to the pool.
  int32_t held[kSprRecords];
  int n = 0;
  SprRec desc{};
  while (SPRcreate(&held[n], &desc) == 0) ++n;
  int free_textures = 0;
  for (int i = 0; i < kTpxSlots; ++i) free_textures += TPXgetRec(i)->texture ? 0 : 1;
  TextVram no_sprite;
  EXPECT_EQ(no_sprite.CreateTextVram(0, 0, 46, 4, 0), 0xFFFF);
  EXPECT_EQ(no_sprite.Width(), 0);
  int after = 0;
  for (int i = 0; i < kTpxSlots; ++i) after += TPXgetRec(i)->texture ? 0 : 1;
  EXPECT_EQ(after, free_textures);
  for (int i = 0; i < n; ++i) SPRrelease(&held[i]);
}

class TextVramPixelTest : public TextVramTest {
 protected:
  TextVramPixelTest() : fonts_(std::make_unique<FontSet>()) { cFontSet = fonts_.get(); }
  ~TextVramPixelTest() override { cFontSet = nullptr; }
  std::unique_ptr<FontSet> fonts_;
};

TEST_F(TextVramPixelTest, EachRowIsTheGlyphRendererOutputOfItsText) {
  Make();
  const std::string text = plat::Utf8ToBig5("第一行的文字") + kComma + "\n" + std::string(50, 'M');
  tv_.SetTextColor({255, 0, 0, 255});
  tv_.Print(text.c_str());
  // The same rows drawn directly into textures of the same size.
  const std::string rows[2] = {plat::Utf8ToBig5("第一行的文字") + kComma, std::string(46, 'M')};
  plat::Texture* surface = TPXgetTexture(tv_.Texture());
  ASSERT_NE(surface, nullptr);
  int ink = 0;
  for (int i = 0; i < 3; ++i) {
    int32_t ref = 0;
    ASSERT_EQ(TPXcreate(&ref, tv_.Width(), 16, "ref"), 0);
    const TpxColor blue{255, 0, 0, 255};
    const char* want = i < 2 ? rows[i].c_str() : "MMMM";
    ASSERT_EQ(cFontSet->DrawText(ref, 0, 0, 0, want, &blue), 0);
    plat::Texture* r = TPXgetTexture(ref);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < tv_.Width(); ++x) {
        ASSERT_EQ(surface->Pixel(x, i * 16 + y), r->Pixel(x, y)) << "row " << i << " at " << x << "," << y;
        ink += surface->Pixel(x, i * 16 + y) != 0;
      }
    TPXrelease(ref);
  }
  EXPECT_GT(ink, 300);
  // On the screen the rows stand 22 pixels apart (16 + a gap of 6).
  screen_.Draw();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < tv_.Width(); ++x) {
      const uint32_t texel = surface->Pixel(x, 16 + y);
      const uint32_t want = plat::raster::BlendPixel(texel, 0xFF000000);
      ASSERT_EQ(screen_.Pixel(100 + x, 200 + 22 + y), want) << x << "," << y;
    }
  for (int x = 0; x < tv_.Width(); ++x) EXPECT_EQ(screen_.Pixel(100 + x, 200 + 16 + 3), 0xFF000000u);  // the gap
  // Cleared: nothing left in the texture.
  tv_.Clear();
  for (int y = 0; y < tv_.Height(); ++y)
    for (int x = 0; x < tv_.Width(); ++x) ASSERT_EQ(surface->Pixel(x, y), 0u);
}

}  // namespace
