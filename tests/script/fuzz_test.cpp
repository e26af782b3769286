// Mutations of compiled scripts: whatever the bytes, loading, running and listing them never crash or
// read out of bounds (the sanitizer build checks every access); a listing that is produced assembles
// back to the same bytes.
#include <gtest/gtest.h>

#include "platform/random.h"
#include "script_harness.h"

namespace {

// Compiles a small corpus, damages copies of the results at random, then runs and disassembles
// each damaged copy. Every round takes one base program, applies one to four edits and uses a new
// harness, so no state leaks from one round to the next. The generator has a fixed seed, which
// makes a failing round repeatable. Loading or listing may refuse a program, and the closing
// counters check that enough were accepted.
const char* const kCorpus[] = {
    "*TOP\nA = 1 + 2 * 3 - (4 / 2) % 3\nS$ = \"值=\" + STR$(PEEK(0)) + HEX$(A)\nIF A >= 9 THEN {\n"
    "  IF A <> 0 THEN POKE 1, 1 : POKE 2, 2\n} ELSE {\n  POKE 1, 2\n} ELSE POKE 3, 3\nGOSUB *SUB\nEND\n"
    "*SUB\nFOR I = 1 TO 3 STEP 0.5 : NEXT I\nON 2 GOSUB *TOP, *X\nRETURN\n*X\nRETURN",
    "M = 0\nChoiceRnd 3, M, R\nGetSelRnd 5, 2, A, B\nRndRange 1, 2, C\nPeekMaxCell 0, 9, D\nStrNum S$, -42, 5\n"
    "StrNumWide T$, 12, 4\nStrCmp S$, T$, E\nPRINT 1, \"x\", A, S$\nB = VAL(\"12.5\") + LEN(S$)\nWait 1\nPOKE 5, B",
    ".extern *L\nLOAD \"t\\b\", 1\nGOSUB *L, 1\nRUN \"t\\b\", 2\nGOTO *L, 1",
    "A = ABS(SGN(INT(RND(5000) - 2500)))\nPOKE A, PEEK(A) + 1\nCLEAR\nGetGosubBank G\nTraceOff\nTraceOn\nEND",
};

TEST(Fuzz, MutatedScriptsNeverCrash) {
  std::vector<std::vector<uint8_t>> bases;
  for (const char* src : kCorpus) {
    bases.push_back(ScriptHarness::Compile(src));
    bases.push_back(ScriptHarness::Compile(src, true));
  }
  plat::Random rng(2024);
  // Joins two draws so that large offsets stay reachable even if one draw holds 15 bits. An empty
  // range gives 0 instead of a division by zero.
  auto rnd = [&](size_t n) -> size_t {
    if (n == 0) return 0;
    size_t wide = static_cast<size_t>(rng.Next()) << 15 | static_cast<size_t>(rng.Next());
    return wide % n;
  };
  const uint8_t interesting[] = {0x00, 0xBF, 0xBE, 0x9F, 0xAD, 0xAB, 0xAC, 0xAF, 0xB0, 0xB1, 0xB2, 0xB3,
                                 0x20, 0x93, 0x94, 0x88, 0x83, 0x84, 0x92, 0xC8, 0xD0, 0xFF, 0x7F, 0x10};
  int loaded = 0, listed = 0;
  for (int iter = 0; iter < 1500; ++iter) {
    std::vector<uint8_t> f = bases[rnd(bases.size())];
    int mutations = 1 + rng.Next() % 4;
    for (int k = 0; k < mutations && !f.empty(); ++k) {
      switch (rng.Next() % 7) {
        case 0: f[rnd(f.size())] ^= static_cast<uint8_t>(1 << (rng.Next() % 8)); break;
        case 1: f[rnd(f.size())] = interesting[rng.Next() % sizeof interesting]; break;
        // May cut the program to nothing, which is why the mutation loop also stops on an empty
        // vector.
        case 2: f.resize(rnd(f.size() + 1)); break;
        case 3: {
          size_t at = rnd(f.size());
          f.insert(f.begin() + at, interesting[rng.Next() % sizeof interesting]);
          break;
        }
        case 4:
          // Overwrites one of the 32-bit fields at offsets 4, 8 and 12 with a value up to seven
          // past the program's size, so both valid and slightly overlong values occur.
          if (f.size() >= 16) mev::PutU32(&f[4 + 4 * (rng.Next() % 3)], static_cast<uint32_t>(rnd(f.size() + 8)));
          break;
        case 5: {
          size_t at = rnd(f.size());
          size_t n = std::min<size_t>(rnd(12) + 1, f.size() - at);
          f.erase(f.begin() + at, f.begin() + at + n);
          break;
        }
        case 6:
          if (f.size() > 20) std::swap(f[16 + rnd(f.size() - 16)], f[16 + rnd(f.size() - 16)]);
          break;
      }
    }
    ScriptHarness h;
    h.Install("t\\main", f);
    h.Install("t\\b", bases[0]);
    cMeveSys->Load(1, "t\\b");
    if (cMeveSys->Load(0, "t\\main") == 0) {
      ++loaded;
      cMeveSys->Run(0);
      int sub = 0;
      cMeveSys->RunSub(&sub, 0);
      for (int frame = 0; frame < 6; ++frame) {
        // Switches the mouse button and moves the clock by 100 ms a frame, so that scripts waiting
        // for a click or for time can go on.
        h.input.buttons = frame % 2 ? kPadMouseLeft : 0;
        h.now += 100;
        h.Frame();
      }
      cMeveSys->ExecLabel(0, "TOP");
      h.Frame();
    }
    std::string listing, error;
    // A refusal must come with a reason. An accepted program must survive the round trip byte for
    // byte.
    if (mev::Disassemble(f, &listing, &error)) {
      ++listed;
      mev::AsmResult back = mev::Assemble(listing);
      ASSERT_TRUE(back.ok) << back.Report();
      ASSERT_EQ(back.bytes, f) << listing;
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  // The mutations must leave enough files loadable and listable for the run to mean something.
  EXPECT_GT(loaded, 200);
  EXPECT_GT(listed, 100);
}

}  // namespace
