// Integer and string expressions and the statements, driven by a table of {source, expected cells}.
#include "script_harness.h"
#include "support/param_name.h"

namespace {
// Runs each table row as a whole script in a fresh harness and compares memory cells afterwards.
// The script leaves its results with POKE, and the test reads them back with Peek once the run is
// over. A row also fails if the script is still running or has raised a message box, so a wrong
// value and a reported error both show up. Text results cannot go into a cell, so the last test
// reads string variables instead.
struct Case {
  const char* name;
  const char* src;
  // Cell number and the raw number expected in it. Values are held in hundredths: 2.5 * 2.5 is
  // 6.25 and reads 625. Cells left out are not checked, as with the random one in "rnd small".
  std::vector<std::pair<int, int32_t>> cells;
};
// Shown by its name in test output.
inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Operators run strictly left to right, so 1 + 2 * 3 is 9. Dividing by zero, or taking the
// remainder by it, leaves the left operand: 5 / 0 stays 5. A FOR body runs before its limit is
// tested, so 5 TO 1 runs once and leaves J at 6. ON with 0 or a number past its list falls through
// to the next statement.
const Case kCases[] = {
    {"no precedence", "POKE 0, 1 + 2 * 3\nPOKE 1, (1 + 2) * 3\nPOKE 2, 2 * (1 + 2)", {{0, 900}, {1, 900}, {2, 600}}},
    {"scaled multiply", "POKE 0, 2.5 * 2.5\nPOKE 1, 3 * 2.5\nPOKE 2, 0.5 * 0.5", {{0, 625}, {1, 750}, {2, 25}}},
    {"divide and remainder",
     "POKE 0, 10 / 4\nPOKE 1, 7.5 % 2\nPOKE 2, -7 % 2\nPOKE 3, 5 / 0\nPOKE 4, 5 % 0",
     {{0, 250}, {1, 150}, {2, -100}, {3, 500}, {4, 500}}},
    {"functions",
     "POKE 0, INT(-2.75)\nPOKE 1, SGN(-0.01)\nPOKE 2, ABS(-3)\nPOKE 3, SGN(0)\nPOKE 4, INT(2.99)",
     {{0, -200}, {1, -100}, {2, 300}, {3, 0}, {4, 200}}},
    {"peek", "POKE 7, 12.5\nPOKE 0, PEEK(7)\nPOKE 1, PEEK(1024) + PEEK(-1) + 1", {{0, 1250}, {1, 100}}},
    {"rnd small", "POKE 0, RND(0.01)\nPOKE 1, RND(1) + 1", {{0, 0}}},
    {"unary minus", "A = 4\nPOKE 0, -A + 1\nPOKE 1, (-A) * 2\nPOKE 2, -1.5", {{0, -300}, {1, -800}, {2, -150}}},
    {"val and len",
     "POKE 0, VAL(\"12.345\")\nPOKE 1, VAL(\"-3\")\nPOKE 2, VAL(\"1.2.3\")\nPOKE 3, VAL(\"\")\n"
     "POKE 4, LEN(\"abc\" + \"de\")\nPOKE 5, VAL(\"  - 4.5x\")",
     {{0, 1234}, {1, -300}, {2, 120}, {3, 0}, {4, 500}, {5, -450}}},
    {"variables", "A = 3\nB = A * A + 1\nLET C = B - A\nPOKE 0, C", {{0, 700}}},
    {"string pieces", "S$ = \"ab\" + STR$(-0.5) + HEX$(-1) + STR$(100)\nPOKE 0, LEN(S$)", {{0, (2 + 5 + 8 + 3) * 100}}},
    {"if single line",
     "A = 2\nIF A = 2 THEN POKE 0, 1 : POKE 1, 1\nIF A > 2 THEN POKE 2, 1 : POKE 3, 1\nPOKE 4, 1",
     {{0, 100}, {1, 100}, {2, 0}, {3, 0}, {4, 100}}},
    {"if blocks",
     "A = 1\nIF A <> 1 THEN {\n POKE 0, 1\n IF A = 1 THEN {\n  POKE 1, 1\n }\n} ELSE {\n POKE 2, 1\n}\n"
     "IF A >= 1 THEN {\n POKE 3, 1\n} ELSE {\n POKE 4, 1\n}\nIF A <= 0 THEN {\n POKE 5, 1\n} ELSE POKE 6, 1",
     {{0, 0}, {1, 0}, {2, 100}, {3, 100}, {4, 0}, {5, 0}, {6, 100}}},
    {"for loops",
     "S = 0\nFOR I = 1 TO 2 STEP 0.5\n S = S + I\nNEXT I\nPOKE 0, S\nPOKE 1, I\n"
     "N = 0\nFOR J = 5 TO 1\n N = N + 1\nNEXT J\nPOKE 2, N\nPOKE 3, J\n"
     "N = 0\nFOR K = 3 TO 1 STEP -1\n N = N + K\nNEXT K\nPOKE 4, N",
     {{0, 450}, {1, 250}, {2, 100}, {3, 600}, {4, 600}}},
    {"gosub and return", "GOSUB *SUB\nPOKE 1, PEEK(0) + 1\nEND\n*SUB\nPOKE 0, 5\nRETURN", {{0, 500}, {1, 600}}},
    {"on goto",
     "ON 2 GOTO *A, *B\nPOKE 0, 9\nEND\n*A\nPOKE 1, 1\nEND\n*B\nPOKE 2, 1\nON 0 GOTO *A, *B\nON 3 GOSUB *A, *B\n"
     "POKE 3, 1",
     {{0, 0}, {1, 0}, {2, 100}, {3, 100}}},
    {"on gosub", "ON 1 GOSUB *S\nPOKE 1, 1\nEND\n*S\nPOKE 0, 1\nRETURN", {{0, 100}, {1, 100}}},
    {"clear keeps work", "A = 5\nPOKE 0, 1\nCLEAR\nPOKE 1, A", {{0, 100}, {1, 0}}},
    {"two literals in a row",
     ".bytes 0x91, 0xB0, 0, 0, 0, 0, 0xAD, 0xB0, 100, 0, 0, 0, 0xB0, 200, 0, 0, 0, 0xBF",
     {{0, 200}}},
    {"function without parenthesis",
     ".bytes 0x91, 0xB0, 0, 0, 0, 0, 0xAD, 0xC3, 0xB0, 0x9C, 0xFF, 0xFF, 0xFF, 0xBF",
     {{0, -100}}},
};

class Expressions : public ::testing::TestWithParam<Case> {};

TEST_P(Expressions, LeavesTheExpectedCells) {
  ScriptHarness h;
  h.RunMain(GetParam().src);
  EXPECT_FALSE(cMeveSys->IsRunning());
  for (auto [cell, value] : GetParam().cells) EXPECT_EQ(h.Peek(cell), value) << "cell " << cell;
  EXPECT_TRUE(h.boxes.boxes.empty()) << h.BoxLog();
}

INSTANTIATE_TEST_SUITE_P(Table, Expressions, ::testing::ValuesIn(kCases), kByCaseName);

// A whole number prints without decimals and a fraction with two, so 2.5 gives "2.50". HEX$ drops
// the fraction first: 2.99 gives "2", and -1 gives eight digits.
TEST(Expressions, StringTextForms) {
  ScriptHarness h;
  h.RunMain(
      "A$ = STR$(-0.5)\nB$ = STR$(100) + \",\" + STR$(2.5) + \",\" + STR$(-1.25) + \",\" + STR$(-0.05)\n"
      "C$ = HEX$(2.99) + HEX$(-1) + HEX$(255)\n");
  EXPECT_EQ(h.StrVar("A$"), "-0.50");
  EXPECT_EQ(h.StrVar("B$"), "100,2.50,-1.25,-0.05");
  EXPECT_EQ(h.StrVar("C$"), "2FFFFFFFFFF");
}
}  // namespace
