// The texture pool: blank textures and their records, handles and their errors, clipped fills,
// the overflow report "cv5err.txt", and slots across a failed creation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/graphics_fixture.h"
#include "platform/big5.h"
#include "platform/texture.h"

namespace {

using TpxTest = GraphicsTest;

// Each side goes up to the next power of two, held between 16 and 1024: 17 becomes 32, 33 becomes
// 64, 5000 is cut to 1024 and -3 raised to 16.
TEST_F(TpxTest, BlankTexturesRoundUpButRecordTheAskedSizeAndName) {
  struct Case {
    int w, h, tw, th;
  };
  for (Case c : {Case{300, 20, 512, 32}, Case{1, 16, 16, 16}, Case{17, 33, 32, 64}, Case{1024, 5000, 1024, 1024},
                 Case{0, -3, 16, 16}}) {
    int32_t h = 0;
    ASSERT_EQ(TPXcreate(&h, c.w, c.h, "label"), 0);
    plat::Texture* t = TPXgetTexture(h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), c.tw) << c.w;
    EXPECT_EQ(t->Height(), c.th) << c.h;
    TpxRec* rec = TPXgetRec(h & 0xFFFF);
    EXPECT_EQ(rec->width, c.w);
    EXPECT_EQ(rec->height, c.h);
    // The eight bytes are '*', a zero, the five letters of the label and its terminator. Read as a
    // C string the name is just "*", with the label hidden behind it.
    EXPECT_EQ(std::memcmp(rec->name, "*\0label", 8), 0);
    EXPECT_EQ(rec->kind, TpxKind::Blank);
  }
  // The five textures above were never released and hold slots 0 to 4.
  EXPECT_EQ(TPXsearchNullTexture(), 0x1C0005);
}

TEST_F(TpxTest, BadHandlesGiveTheirCodes) {
  int32_t h = 0;
  ASSERT_EQ(TPXcreate(&h, 16, 16, "x"), 0);
  EXPECT_EQ(h, 0x1C0000);
  TpxColor c{255, 1, 2, 3};
  // The upper half must be 0x1C. These values all have index 0, which is a live slot, so only the
  // tag can refuse them.
  for (int32_t bad : {0x1D0000, 0, 0xEE0000}) {
    EXPECT_EQ(TPXrelease(bad), kTpxBadTag);
    EXPECT_EQ(TPXfillRect(bad, 0, 0, 1, 1, &c), kTpxBadTag);
    EXPECT_EQ(TPXgetTexture(bad), nullptr);
  }
  // 0x60 is 96, the first index past the pool; the tag is right, so the index code comes back.
  EXPECT_EQ(TPXrelease(0x1C0060), kTpxBadIndex);
  EXPECT_EQ(TPXfillRect(0x1C0060, 0, 0, 1, 1, &c), kTpxBadIndex);
  EXPECT_EQ(TPXreleaseAt(96), kTpxBadIndex);
  EXPECT_EQ(TPXreleaseAt(-1), kTpxBadIndex);
  EXPECT_EQ(TPXcreateAt(96, 16, 16, "x"), kTpxBadIndex);
  EXPECT_EQ(TPXrelease(h), 0);
  EXPECT_EQ(TPXgetTexture(h), nullptr);
  // An empty first character in the name marks a free slot.
  EXPECT_EQ(TPXgetRec(0)->name[0], '\0');
  EXPECT_EQ(TPXrelease(h), 0);  // releasing a free slot is harmless
}

