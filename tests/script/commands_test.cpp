// The general commands that need only the core, and hand-made byte code that the assembler would
// refuse: missing operands, truncated code, bad pool offsets, over-deep expressions.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "script_harness.h"
#include "support/param_name.h"

namespace {

// Runs short scripts in a fresh harness and reads the outcome from variables, cells and recorded
// error boxes, with script numbers in hundredths. Random commands are checked by the set or range
// of their results, not by exact draws. The second half installs broken byte code and expects the
// interpreter to stop within a few frames, either with one box that quotes the bytes at the fault
// or silently. Cell 0 then shows how far the script got.
TEST(General, ChoiceRndDealsEveryChoiceOnce) {
  ScriptHarness h;
  // Four draws from three choices: each draw sets its bit in M, so 1 + 2 + 4 = 7 whatever the
  // order. The fourth finds no free choice, returns 0 and causes the one box.
  h.RunMain("M = 0\nFOR I = 1 TO 4\n ChoiceRnd 3, M, R\n POKE I, R\nNEXT I\nPOKE 0, M");
  std::set<int32_t> got = {h.Peek(1), h.Peek(2), h.Peek(3)};
  EXPECT_EQ(got, (std::set<int32_t>{100, 200, 300}));
  EXPECT_EQ(h.Peek(4), 0);
  EXPECT_EQ(h.Peek(0), 7) << "the mask holds raw bits";
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "沒有任何ㄧ個可以選擇");
}

TEST(General, GetSelRndDrawsDistinctNumbers) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    ScriptHarness h;
    plat::SeedRand(seed);
    h.RunMain("GetSelRnd 5, 5, A, B, C, D, E\nPOKE 0, A\nPOKE 1, B\nPOKE 2, C\nPOKE 3, D\nPOKE 4, E");
    std::set<int32_t> got;
    for (int i = 0; i < 5; ++i) got.insert(h.Peek(i));
    // Five draws from 1 to 5 fill this set only if no number comes twice.
    EXPECT_EQ(got, (std::set<int32_t>{100, 200, 300, 400, 500}));
  }
}

TEST(General, NumberTextsAndStrCmp) {
  ScriptHarness h;
  h.RunMain(
      "StrNum A$, -42, 5\nStrNum B$, 7, 3\nStrNumWide C$, 0, 2\nStrNum D$, 123456, 3\nStrNumWide E$, -5, 2\n"
      "StrNum F$, 9, 0\nStrNumWide G$, 12, 20\n"
      "StrCmp \"ab\", \"ab\", X\nStrCmp \"b\", \"a\", Y\nStrCmp \"a\", \"b\", Z\nStrDiscard \"q\" + STR$(1)");
  // The sign stands at the left and counts towards the width: width 5 gives the minus, two blanks
  // and 42.
  EXPECT_EQ(h.StrVar("A$"), "-  42");
  EXPECT_EQ(h.StrVar("B$"), "  7");
  EXPECT_EQ(plat::Big5ToUtf8(h.StrVar("C$")), "　０");
  // A number too long for its width keeps its last digits, so 123456 in width 3 is 456.
  EXPECT_EQ(h.StrVar("D$"), "456");
  EXPECT_EQ(plat::Big5ToUtf8(h.StrVar("E$")), "　５") << "a negative number shows its magnitude";
  EXPECT_EQ(h.StrVar("F$"), "");
  EXPECT_EQ(plat::Big5ToUtf8(h.StrVar("G$")), "　　　　　　　　１２") << "at most 10 digits";
  EXPECT_EQ(h.Var("X"), 0);
  EXPECT_EQ(h.Var("Y"), 100);
  EXPECT_EQ(h.Var("Z"), -100);
}

