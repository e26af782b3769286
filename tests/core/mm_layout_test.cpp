// The ".mm" animation file built byte by byte from its layout ("mIMe", 4 free bytes, chunks of a
// 32-bit tag, a 32-bit size and contents; the time table's count, then per frame its time, its cell
// count and 12-byte cells of six 16-bit fields): the reader takes every field from its place and the
// writer gives the same bytes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/mime_format.h"

namespace {

struct Bytes {
  std::vector<uint8_t> b;
  void Text(const char* s) {
    while (*s) b.push_back(static_cast<uint8_t>(*s++));
  }
  void U16(int v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    U16(static_cast<int>(v >> 16));
  }
};

TEST(MmLayout, EveryFieldIsReadFromItsPlaceAndWrittenBackThere) {
  Bytes f;
  f.Text("mIMe");
  f.U32(0xDEADBEEF);
  f.U32(0x77);  // another tag: skipped by its size
  f.U32(3);
  f.b.insert(f.b.end(), {9, 8, 7});
  f.U32(0xA1);
  f.U32(4 + (8 + 2 * 12) + 8);
  f.U32(2);  // frames
  f.U32(5);  // frame 0: 5 ticks, two cells
  f.U32(2);
  for (int v : {1, -2, 3, 4, 5, 6, -7, 8, 300, 400, 32767, -32768}) f.U16(v);
  f.U32(0);  // frame 1: the stop frame, no cells
  f.U32(0);
  MmFile file;
  ASSERT_TRUE(MmParse(f.b, &file));
  EXPECT_FALSE(file.truncated);
  EXPECT_EQ(file.reserved, 0xDEADBEEFu);
  ASSERT_EQ(file.chunks.size(), 2u);
  EXPECT_EQ(file.chunks[0].tag, 0x77u);
  EXPECT_EQ(file.chunks[0].bytes, (std::vector<uint8_t>{9, 8, 7}));
  const MmChunk& table = file.chunks[1];
  EXPECT_EQ(table.tag, kMmTimeTableTag);
  EXPECT_EQ(table.frame_count, 2u);
  ASSERT_EQ(table.frames.size(), 2u);
  EXPECT_EQ(table.frames[0].time, 5);
  ASSERT_EQ(table.frames[0].cells.size(), 2u);
  const MimeCellpart& a = table.frames[0].cells[0];
  EXPECT_EQ((std::vector<int>{a.x, a.y, a.u, a.v, a.w, a.h}), (std::vector<int>{1, -2, 3, 4, 5, 6}));
  const MimeCellpart& b = table.frames[0].cells[1];
  EXPECT_EQ((std::vector<int>{b.x, b.y, b.u, b.v, b.w, b.h}), (std::vector<int>{-7, 8, 300, 400, 32767, -32768}));
  EXPECT_EQ(table.frames[1].time, kMmStopTime);
  EXPECT_TRUE(table.frames[1].cells.empty());
  EXPECT_EQ(MmWrite(file), f.b);
}

}  // namespace
