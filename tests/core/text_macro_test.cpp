// Name macros: the table's prefix search, each macro's text from the daughter and the parent (and
// empty while they do not exist), and the expansion walk with its edge cases and bounds.
#include "core/text_macro.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/musume.h"
#include "model/oya.h"
#include "platform/big5.h"

namespace {

std::string Expand(const std::string& utf8, size_t size = kTextExpandSize) {
  char out[1024];
  std::memset(out, 'X', sizeof out);
  EXPECT_EQ(ExpandTextMacro(plat::Utf8ToBig5(utf8).c_str(), out, size), 0);
  return plat::Big5ToUtf8(out);
}

std::string Macro(int id) {
  char out[kTextMacroSize];
  GetTextMacro(id, out);
  return plat::Big5ToUtf8(out);
}

class TextMacroTest : public ::testing::Test {
 protected:
  TextMacroTest() {
    cMusume = &girl_;
    cOya = &parent_;
    girl_.SetFamilyName(B5("佐藤"));
    girl_.SetGivenName(B5("美雪"));
  }
  ~TextMacroTest() override {
    cMusume = nullptr;
    cOya = nullptr;
  }
  Musume girl_;
  Oya parent_;
};

TEST_F(TextMacroTest, ExpansionReplacesNamesAndKeepsOnePercentForTheRest) {
  const struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"%女兒的名字%", "美雪"},
      {"我是%女兒的姓%%女兒的名字%。", "我是佐藤美雪。"},
      {"她叫%女兒的名字%", "她叫美雪"},  // a macro at the very end of the text
      {"100%%", "100%"},
      {"%abc%", "%"},
      {"abc%def", "abc"},         // an unclosed macro is dropped
      {"%女兒的名字%%", "美雪"},  // then an unclosed empty macro
      {"%%%女兒的姓%", "%佐藤"},
      {"%女兒的名字之後%", "美雪"},  // the name begins with an entry name
      {"%女兒%", "%"},
      {"", ""},
      {"no macros here", "no macros here"},
  };
  for (const auto& c : cases) EXPECT_EQ(Expand(c.text), c.want) << c.text;
}

TEST_F(TextMacroTest, EveryMacroGivesItsText) {
  parent_.SetJobCategory(3);
  parent_.SetJobName(B5("課長"));
  parent_.SetTitleText(B5("爸爸"));
  const std::string kyuuyo = std::to_string(parent_.GetKyuuyo());
  const std::string bonus = std::to_string(parent_.GetBonus());
  const std::string base = std::to_string(parent_.GetBaseKyuuyo());
  EXPECT_EQ(Macro(1), "美雪");
  EXPECT_EQ(Macro(2), "佐藤");
  EXPECT_EQ(Macro(4), "信長");
  EXPECT_EQ(Macro(5), "爸爸");
  EXPECT_EQ(Macro(6), "公務員");
  EXPECT_EQ(Macro(7), "課長");
  EXPECT_EQ(Macro(8), kyuuyo);
  EXPECT_EQ(Macro(9), bonus);
  EXPECT_EQ(Macro(10), base);
  EXPECT_FALSE(kyuuyo.empty());
  EXPECT_EQ(Expand("%父親的稱呼%的%父親的職位%"), "爸爸的課長");
  EXPECT_EQ(Expand("%父親的基本薪水%元"), base + "元");
  EXPECT_EQ(Expand("%父母的職業項目%"), "公務員");
}

TEST_F(TextMacroTest, SchoolStageNamesTheSchool) {
  // The calendar sets the stage from the school term of its date.
  Calendar calendar;
  cCalendar = &calendar;
  const char* const want[] = {"小學生", "國中生", "高中生"};
  int seen = 0;
  for (int year = 2001; year <= 2009; ++year) {
    calendar.SetDate(year, 6, 1);
    int stage = -1;
    girl_.GetParamValue(0x500, &stage, nullptr, nullptr);
    ASSERT_GE(stage, 0);
    ASSERT_LE(stage, 2);
    seen |= 1 << stage;
    EXPECT_EQ(Macro(3), want[stage]) << year;
    EXPECT_EQ(Expand("%身分%"), want[stage]) << year;
  }
  cCalendar = nullptr;
  EXPECT_EQ(seen, 7);  // all three stages came up
}

TEST_F(TextMacroTest, SearchAndGetRefuseWhatIsNotInTheTable) {
  EXPECT_EQ(SearchTextMacro(B5("女兒的名字")), 1);
  EXPECT_EQ(SearchTextMacro(B5("父親的基本薪水")), 10);
  EXPECT_EQ(SearchTextMacro(B5("父親的薪水嗎")), 8);
  EXPECT_EQ(SearchTextMacro(B5("父親")), 0);
  EXPECT_EQ(SearchTextMacro(""), 0);
  EXPECT_EQ(SearchTextMacro(nullptr), 0);
  char out[kTextMacroSize] = "junk";
  EXPECT_EQ(GetTextMacro(0, out), nullptr);
  EXPECT_STREQ(out, "");
  std::strcpy(out, "junk");
  EXPECT_EQ(GetTextMacro(11, out), nullptr);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(GetTextMacro(1, out), out);
}

TEST(TextMacroAbsent, TextsAreEmptyWithoutDaughterAndParent) {
  ASSERT_EQ(cMusume, nullptr);
  ASSERT_EQ(cOya, nullptr);
  for (int id = 1; id <= kTextMacroCount; ++id) {
    char out[kTextMacroSize] = "junk";
    EXPECT_EQ(GetTextMacro(id, out), out);
    EXPECT_STREQ(out, "") << id;
  }
  EXPECT_EQ(Expand("[%女兒的名字%][%父親的薪水%]"), "[][]");
}

TEST_F(TextMacroTest, ExpansionStaysInItsBufferAndCutsAtACharacter) {
  // 14-byte family names from 10-byte macros: a 250-byte text would expand to 350 bytes.
  girl_.SetFamilyName(B5("長谷川長谷川長"));
  std::string text;
  while (text.size() + 10 <= 250) text += "%女兒的姓%";
  const std::string big5 = plat::Utf8ToBig5(text);
  ASSERT_LE(big5.size(), 255u);
  char out[kTextExpandSize + 16];
  std::memset(out, 'X', sizeof out);
  ExpandTextMacro(big5.c_str(), out, kTextExpandSize);
  const size_t n = std::strlen(out);
  EXPECT_LE(n, kTextExpandSize - 1);
  EXPECT_EQ(out[kTextExpandSize], 'X');  // nothing written past the buffer
  EXPECT_EQ(n % 2, 0u);                  // whole two-byte characters only
  EXPECT_EQ(plat::Big5ToUtf8(out).find("\xEF\xBF\xBD"), std::string::npos);
  // A 10-byte buffer takes the first name whole and cuts the second at a character.
  EXPECT_EQ(Expand("%女兒的姓%%女兒的姓%", 10), "長谷川長");
  // A macro name past 63 bytes is cut; what is left is still looked up.
  EXPECT_EQ(Expand("%" + std::string(70, 'x') + "%"), "%");
  EXPECT_EQ(Expand("%女兒的名字" + std::string(70, 'y') + "%!"), "美雪!");
  // A lead byte at the very end ends the text.
  char cut[8];
  ExpandTextMacro("ab\xA4", cut, sizeof cut);
  EXPECT_STREQ(cut, "ab");
  ExpandTextMacro("%\xA4", cut, sizeof cut);
  EXPECT_STREQ(cut, "");
}

}  // namespace
