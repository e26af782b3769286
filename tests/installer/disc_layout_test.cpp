// The disc format built byte by byte from its layout, not by the project's writer: the header's fields
// at 0, 40, 80 and 120 with the disc count at 160 and the total at 164, then records of an opcode, a
// 32-bit little-endian length and a zlib stream. The engine installs from it, and cvtool disc writes
// the same layout, so a writer and reader that shared a mistake would fail here. The close (4) and
// end (5) records are the opcode alone.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "installer/a_install/setup_lib.h"
#include "installer/a_install/setup_undo.h"
#include "installer/test_util.h"
#include "support/msgbox_recorder.h"

using namespace insttest;

namespace {

const int kHeadless = setenv("CV5_HEADLESS", "1", 1);

void Put32(std::string* s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*s)[at + i] = static_cast<char>(v >> (8 * i));
}

std::string Header(uint32_t discs, uint32_t total) {
  std::string h(168, '\0');
  h.replace(0, 6, "MORVEL");
  h.replace(40, 9, "Corvanta5");
  h.replace(80, 6, "CV5KEY");
  h.replace(120, 3, "CV5");
  Put32(&h, 160, discs);
  Put32(&h, 164, total);
  return h;
}

// One record: for folder (1), file (2) and data (3) the opcode, the length of what follows, then the
// payload as a zlib stream; any other opcode alone.
std::string Record(uint8_t op, const std::string& payload = {}) {
  if (op < 1 || op > 3) return std::string(1, static_cast<char>(op));
  std::string body;
  {
    uLongf n = compressBound(payload.size());
    body.resize(n);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(body.data()), &n, reinterpret_cast<const Bytef*>(payload.data()),
                        payload.size(), 6),
              Z_OK);
    body.resize(n);
  }
  std::string r(5, '\0');
  r[0] = static_cast<char>(op);
  Put32(&r, 1, static_cast<uint32_t>(body.size()));
  return r + body;
}

std::string Path(const std::string& s) { return s + std::string(1, '\0'); }

TEST(DiscLayout, TheEngineInstallsFromADiscBuiltFromTheLayout) {
  TempDir t;
  ScopedEnv cfg("XDG_CONFIG_HOME", t / "cfg"), data("XDG_DATA_HOME", t / "data"), desk("XDG_DESKTOP_DIR", t / "desk");
  ScopedCwd cwd(t.path());
  const std::string d1 = Record(1, Path("\\sub")) + Record(2, Path("\\sub\\a.txt")) + Record(3, "hello ");
  const std::string d2 = Record(3, "world") + Record(4) + Record(2, Path("\\b.bin")) +
                         Record(3, std::string("\0\1\2", 3)) + Record(4) + Record(5) + Record(2, Path("\\late"));
  const uint32_t total = 5 + 11 + 6 + 5 + 7 + 3;
  WriteFile(t.path() / "src/cd1", Header(2, total) + d1);
  WriteFile(t.path() / "src/cd2", d2);
  MsgBoxRecorder boxes;
  const std::string install = t / "inst/Game";
  ASSERT_EQ(setup_install(install.c_str(), (t / "src").c_str(), "Uninstall", nullptr, [](int) { return 1; }), 1);
  setup_undo_commit();
  EXPECT_EQ(ReadFile(t.path() / "inst/Game/sub/a.txt"), "hello world");
  EXPECT_EQ(ReadFile(t.path() / "inst/Game/b.bin"), std::string("\0\1\2", 3));
  EXPECT_FALSE(fs::exists(t.path() / "inst/Game/late")) << "the end record ends the disc";
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST(DiscLayout, CvtoolWritesTheLayout) {
  TempDir t;
  WriteFile(t.path() / "stage/a.txt", "abc");
  RunResult r = RunIn(
      t.path(), {}, Tool("cvtool") + " disc stage out --company MORVEL --product Corvanta5 --key CV5KEY --program CV5");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string cd1 = ReadFile(t.path() / "out/cd1");
  // The header: four zero-padded fields, one disc, the inflated bytes of the folder, file and data
  // records ("\a.txt" and its zero, then "abc").
  EXPECT_EQ(cd1.substr(0, 168), Header(1, 7 + 3));
  // Then the file, data, close and end records in that order, walked by the layout.
  std::vector<std::pair<int, std::string>> records;
  for (size_t at = 168; at < cd1.size();) {
    const int op = static_cast<uint8_t>(cd1[at++]);
    std::string payload;
    if (op >= 1 && op <= 3) {
      ASSERT_LE(at + 4, cd1.size());
      uint32_t n = 0;
      for (int i = 0; i < 4; ++i) n |= uint32_t(static_cast<uint8_t>(cd1[at + i])) << (8 * i);
      at += 4;
      ASSERT_LE(at + n, cd1.size());
      payload.resize(1024);
      uLongf out = payload.size();
      ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(payload.data()), &out,
                           reinterpret_cast<const Bytef*>(cd1.data() + at), n),
                Z_OK);
      payload.resize(out);
      at += n;
    }
    records.emplace_back(op, payload);
  }
  const std::vector<std::pair<int, std::string>> want = {{2, Path("\\a.txt")}, {3, "abc"}, {4, ""}, {5, ""}};
  EXPECT_EQ(records, want);
}

}  // namespace
