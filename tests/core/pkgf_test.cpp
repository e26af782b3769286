// The PKGF layer: loose files and "C4" packages, the 4 handles and the in-memory file functions.
#include "core/pkgf.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/game_folder.h"
#include "core/message.h"
#include "core/pkgf_format.h"
#include "core/str.h"
#include "platform/big5.h"
#include "platform/device_trace.h"
#include "support/temp_dir.h"

namespace {

// These tests drive the PKGF calls against real files in a temporary folder, with packages built
// by PkgfBuild and written there. The fixture points GameFolder at that folder and starts with
// nothing mounted, so a test writes its files, mounts either loose mode (a null name) or a
// package, and then opens or loads by name. Mount slots and handles are global state shared by the
// calls, which is why setup and teardown reset them. The format tests at the end call the builder
// and the content transform directly and need no mount.
class PkgfTest : public testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(GameFolder, sizeof GameFolder, "%s", dir.slash().c_str());
    PKGFinit();
  }
  void TearDown() override {
    PKGFterm();
    PKGFinit();  // closes handles a failed test left open
    GameFolder[0] = '\0';
  }
  static std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }
  void WritePackage(const std::string& name, const std::vector<PkgfInput>& files) {
    std::vector<uint8_t> pkg;
    std::string error;
    // ASSERT_TRUE returns from this helper only, so after a failed build the calling test runs on
    // and its mount finds no package.
    ASSERT_TRUE(PkgfBuild(files, &pkg, &error)) << error;
    dir.Write(name, pkg);
  }
  TempDir dir;
};

TEST_F(PkgfTest, FgetsSplitsOnlyAtCrLf) {
  dir.Write("et/a.b", std::string("ab\r\ncd"));
  dir.Write("et/c.b", std::string("x\ry\nz\r\n\r\nw"));
  ASSERT_EQ(PKGFmount(nullptr), 1);
  // The loose name differs from the disk name in case and separator, and must still resolve to
  // et/a.b.
  PkgfFile* f = PKGFfopen("ET\\A.B", "rt");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->flags, 0x1002);
  char line[16];
  ASSERT_NE(PKGFfgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "ab");
  ASSERT_NE(PKGFfgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "cd");
  EXPECT_EQ(PKGFfgets(line, sizeof line, f), nullptr);
  EXPECT_EQ(PKGFfeof(f), 1);
  PKGFclose(f);

  f = PKGFfopen("et\\c.b", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->flags, 0x1001);
  ASSERT_NE(PKGFfgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "x\ry\nz");  // lone CR and LF are copied
  // The second CR LF follows the first at once, so the result is an empty string. That is still a
  // line: only a null return means the end of the file.
  ASSERT_NE(PKGFfgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "");
  ASSERT_NE(PKGFfgets(line, 3, f), nullptr);
  EXPECT_STREQ(line, "w");
  PKGFclose(f);
}

TEST_F(PkgfTest, LongLinesContinueAtTheNextCall) {
  dir.Write("long.b", std::string("abcdefg\r\nh"));
  PKGFmount(nullptr);
  PkgfFile* f = PKGFfopen("long.b", nullptr);
  ASSERT_NE(f, nullptr);
  // Four bytes hold three characters and the terminator, so "abcdefg" comes back as "abc", "def"
  // and "g". The CR LF after "g" then ends the line without adding an empty piece.
  char line[4];
  std::vector<std::string> got;
  while (PKGFfgets(line, sizeof line, f)) got.push_back(line);
  EXPECT_EQ(got, (std::vector<std::string>{"abc", "def", "g", "h"}));
  PKGFclose(f);
}

TEST_F(PkgfTest, SeekClampsAndReadCountsBytes) {
  dir.Write("data.bin", std::string("0123456789"));
  PKGFmount(nullptr);
  PkgfFile* f = PKGFfopen("DATA.BIN", "rb");
  ASSERT_NE(f, nullptr);
  char buf[32] = {};
  EXPECT_EQ(PKGFfread(buf, 4, 2, f), 8);  // bytes, not items
  EXPECT_EQ(PKGFfread(buf, 4, 2, f), 2);
  EXPECT_EQ(PKGFfread(buf, 1, 1, f), 0);
  struct Seek {
    int32_t start, offset;
    int origin;
    int32_t expect;
  };
  // Each row is start, offset, origin and expected position in a 10-byte file. Origin 2 lands on
  // 10 whatever the offset, origins 0 and 1 clamp to 0..10 (4 + 30 gives 10, 4 - 30 gives 0), and
  // the unknown origin 7 leaves the position at 4.
  const Seek seeks[] = {{3, -100, 2, 10}, {3, 5, 2, 10},  {0, 50, 0, 10}, {0, 4, 0, 4}, {4, 3, 1, 7},
                        {4, 30, 1, 10},   {4, -30, 1, 0}, {4, 2, 7, 4},   {2, -5, 0, 0}};
  for (const Seek& s : seeks) {
    PKGFfseek(f, s.start, 0);
    // The result is 0 even when the target was clamped or the origin unknown, so only PKGFftell
    // shows where the seek went.
    EXPECT_EQ(PKGFfseek(f, s.offset, s.origin), 0);
    EXPECT_EQ(PKGFftell(f), s.expect) << s.start << " " << s.offset << " " << s.origin;
  }
  PKGFfseek(f, 8, 0);
  EXPECT_EQ(PKGFfeof(f), 0);
  EXPECT_EQ(PKGFfread(buf, 1, 10, f), 2);
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(PKGFfeof(f), 1);
  EXPECT_EQ(PKGFclose(f), 1);
}

