// The signature-driven operand reader: absent operands, optional groups, repeats beyond their maximum,
// operands that do not fit their kind, and the statement's end behind the operands.
#include <gtest/gtest.h>

#include "script/mvx_operands.h"
#include "script_harness.h"

namespace {

// A context standing behind the opcode of the first line of src (a .raw command line).
class OperandsTest : public ::testing::Test {
 protected:
  // Assembles src, loads it into bank 0 and starts the main context without executing a command.
  // Position 2 lies just behind the two opcode bytes, which is where Read must begin.
  Meve* At(const std::string& src) {
    mev::AsmResult r = mev::Assemble(src + "\nEND");
    EXPECT_TRUE(r.ok) << r.Report();
    h.Install("t\\ops", r.bytes);
    EXPECT_EQ(cMeveSys->Load(0, "t\\ops"), 0);
    Meve* m = cMeveSys->Context(0);
    m->Run(0);
    m->SetPos(2);
    return m;
  }
  // Peeks at the byte under the position without moving it, so it tells whether Read stopped
  // exactly at the statement's end.
  bool AtLineEnd(Meve* m) { return m->CodeByte(m->pos) == mev::kLineEnd; }
  ScriptHarness h;
};

TEST_F(OperandsTest, OptionalOperandsAndAbsentOnes) {
  MvxOps<"i[i]"> ops;
  Meve* m = At(".raw 0x2005 7.9");
  ASSERT_TRUE(ops.Read(*m));
  EXPECT_EQ(ops.Int<0>(), 7) << "a whole number drops the hundredths";
  EXPECT_FALSE(ops.Has<1>());
  EXPECT_EQ(ops.Int<1>(), 0);
  EXPECT_TRUE(AtLineEnd(m));

  m = At(".raw 0x2005 7, -2");
  ASSERT_TRUE(ops.Read(*m));
  EXPECT_TRUE(ops.Has<1>());
  // Has tells an absent operand from a written zero; Int gives 0 for the absent one, as the first
  // case shows.
  EXPECT_EQ(ops.Int<1>(), -2);

  m = At(".raw 0x2005");
  ASSERT_TRUE(ops.Read(*m)) << "no operands at all: every one absent";
  EXPECT_FALSE(ops.Has<0>());
  EXPECT_TRUE(AtLineEnd(m));
}

TEST_F(OperandsTest, KindsReadTheirItems) {
  MvxOps<"vsIS"> ops;
  Meve* m = At(".raw 0x2005 1.25, \"ab\" + STR$(2), A, B$");
  ASSERT_TRUE(ops.Read(*m));
  // Value keeps the hundredths, so 1.25 reads as 125, while Int would give 1.
  EXPECT_EQ(ops.Value<0>(), 125);
  EXPECT_EQ(ops.Text<1>().view(), "ab2");
  // Store takes the raw value: 300 is found again as 300, with no scaling by a hundred.
  ops.IntVar<2>().Store(300);
  ops.StrVar<3>().Store("xy");
  EXPECT_EQ(h.Var("A"), 300);
  EXPECT_EQ(h.StrVar("B$"), "xy");
}

TEST_F(OperandsTest, NestedOptionalGroups) {
  MvxOps<"vi[vi[vi]]"> ops;
  Meve* m = At(".raw 0x2005 1, 2, 3, 4");
  ASSERT_TRUE(ops.Read(*m));
  EXPECT_TRUE(ops.Has<3>());
  EXPECT_EQ(ops.Value<2>(), 300);
  // Four operands fill the outer pair and the middle group; the innermost group is absent as a
  // whole.
  EXPECT_FALSE(ops.Has<4>());
  m = At(".raw 0x2005 1, 2, 3, 4, 5, 6");
  ASSERT_TRUE(ops.Read(*m));
  EXPECT_EQ(ops.Int<5>(), 6);
}

TEST_F(OperandsTest, RepeatsBeyondTheirMaximumAreSteppedOver) {
  MvxOps<"i{II}2"> ops;
  Meve* m = At(".raw 0x2005 1, A, B, C, D, E, F");
  ASSERT_TRUE(ops.Read(*m));
  EXPECT_EQ(ops.Repeats(), 3);
  EXPECT_TRUE(ops.Cut());
  // The first index is the operand's place in the signature, the second the repeat counted from 0.
  // The pairs are (A, B), (C, D), (E, F), so this is D.
  ops.IntVar<2>(1).Store(100);
  EXPECT_EQ(h.Var("D"), 100);
  EXPECT_FALSE(ops.IntVar<1>(2)) << "the third pair is not kept";
  EXPECT_TRUE(AtLineEnd(m));

  m = At(".raw 0x2005 1, A");
  ASSERT_TRUE(ops.Read(*m));
  EXPECT_EQ(ops.Repeats(), 1) << "a group cut short still counts";
  EXPECT_TRUE(ops.IntVar<1>(0));
  EXPECT_FALSE(ops.IntVar<2>(0));
  EXPECT_FALSE(ops.Cut());
}

struct Unreadable {
  const char* name;
  const char* src;
};
const Unreadable kUnreadable[] = {
    {"extra operand", ".raw 0x2005 1, 2, 3"},
    {"variable place holds a number", ".raw 0x2005 1, 2"},
    {"two operands without a separator", ".bytes 0x05, 0x20, 0xB0, 1, 0, 0, 0, 0xB0, 1, 0, 0, 0\n"},
    {"string where a number stands", ".raw 0x2005 \"a\""},
};

TEST_F(OperandsTest, UnreadableCodeFaultsTheContext) {
  for (const Unreadable& c : kUnreadable) {
    MvxOps<"i[I]"> ops;
    Meve* m = At(c.src);
    EXPECT_FALSE(ops.Read(*m)) << c.name;
    EXPECT_TRUE(m->Faulted()) << c.name;
  }
}

TEST_F(OperandsTest, ResumableStateLivesInTheScratchBlock) {
  struct State {
    int32_t a;
    uint32_t b;
  };
  Meve* m = At(".raw 0x2005");
  {
    // The inner scope destroys this view before the second is made, so the values must survive in
    // the context, not in the MvxResume object.
    MvxResume<State> s(*m);
    s->a = -5;
    s->b = 77;
  }
  MvxResume<State> again(*m);
  EXPECT_EQ(again->a, -5);
  EXPECT_EQ(again->b, 77u);
}

}  // namespace
