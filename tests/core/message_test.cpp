// The message helpers: ReportMessage follows the popup switch, ShowMessage always shows and returns
// the answer, and the shared buffer is formatted within its 1024 bytes and emptied by ClearMessage.
#include "core/message.h"

#include <gtest/gtest.h>

#include <string>

#include "support/msgbox_recorder.h"

namespace {

// Each test calls the message helpers while a MsgBoxRecorder stands in for the user, keeping the
// boxes and giving back queued answers. PopupSwitch is global and decides whether ReportMessage
// shows anything, so TearDown sets it to 1 again.
class MessageTest : public testing::Test {
 protected:
  void TearDown() override { PopupSwitch = 1; }
  MsgBoxRecorder boxes;
};

TEST_F(MessageTest, ReportShowsOnlyWhileTheSwitchIsOneShowAlways) {
  struct Case {
    int popup;
    bool report_shown;
  };
  // The values 2 and -1 show that only exactly 1 counts as on, not just any nonzero value.
  for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.popup);
    boxes.boxes.clear();
    PopupSwitch = c.popup;
    ReportMessage(B5("TPXload"), B5("'a'的讀取失敗了"));
    ASSERT_EQ(boxes.boxes.size(), c.report_shown ? 1u : 0u);
    if (c.report_shown) {
      EXPECT_EQ(boxes.boxes[0].caption, B5("TPXload"));
      EXPECT_EQ(boxes.boxes[0].TextUtf8(), "'a'的讀取失敗了");
      EXPECT_EQ(boxes.boxes[0].buttons, plat::MsgButtons::Ok);
    }
    // The answer is queued first, since ShowMessage returns during the call.
    boxes.answers.push_back(plat::MsgAnswer::Ok);
    EXPECT_EQ(ShowMessage("GRPcreate", "x"), plat::MsgAnswer::Ok);
    ASSERT_EQ(boxes.boxes.size(), c.report_shown ? 2u : 1u);
    EXPECT_EQ(boxes.boxes.back().caption, "GRPcreate");
    EXPECT_EQ(boxes.boxes.back().buttons, plat::MsgButtons::Ok);
  }
}

TEST_F(MessageTest, TheBufferHoldsAtMost1023BytesAndClears) {
  // The result is the shared buffer itself, so the next format overwrites text a caller still
  // points to.
  EXPECT_EQ(FormatMessage("%s(%04Xh)", "code", 0x1Bu), MessageBuffer);
  EXPECT_STREQ(MessageBuffer, "code(001Bh)");
  const std::string long_text(3000, 'x');
  FormatMessage("%s", long_text.c_str());
  EXPECT_EQ(std::string(MessageBuffer), long_text.substr(0, kMessageBufferSize - 1));
  ClearMessage();
  EXPECT_EQ(MessageBuffer[0], '\0');
}

}  // namespace
