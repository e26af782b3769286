// The start-up chain in-process on the sample game: the shared windows the boot task leaves open for
// the whole run, and the logo's five seconds counted from the start of its voice.
#include <gtest/gtest.h>

#include "core/tsks_task.h"
#include "support/sample_app.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

class StartChainApp : public SampleAppTest {};

TEST_F(StartChainApp, BootLeavesTheCalendarCommandBarAndCustomStatusOpen) {
  Start();
  ASSERT_TRUE(UntilTask(0x01, 10));
  ASSERT_NE(cWinMan, nullptr);
  EXPECT_EQ(cWinMan->GetKind(CalWinHandle), WinKindNumber(WinKind::CalWin));
  EXPECT_EQ(cWinMan->GetKind(CmdBarWinHandle), WinKindNumber(WinKind::CmdBarWin));
  EXPECT_EQ(cWinMan->GetKind(CstWinHandle), WinKindNumber(WinKind::CstWin));
  EXPECT_EQ(cWinMan->IsActive(CalWinHandle), 0);
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 0);
  // The custom status panel waits off screen.
  int x = 0, y = 0, w = 0, h = 0;
  cWinMan->GetRect(CstWinHandle, &x, &y, &w, &h);
  EXPECT_GE(x, 800);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(StartChainApp, TheLogoStaysFiveSecondsAfterItsVoiceBegins) {
  Start();
  ASSERT_TRUE(UntilTask(0x01, 10));
  auto logo_state = [] {
    Tsks_task* t = nullptr;
    return cTsks->Search(0x01, &t) == 0 ? t->GetState() : -1;
  };
  ASSERT_TRUE(Until([&] { return logo_state() == 16; }, 200));
  int frames = 0;
  while (logo_state() == 16 && frames < 1000) {
    Frames(1);
    ++frames;
  }
  // 60 frames a second under the fixed step: 300 frames are five seconds.
  EXPECT_GE(frames, 300);
  EXPECT_LE(frames, 302);
  ASSERT_TRUE(UntilTask(0x02, 400));
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