TEST(General, PeekMaxMinCellsAndRanges) {
  ScriptHarness h;
  std::map<int32_t, int> seen;
  for (int i = 0; i < 60; ++i) {
    // Cells 11 and 12 tie for the maximum, so the command has to pick one at random. Its bounds
    // are given as 12, 10, which shows that their order does not matter. D is 0 because cell 0 is
    // in its range, C because no cell is.
    h.RunMain(
        "POKE 10, 1\nPOKE 11, 5\nPOKE 12, 5\nPeekMaxCell 12, 10, A\nPeekMinCell 10, 12, B\n"
        "PeekMinCell 2000, 3000, C\nPeekMaxCell -5, 0, D");
    ++seen[h.Var("A")];
    EXPECT_EQ(h.Var("B"), 1000);
    EXPECT_EQ(h.Var("C"), 0) << "no cell in the range";
    EXPECT_EQ(h.Var("D"), 0);
  }
  // Checked before the lookups below, since operator[] would add a missing key.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_GT(seen[1100], 10);
  EXPECT_GT(seen[1200], 10);
}

TEST(General, RndRangeStaysInItsRangeInTenths) {
  ScriptHarness h;
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    h.RunMain("RndRange 1, 2, A\nRndRange 2, 1, B\nRndRange 3, 3, C");
    int32_t a = h.Var("A"), b = h.Var("B");
    EXPECT_TRUE(a >= 100 && a <= 200 && a % 10 == 0) << a;
    EXPECT_TRUE(b >= 100 && b <= 200 && b % 10 == 0) << "low above high is swapped: " << b;
    EXPECT_EQ(h.Var("C"), 300);
    seen.insert(a);
  }
  // Steps of 0.1 from 1.0 to 2.0 make 11 values, both ends included; 200 draws practically surely
  // meet them all.
  EXPECT_EQ(seen.size(), 11u);
}

TEST(General, RndFunctionSteps) {
  ScriptHarness h;
  for (int i = 0; i < 50; ++i) {
    // The step grows with the argument: RND(1) gives hundredths below 1, RND(400) tenths, and
    // RND(5000) whole numbers below 5000.
    h.RunMain("A = RND(1)\nB = RND(400)\nC = RND(5000)");
    EXPECT_TRUE(h.Var("A") >= 0 && h.Var("A") <= 99);
    EXPECT_EQ(h.Var("B") % 10, 0);
    EXPECT_EQ(h.Var("C") % 100, 0);
    EXPECT_LT(h.Var("C"), 500000);
  }
}

TEST(General, TraceSwitchAndCommandsWithoutHandlers) {
  ScriptHarness h;
  h.RunMain("TraceOff\nA = 1");
  EXPECT_EQ(cMeveSys->GetTrace(), 0);
  h.RunMain("TraceOn");
  EXPECT_EQ(cMeveSys->GetTrace(), 1);
  h.RunMain(".raw 0xC325\nPOKE 0, 1");  // a code of the adventure table that no command has
  ASSERT_EQ(h.boxes.boxes.size(), 1u);
  // The box shows the byte before the fault, the faulty one in brackets and the three behind it.
  // The first byte of the code has none before it and shows 00.
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), "無法處理的指令 (inst=00 [25] C3 BF 91)");
  // The script stops at the unknown code, so the POKE behind it does not run.
  EXPECT_EQ(h.Peek(0), 0);
}

// ---- byte code the assembler would refuse ----------------------------------------------------------

struct Faulty {
  // Names the test case, and also picks out the one row whose source does not assemble as it
  // stands.
  const char* name;
  const char* src;
  const char* box;  // the "??" text, or "" for no box
  int32_t cell0;    // cell 0 afterwards
};
// Shown by its name in test output.
inline void PrintTo(const Faulty& c, std::ostream* os) { *os << c.name; }

