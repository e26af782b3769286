// The assembler: byte-exact encodings, its refusals with line and column, the listing's round trip,
// the command table's rows and the cvtool commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "script/mev_commands.h"
#include "script/mev_format.h"
#include "script_harness.h"
#include "support/tool_run.h"

namespace {

// The u32 at byte 12 of the header is the offset of the code, so this drops the header, pool and
// label table and keeps the rest through the last byte. The file must come from a successful
// assembly, since an empty vector has no byte 12 to read.
std::vector<uint8_t> CodeOf(const std::vector<uint8_t>& f) {
  return std::vector<uint8_t>(f.begin() + mev::ReadU32(&f[12]), f.end());
}

// Encodes an integer literal: token 0xB0, then the value as 32 bits, low byte first. Callers pass
// hundredths, as the assembler stores numbers: source 2 is Lit(200), B0 C8 00 00 00, and -1.5 is
// Lit(-150), B0 6A FF FF FF.
std::vector<uint8_t> Lit(int32_t v) { return {0xB0, uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

TEST(Assembler, FileLayoutAndByteForms) {
  mev::AsmResult r = mev::Assemble("*TOP\nA = -1.5\nS$ = \"x\" + STR$(A)\nGOTO *TOP, 2\nWait 15 : END\n");
  ASSERT_TRUE(r.ok) << r.Report();
  const std::vector<uint8_t>& f = r.bytes;
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MEV0");
  // Pool from 16 in order of first use: "TOP", "A", "S$", "x".
  const char pool[] = "TOP\0A\0S$\0x";
  ASSERT_EQ(mev::ReadU32(&f[4]), 16u);
  EXPECT_EQ(0, std::memcmp(&f[16], pool, sizeof pool));
  // sizeof pool includes the literal's closing NUL, which doubles as the terminator of "x": 4 + 2
  // + 3 + 2 = 11 bytes. The label table therefore starts at 27 and the code at 43.
  uint32_t labels = mev::ReadU32(&f[8]);
  EXPECT_EQ(labels, 16u + sizeof pool);
  EXPECT_EQ(mev::ReadU32(&f[labels]), 0u);      // TOP at code 0
  EXPECT_EQ(mev::ReadU32(&f[labels + 4]), 0u);  // name offset 0
  // The table ends with 0xFFFFFFFF where the next label's code offset would stand. The code begins
  // 16 bytes after the table start, so this end mark takes up as much room as a real 8-byte entry.
  EXPECT_EQ(mev::ReadU32(&f[labels + 8]), 0xFFFFFFFFu);
  EXPECT_EQ(mev::ReadU32(&f[12]), labels + 16);
  // An integer variable is 0xB2 plus the pool offset of its name: A sits at 4, right behind "TOP"
  // and its NUL. By the same count S$ is 6 and "x" is 9 in the bytes below.
  std::vector<uint8_t> want = {0xB2, 4, 0, 0, 0, 0xA2};
  auto lit = Lit(-150);
  want.insert(want.end(), lit.begin(), lit.end());
  // The leading 0xBF ends the line A = -1.5. Then 0xB3 marks a string variable and 0xB1 a string
  // literal, each followed by its pool offset, and 0xAF introduces the label operand of GOTO.
  for (uint8_t b : {0xBF, 0xB3, 6, 0, 0, 0,    0xA2, 0xB1, 9,    0, 0, 0, 0xA6, 0xD0, 0xAB,
                    0xB2, 4,    0, 0, 0, 0xAC, 0xBF, 0x82, 0xAF, 0, 0, 0, 0,    0xAD})
    want.push_back(b);
  lit = Lit(200);
  want.insert(want.end(), lit.begin(), lit.end());
  // Command codes are stored low byte first, so Wait, 0x1420 in the command table, appears as 0x20
  // 0x14.
  for (uint8_t b : {0xBF, 0x20, 0x14}) want.push_back(b);
  lit = Lit(1500);
  want.insert(want.end(), lit.begin(), lit.end());
  // The colon has its own token, 0x9F, and no 0xBF comes before it: 0xBF closes a source line, not
  // a statement. 0xBE ends the code.
  for (uint8_t b : {0x9F, 0x8E, 0xBF, 0xBE}) want.push_back(b);
  EXPECT_EQ(CodeOf(f), want);
  EXPECT_EQ(mev::Assemble("*TOP\nA = -1.5\nS$ = \"x\" + STR$(A)\nGOTO *TOP, 2\nWait 15 : END\n").bytes, f)
      << "the same source gives the same bytes";
}

// Checks the one-byte keyword tokens in context. The lambda returns empty code when assembly
// fails, after reporting the diagnostics.
TEST(Assembler, StatementTokensAndBlocks) {
  auto code = [](const char* src) {
    mev::AsmResult r = mev::Assemble(src);
    EXPECT_TRUE(r.ok) << r.Report();
    return r.ok ? CodeOf(r.bytes) : std::vector<uint8_t>{};
  };
  std::vector<uint8_t> v = code("FOR I = 1 TO 2 STEP 3\nNEXT I\nPOKE 1, 2");
  std::vector<uint8_t> want = {0x89, 0xB2, 0, 0, 0, 0, 0xA2};
  for (int x : {100})
    for (uint8_t b : Lit(x)) want.push_back(b);
  want.push_back(0x8A);
  for (uint8_t b : Lit(200)) want.push_back(b);
  want.push_back(0x8B);
  for (uint8_t b : Lit(300)) want.push_back(b);
  for (uint8_t b : {0xBF, 0x8C, 0xB2, 0, 0, 0, 0, 0xBF, 0x91}) want.push_back(b);
  for (uint8_t b : Lit(100)) want.push_back(b);
  want.push_back(0xAD);
  for (uint8_t b : Lit(200)) want.push_back(b);
  want.push_back(0xBF);
  want.push_back(0xBE);
  EXPECT_EQ(v, want);

  // The first line chains two ELSE parts behind blocks, the second puts two statements on an IF
  // line. Head and tail are compared separately, from the front and from the back of the code.
  v = code("IF 1 = 1 THEN {\n} ELSE {\n} ELSE END\nIF 1 < 2 THEN END : CLEAR");
  // Equality in a condition uses the same 0xA2 as assignment. 0x93 and 0x94 are the braces; a
  // closing brace is followed directly by 0x88 for ELSE, with no line end between them.
  std::vector<uint8_t> head = {0x86};
  for (uint8_t b : Lit(100)) head.push_back(b);
  head.push_back(0xA2);
  for (uint8_t b : Lit(100)) head.push_back(b);
  for (uint8_t b : {0x87, 0x93, 0xBF, 0x94, 0x88, 0x93, 0xBF, 0x94, 0x88, 0x8E, 0xBF}) head.push_back(b);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), v.begin()));
  std::vector<uint8_t> tail = {0x87, 0x8E, 0x9F, 0x97, 0xBF, 0xBE};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), v.end() - tail.size()));
}

