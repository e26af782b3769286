// The sample game's idle-figure data: every action code the figure can choose has a record usable
// without conditions, and every motion those records can name exists with a first bank that ends
// and has cells to click.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/mime_format.h"
#include "model/moe_table.h"
#include "model/musume.h"
#include "support/sample_game_fixture.h"

namespace {

class MoeSampleTest : public SampleGameTest {};

// The bytes of a file of the built game folder, empty when missing.
std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(MoeSampleTest, EveryChoosableActionHasAnEndingClickableMotion) {
  if (HasFatalFailure()) return;
  Musume daughter;
  cMusume = &daughter;
  MoeTable table;
  ASSERT_EQ(table.LoadActions(), 0);
  ASSERT_EQ(table.LoadMotions(), 0);
  std::vector<int> codes = {1, 48, 49, 64, 65, 66, 68, 69};
  for (int c = 16; c <= 23; ++c) codes.push_back(c);
  for (int c = 32; c <= 36; ++c) codes.push_back(c);
  for (int c = 128; c <= 146; ++c) codes.push_back(c);
  for (int code : codes) {
    int list[MoeTable::kCandidates] = {};
    const int n = table.FindActions(code, list);
    EXPECT_GT(n, 0) << code;
    for (int i = 0; i < n; ++i) {
      MoeAction a{};
      table.GetAction(list[i], &a);
      MoeMotion m{};
      ASSERT_EQ(table.FindMotion(a.motion, &m), 0) << a.motion;
      for (const char* v = m.letters; *v && v < m.letters + sizeof m.letters; ++v)
        for (char last : {'s', 'j', 'n'}) {
          const int32_t flag = last == 's' ? m.flag_s : last == 'j' ? m.flag_j : m.flag_n;
          if (!flag) continue;
          const std::string name = std::string("moe/") + a.motion[0] + "/" + a.motion + *v + last;
          EXPECT_FALSE(Bytes(folder_->path() + "/" + name + ".bm").empty()) << name;
          MmFile mm;
          ASSERT_TRUE(MmParse(Bytes(folder_->path() + "/" + name + ".mm"), &mm)) << name;
          ASSERT_FALSE(mm.chunks.empty()) << name;
          bool ends = false, cells = false;
          for (const MmFrame& f : mm.chunks[0].frames) {
            ends = ends || f.time == kMmStopTime;
            for (const MimeCellpart& p : f.cells) cells = cells || (p.w > 0 && p.h > 0);
          }
          EXPECT_TRUE(ends) << name;
          EXPECT_TRUE(cells) << name;
        }
    }
  }
  cMusume = nullptr;
}

}  // namespace
