// cvtool's table, pic and pkg commands: round trips through the game's own readers, and clear
// one-line errors with exit code 1 on bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/game_folder.h"
#include "core/pkgf.h"
#include "core/pkgf_format.h"
#include "core/str.h"
#include "core/tpx_load_format.h"
#include "platform/big5.h"
#include "platform/image.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace {

// Single quotes keep spaces and backslashes from the shell; the string must hold no single quote
// itself.
std::string Q(const std::string& s) { return "'" + s + "'"; }

// Gives each test two folders: work for cvtool's inputs and outputs, and game, which the game's
// package reader uses as its game folder in this process.
class CvtoolTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before any PKGF call, as the reader works from this global. It takes the form with a
    // trailing slash.
    std::snprintf(GameFolder, sizeof GameFolder, "%s", game.slash().c_str());
    PKGFinit();
  }
  void TearDown() override {
    // The reader is shut down while the folder still exists; the TempDir members are removed only
    // after TearDown. Clearing GameFolder then leaves no path to a deleted folder for the next
    // test.
    PKGFterm();
    GameFolder[0] = '\0';
  }
  // Reads a table through the game's reader: every line's fields as int, "text", int.
  std::vector<std::string> ReadTable(const char* path) {
    std::vector<std::string> rows;
    PkgfFile* f = PKGFfopen(path, "rt");
    // A row no table can give, so a failed open shows up in the comparison's message instead of
    // looking like an empty table.
    if (!f) return {"<cannot open>"};
    char line[512];
    while (!PKGFfeof(f)) {
      if (!PKGFfgets(line, sizeof line, f)) break;
      // Decodes in place, so it must come before the parsing below.
      STRdecodeLine(line);
      int pos = STRskipSpace(line), a = 0, b = 0;
      char text[64];
      // The STR readers return how far they moved, and the + 1 steps over the comma: after "1" in
      // "1, ..." pos goes from 0 to 2.
      pos += STRgetInt(line + pos, &a) + 1;
      pos += STRgetQuoted(line + pos, text, sizeof text) + 1;
      pos += STRgetInt(line + pos, &b);
      rows.push_back(std::to_string(a) + "|" + plat::Big5ToUtf8(text) + "|" + std::to_string(b));
    }
    PKGFclose(f);
    return rows;
  }
  TempDir work, game;
};

// Mixes what the tool must cope with: LF and CR LF endings, leading spaces, a tab after a comma, a
// negative number and an empty text.
const char kTable[] = "1, \"功能表\", -5\n  20,\t\"女兒ABC\",7\r\n300,\"\",0\n";

TEST_F(CvtoolTest, TableReadsBackLooseAndFromAPackage) {
  work.Write("t.txt", std::string(kTable));
  std::filesystem::create_directories(game / "src/et");
  ToolRun r = Cvtool("table " + Q(work / "t.txt") + " " + Q(game / "src/et/10.b"));
  ASSERT_EQ(r.code, 0) << r.out;
  std::string stored = game.Read("src/et/10.b");
  EXPECT_EQ(stored.find("功"), std::string::npos);
  // The last input line ended in LF alone, so the CR was added by the tool.
  EXPECT_EQ(stored.substr(stored.size() - 2), "\r\n");
  const std::vector<std::string> want = {"1|功能表|-5", "20|女兒ABC|7", "300||0"};
  ASSERT_EQ(PKGFmount(nullptr), 1);
  // Upper case and backslashes must still find src/et/10.b on disk.
  EXPECT_EQ(ReadTable("SRC\\ET\\10.B"), want);
  uint8_t* loose = nullptr;
  int32_t loose_size = 0;
  // PKGFload returns 0 for success where PKGFmount returns 1. The block it hands out goes back
  // through PKGFfree, so the bytes are copied first for the comparison with the package.
  ASSERT_EQ(PKGFload("src\\et\\10.b", &loose, &loose_size), 0);
  std::string loose_bytes(reinterpret_cast<char*>(loose), loose_size);
  PKGFfree(loose);

  r = Cvtool("untable " + Q(game / "src/et/10.b"));
  ASSERT_EQ(r.code, 0) << r.out;
  // Spaces and the tab come back as written, but the line endings do not: the second line's CR LF
  // is now LF.
  EXPECT_EQ(r.out, "1, \"功能表\", -5\n  20,\t\"女兒ABC\",7\n300,\"\",0\n");

  r = Cvtool("pkg " + Q(game / "src") + " " + Q(game / "data.pak"));
  ASSERT_EQ(r.code, 0) << r.out;
  // Drops the loose mount. The package was made from src, so its names start at et, and the game
  // folder has no loose et folder: a hit on ET\10.B can come only from the package.
  PKGFterm();
  ASSERT_EQ(PKGFmount("DATA.PAK"), 1);
  uint8_t* packed = nullptr;
  int32_t packed_size = 0;
  ASSERT_EQ(PKGFload("ET\\10.B", &packed, &packed_size), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(packed), packed_size), loose_bytes);
  PKGFfree(packed);
  EXPECT_EQ(ReadTable("et\\10.b"), want);
}