// One source that must not assemble, with the place and wording of its first error. Lines and
// columns count from 1; message_part needs to be only a piece of the message.
struct Refusal {
  const char* src;
  int line, col;
  const char* message_part;
};

// A wrong operand list is reported at the command name, column 1, while a bad value is reported at
// the value itself: in "GetSelRnd 5, 3, A, B" the 3 stands at column 14. The limit on numbers
// comes from the hundredths: 21474836.48 becomes 2147483648, one more than a signed 32-bit integer
// holds. An unclosed block is reported at its opening brace.
const Refusal kRefusals[] = {
    {"Wait", 1, 1, "Wait takes i [, i]"},
    {"Wait 1, 2, 3", 1, 1, "Wait takes"},
    {"GetGosubBank 5", 1, 1, "GetGosubBank takes I"},
    {"StrCmp A, \"b\", C", 1, 1, "StrCmp takes"},
    {"FaceLTalk \"v\", 1", 1, 1, "FaceLTalk takes s [, i, i]"},
    {"GetSelRnd 5, 3, A, B", 1, 14, "count does not match"},
    {"GetSelRnd 9, 9, A, B, C, D, E, F, G, H, I", 1, 1, "GetSelRnd takes"},
    {"wait 5", 1, 1, "did you mean Wait?"},
    {"Frobnicate 1", 1, 1, "unknown command"},
    {"POKE 0, 1 2", 1, 11, "unexpected"},
    {"A = \"x\"", 1, 5, "a string where an integer is expected"},
    {"S$ = 1", 1, 6, "an integer where a string is expected"},
    {"A = 1 + -B", 1, 9, "unary minus"},
    {"A = 1.234", 1, 5, "more than two decimals"},
    {"A = 99999999", 1, 5, "out of range"},
    {"PRINT 21474836.48", 1, 7, "out of range"},
    {"GOTO *NOWHERE", 1, 6, "undefined label"},
    {"*A\n*A", 2, 1, "defined twice"},
    {"IF 1 = 1 THEN {\nEND", 1, 15, "never closed"},
    {"}", 1, 1, "without an open block"},
    {"IF 1 = 1 THEN END\nELSE END", 2, 1, "ELSE only right behind"},
    {"IF 1 = 1 THEN {\n} ELSE IF 1 = 1 THEN {\n}", 2, 22, "no block inside"},
    {"S$ = \"\xED\x95\x9C\"", 1, 6, "has no Big5 form"},
    {"S$ = \"abc", 1, 6, "unterminated"},
    {"LET 5 = 1", 1, 5, "LET wants a variable"},
    {".bytes 256", 1, 8, "bytes 0-255"},
    {"A = 1\n.pool \"x\"", 2, 1, ".pool must come before"},
};