TEST_F(TpxTest, FillWritesTheColourClippedToTheTexture) {
  int32_t h = 0;
  ASSERT_EQ(TPXcreate(&h, 32, 16, "fill"), 0);
  const plat::Texture* t = TPXgetTexture(h);
  TpxColor c{0x80, 0x1FF, 0x22, 0x133};  // channels keep their low 8 bits
  // Covers x 28 to 37 and y -2 to 2, which clips to x 28 to 31 and y 0 to 2. The checks below
  // probe both sides of those edges.
  ASSERT_EQ(TPXfillRect(h, 28, -2, 10, 5, &c), 0);
  EXPECT_EQ(t->Pixel(28, 0), 0x80FF2233u);
  EXPECT_EQ(t->Pixel(31, 2), 0x80FF2233u);
  EXPECT_EQ(t->Pixel(27, 0), 0u);
  EXPECT_EQ(t->Pixel(28, 3), 0u);
  // Entirely outside, negative sizes and huge sizes change nothing or stop at the edges.
  TpxColor d{255, 0, 0, 9};
  EXPECT_EQ(TPXfillRect(h, 40, 0, 5, 5, &d), 0);
  EXPECT_EQ(TPXfillRect(h, 0, 0, -5, 5, &d), 0);
  EXPECT_EQ(TPXfillRect(h, 0, 20, 5, 5, &d), 0);
  EXPECT_EQ(t->Pixel(0, 0), 0u);
  // 10 + 0x7FFFFFFF does not fit in 32 signed bits, yet the fill must still reach the last row and
  // column.
  EXPECT_EQ(TPXfillRect(h, 0, 10, 0x7FFFFFFF, 0x7FFFFFFF, &d), 0);
  EXPECT_EQ(t->Pixel(0, 10), 0xFF000009u);
  EXPECT_EQ(t->Pixel(31, 15), 0xFF000009u);
  EXPECT_EQ(t->Pixel(0, 9), 0u);
  // The texture must be unlocked after every fill, including those that had nothing to draw.
  EXPECT_FALSE(t->Locked());
}

// Binary mode keeps line ends and Big5 bytes exact for the comparison. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(TpxTest, The97thTextureWritesTheReportAndFails) {
  // mkdtemp writes the final name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/cv5-tpx-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::filesystem::path dir = tmpl;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (int i = 0; i < kTpxSlots; ++i) {
    int32_t h = 0;
    // Slot 5 gets its own size, so the report has to take the numbers from each record.
    ASSERT_EQ(TPXcreate(&h, i == 5 ? 300 : 16, i == 5 ? 20 : 32, "n"), 0);
  }
  int32_t h = 77;
  EXPECT_EQ(TPXcreate(&h, 16, 16, "over"), kTpxNoSlot);
  EXPECT_EQ(h, 0);
  std::string report = ReadFile(dir / "cv5err.txt");
  // The report is read first, then the old folder restored, and only then is the temporary one
  // removed.
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);

  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "TPXcreate");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "空的結構製作失敗");
  std::string expected = B5("TPXsearchNullTexture:控制結構中沒有空間。顯示已登錄的資訊。\n");
  char line[64];
  for (int i = 0; i < kTpxSlots; ++i) {
    // Sizes are padded to three digits, so 16 prints as 016. The name shows only '*' because the
    // label lies behind the zero byte.
    std::snprintf(line, sizeof line, "tp[%3d] w=%03d, h=%03d, name='*'\n", i, i == 5 ? 300 : 16, i == 5 ? 20 : 32);
    expected += line;
  }
  expected += "\n";
  EXPECT_EQ(report, expected);
  EXPECT_NE(report.find("tp[  5] w=300, h=020, name='*'\n"), std::string::npos);
}

TEST_F(TpxTest, AFailedCreationLeavesNoHandleAndTheSlotFree) {
  // Makes just the next texture creation fail, so the second TPXcreate below succeeds and must get
  // slot 0 again.
  Dev().FailTextureCreates(1);
  int32_t h = 99;
  EXPECT_EQ(TPXcreate(&h, 16, 16, "x"), kTpxDeviceFailed);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(TPXgetRec(0)->name[0], '\0');
  ASSERT_EQ(TPXcreate(&h, 16, 16, "y"), 0);
  EXPECT_EQ(h, 0x1C0000);
}

}  // namespace