TEST_F(CvtoolTest, PackageRoundTripKeepsBig5NamesAndBytes) {
  // 功 is A5 5C in Big5, and 5C is also the backslash, so code that splits the path byte by byte
  // would break this name. The explicit length keeps the zero byte in the contents.
  game.Write("src/功能/a.b", std::string("x\0y", 3));
  game.Write("src/Top.bin", std::string(1000, '\xAB'));
  game.Write("src/et/sub/deep.b", std::string());
  ASSERT_EQ(Cvtool("pkg " + Q(game / "src") + " " + Q(game / "p.pak")).code, 0);
  ToolRun r = Cvtool("unpkg " + Q(game / "p.pak") + " " + Q(game / "out"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(game.Read("out/功能/a.b"), std::string("x\0y", 3));
  EXPECT_EQ(game.Read("out/Top.bin"), std::string(1000, '\xAB'));
  // Checked by existence because Read returns an empty string for a missing file as well as for an
  // empty one.
  EXPECT_TRUE(std::filesystem::exists(game / "out/et/sub/deep.b"));
  ASSERT_EQ(PKGFmount("p.pak"), 1);
  uint8_t* block = nullptr;
  int32_t size = 0;
  ASSERT_EQ(PKGFload((B5("功能") + std::string("\\A.B")).c_str(), &block, &size), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block), size), std::string("x\0y", 3));
  PKGFfree(block);
}

TEST_F(CvtoolTest, PictureRoundTripIsExact) {
  plat::Image img;
  img.width = 300;
  img.height = 20;
  // Every third pixel keeps the alpha of the wrapped product and the others are opaque: i = 1
  // gives 0xFF3779B1, i = 3 gives 0xDAA66D13, and i = 0 is all zero. Partly transparent colours
  // must survive unchanged.
  for (int i = 0; i < 300 * 20; ++i)
    img.pixels.push_back(static_cast<uint32_t>(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0));
  std::vector<uint8_t> png;
  ASSERT_TRUE(plat::EncodePng(img, &png));
  work.Write("in.png", png);
  ToolRun r = Cvtool("pic " + Q(work / "in.png") + " " + Q(work / "title.bm"));
  ASSERT_EQ(r.code, 0) << r.out;
  std::string bm = work.Read("title.bm");
  // A TGA header is 18 bytes; stopping here on a shorter file also keeps the index below in range.
  ASSERT_GE(bm.size(), 18u);
  EXPECT_EQ(bm.substr(0, 2), "BM");
  EXPECT_NE(bm[2], 2);  // the TGA type byte is disguised
  r = Cvtool("unpic " + Q(work / "title.bm") + " " + Q(work / "out.png"));
  ASSERT_EQ(r.code, 0) << r.out;
  std::string back = work.Read("out.png");
  plat::Image got;
  ASSERT_TRUE(
      plat::DecodeImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(back.data()), back.size()), &got));
  ASSERT_EQ(got.width, 300);
  ASSERT_EQ(got.height, 20);
  EXPECT_EQ(got.pixels, img.pixels);
}

TEST_F(CvtoolTest, BadInputGivesOneLineNamingTheFileAndExitCode1) {
  work.Write("junk.png", std::string("not a picture at all"));
  work.Write("junk.pak", std::string("C4\0gxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 36));
  work.Write("binary.b", std::string("a\0b\r\n", 5));
  work.Write("bad.txt", std::string("1,\"\xF0\x9F\x98\x80\"\n"));  // an emoji: no Big5 form
  work.Write("long/abcdefghijklmn.b", std::string("x"));
  std::filesystem::create_directories(work / "out");
  struct Case {
    std::string args;
    // Text the error line must contain: the path as given, or for a name that can't be packed, the
    // bare file name.
    std::string names;
  };
  // The arguments are well formed, so each run fails on the file's contents, its name or its
  // absence, with exit code 1 and not the usage error's 2.
  const Case cases[] = {
      {"table " + Q(work / "missing.txt") + " " + Q(work / "x.b"), work / "missing.txt"},
      {"table " + Q(work / "bad.txt") + " " + Q(work / "x.b"), work / "bad.txt"},
      {"untable " + Q(work / "binary.b"), work / "binary.b"},
      {"pic " + Q(work / "junk.png") + " " + Q(work / "x.bm"), work / "junk.png"},
      {"unpic " + Q(work / "junk.png") + " " + Q(work / "x.png"), work / "junk.png"},
      {"unpkg " + Q(work / "junk.pak") + " " + Q(work / "out"), work / "junk.pak"},
      {"pkg " + Q(work / "long") + " " + Q(work / "x.pak"), "abcdefghijklmn.b"},
      {"pkg " + Q(work / "nofolder") + " " + Q(work / "x.pak"), work / "nofolder"},
  };
  for (const Case& c : cases) {
    ToolRun r = Cvtool(c.args);
    EXPECT_TRUE(FailsWithOneLine(r)) << c.args;
    EXPECT_NE(r.out.find(c.names), std::string::npos) << c.args << "\n" << r.out;
  }
  EXPECT_TRUE(IsUsageError("table", "onlyone"));
  for (const char* cmd : {"table", "untable", "pic", "unpic", "pkg", "unpkg"}) {
    ToolRun r = Cvtool(std::string(cmd) + " --help");
    EXPECT_EQ(r.code, 0) << cmd;
    EXPECT_NE(r.out.find(std::string("usage: cvtool ") + cmd), std::string::npos) << r.out;
  }
}

TEST_F(CvtoolTest, UnpackRefusesPathsThatLeaveTheFolder) {
  std::vector<uint8_t> pkg;
  std::string error;
  // Built directly, since pkg takes its names from files inside a folder and could not produce one
  // that starts with "..".
  ASSERT_TRUE(PkgfBuild({{"..\\escape.b", {'x'}}}, &pkg, &error)) << error;
  work.Write("evil.pak", pkg);
  std::filesystem::create_directories(work / "out");
  ToolRun r = Cvtool("unpkg " + Q(work / "evil.pak") + " " + Q(work / "out"));
  EXPECT_EQ(r.code, 1) << r.out;
  // From work/out, "..\escape.b" would land here, in the folder above.
  EXPECT_FALSE(std::filesystem::exists(work / "escape.b"));
}

}  // namespace
