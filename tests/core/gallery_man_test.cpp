// The unlock registry: table reading, unlocking by name, the album's queries and the flags' save form.
#include "core/gallery_man.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/byte_stream.h"
#include "core/game_folder.h"
#include "core/pkgf.h"
#include "support/game_folder_mount.h"
#include "support/table_fixture.h"

namespace {

class GalleryTest : public testing::Test {
 protected:
  void SetUp() override { MountTestGameFolder(dir.slash()); }
  void TearDown() override { UnmountTestGameFolder(); }
  void Table(const std::vector<std::string>& lines) { WriteTable(dir, "et/11.b", lines); }
  TempDir dir;
};

TEST_F(GalleryTest, MissingTableLeavesAnEmptyRegistry) {
  GalleryMan g;
  EXPECT_EQ(g.Total(), 0);
  EXPECT_EQ(g.Flags().Size(), 144);
  EXPECT_EQ(g.Unlock("ev\\a01"), GalleryMan::kNotFound);
  EXPECT_EQ(g.IsOpen(1001), 0);
  EXPECT_EQ(g.IndexOf(1001), -1);
  char name[32] = "x";
  int size = 7, flag = 7;
  EXPECT_EQ(g.GetEntry(1001, name, &size, &flag), GalleryMan::kNotFound);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(size, 0);
  EXPECT_EQ(flag, 0);
  // Both left to us: an empty category gives 0 rather than looping or reading before the table.
  EXPECT_EQ(g.NextOpen(1001, 1), 0);
  int a = -1, b = -1, c = -1;
  g.GetLastIds(&a, &b, &c);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
}

TEST_F(GalleryTest, ReadsEntriesUntilAnIdOutsideTheCategories) {
  Table({"1001,\"ev\\a01\",\"L\"", "1002, \"ev\\a02\", \"m\"", "1003,\"ev\\a03\",\"s\"", "2001,\"end\\e01\",\"X\"",
         "3001,\"ev\\c01\",\"L\"", "3002,\"ev\\c02\",\"L\"", "4001,\"ev\\d01\",\"L\"", "3003,\"ev\\c03\",\"L\""});
  GalleryMan g;
  EXPECT_EQ(g.Total(), 6);  // 4001 ends the table; 3003 after it is not read
  int a, b, c;
  EXPECT_EQ(g.GetLastIds(&a, &b, &c), 0);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(c, 2);
  const struct {
    int id;
    const char* name;
    int size;
  } cases[] = {
      {1001, "ev\\a01", 3}, {1002, "ev\\a02", 2}, {1003, "ev\\a03", 1}, {2001, "end\\e01", 0}, {3002, "ev\\c02", 3}};
  for (const auto& k : cases) {
    char name[32];
    int size = -1, flag = -1;
    ASSERT_EQ(g.GetEntry(k.id, name, &size, &flag), 0) << k.id;
    EXPECT_STREQ(name, k.name) << k.id;
    EXPECT_EQ(size, k.size) << k.id;
    EXPECT_EQ(flag, 0) << k.id;
  }
  EXPECT_EQ(g.IndexOf(2001), 3);
  EXPECT_EQ(g.IndexOf(3003), -1);
  EXPECT_EQ(g.IndexOf(5001), -1);
}

TEST_F(GalleryTest, BlankLineEndsTheTableAndLongNamesAreCut) {
  Table({"1001,\"" + std::string(40, 'n') + "\",\"L\"", "1002,\"a,b\",\"M\"", "", "1003,\"ev\\x\",\"L\""});
  GalleryMan g;
  EXPECT_EQ(g.Total(), 2);
  char name[32];
  int size;
  g.GetEntry(1001, name, &size, nullptr);
  EXPECT_EQ(std::string(name), std::string(31, 'n'));
  EXPECT_EQ(size, 3);
  g.GetEntry(1002, name, &size, nullptr);
  EXPECT_STREQ(name, "a,b");  // a comma inside the quotes belongs to the name
  EXPECT_EQ(size, 2);
}

TEST_F(GalleryTest, ReadsAtMost144Entries) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 150; ++i) lines.push_back(std::to_string(1000 + i) + ",\"p" + std::to_string(i) + "\",\"S\"");
  Table(lines);
  GalleryMan g;
  EXPECT_EQ(g.Total(), 144);
  EXPECT_EQ(g.IndexOf(1144), 143);
  EXPECT_EQ(g.IndexOf(1145), -1);
}

