// The path resolver: separators, case folding, Big5 names with 0x5C trail bytes, raw names, clashes.
#include "platform/paths.h"

#include <gtest/gtest.h>

#include "platform/big5.h"
#include "support/temp_dir.h"

namespace {

TEST(PathsTest, SplitStepsOverBig5TrailBackslash) {
  // 0xA5 0x5C is one Big5 character whose trail byte is a backslash.
  std::string path = std::string("ev\\\xA5\x5C\\x01.bm");
  bool absolute = true;
  std::vector<std::string> parts = plat::SplitGamePath(path, &absolute);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], "ev");
  EXPECT_EQ(parts[1], "\xA5\x5C");
  EXPECT_EQ(parts[2], "x01.bm");
  EXPECT_FALSE(absolute);
  parts = plat::SplitGamePath("/a//b\\.\\c/", &absolute);
  EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(absolute);
  // A UTF-8 host folder name followed by '/' is not taken for a Big5 pair.
  parts = plat::SplitGamePath("\xE4\xB8\xAD/x");
  EXPECT_EQ(parts, (std::vector<std::string>{"\xE4\xB8\xAD", "x"}));
}

TEST(PathsTest, ResolvesMixedCaseUnderBaseAndAbsolute) {
  TempDir dir;
  dir.Write("et/10.b", "x");
  dir.Write("Mev/Talk/Main.BBN", "y");
  EXPECT_EQ(plat::ResolvePath("ET\\10.B", dir.path()), dir / "et/10.b");
  EXPECT_EQ(plat::ResolvePath("mev\\talk\\main.bbn", dir.path()), dir / "Mev/Talk/Main.BBN");
  EXPECT_EQ(plat::ResolvePath(dir.slash() + "MEV\\TALK\\MAIN.bbn"), dir / "Mev/Talk/Main.BBN");
}

TEST(PathsTest, Big5ComponentsMatchUtf8NamesOnDisk) {
  TempDir dir;
  // "功能" on disk in UTF-8; the game asks in Big5, whose first character ends in 0x5C.
  std::string big5 = B5("功能");
  ASSERT_EQ(big5.substr(0, 2), "\xA5\x5C");
  dir.Write("功能/Pic.bm", "z");
  EXPECT_EQ(plat::ResolvePath(big5 + "\\PIC.BM", dir.path()), dir / "功能/Pic.bm");
  std::string utf8;
  ASSERT_TRUE(plat::Big5NameToUtf8(big5, utf8));
  EXPECT_EQ(utf8, "功能");
  std::string back;
  ASSERT_TRUE(plat::Utf8NameToBig5(utf8, back));
  EXPECT_EQ(back, big5);
}

TEST(PathsTest, UnconvertibleNamesMatchAsRawBytes) {
  TempDir dir;
  // 0x81 0x41 has no CP950 mapping: such a name can only exist on disk as the raw bytes.
  std::string raw =
      "\x81\x41"
      "a.b";
  std::string utf8;
  EXPECT_FALSE(plat::Big5NameToUtf8(raw, utf8));
  dir.Write(raw, "r");
  EXPECT_EQ(plat::ResolvePath("\x81\x41"
                              "A.B",
                              dir.path()),
            dir / raw);
}

TEST(PathsTest, ClashIsReportedOnceAndResolvedInByteOrder) {
  TempDir dir;
  dir.Write("Data.b", "1");
  dir.Write("DATA.b", "2");
  testing::internal::CaptureStderr();
  std::string first = plat::ResolvePath("data.B", dir.path());
  std::string second = plat::ResolvePath("dAta.b", dir.path());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, dir / "DATA.b");
  EXPECT_EQ(second, first);
  EXPECT_NE(err.find("matches several names"), std::string::npos) << err;
  EXPECT_EQ(err.find("matches several names"), err.rfind("matches several names")) << "reported twice: " << err;
  // An exact name is taken as it stands, without a report.
  testing::internal::CaptureStderr();
  EXPECT_EQ(plat::ResolvePath("Data.b", dir.path()), dir / "Data.b");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PathsTest, MissingComponentsKeepTheirConvertedForm) {
  TempDir dir;
  dir.Write("save/keep.txt", "k");
  EXPECT_EQ(plat::ResolvePath("nofolder\\X.b", dir.path()), dir / "nofolder/X.b");
  EXPECT_EQ(plat::ResolvePath("SAVE\\CVX01.SAV", dir.path()), dir / "save/CVX01.SAV");
  EXPECT_EQ(plat::ResolvePath(B5("新") + std::string("\\a"), dir.path()), dir / "新/a");
  std::FILE* f = plat::OpenGameFile(dir.slash() + "NOFOLDER\\x.b", "rb");
  EXPECT_EQ(f, nullptr);
  f = plat::OpenGameFile(dir.slash() + "Save\\KEEP.TXT", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'k');
  std::fclose(f);
}

TEST(PathsTest, FoldingLeavesBig5TrailLettersAlone) {
  // 0xA4 0x61 and 0xA4 0x41 are different characters; only the single-byte 'b' folds.
  EXPECT_EQ(plat::FoldBig5Case("\xA4\x61"
                               "b"),
            "\xA4\x61"
            "B");
  EXPECT_NE(plat::FoldBig5Case("\xA4\x61"), plat::FoldBig5Case("\xA4\x41"));
}

}  // namespace