TEST_F(PkgfTest, FourHandlesAtMostAndFailuresLeaveThemFree) {
  dir.Write("a", std::string("1"));
  PKGFmount(nullptr);
  // This failure comes before the four opens on purpose: if it kept a handle, the fourth open
  // below would fail.
  EXPECT_EQ(PKGFfopen("missing", "rb"), nullptr);
  PkgfFile* open[4];
  for (PkgfFile*& f : open) {
    f = PKGFfopen("A", "rb");
    ASSERT_NE(f, nullptr);
  }
  EXPECT_EQ(PKGFfopen("a", "rb"), nullptr);
  PKGFclose(open[2]);
  PkgfFile* again = PKGFfopen("a", "rb");
  EXPECT_EQ(again, open[2]);  // the lowest free handle
  // The reopened handle equals open[2], so this loop closes it too.
  for (PkgfFile* f : open) PKGFclose(f);
  // A closed or foreign handle is refused without harm.
  PkgfFile stray;
  EXPECT_EQ(PKGFfgets(reinterpret_cast<char*>(&stray), 4, &stray), nullptr);
  char b;
  EXPECT_EQ(PKGFfread(&b, 1, 1, open[0]), 0);
}

TEST_F(PkgfTest, WholeLoadsReportTheirCodes) {
  dir.Write("x.bin", std::string("abc"));
  PKGFmount(nullptr);
  uint8_t* block = nullptr;
  int32_t size = 0;
  EXPECT_EQ(PKGFload("X.BIN", &block, &size), 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(PKGFgetLoadSize(), 3);
  EXPECT_EQ(std::memcmp(block, "abc", 3), 0);
  PKGFfree(block);
  plat::ClearTraceLog();
  // A known text is planted so that any write to the shared buffer by the failing load shows up.
  std::strcpy(MessageBuffer, "kept");
  // Block still holds the freed address here, so the null check below proves that a failed load
  // clears the caller's pointer.
  EXPECT_EQ(PKGFload("nofolder\\x.bin", &block, &size), 4);
  EXPECT_EQ(block, nullptr);
  // A missing loose file is traced, and the shared message buffer is left alone.
  EXPECT_EQ(plat::TraceLog(), std::vector<std::string>{"PKGFload2 fopen error! (nofolder\\x.bin)"});
  EXPECT_STREQ(MessageBuffer, "kept");
  EXPECT_EQ(PKGFgetLoadSize(), 3);  // the last successful load
  dir.Write("empty", std::string());
  EXPECT_EQ(PKGFload("empty", &block, &size), 0);
  EXPECT_EQ(size, 0);
  PKGFfree(block);
}

TEST_F(PkgfTest, PackageInFirstSlotIsCaseBlindAndDecodesContents) {
  // The second Big5 byte of the first character is 0x5C, the same value as a backslash, so this
  // folder name catches code that treats each byte as a character.
  std::string big5 = B5("功能");
  WritePackage("data.pak", {{"et\\10.b", Bytes("ten\r\n")},
                            {"title.bm", Bytes("T")},
                            {big5 + "\\x.b", Bytes("bx")},
                            {"et\\sub\\11.b", Bytes("eleven")}});
  ASSERT_EQ(PKGFmount("data.pak"), 1);
  uint8_t* block = nullptr;
  int32_t size = 0;
  ASSERT_EQ(PKGFload("ET\\10.B", &block, &size), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "ten\r\n");
  PKGFfree(block);
  ASSERT_EQ(PKGFload("Et\\Sub\\11.B", &block, &size), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "eleven");
  PKGFfree(block);
  ASSERT_EQ(PKGFload((big5 + "\\X.B").c_str(), &block, &size), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), "bx");
  PKGFfree(block);
  // A name absent from a package gives 2, while a missing loose file gives 4.
  EXPECT_EQ(PKGFload("et\\12.b", &block, &size), 2);
  // The file exists only as et\10.b; the folder is part of the lookup, so the bare name does not
  // match.
  EXPECT_EQ(PKGFload("10.b", &block, &size), 2);
  PkgfFile* f = PKGFfopen("TITLE.BM", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->size, 1);
  PKGFclose(f);
  // Only the first slot is searched: a loose mount in slot 2 changes nothing.
  EXPECT_EQ(PKGFmount(nullptr), 2);
  dir.Write("loose.b", std::string("l"));
  // The file is on disk and loose mode is mounted in slot 2, yet the result is the package's code
  // for a missing name.
  EXPECT_EQ(PKGFload("loose.b", &block, &size), 2);
  EXPECT_EQ(PKGFunmount(1), 0);
  EXPECT_EQ(PKGFunmount(5), 1);
  EXPECT_EQ(PKGFmount("data.pak"), 1);  // the lowest free slot again
}

