// The CV5_MSGBOX answer script: keyed captions, answers in order, defaults, bad input.
#include "platform/msgbox.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

TEST(UnexpectedBoxes, ABoxNoTestExpectedFailsTheTestThatRaisedIt) {
  // The test program's own handler is in place: no recorder was installed here.
  EXPECT_NONFATAL_FAILURE(plat::MessageBox("caption", "text", plat::MsgButtons::Ok),
                          "unexpected message box: caption: text");
}

TEST(MessageBoxDeathTest, TheHundredthDefaultAnswerIsLoggedAndEndsTheRunWithCode3) {
  // A fresh process, so that no earlier box has used up defaults.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  unsetenv("CV5_MSGBOX");
  plat::SetMsgBoxHandler({});
  EXPECT_EXIT(
      {
        for (int i = 1; i <= 200; ++i) plat::MessageBox("c", "box " + std::to_string(i), MsgButtons::Ok);
        std::exit(0);
      },
      testing::ExitedWithCode(3), "msgbox: c: box 99 -> ok\nmsgbox: c: box 100 -> ok\nmsgbox: 100 boxes");
}