TEST_F(GalleryTest, UnlockByNameIgnoresCaseAndShortExtensions) {
  Table({"1001,\"ev\\a01\",\"L\"", "1002,\"ev\\a02\",\"L\"", "1003,\"ev\\a03\",\"L\"", "1004,\"ev\\Big5名\",\"L\""});
  GalleryMan g;
  EXPECT_EQ(g.Unlock("EV\\A01"), 0);
  EXPECT_EQ(g.IsOpen(1001), 1);
  EXPECT_EQ(g.Unlock("ev\\a01"), GalleryMan::kNotFound);  // already unlocked
  EXPECT_EQ(g.Unlock("ev\\a02.tga"), 0);
  EXPECT_EQ(g.IsOpen(1002), 1);
  EXPECT_EQ(g.Unlock("ev\\a0"), GalleryMan::kNotFound);
  EXPECT_EQ(g.Unlock(B5("ev\\big5名.bmp")), 0);
  EXPECT_EQ(g.IsOpen(1004), 1);
  EXPECT_EQ(g.IsOpen(1003), 0);
  EXPECT_EQ(g.Unlock(nullptr), GalleryMan::kNotFound);
}

TEST_F(GalleryTest, PictureWithTwoNamesCountsOnce) {
  Table({"1001,\"p1\",\"L\"", "1002,\"p2\",\"L\"", "1003,\"p3\",\"L\"", "1004,\"p4\",\"L\"", "1005,\"p5a\",\"M\"",
         "1005,\"p5b\",\"S\"", "1006,\"p6\",\"L\"", "1007,\"p7\",\"L\""});
  GalleryMan g;
  ASSERT_EQ(g.Unlock("p5b"), 0);
  EXPECT_EQ(g.IsOpen(1005), 1);  // 5 < 8 - 1: the second name answers
  char name[32];
  int size, flag;
  ASSERT_EQ(g.GetEntry(1005, name, &size, &flag), 0);
  EXPECT_STREQ(name, "p5b");
  EXPECT_EQ(size, 1);
  EXPECT_EQ(flag, 1);
  int open = -1;
  g.CountOpen(&open, nullptr, nullptr);
  EXPECT_EQ(open, 1);
  ASSERT_EQ(g.Unlock("p5a"), 0);
  g.CountOpen(&open, nullptr, nullptr);
  EXPECT_EQ(open, 1);  // both names unlocked: still one picture
  g.GetEntry(1005, name, nullptr, nullptr);
  EXPECT_STREQ(name, "p5a");
  g.Unlock("p1");
  g.Unlock("p7");
  g.CountOpen(&open, nullptr, nullptr);
  EXPECT_EQ(open, 3);
}

TEST_F(GalleryTest, SecondNameOfTheLastPicturesIsNotConsulted) {
  // IsOpen looks at the second name only when the number is below the category's count - 1.
  Table({"1001,\"p1\",\"L\"", "1002,\"p2a\",\"L\"", "1002,\"p2b\",\"L\""});
  GalleryMan g;
  g.Unlock("p2b");
  EXPECT_EQ(g.IsOpen(1002), 0);  // 2 is not below 3 - 1
  int flag;
  g.GetEntry(1002, nullptr, nullptr, &flag);
  EXPECT_EQ(flag, 1);  // GetEntry has no such condition
}

TEST_F(GalleryTest, NextOpenSkipsLockedAndWraps) {
  Table({"1001,\"p1\",\"L\"", "1002,\"p2\",\"L\"", "1003,\"p3\",\"L\"", "1004,\"p4\",\"L\"", "1005,\"p5\",\"L\"",
         "2001,\"q1\",\"L\""});
  GalleryMan g;
  g.Unlock("p2");
  g.Unlock("p3");
  g.Unlock("p5");
  EXPECT_EQ(g.NextOpen(1003, 1), 1005);
  EXPECT_EQ(g.NextOpen(1005, 1), 1002);   // past the last number it wraps to 1
  EXPECT_EQ(g.NextOpen(1001, -1), 1005);  // n <= 0 wraps to the last number
  EXPECT_EQ(g.NextOpen(4001, 1), 0);
  EXPECT_EQ(g.NextOpen(2001, 1), 0);  // nothing unlocked in category 2: one pass, no answer
}

TEST_F(GalleryTest, FlagsRoundTripThroughTheirSaveForm) {
  Table({"1001,\"p1\",\"L\"", "1002,\"p2\",\"L\""});
  GalleryMan g;
  g.Unlock("p2");
  ByteWriter w;
  g.Save(w);
  ASSERT_EQ(w.Size(), 4u + 144u);
  EXPECT_EQ(w.Bytes()[0], 144);
  EXPECT_EQ(w.Bytes()[4 + 1], 1);

  GalleryMan h;
  ByteReader r(w.Bytes());
  EXPECT_EQ(h.Load(r), 0);
  EXPECT_EQ(h.IsOpen(1002), 1);
  EXPECT_EQ(h.IsOpen(1001), 0);

  // A count beyond what the stream holds is refused and the flags keep their state.
  ByteWriter bad;
  bad.I32(1000);
  bad.Zeros(10);
  ByteReader rb(bad.Bytes());
  EXPECT_NE(h.Load(rb), 0);
  EXPECT_EQ(h.IsOpen(1002), 1);
  EXPECT_EQ(h.Flags().Size(), 144);
}

}  // namespace
