// The command table against the engine: every built row runs with its shortest and its longest operand
// list and ends at the line end without a fault; built rows have handlers, unbuilt rows none, and the
// rows and families still unbuilt are listed.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "script/mev_commands.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"
#include "script_harness.h"

namespace {

// The operand list of a signature: optional groups and repeats left out (shortest) or all there, each
// repeat as often as the group keeps (longest). Variables get names of their own.
std::string Operands(std::string_view sig, bool longest) {
  std::string out;
  int vars = 0;
  auto add = [&](char kind) {
    if (!out.empty()) out += ", ";
    switch (kind) {
      case 'i': out += "1"; break;
      case 'v': out += "1.5"; break;
      case 's': out += "\"a\" + \"b\""; break;
      case 'I': out += "V" + std::to_string(vars++); break;
      case 'S': out += "W" + std::to_string(vars++) + "$"; break;
    }
  };
  // Emits sig[i..] up to the bracket closing the current group; returns the index behind it.
  auto emit = [&](auto& self, size_t i, bool on) -> size_t {
    while (i < sig.size()) {
      char c = sig[i];
      if (c == ']' || c == '}') return i + 1;
      if (c == '[') {
        i = self(self, i + 1, on && longest);
      } else if (c == '{') {
        size_t end = self(self, i + 1, false);
        int n = 0;
        while (end < sig.size() && sig[end] >= '0' && sig[end] <= '9') n = n * 10 + (sig[end++] - '0');
        if (n == 0) n = kMvxOpenRepeat;
        for (int r = 0; on && longest && r < n; ++r) self(self, i + 1, true);
        i = end;
      } else {
        if (on) add(c);
        ++i;
      }
    }
    return i;
  };
  emit(emit, 0, true);
  return out;
}

// Rows whose operands must agree with each other: the operand lists for them.
struct Special {
  const char* name;
  const char* shortest;
  const char* longest;
};
const Special kSpecial[] = {
    {"GetSelRnd", "5, 0", "8, 8, V0, V1, V2, V3, V4, V5, V6, V7"},  // the count matches the variables
};

struct Case {
  const mev::CommandInfo* row;
  bool longest;
  std::string name;
};

std::vector<Case> BuiltCases() {
  std::vector<Case> out;
  for (const mev::CommandInfo& c : mev::Commands())
    if (c.handled)
      for (bool longest : {false, true})
        out.push_back({&c, longest, std::string(c.name) + (longest ? "_longest" : "_shortest")});
  return out;
}

class EveryBuiltCommand : public ::testing::TestWithParam<Case> {};

TEST_P(EveryBuiltCommand, ReadsItsOperandsToTheLineEnd) {
  const Case& c = GetParam();
  std::string ops = Operands(c.row->signature, c.longest);
  for (const Special& s : kSpecial)
    if (std::string_view(s.name) == c.row->name) ops = c.longest ? s.longest : s.shortest;
  const std::string src = std::string(c.row->name) + (ops.empty() ? "" : " " + ops) + "\nEND";
  ScriptHarness h;
  ASSERT_TRUE(h.LoadSource(0, "t\\all", src));
  Meve* m = cMeveSys->Context(0);
  ASSERT_EQ(m->Run(0), 0);
  ASSERT_EQ(m->CodeByte(0) | m->CodeByte(1) << 8, c.row->code);
  MeveHandler handler = MeveFindHandler(c.row->code, false);
  ASSERT_NE(handler, nullptr);
  m->SetPos(2);
  handler(m);
  EXPECT_FALSE(m->Faulted()) << src << "\n" << h.BoxLog();
  EXPECT_EQ(m->CodeByte(m->pos), mev::kLineEnd) << src << "\nstopped at " << m->pos;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryBuiltCommand, ::testing::ValuesIn(BuiltCases()),
                         [](const auto& info) { return info.param.name; });

// The rows of mev_commands.def, counted by the preprocessor.
#define MEVCMD_BUILT(code, name, sig) +1
#define MEVCMD_UNBUILT(code, name, sig)
constexpr int kBuiltRows = 0
#include "script/mev_commands.def"
    ;
#undef MEVCMD_BUILT
#undef MEVCMD_UNBUILT
#define MEVCMD(code, name, sig, built) +1
constexpr int kRows = 0
#include "script/mev_commands.def"
    ;
#undef MEVCMD

TEST(CommandTable, BuiltRowsHaveHandlersAndTheUnbuiltAreListed) {
  int built = 0;
  std::set<uint16_t> codes;
  std::set<std::string> names;
  std::vector<const mev::CommandInfo*> unbuilt;
  for (const mev::CommandInfo& c : mev::Commands()) {
    EXPECT_TRUE(codes.insert(c.code).second) << c.name;
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_EQ(MeveFindHandler(c.code, false) != nullptr, c.handled) << c.name;
    if (c.handled)
      ++built;
    else
      unbuilt.push_back(&c);
  }
  EXPECT_EQ(static_cast<int>(mev::Commands().size()), kRows);
  EXPECT_EQ(built, kBuiltRows);
  std::span<const mev::CommandInfo> listed = mev::UnbuiltCommands();
  ASSERT_EQ(listed.size(), unbuilt.size());
  std::string list;
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(listed[i].code, unbuilt[i]->code);
    EXPECT_STREQ(listed[i].name, unbuilt[i]->name);
    EXPECT_STREQ(listed[i].signature, unbuilt[i]->signature);
    list += std::string(i ? " " : "") + listed[i].name;
  }
  RecordProperty("unbuilt_commands", list);
  std::printf("%zu of %d commands not built yet: %s\n", listed.size(), kRows, list.c_str());
}

TEST(CommandTable, FamiliesRunInTheirOrderAndTheUnbuiltAreListed) {
  std::string list;
  std::vector<std::string> order;
  for (const MvxFamilyRow& r : MvxFamilies()) {
    order.push_back(r.name);
    if (!r.family) list += std::string(list.empty() ? "" : " ") + r.name;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Bdy", "Face", "Tex", "Tx", "Ht", "Sel", "Wm"}))
      << "the order the inits run in";
  RecordProperty("unbuilt_families", list);
  std::printf("command families without their state yet: %s\n", list.c_str());
}

}  // namespace