TEST(Assembler, RefusesWithLineAndColumn) {
  for (const Refusal& c : kRefusals) {
    mev::AsmOptions o;
    o.file = "bad.mvs";
    mev::AsmResult r = mev::Assemble(c.src, o);
    EXPECT_FALSE(r.ok) << c.src;
    ASSERT_FALSE(r.diagnostics.empty()) << c.src;
    const mev::Diagnostic* d = nullptr;
    // Warnings may come before the error, so the first diagnostic that is not a warning is the one
    // compared.
    for (const mev::Diagnostic& x : r.diagnostics)
      if (!x.warning && !d) d = &x;
    ASSERT_NE(d, nullptr) << c.src;
    EXPECT_EQ(d->line, c.line) << c.src << "\n" << r.Report();
    EXPECT_EQ(d->col, c.col) << c.src << "\n" << r.Report();
    EXPECT_NE(d->message.find(c.message_part), std::string::npos) << c.src << "\n" << r.Report();
    // rfind with position 0 can match only at the start, so this checks that the report opens with
    // the file name given in the options.
    EXPECT_EQ(r.Report().rfind("bad.mvs:", 0), 0u);
  }
}

TEST(Assembler, NestingLimits) {
  std::string deep = "A = " + std::string(16, '(') + "1" + std::string(16, ')');
  EXPECT_TRUE(mev::Assemble(deep).ok);
  mev::AsmResult r = mev::Assemble("A = " + std::string(17, '(') + "1" + std::string(17, ')'));
  ASSERT_FALSE(r.ok);
  // "A = " fills four columns, so the 17th parenthesis, the first one too many, stands at column
  // 21.
  EXPECT_EQ(r.diagnostics[0].col, 4 + 17);
  EXPECT_NE(r.diagnostics[0].message.find("16 nested"), std::string::npos);
  // A function's parenthesis counts as a level too.
  EXPECT_FALSE(mev::Assemble("A = ABS" + std::string(17, '(') + "1" + std::string(17, ')')).ok);
}

TEST(Assembler, PartialOptionalGroupIsRefused) {
  // FaceLTalk s [, i, i]: the group is all or nothing.
  EXPECT_FALSE(mev::Assemble("FaceLTalk \"v\", 1").ok);
  EXPECT_TRUE(mev::Assemble("FaceLTalk \"v\", 1, 2").ok);
  EXPECT_TRUE(mev::Assemble("FaceLTalk \"v\"").ok);
  EXPECT_TRUE(mev::Assemble("BouSetEnemy 1, 2, 3, 4").ok);
  EXPECT_FALSE(mev::Assemble("BouSetEnemy 1, 2, 3").ok);
  std::string sel = "SelOpen 1, R";
  // Builds a SelOpen with exactly 16 choices, the largest accepted number; one more choice below
  // must fail.
  for (int i = 0; i < 16; ++i) sel += ", \"c\"";
  EXPECT_TRUE(mev::Assemble(sel).ok);
  EXPECT_FALSE(mev::Assemble(sel + ", \"d\"").ok) << "at most 16 choices";
}

// The two names agree in their first 21 characters and differ only in the 22nd, and the string is
// 300 characters long. The result must stay ok with exactly two warnings.
TEST(Assembler, WarningsDoNotFail) {
  mev::AsmResult r =
      mev::Assemble("ABCDEFGHIJKLMNOPQRSTU1 = 1\nABCDEFGHIJKLMNOPQRSTU2 = 2\nS$ = \"" + std::string(300, 'x') + "\"");
  EXPECT_TRUE(r.ok);
  int warnings = 0;
  for (const mev::Diagnostic& d : r.diagnostics) warnings += d.warning;
  EXPECT_EQ(warnings, 2);
}

