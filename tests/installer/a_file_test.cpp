// The support library: files with the package fallback, folder creation, copies and removal of
// trees, the tracked allocator, the text helpers and Big5-aware paths.
#include "installer/a_lib/a_file.h"

#include <gtest/gtest.h>

#include "installer/a_lib/a_alloc.h"
#include "installer/a_lib/a_filepkg.h"
#include "installer/a_lib/a_path.h"
#include "installer/a_lib/apkg_format.h"
#include "installer/test_util.h"
#include "platform/big5.h"
#include "support/msgbox_recorder.h"

using namespace insttest;

namespace {

// Reads until a_file_read returns 0, in pieces of at most 7 bytes, so longer content arrives over
// several calls and the file position has to carry over between them.
std::string ReadAll(a_file* f) {
  std::string out;
  char buf[7];
  while (uint32_t n = a_file_read(f, buf, sizeof buf)) out.append(buf, n);
  return out;
}

TEST(APkg, TransformIsInvertedForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(a_filepkg_decode_byte(a_filepkg_encode_byte(static_cast<uint8_t>(b))), b);
  }
  // The round trip above would also pass if encoding changed nothing, so this rules out the
  // identity.
  EXPECT_NE(a_filepkg_encode_byte('A'), 'A');
}

TEST(AFile, OpensAPackageEntryWhenTheLooseFileIsMissing) {
  TempDir t;
  std::string body = "0123456789abcdef";
  std::string err;
  // The wanted entry is listed second and in upper case while the path below asks for 01.tga, so
  // the open has to match by name, ignoring case, instead of taking the first entry.
  ASSERT_TRUE(a_filepkg_write(t / "pic.apkg", {{"02.TGA", "other"}, {"01.TGA", body}}, &err)) << err;
  std::string raw = ReadFile(t / "pic.apkg");
  EXPECT_EQ(raw.find(body), std::string::npos) << "entry data is stored transformed";

  a_file f;
  a_file_init(&f);
  std::string path = (t.path() / "pic").string() + "\\01.tga";
  ASSERT_EQ(a_file_open_read(&f, path.c_str()), 1);
  EXPECT_EQ(f.is_package, 1);
  EXPECT_EQ(a_file_get_size(&f), body.size());
  EXPECT_EQ(ReadAll(&f), body);  // reads stop at the entry's end
  char c;
  EXPECT_EQ(a_file_read(&f, &c, 1), 0u);
  // Seek offsets count from the start of the entry, not of the package file: skipping 10 of 16
  // bytes leaves the last 6.
  ASSERT_EQ(a_file_seek(&f, 10), 1);
  EXPECT_EQ(ReadAll(&f), "abcdef");
  EXPECT_EQ(a_file_write(&f, "x", 1), 0) << "a package entry cannot be written";
  EXPECT_EQ(a_file_close(&f), 1);
  EXPECT_EQ(a_file_close(&f), 0);
  EXPECT_EQ(a_file_open_count(), 0);
}

TEST(AFile, NestedPackagesAndFailures) {
  TempDir t;
  std::string err, inner_pkg;
  ASSERT_TRUE(a_filepkg_write(t / "inner.apkg", {{"C", "nested data"}}, &err));
  // The inner package's bytes become an entry of the outer one and the loose file is removed, so C
  // can be reached only through A.apkg and then B.apkg.
  inner_pkg = ReadFile(t / "inner.apkg");
  fs::remove(t / "inner.apkg");
  ASSERT_TRUE(a_filepkg_write(t / "A.apkg", {{"B.apkg", inner_pkg}}, &err));

  a_file f;
  a_file_init(&f);
  std::string path = (t.path() / "A").string() + "\\B\\C";
  ASSERT_EQ(a_file_open_read(&f, path.c_str()), 1);
  EXPECT_EQ(ReadAll(&f), "nested data");
  EXPECT_EQ(a_file_close(&f), 1);

  std::string missing = (t.path() / "A").string() + "\\B\\D";
  EXPECT_EQ(a_file_open_read(&f, missing.c_str()), 0);
  EXPECT_EQ(a_file_open_read(&f, "no-such-bare-name"), 0);
  EXPECT_EQ(a_file_open_count(), 0) << "failed opens leave nothing open";
}

