// TGA pictures: every accepted type, both row orders, run-length packets across rows, and files that
// are malformed or shorter than their header says.
#include "installer/a_lib/a_graph.h"

#include <gtest/gtest.h>

#include "installer/a_lib/a_alloc.h"
#include "installer/test_util.h"

using namespace insttest;

namespace {

// Builds the 18-byte TGA header with little-endian sizes, so a width of 300 is stored as 2C 01.
// Bit 0x20 of the last byte marks the top row as first. The colour table fields stay zero even for
// type 1, so the loader cannot learn the table's length from them.
std::string Header(int type, int w, int h, int bpp, bool top_down) {
  std::string hd(18, '\0');
  hd[2] = static_cast<char>(type);
  hd[12] = static_cast<char>(w & 0xFF);
  hd[13] = static_cast<char>(w >> 8);
  hd[14] = static_cast<char>(h & 0xFF);
  hd[15] = static_cast<char>(h >> 8);
  hd[16] = static_cast<char>(bpp);
  hd[17] = top_down ? 0x20 : 0;
  return hd;
}

std::string Px(uint8_t b, uint8_t g, uint8_t r) { return std::string{char(b), char(g), char(r)}; }

class Tga : public ::testing::Test {
 protected:
  void SetUp() override { a_graph_init(&g_); }
  void TearDown() override { a_graph_free(&g_); }
  int Load(const std::string& bytes) {
    WriteFile(t_.path() / "p.tga", bytes);
    return a_graph_load_tga(&g_, (t_ / "p.tga").c_str(), nullptr);
  }
  // Reads through the row pointers, so it sees the picture in top-down order whatever the file's
  // order, and leaves out the padding at the end of a row.
  std::string Row(int y, int bytes) { return std::string(reinterpret_cast<char*>(g_.rows[y]), bytes); }
  TempDir t_;
  a_graph g_;
};

TEST_F(Tga, TrueColourTopDownAndBottomUp) {
  std::string r0 = Px(1, 2, 3) + Px(4, 5, 6) + Px(7, 8, 9), r1 = Px(10, 11, 12) + Px(13, 14, 15) + Px(16, 17, 18);
  ASSERT_EQ(Load(Header(2, 3, 2, 24, true) + r0 + r1), 1);
  EXPECT_EQ(g_.width, 3);
  EXPECT_EQ(g_.pitch, 12) << "9 bytes rounded up to a multiple of 4";
  EXPECT_EQ(Row(0, 9), r0);
  EXPECT_EQ(Row(1, 9), r1);
  EXPECT_EQ(g_.transparent, -1);

  ASSERT_EQ(Load(Header(2, 3, 2, 24, false) + r1 + r0), 1);
  EXPECT_EQ(Row(0, 9), r0) << "a bottom-up file is flipped";
  EXPECT_EQ(Row(1, 9), r1);
}

TEST_F(Tga, RunLengthPacketsRunAcrossRows) {
  // 3 x 2 at 24 bits: a run of 4 (0x83) fills row 0 and the first pixel of row 1, then 2 raw pixels.
  std::string data = std::string(1, '\x83') + Px(9, 9, 9) + std::string(1, '\x01') + Px(1, 2, 3) + Px(4, 5, 6);
  // The high bit of a packet byte marks a run, and the low seven bits plus one give the pixel
  // count: 0x83 is 4 and 0x01 is 2, together the 6 pixels of 3 x 2.
  ASSERT_EQ(Load(Header(10, 3, 2, 24, true) + data), 1);
  EXPECT_EQ(Row(0, 9), Px(9, 9, 9) + Px(9, 9, 9) + Px(9, 9, 9));
  EXPECT_EQ(Row(1, 9), Px(9, 9, 9) + Px(1, 2, 3) + Px(4, 5, 6));

  // 0x03 copies the next 4 pixels as they are (8-bit grey, type 11).
  ASSERT_EQ(Load(Header(11, 4, 1, 8, true) + "\x03\x10\x20\x30\x40"), 1);
  EXPECT_EQ(Row(0, 4), "\x10\x20\x30\x40");
}

TEST_F(Tga, EightBitTypesAndThePalette) {
  std::string table;
  for (int i = 0; i < 256; ++i) table += Px(static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i));
  // The table takes 256 x 3 = 768 bytes and starts with two zeros, so a loader that did not skip
  // it would give 00 00 in place of 05 06. The pixels stay palette indexes and are not turned into
  // colours.
  ASSERT_EQ(Load(Header(1, 2, 1, 8, true) + table + "\x05\x06"), 1);
  EXPECT_EQ(Row(0, 2), "\x05\x06") << "type 1 pixels start after the colour table";