TEST_F(PkgfTest, LooseModeInFirstSlotNeverReadsPackages) {
  WritePackage("data.pak", {{"only.b", Bytes("p")}});
  EXPECT_EQ(PKGFmount(nullptr), 1);
  EXPECT_EQ(PKGFmount("data.pak"), 2);
  uint8_t* block = nullptr;
  int32_t size = 0;
  // Code 4 rather than 2 shows that the loose lookup answered and the package in slot 2 was not
  // consulted.
  EXPECT_EQ(PKGFload("only.b", &block, &size), 4);
}

TEST_F(PkgfTest, MalformedPackagesAreRefusedAtMount) {
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(PkgfBuild({{"et\\a.b", Bytes("hello")}, {"b.b", Bytes("xy")}}, &good, &error));
  // Layout: header 16, two folder rows ("et\" and ""), two file rows, data.
  const size_t rows = 16 + 2 * 32;
  struct Damage {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    // Zero means the length is kept.
    size_t truncate_to;
  };
  const Damage damages[] = {
      {"magic", 0, {'C', '5'}, 0},
      {"negative folder count", 12, {0xFF, 0xFF}, 0},
      {"huge file count", 8, {0xFF, 0xFF, 0xFF, 0x7F}, 0},
      {"folder index out of range", rows + 22, {5, 0}, 0},
      {"negative folder index", rows + 22, {0xFF, 0xFF}, 0},
      {"unterminated name", rows + 8, std::vector<uint8_t>(14, 'n'), 0},
      {"unterminated folder", 16, std::vector<uint8_t>(32, 'f'), 0},
      {"data past the end", rows, {0xFF, 0, 0, 0}, 0},
      {"offset past the end", rows + 4, {0xF0, 0xFF, 0xFF, 0xFF}, 0},
      {"truncated directory", 0, {}, rows + 10},
      {"truncated header", 0, {}, 9},
      {"truncated data", 0, {}, good.size() - 1},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = good;
    // Bytes are patched over a fresh copy before any cut, so each case carries one kind of damage.
    std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + d.offset);
    if (d.truncate_to) bad.resize(d.truncate_to);
    dir.Write("bad.pak", bad);
    EXPECT_EQ(PKGFmount("bad.pak"), 0) << d.what;
  }
  EXPECT_EQ(PKGFmount("missing.pak"), 0);
  dir.Write("good.pak", good);
  // Slot 1 is still free, so none of the refused mounts kept a slot.
  EXPECT_EQ(PKGFmount("good.pak"), 1);
}

TEST(PkgfFormatTest, WriterRefusesLongNamesAndFolders) {
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(PkgfBuild({{"et\\abcdefghi.bcd", {}}}, &out, &error)) << error;  // 13 bytes
  // Fourteen bytes would fill the name field and leave no room for the terminator.
  EXPECT_FALSE(PkgfBuild({{"et\\abcdefghij.bcd", {}}}, &out, &error));
  EXPECT_NE(error.find("abcdefghij.bcd"), std::string::npos) << error;
  std::string folder30(30, 'f');
  EXPECT_TRUE(PkgfBuild({{folder30 + "\\a", {}}}, &out, &error)) << error;  // 31 with the backslash
  // With its backslash this folder takes 32 bytes, the whole row, again leaving no terminator.
  EXPECT_FALSE(PkgfBuild({{folder30 + "f\\a", {}}}, &out, &error));
  EXPECT_NE(error.find(folder30), std::string::npos) << error;
  // A path ending in a backslash has an empty file name, which is refused.
  EXPECT_FALSE(PkgfBuild({{"et\\", {}}}, &out, &error));
}

TEST(PkgfFormatTest, ContentTransformChangesAndRestoresData) {
  std::vector<uint8_t> data(600);
  // Since 7 is odd, the pattern runs through all 256 byte values before repeating, so 600 bytes
  // cover each value at least twice.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> stored = data;
  PkgfEncodeContent(stored);
  size_t same = 0;
  for (size_t i = 0; i < data.size(); ++i) same += stored[i] == data[i];
  // A few bytes may encode to themselves by chance, so the test allows up to 9 of 600 instead of
  // none.
  EXPECT_LT(same, 10u);
  PkgfDecodeContent(stored);
  EXPECT_EQ(stored, data);
}

}  // namespace