TEST(CommandTable, RowsPerTableAndUniqueCodesAndNames) {
  int per[13] = {};
  std::set<uint16_t> codes;
  std::set<std::string> names;
  for (const mev::CommandInfo& c : mev::Commands()) {
    uint8_t b0 = c.code & 0xFF, b1 = c.code >> 8;
    // The low byte comes first in the code. Keeping it within 0x20-0x7F separates commands from
    // the statement and operand tokens pinned above, which are all 0x82 or higher.
    ASSERT_TRUE(b0 >= 0x20 && b0 <= 0x7F) << c.name;
    ASSERT_TRUE(b1 >= 0x10 && b1 <= 0xCF) << c.name;
    // The high nibble of the high byte is the table number: Wait, 0x1420, counts for table 1. The
    // range check above keeps the index within 1-12, so slot 0 stays unused.
    ++per[b1 >> 4];
    EXPECT_TRUE(codes.insert(c.code).second) << c.name;
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    EXPECT_TRUE(mev::SignatureAccepts(c.signature, "") || std::strchr(c.signature, 'i') ||
                std::strchr(c.signature, 'I') || std::strchr(c.signature, 's') || std::strchr(c.signature, 'S') ||
                std::strchr(c.signature, 'v'));
  }
  // The counts add up to the 367 checked below, so a new command needs both its table's count and
  // the total changed.
  const int want[13] = {0, 15, 30, 26, 47, 49, 20, 2, 12, 26, 62, 31, 47};
  for (int t = 1; t <= 12; ++t) EXPECT_EQ(per[t], want[t]) << "table 0x" << std::hex << t << "_";
  EXPECT_EQ(mev::Commands().size(), 367u);
  EXPECT_EQ(mev::FindCommand("Wait")->code, 0x1420);
  EXPECT_STREQ(mev::FindCommand(uint16_t{0x9A22})->name, "MsgPrintLn");
}

// In a raw string the backslashes and \x{81 69} reach the assembler untouched, but a closing
// parenthesis directly followed by a quote would end the literal. .extern lets GOTO name a label
// that is not defined here, and .raw lets through a GetSelRnd whose count does not match its
// variables.
const char* kRoundTrip = R"(; a script that uses every statement form
.extern *ELSEWHERE
*START
CLEAR
A = 1 + 2 * 3 - (4 / 2) % 3
LET B = -A + RND(5) + PEEK(0) + INT(2.5) + ABS(-1) + SGN(A) + VAL("1.5") + LEN(S$)
S$ = "值=""" + STR$(PEEK(0)) + HEX$(255) + "\x{81 69}" + "a\b"
LET T$ = S$
%"odd name" = 2
$"odd str" = "x"
IF A >= 9 THEN {
  IF B <> 0 THEN POKE 1, 1 : POKE 2, 2
} ELSE {
  POKE 1, 2
} ELSE POKE 3, 3
FOR I = 1 TO 10 STEP 0.5 : NEXT I
ON A GOTO *START, *SUB
ON 2 GOSUB *SUB
GOSUB *SUB
GOTO *ELSEWHERE, 3
PRINT 1, -2.25, "x", A, S$
LOAD "t\b" : RUN "t\c", 3
Wait 15, 0
StrNum S$, A, 5
GetSelRnd 5, 2, X, Y
.raw GetSelRnd 5, 3, X
.raw 0x2005 1, "a"
.bytes 0x01, 0x02, @"x", @*START
RETURN
*SUB
END
)";

TEST(Listing, AssemblesBackToTheSameBytesBothMagics) {
  for (bool mex : {false, true}) {
    mev::AsmOptions o;
    o.mex = mex;
    mev::AsmResult r = mev::Assemble(kRoundTrip, o);
    ASSERT_TRUE(r.ok) << r.Report();
    std::string listing, error;
    ASSERT_TRUE(mev::Disassemble(r.bytes, &listing, &error)) << error;
    // Assembled without options on purpose: the listing itself has to carry .mex for the second
    // pass to give the same bytes.
    mev::AsmResult back = mev::Assemble(listing);
    ASSERT_TRUE(back.ok) << back.Report() << listing;
    EXPECT_EQ(back.bytes, r.bytes) << listing;
    EXPECT_NE(listing.find("IF A >= 9 THEN {"), std::string::npos) << listing;
    EXPECT_NE(listing.find("} ELSE POKE 3, 3"), std::string::npos) << listing;
    EXPECT_NE(listing.find("GetSelRnd 5, 2, X, Y"), std::string::npos) << listing;
    EXPECT_EQ(listing.find(".mex") != std::string::npos, mex);
  }
}