// A fault in the first command leaves cell 0 at 0. The code without an end runs its POKE first and
// so leaves 100 before the cut command is reported; bytes past the end show as 00 in the box.
const Faulty kFaulty[] = {
    // A command whose result variable is missing does not take the next line's variable.
    {"missing result operand", ".bytes 0x20, 0x15, 0xBF\nA = 5\nPOKE 0, A", "", 500},
    {"result not a variable", ".bytes 0x20, 0x15, 0xB0, 1, 0, 0, 0, 0xBF\nPOKE 0, 1",
     "無法處理的指令 (inst=00 [20] 15 B0 01)", 0},
    {"code without an end", ".noend\nPOKE 0, 1\n.bytes 0x91, 0xB0", "無法處理的指令 (inst=BF [91] B0 00 00)", 100},
    {"operand cut by the end", ".noend\n.bytes 0x91, 0xB0, 1, 0", "無法處理的指令 (inst=00 [91] B0 01 00)", 0},
    {"pool offset outside", ".bytes 0xB2, 0xFF, 0, 0, 0, 0xA2, 0xB0, 1, 0, 0, 0, 0xBF\nPOKE 0, 1",
     "無法處理的指令 (inst=00 [B2] FF 00 00)", 0},
    {"string pool offset outside", ".bytes 0x20, 0x16, 0xB1, 0, 0, 0, 0x7F, 0xBF\nPOKE 0, 1",
     "無法處理的指令 (inst=00 [20] 16 B1 00)", 0},
    {"seventeen parentheses",
     ".bytes 0x91, 0xB0, 0, 0, 0, 0, 0xAD, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, "
     "0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xBF\nPOKE 0, 1",
     "無法處理的指令 (inst=00 [91] B0 00 00)", 0},
    {"block skip meets the end", "IF 1 = 2 THEN {\nPOKE 0, 1\n.bytes 0xBF\n.noend\n.bytes 0xBE, 0x93", "", 0},
    {"for without variable", ".bytes 0x89, 0xB0, 0, 0, 0, 0, 0xBF\nPOKE 0, 1", "無法處理的指令 (inst=00 [89] B0 00 00)",
     0},
    {"return into a short bank", "POKE 0, 1", "", 100},
};

class FaultyCode : public ::testing::TestWithParam<Faulty> {};

TEST_P(FaultyCode, EndsInTheErrorBoxOrAStop) {
  const Faulty& c = GetParam();
  ScriptHarness h;
  mev::AsmResult r = mev::Assemble(c.src);
  if (!r.ok) {  // the block case leaves a block open on purpose: build it from its pieces
    // Any other row that fails to assemble is a mistake in the table and stops here instead of
    // being patched.
    ASSERT_STREQ(c.name, "block skip meets the end") << r.Report();
    std::string src = c.src;
    // A closing brace goes in before the hand-written line end, so the assembler accepts the
    // block.
    src.insert(src.find("\n.bytes 0xBF"), "\n}");
    r = mev::Assemble(src);
    ASSERT_TRUE(r.ok) << r.Report();
  }
  h.Install("t\\main", r.bytes);
  ASSERT_EQ(cMeveSys->Load(0, "t\\main"), 0);
  cMeveSys->Run(0);
  h.Frames(3);
  EXPECT_FALSE(cMeveSys->IsRunning());
  // Rows with an empty text must stop without any box, so a silent stop and a reported one cannot
  // be mixed up.
  if (*c.box) {
    ASSERT_EQ(h.boxes.boxes.size(), 1u) << h.BoxLog();
    EXPECT_EQ(h.boxes.boxes[0].TextUtf8(), c.box);
  } else {
    EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();
  }
  EXPECT_EQ(h.Peek(0), c.cell0);
}

INSTANTIATE_TEST_SUITE_P(Table, FaultyCode, ::testing::ValuesIn(kFaulty), kByCaseName);

// The script in bank 0 calls *S in bank 4, which loads a much shorter script over bank 0 and
// returns. The return point lies behind the twenty padding lines and so past the end of the new
// code. It must end in the error box, not in running whatever lies there.
TEST(FaultyCode, ReturnPointInsideAReloadedShorterScript) {
  ScriptHarness h;
  std::string pad;
  for (int i = 0; i < 20; ++i) pad += "A = 1\n";
  ASSERT_TRUE(h.LoadSource(3, "long", pad + "POKE 0, 1\nEND"));
  ASSERT_TRUE(h.LoadSource(0, "m", ".extern *S\n" + pad + "GOSUB *S, 4\nPOKE 1, 1"));
  ASSERT_TRUE(h.LoadSource(4, "sub", "*S\nLOAD \"short\", 0\nRETURN"));
  h.Install("short", ScriptHarness::Compile("END"));
  cMeveSys->Run(0);
  h.Frames(2);
  EXPECT_FALSE(cMeveSys->IsRunning());
  ASSERT_EQ(h.boxes.boxes.size(), 1u) << h.BoxLog();
  // The start of the report is compared and the quoted bytes are left open.
  EXPECT_EQ(h.boxes.boxes[0].TextUtf8().rfind("無法處理的指令", 0), 0u);
}

}  // namespace
