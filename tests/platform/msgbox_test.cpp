// The CV5_MSGBOX answer script: keyed captions, answers in order, defaults, bad input.
#include "platform/msgbox.h"

#include <gtest/gtest.h>

using plat::MsgAnswer;
using plat::MsgButtons;

TEST(ScriptedAnswers, KeyedOrderedAndDefault) {
  plat::ScriptedAnswers a;
  ASSERT_TRUE(a.Parse("確認=no, yes ,cancel"));
  EXPECT_EQ(a.Answer("確認", MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(a.Answer("確認", MsgButtons::YesNo), MsgAnswer::No);  // keyed answers are reused
  EXPECT_EQ(a.Answer("other", MsgButtons::YesNo), MsgAnswer::Yes);
  EXPECT_EQ(a.Answer("other", MsgButtons::OkCancel), MsgAnswer::Cancel);
  EXPECT_EQ(a.DefaultCount(), 0);
  EXPECT_EQ(a.Answer("other", MsgButtons::YesNo), MsgAnswer::Yes);  // used up: the first button
  EXPECT_EQ(a.Answer("other", MsgButtons::Ok), MsgAnswer::Ok);
  EXPECT_EQ(a.DefaultCount(), 2);
}

TEST(ScriptedAnswers, AnswerNotOfferedTakesTheDefault) {
  plat::ScriptedAnswers a;
  ASSERT_TRUE(a.Parse("no"));
  EXPECT_EQ(a.Answer("x", MsgButtons::Ok), MsgAnswer::Ok);
}

TEST(ScriptedAnswers, EmptyCaptionKey) {
  plat::ScriptedAnswers a;
  ASSERT_TRUE(a.Parse("=cancel"));
  EXPECT_EQ(a.Answer("", MsgButtons::OkCancel), MsgAnswer::Cancel);
  EXPECT_EQ(a.Answer("x", MsgButtons::OkCancel), MsgAnswer::Ok);
}

TEST(ScriptedAnswers, BadWordIsAnError) {
  plat::ScriptedAnswers a;
  std::string err;
  EXPECT_FALSE(a.Parse("yes,maybe", &err));
  EXPECT_NE(err.find("maybe"), std::string::npos);
}
