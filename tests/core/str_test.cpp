// The STR parsing functions, STRicmp's extension rule and the text-table line transform.
#include "core/str.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/big5.h"

namespace {

TEST(StrTest, NumbersReturnCharactersUsed) {
  struct Case {
    const char* text;
    int value;
    int used;
  };
  const Case ints[] = {{"  -12,5", -12, 5},
                       {"\t+7", 7, 3},
                       {"42", 42, 2},
                       {"x", 0, 0},
                       {"  ,", 0, 2},
                       {"99999999999", 2147483647, 11},
                       {"-99999999999", -2147483647 - 1, 12}};
  for (const Case& c : ints) {
    int v = -1;
    EXPECT_EQ(STRgetInt(c.text, &v), c.used) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  const Case hexes[] = {{" 0x1F,", 0x1F, 5}, {"0XaB", 0xAB, 4}, {"ff", 0xFF, 2}, {"0xFFFFFFFF", -1, 10}};
  for (const Case& c : hexes) {
    int v = -1;
    EXPECT_EQ(STRgetHex(c.text, &v), c.used) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  double d = 0;
  EXPECT_EQ(STRgetReal(" -1.25,3", &d), 6);
  EXPECT_DOUBLE_EQ(d, -1.25);
  EXPECT_EQ(STRgetReal("3.5.1", &d), 3);  // at most one decimal point
  EXPECT_DOUBLE_EQ(d, 3.5);
  EXPECT_EQ(STRskipSpace(" \t x"), 3);
}

TEST(StrTest, TableFieldsParseFromARunningPosition) {
  const char* line = "  12,\t-3, 0x10, 2.5, \"\xA5\x5C\xAF\xE0\",7";
  int pos = 0, a = 0, b = 0, h = 0, last = 0;
  double r = 0;
  char text[16];
  pos += STRskipSpace(line + pos);
  pos += STRgetInt(line + pos, &a) + 1;
  pos += STRgetInt(line + pos, &b) + 1;
  pos += STRgetHex(line + pos, &h) + 1;
  pos += STRgetReal(line + pos, &r) + 1;
  pos += STRgetQuoted(line + pos, text, sizeof text) + 1;
  pos += STRgetInt(line + pos, &last);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  EXPECT_EQ(h, 16);
  EXPECT_DOUBLE_EQ(r, 2.5);
  EXPECT_STREQ(text, "\xA5\x5C\xAF\xE0");
  EXPECT_EQ(last, 7);
  EXPECT_EQ(line[pos], '\0');
}

TEST(StrTest, QuotedStopsAtLengthWithoutSplittingBig5) {
  char dst[16];
  const char* q = "\"ABCDEFGHIJ\"";
  EXPECT_EQ(STRgetQuoted(q, dst, 8), 8);  // the position of the H
  EXPECT_STREQ(dst, "ABCDEFG");
  EXPECT_EQ(STRgetQuoted(q, dst, 16), 12);  // after the closing quote
  EXPECT_STREQ(dst, "ABCDEFGHIJ");
  // "A" then two Big5 characters: with len 5 the second would need bytes 4 and 5, so it stops before.
  const char* b5 = " \"A\xA4\x40\xA4\x41\"";
  EXPECT_EQ(STRgetQuoted(b5, dst, 5), 5);
  EXPECT_STREQ(dst, "A\xA4\x40");
  // Not a quote: empty, the blanks counted.
  EXPECT_EQ(STRgetQuoted("  12", dst, 8), 2);
  EXPECT_STREQ(dst, "");
  // No closing quote: copied to the end.
  EXPECT_EQ(STRgetQuoted("\"ab", dst, 8), 3);
  EXPECT_STREQ(dst, "ab");
  // A lead byte before the end of the text ends it instead of taking the terminator as its trail.
  char guard[4] = {'"', 'x', '\xA4', '\0'};
  EXPECT_EQ(STRgetQuoted(guard, dst, 8), 2);
  EXPECT_STREQ(dst, "x");
  // A Big5 trail byte that is a quote stays inside the character.
  EXPECT_EQ(STRgetQuoted("\"\xA4\x22\"", dst, 8), 4);
  EXPECT_STREQ(dst, "\xA4\x22");
}

TEST(StrTest, IcmpIgnoresShortExtensionsAndCase) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  const Case cases[] = {
      {"Et\\A", "ET\\a", 0},
      {"abc", "ab", -1},
      {"ab", "abc", -1},
      {"ev\\x01.bm", "EV\\X01", 0},
      {"a.b.c", "a.b.d", 0},
      {"abcdef.g", "abcdef.hi", 0},
      {"a.b.c", "a.b", -1},
      {"abcd", "abce", -1},
      {"abce", "abcd", 1},
      {"xa", "ya", -1},
      {"za", "ya", 1},
      {"long.name", "long.name", 0},
      {"\xA4\x61", "\xA4\x41", 1},  // Big5 trail letters are not folded
  };
  for (const Case& c : cases) EXPECT_EQ(STRicmp(c.a, c.b), c.result) << c.a << " vs " << c.b;
  EXPECT_EQ(STRncmp("abc", "abd", 2), 0);
  EXPECT_EQ(STRncmp("abc", "abd", 3), -1);
  EXPECT_EQ(STRncmp("ab", "ab", 5), 0);
  EXPECT_EQ(STRncmp("\xB0", "a", 1), 1);  // unsigned bytes
}

TEST(StrTest, CopiesTakeTheSourceFirst) {
  char buf[16] = "xy";
  EXPECT_EQ(STRcat("abc", buf), 3);
  EXPECT_STREQ(buf, "xyabc");
  EXPECT_EQ(STRcpy("hello", buf), 5);
  EXPECT_STREQ(buf, "hello");
  char small[4];
  EXPECT_EQ(STRncpy("abcdef", small, 3), 3);
  EXPECT_STREQ(small, "abc");
  EXPECT_EQ(STRlen("abcd"), 4);
}

TEST(StrTest, LineTransformChangesEveryPrintableByteAndKeepsControls) {
  std::set<int> images;
  for (int b = 0; b < 256; ++b) {
    auto e = StrEncodeByte(static_cast<unsigned char>(b));
    if (b < 32) {
      EXPECT_EQ(e, b);
    } else {
      EXPECT_NE(e, b) << b;
      EXPECT_GE(e, 32) << b;
    }
    EXPECT_EQ(StrDecodeByte(e), b);
    images.insert(e);
  }
  EXPECT_EQ(images.size(), 256u);  // a permutation
  std::string plain = std::string("1,\"") + B5("女兒") + "\",\t-5";
  std::string stored = StrEncodeLine(plain);
  EXPECT_NE(stored, plain);
  std::string line = stored;
  EXPECT_EQ(STRdecodeLine(line.data()), 0);
  EXPECT_EQ(line, plain);
}

}  // namespace
