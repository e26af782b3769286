// The fuzz programs' entry points replayed under the sanitizers: the seed corpus cvtool writes (every
// seed accepted by its reader) and a bounded batch of deterministic mutants of each seed, none of which
// may crash, hang or read outside its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "support/temp_dir.h"
#include "support/tool_run.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// One to four edits of the kinds libFuzzer makes: a bit flipped, a byte set to a telling value, a
// byte inserted or a run erased, a 32-bit field overwritten, the end cut off.
Bytes Mutate(Bytes d, std::mt19937& rng) {
  const uint8_t telling[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, 0x10, 0x20};
  auto at = [&](size_t n) { return n ? rng() % n : 0; };
  const int edits = 1 + static_cast<int>(rng() % 4);
  for (int e = 0; e < edits; ++e) {
    switch (rng() % 6) {
      case 0:
        if (!d.empty()) d[at(d.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:
        if (!d.empty()) d[at(d.size())] = telling[rng() % sizeof telling];
        break;
      case 2: d.insert(d.begin() + static_cast<ptrdiff_t>(at(d.size() + 1)), telling[rng() % sizeof telling]); break;
      case 3:
        if (!d.empty()) {
          const size_t from = at(d.size()), n = std::min<size_t>(1 + rng() % 16, d.size() - from);
          d.erase(d.begin() + static_cast<ptrdiff_t>(from), d.begin() + static_cast<ptrdiff_t>(from + n));
        }
        break;
      case 4:
        if (d.size() >= 4) {
          const size_t from = at(d.size() - 3);
          const uint32_t v = rng() % 3 == 0 ? 0xFFFFFFFFu : rng() % 3 == 0 ? 0x7FFFFFFFu : rng() % 4096;
          for (int i = 0; i < 4; ++i) d[from + i] = static_cast<uint8_t>(v >> (8 * i));
        }
        break;
      case 5: d.resize(at(d.size() + 1)); break;
    }
  }
  return d;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    seeds_ = new TempDir;
    ToolRun r = Cvtool("seeds " + seeds_->path());
    ASSERT_EQ(r.code, 0) << r.out;
  }
  static void TearDownTestSuite() {
    delete seeds_;
    seeds_ = nullptr;
  }
  static TempDir* seeds_;
};
TempDir* FuzzReplay::seeds_ = nullptr;

TEST_P(FuzzReplay, SeedsAreAcceptedAndMutantsFailCleanly) {
  const fuzz::Target* target = fuzz::FindTarget(GetParam().c_str());
  ASSERT_NE(target, nullptr);
  std::vector<Bytes> seeds;
  for (const fs::directory_entry& e : fs::directory_iterator(seeds_->path() + "/" + GetParam()))
    seeds.push_back(ReadAll(e.path()));
  ASSERT_FALSE(seeds.empty()) << "cvtool seeds writes seeds for " << GetParam();
  for (size_t i = 0; i < seeds.size(); ++i) EXPECT_TRUE(target->run(seeds[i])) << GetParam() << " seed " << i;
  std::mt19937 rng(20261219);
  const int per_seed = 600 / static_cast<int>(seeds.size());
  for (const Bytes& seed : seeds)
    for (int m = 0; m < per_seed; ++m) target->run(Mutate(seed, rng));
  target->run({});
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const fuzz::Target& t : fuzz::Targets()) names.push_back(t.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(Names()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// The seed folders and the entry points name the same readers, and the fuzz programs CMake builds are
// those (one program per entry point).
TEST(FuzzTargets, SeedsProgramsAndEntryPointsAgree) {
  TempDir dir;
  ASSERT_EQ(Cvtool("seeds " + dir.path()).code, 0);
  std::set<std::string> folders, entries;
  for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) folders.insert(e.path().filename());
  for (const fuzz::Target& t : fuzz::Targets()) entries.insert(t.name);
  EXPECT_EQ(folders, entries);
  std::ifstream cmake(std::string(CV5_SOURCE_DIR) + "/CMakeLists.txt");
  std::string line, programs;
  while (std::getline(cmake, line))
    if (line.find("foreach(name ") != std::string::npos) programs = line;
  std::set<std::string> built;
  std::istringstream words(programs.substr(programs.find("name ") + 5));
  std::string w;
  while (words >> w) built.insert(w.back() == ')' ? w.substr(0, w.size() - 1) : w);
  EXPECT_EQ(built, entries);
}

}  // namespace