TEST(Listing, HandMadeCodeAndMalformedFiles) {
  // Code the statement syntax cannot express comes back as .bytes, labels in the middle of a line too.
  mev::AsmResult r = mev::Assemble(
      ".bytes 0x91, 0xB0, 0, 0, 0, 0, 0xAD\n*MID\n.bytes 0xB0, 1, 0, 0, 0, 0xB0, 2, 0, 0, 0, 0xBF\n.noend");
  ASSERT_TRUE(r.ok) << r.Report();
  std::string listing, error;
  ASSERT_TRUE(mev::Disassemble(r.bytes, &listing, &error)) << error;
  EXPECT_EQ(mev::Assemble(listing).bytes, r.bytes) << listing;
  EXPECT_NE(listing.find(".noend"), std::string::npos);

  std::vector<uint8_t> f = ScriptHarness::Compile("A = 1");
  // Twelve bytes stop just short of the code offset in the header, so the file is too short to be
  // read.
  std::vector<uint8_t> cut(f.begin(), f.begin() + 12);
  EXPECT_FALSE(mev::Disassemble(cut, &listing, &error));
  std::vector<uint8_t> magic = f;
  magic[3] = '1';
  EXPECT_FALSE(mev::Disassemble(magic, &listing, &error));
  EXPECT_NE(error.find("magic"), std::string::npos);
}

// ---- cvtool ----------------------------------------------------------------------------------------

std::string Tool() { return std::string(CV5_BUILD_DIR) + "/cvtool"; }

int Sh(const std::string& cmd, std::string* out = nullptr) {
  ToolRun r = RunCommand(cmd);
  if (out) *out = r.out;
  return r.code;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only x.BBN is built with --mex; b.BBN is rebuilt from its listing without the flag and must
// still match. Both builds then run in the engine and must leave the same cells.
TEST(Cvtool, MevUnmevRoundTripRunsInTheEngine) {
  std::string dir = ::testing::TempDir() + "/mevtool";
  ASSERT_EQ(Sh("mkdir -p " + dir), 0);
  {
    std::ofstream src(dir + "/a.mvs");
    src << "; sets cells\nFOR I = 1 TO 4\n POKE I, I * I\nNEXT I\nS$ = \"女兒\"\nPOKE 0, LEN(S$)\n";
  }
  std::string out;
  ASSERT_EQ(Sh(Tool() + " mev " + dir + "/a.mvs " + dir + "/a.BBN", &out), 0) << out;
  ASSERT_EQ(Sh(Tool() + " mev " + dir + "/a.mvs " + dir + "/x.BBN --mex", &out), 0) << out;
  ASSERT_EQ(Sh(Tool() + " unmev " + dir + "/x.BBN > " + dir + "/b.mvs", &out), 0) << out;
  ASSERT_EQ(Sh(Tool() + " mev " + dir + "/b.mvs " + dir + "/b.BBN", &out), 0) << out;
  EXPECT_EQ(ReadFile(dir + "/b.BBN"), ReadFile(dir + "/x.BBN"));

  ScriptHarness h;
  h.Install("a", ReadFile(dir + "/a.BBN"));
  h.Install("x", ReadFile(dir + "/x.BBN"));
  for (const char* name : {"a", "x"}) {
    cMeveSys->ClearWork();
    ASSERT_EQ(cMeveSys->Load(0, name), 0);
    cMeveSys->Run(0);
    h.Frame();
    // Cell 0 holds LEN of the two characters, counted in bytes: two Big5 bytes each make 4, read
    // back as 400. Likewise 3 * 3 in cell 3 reads 900.
    EXPECT_EQ(h.Peek(0), 400);
    EXPECT_EQ(h.Peek(3), 900);
    EXPECT_EQ(h.Peek(4), 1600);
  }

  {
    std::ofstream bad(dir + "/bad.mvs");
    bad << "A = 1\nWait \"x\"\n";
  }
  EXPECT_EQ(Sh(Tool() + " mev " + dir + "/bad.mvs " + dir + "/bad.BBN", &out), 1);
  EXPECT_NE(out.find("bad.mvs:2:1: error:"), std::string::npos) << out;
  std::vector<uint8_t> broken = ReadFile(dir + "/a.BBN");
  // Keeps the 16-byte header and 4 bytes of the pool. The magic is intact, but the label and code
  // offsets now point past the end of the file.
  broken.resize(20);
  {
    std::ofstream o(dir + "/broken.BBN", std::ios::binary);
    o.write(reinterpret_cast<const char*>(broken.data()), broken.size());
  }
  EXPECT_EQ(Sh(Tool() + " unmev " + dir + "/broken.BBN", &out), 1);
  // A failed unmev prints a single line that names the file, with no partial listing.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("broken.BBN"), std::string::npos) << out;
}

}  // namespace