TEST(AFile, MalformedPackagesAreRefused) {
  TempDir t;
  // Little-endian: u32(12) gives the bytes 0C 00 00 00. The cases build a 12-byte header of magic,
  // directory offset and entry count, followed by 40-byte entries of a 32-byte name and two
  // numbers.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  std::string name(32, '\0');
  name.replace(0, 1, "X");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"wrong magic", "APKX" + u32(12) + u32(0)},
      {"count past the file", "APKG" + u32(12) + u32(0x10000000)},
      {"directory past the file", "APKG" + u32(9999) + u32(1)},
      {"entry data past the file", "APKG" + u32(12) + u32(1) + name + u32(0) + u32(1000)},
      {"truncated header", "APK"},
  };
  // The count 0x10000000 times 40 bytes per entry is over 10 GB, more than 32 bits can hold, so
  // the bounds check has to survive that product.
  for (const Case& c : cases) {
    WriteFile(t / "p.apkg", c.bytes);
    a_file f;
    a_file_init(&f);
    std::string path = (t.path() / "p").string() + "\\X";
    EXPECT_EQ(a_file_open_read(&f, path.c_str()), 0) << c.what;
  }
  EXPECT_EQ(a_file_open_count(), 0);
}

TEST(AFile, OpenWriteCreatesFoldersAndCopyChecksTheSource) {
  TempDir t;
  a_file f;
  a_file_init(&f);
  std::string deep = (t.path() / "a").string() + "\\b\\c.txt";
  ASSERT_EQ(a_file_open_write(&f, deep.c_str()), 1);
  EXPECT_EQ(a_file_write(&f, "hello", 5), 1);
  EXPECT_EQ(a_file_close(&f), 1);
  EXPECT_EQ(ReadFile(t.path() / "a/b/c.txt"), "hello");

  std::string copy = (t.path() / "d").string() + "\\e.txt";
  EXPECT_EQ(a_file_copy(deep.c_str(), copy.c_str()), 1);
  EXPECT_EQ(ReadFile(t.path() / "d/e.txt"), "hello");
  std::string none = (t.path() / "none.txt").string();
  // The missing source has to be noticed before the destination is touched, since the file made by
  // the earlier copy must still exist afterwards.
  EXPECT_EQ(a_file_copy(none.c_str(), copy.c_str()), 0);
  EXPECT_EQ(a_file_exists(copy.c_str()), 1);
  EXPECT_EQ(a_file_delete(copy.c_str()), 1);
  EXPECT_EQ(a_file_exists(copy.c_str()), 0);
}

TEST(AFile, OpenWriteDoesNotFollowALink) {
  TempDir t;
  WriteFile(t.path() / "target.txt", "precious");
  fs::create_symlink(t.path() / "target.txt", t.path() / "link.txt");
  a_file f;
  a_file_init(&f);
  EXPECT_EQ(a_file_open_write(&f, (t / "link.txt").c_str()), 0);
  EXPECT_EQ(ReadFile(t.path() / "target.txt"), "precious");
}

TEST(AFile, CopyTreeAndRemoveTreeNeverFollowLinks) {
  TempDir t;
  WriteFile(t.path() / "src/x.txt", "x");
  WriteFile(t.path() / "src/sub/y.txt", "y");
  WriteFile(t.path() / "outside/keep.txt", "keep");
  fs::create_directory_symlink(t.path() / "outside", t.path() / "src/link");
  fs::path cwd = fs::current_path();

  EXPECT_EQ(a_file_copy_tree((t / "src").c_str(), (t / "dst").c_str()), 1);
  EXPECT_EQ(ReadFile(t.path() / "dst/x.txt"), "x");
  EXPECT_EQ(ReadFile(t.path() / "dst/sub/y.txt"), "y");
  EXPECT_FALSE(fs::exists(t.path() / "dst/link")) << "links are not copied";
  EXPECT_EQ(a_file_copy_tree((t / "missing").c_str(), (t / "dst2").c_str()), 1);
  EXPECT_FALSE(fs::exists(t.path() / "dst2")) << "a missing source copies nothing";

  a_file_remove_tree((t / "src").c_str());
  EXPECT_FALSE(fs::exists(t.path() / "src"));
  EXPECT_EQ(ReadFile(t.path() / "outside/keep.txt"), "keep") << "the link's target survives";
  a_file_remove_tree((t / "never-there").c_str());
  EXPECT_EQ(fs::current_path(), cwd);
}

