// Big5 conversion: literals, escaped 0x81 pairs, the boundary fallback rule and trail bytes 0x5C.
#include "platform/big5.h"

#include <gtest/gtest.h>

TEST(Big5, LiteralsRoundTrip) {
  struct Case {
    const char* utf8;
    std::string big5;
  };
  const Case cases[] = {
      {"ASCII 123", "ASCII 123"},
      {"確認", "\xBD\x54\xBB\x7B"},
      {"西川大橋", "\xA6\xE8\xA4\x74\xA4\x6A\xBE\xF4"},
      {"要結束Corvanta５嗎？",
       "\xAD\x6E\xB5\xB2\xA7\xF4"
       "Corvanta"
       "\xA2\xB4\xB6\xDC\xA1\x48"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::Utf8ToBig5(c.utf8), c.big5) << c.utf8;
    EXPECT_EQ(plat::Big5ToUtf8(c.big5), c.utf8) << c.utf8;
  }
}

TEST(Big5, EscapedPairsPassThrough) {
  EXPECT_EQ(plat::Utf8ToBig5("a\x81\x69"
                             "b"),
            std::string("a\x81\x69"
                        "b"));
  EXPECT_EQ(std::string(B5("\x81\x57")), std::string("\x81\x57"));
}

TEST(Big5, RefusedPairsUseTheFallbackRule) {
  EXPECT_EQ(plat::Big5ToUtf8("\x81\x41"), "、");
  EXPECT_EQ(plat::Big5ToUtf8("\x81\x42"), "。");
  EXPECT_EQ(plat::Big5ToUtf8("\x81\x69"), "（");
  EXPECT_EQ(plat::Big5PairToUnicode(0xFE, 0xFE), U'\uFFFD');
  EXPECT_EQ(plat::Big5ToUtf8("x\xA4"), "x\xEF\xBF\xBD");  // lone lead byte at the end
}

TEST(Big5, TrailBackslashStaysInsideTheCharacter) {
  // 許 is A4 5C in Big5: its trail byte is '\'.
  std::string b = plat::Utf8ToBig5("許");
  ASSERT_EQ(b, "\xB3\x5C");
  EXPECT_EQ(plat::Big5ToUtf8(b + "\\x"), "許\\x");
}

TEST(Big5, CachedLiteralIsStable) {
  const char* a = B5("確認");
  const char* b = B5("確認");
  EXPECT_EQ(a, b);
}