  uint8_t palette[256 * 4];
  WriteFile(t_.path() / "grey.tga", Header(3, 2, 1, 8, true) + "\x07\x08");
  ASSERT_EQ(a_graph_load_tga(&g_, (t_ / "grey.tga").c_str(), palette), 1);
  EXPECT_EQ(Row(0, 2), "\x07\x08");
  // A type 3 file carries no table, so the caller's palette is filled with a grey ramp of 4-byte
  // entries: entry 200 starts at byte 800 and holds 200 as its colour, with a zero fourth byte.
  EXPECT_EQ(palette[4 * 200], 200);
  EXPECT_EQ(palette[4 * 200 + 2], 200);
  EXPECT_EQ(palette[4 * 200 + 3], 0);
}

TEST_F(Tga, SixteenAndThirtyTwoBits) {
  ASSERT_EQ(Load(Header(2, 1, 1, 32, true) + "\x01\x02\x03\x04"), 1);
  EXPECT_EQ(g_.pitch, 4);
  EXPECT_EQ(Row(0, 4), "\x01\x02\x03\x04");
  // The explicit lengths are needed because the text contains zero bytes. 0x81 is a run of 2, so
  // the pixel 1F 00 appears twice and fills the 4-byte row exactly.
  ASSERT_EQ(Load(Header(10, 2, 1, 16, true) + std::string("\x81\x1F\x00", 3)), 1);
  EXPECT_EQ(Row(0, 4), std::string("\x1F\x00\x1F\x00", 4));
}

TEST_F(Tga, MalformedFilesAreRefusedAndThePictureKept) {
  ASSERT_EQ(Load(Header(2, 1, 1, 24, true) + Px(1, 2, 3)), 1);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"4 bits", Header(2, 2, 1, 4, true) + "\x11"},
      {"type 32", Header(32, 1, 1, 24, true) + Px(0, 0, 0)},
      {"type 0", Header(0, 1, 1, 24, true) + Px(0, 0, 0)},
      {"15 bits", Header(2, 1, 1, 15, true) + "\x00\x00"},
      {"short rows", Header(2, 4, 4, 24, true) + Px(1, 1, 1)},
      {"run past the data", Header(10, 4, 4, 24, true) + "\x83"},
      {"raw packet past the data", Header(10, 4, 1, 24, true) + "\x03" + Px(1, 1, 1)},
      {"runs end before the picture", Header(10, 4, 4, 24, true) + "\x80" + Px(1, 1, 1)},
      {"huge size, tiny file", Header(2, 65535, 65535, 32, true) + "xxxx"},
      {"zero width", Header(2, 0, 4, 24, true)},
      {"colour table missing", Header(1, 2, 1, 8, true) + "\x01\x02"},
      {"8-bit type with 24 bits", Header(3, 1, 1, 24, true) + Px(1, 1, 1)},
      {"header only part", std::string("\x00\x00\x02", 3)},
  };
  // The good 1 x 1 picture loaded first has to outlive every case, so a load may replace it only
  // after the new file has proved complete. The huge case would need 65535 x 65535 x 4 bytes,
  // about 17 GB, which overflows a 32-bit size.
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.bytes), 0) << c.what;
    EXPECT_EQ(g_.width, 1) << c.what << ": the picture stays as it was";
    EXPECT_EQ(Row(0, 3), Px(1, 2, 3)) << c.what;
  }
  EXPECT_EQ(a_graph_load_tga(&g_, (t_ / "missing.tga").c_str(), nullptr), 0);
}

TEST(AGraph, CreateAdoptsOrOwnsPixelsAndFlipSwapsRows) {
  a_alloc_counts before = a_alloc_get_counts();
  uint8_t mine[8] = {1, 1, 1, 1, 2, 2, 2, 2};
  a_graph g;
  a_graph_init(&g);
  ASSERT_EQ(a_graph_create(&g, 1, 2, 32, mine), 1);
  EXPECT_EQ(g.owns_pixels, 0);
  // The flip swaps the 4-byte rows inside the caller's own array, so the 2s come first in mine.
  a_graph_flip_vertical(&g);
  EXPECT_EQ(mine[0], 2);
  EXPECT_EQ(mine[4], 1);
  a_graph_free(&g);
  EXPECT_EQ(mine[0], 2) << "adopted pixels are not freed";
  ASSERT_EQ(a_graph_create(&g, 5, 3, 24, nullptr), 1);
  EXPECT_EQ(g.owns_pixels, 1);
  EXPECT_EQ(g.pitch, 16);
  EXPECT_EQ(g.clip[2], 5);
  EXPECT_EQ(a_graph_build_rows(&g), 3);
  // Rows are 5 x 3 = 15 bytes padded to 16, so row 2 starts 32 bytes after row 0.
  EXPECT_EQ(g.rows[2] - g.rows[0], 32);
  a_graph_free(&g);
  EXPECT_EQ(a_alloc_get_counts().live, before.live);
}

}  // namespace