TEST(AFile, NumText) {
  struct Case {
    int v, w, z;
    const char* text;
  } cases[] = {{7, 2, 1, "07"},    {7, 3, 0, "  7"},   {-5, 3, 1, " -5"},  {0, 2, 0, " 0"},
               {105, 3, 0, "105"}, {12, 4, 1, "0012"}, {-12, 4, 0, " -12"}};
  // v is the number, w the minimum width, and z asks for zero padding. A negative number is padded
  // with spaces even when z is set: -5 at width 3 gives " -5".
  for (const Case& c : cases) EXPECT_STREQ(a_num_text(c.v, c.w, c.z), c.text) << c.v << "," << c.w << "," << c.z;
}

TEST(AFile, UpperNameKeepsBig5Pairs) {
  // 0xA5 0x61 is a Big5 character whose trail byte is the letter 'a'.
  char text[] =
      "ab\xA5"
      "a.tga";
  // The literals are split after \xA5 because the letter a is a hex digit and would be taken into
  // the escape. Of the two letters a in the text, the first becomes A while the one after 0xA5
  // stays.
  a_file_upper_name(text);
  EXPECT_STREQ(text,
               "AB\xA5"
               "a.TGA");
}

TEST(APath, SplitStepsOverBig5TrailBackslash) {
  std::string gong = B5("功");  // A5 5C
  ASSERT_EQ(gong, "\xA5\x5C");
  std::string path = "\\" + gong + "\\x";
  // The bytes are 5C A5 5C 5C 78. Cutting at each 5C would give four parts; stepping over the pair
  // A5 5C gives three: the empty text before the leading separator, the character, and x.
  auto parts = a_path_split(path);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[1], gong);
  EXPECT_EQ(a_path_last_separator(gong), std::string::npos);
  EXPECT_EQ(a_path_native("a\\" + gong + "\\b"), "a/功/b");
  EXPECT_EQ(a_path_native("C:\\x\\y"), "/x/y");
}

TEST(APath, ComponentRules) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {{"a", true},     {"", false},   {".", false},       {"..", false},   {"a:b", false},
               {"a\tb", false}, {"...", true}, {B5("功能"), true}, {"a\\b", false}, {"a/b", false}};
  // Only the exact names "." and ".." are refused for their dots, so "..." passes. The Big5 name
  // passes although it contains the byte 0x5C, which is a separator only outside a pair.
  for (const Case& c : cases) EXPECT_EQ(a_path_component_ok(c.text), c.ok) << c.text;
}

TEST(AAlloc, CountsBlocksAndRefusesUnknownReleases) {
  TempDir t;
  ScopedCwd cwd(t.path());  // the refused releases write "log.txt" here
  MsgBoxRecorder boxes;
  a_alloc_counts before = a_alloc_get_counts();
  void* a = A_ALLOC(10);
  void* b = A_ALLOC(20);
  ASSERT_TRUE(a && b);
  a_alloc_counts mid = a_alloc_get_counts();
  EXPECT_EQ(mid.live - before.live, 2);
  // Each block is counted with 8 bytes on top of the requested size, so the two blocks add 18 + 28
  // = 46.
  EXPECT_EQ(mid.allocated_bytes - before.allocated_bytes, 10u + 8 + 20 + 8);
  EXPECT_EQ(A_FREE(a), 1);
  EXPECT_EQ(A_FREE(a), 0) << "a second release is refused";
  int local = 0;
  EXPECT_EQ(A_FREE(&local), 0);
  EXPECT_EQ(A_FREE(b), 1);
  a_alloc_counts after = a_alloc_get_counts();
  EXPECT_EQ(after.live, before.live);
  // The counters are not reset between tests, so the checks compare differences from the starting
  // values, never totals.
  EXPECT_EQ(after.allocated_bytes - before.allocated_bytes, after.freed_bytes - before.freed_bytes);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].caption, "free unknown memory");
  EXPECT_EQ(boxes.boxes[0].text.rfind("ptr:", 0), 0u);
  EXPECT_NE(ReadFile(t.path() / "log.txt").find("error!! a_free1("), std::string::npos);
}

}  // namespace
