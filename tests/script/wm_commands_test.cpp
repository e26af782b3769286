// Assembled scripts that handle windows directly: a handle found by kind (and the refusal when none is
// open), moving and activating by handle, the upbringing-money window opened at its places and
// closed, and the variables cleared.
#include <gtest/gtest.h>

#include <string>

#include "window_script_fixture.h"
#include "windows/money_win.h"

namespace {

using WmCommandsTest = WindowScriptTest;

// Each case runs two scripts over one window: the first opens it and waits, so its place and
// handle can be checked, and the second moves and closes it.
TEST_F(WmCommandsTest, MoneyWindowOpensAtItsPlaceIsFoundByKindMovedAndClosed) {
  // First arguments 1, 2 and 0 expect fixed places, while 3 takes its x and y from the script.
  struct Case {
    const char* open;
    int x, y;
  } cases[] = {{"WmMoneyOpen 1", 600, 344},
               {"WmMoneyOpen 2", 624, 56},
               {"WmMoneyOpen 3, 10, 20", 10, 20},
               {"WmMoneyOpen 0", 600, 368}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    Start(std::string(c.open) + "\nWmGetHnd 24, h\nWait 3, 0\nEND\n");
    Frame();
    BaseWin* w = nullptr;
    ASSERT_EQ(cWinMan->SearchKind(WinKindNumber(WinKind::MoneyWin), &w), 0);
    int x, y, ww, hh;
    w->GetRect(&x, &y, &ww, &hh);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    // Script variables hold hundredths, so a handle of 7 reads back as 700.
    EXPECT_EQ(Var("h"), w->GetHandle() * 100);
    // Lets the Wait run out so the first script has ended before the next is loaded into bank 0.
    RunOut(20);
    Start("WmGetHnd 24, h\nWmMove h, 300, 200\nWmMoneyClose\nEND\n");
    Frame();
    w->GetRect(&x, &y, &ww, &hh);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    // Closing may take several frames, so w is not read again after this point.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NE(cWinMan->SearchKind(WinKindNumber(WinKind::MoneyWin), nullptr), 0) << "closed";
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WmCommandsTest, AKindThatIsNotOpenGivesZeroAndAReport) {
  // The variables start nonzero, so a zero afterwards shows that the command wrote it.
  Start("LET h = 5\nWmGetHnd 5, h\nLET a = 9\nLET b = 9\nWmClearVars 7, a, b\nEND\n");
  RunOut(5);
  EXPECT_EQ(Var("h"), 0);
  EXPECT_EQ(Var("a"), 0);
  EXPECT_EQ(Var("b"), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "指定種類(0005h)視窗控制權取得失敗");
  EXPECT_NE(boxes.boxes[0].CaptionUtf8().find("WmGetHnd"), std::string::npos);
}

TEST_F(WmCommandsTest, BadHandlesAreRefusedByTheManager) {
  // The LET comes last, so a becomes 100 only if the script carries on past all three bad handles.
  Start("WmMove 12345, 1, 1\nWmSetActive -1, 1\nWmMove 0, 1, 1\nLET a = 1\nEND\n");
  RunOut(5);
  EXPECT_EQ(Var("a"), 100);
}

TEST_F(WmCommandsTest, TheCalendarIsSwitchedOffAndGivenBackItsActiveFlag) {
  // Starting from both flags tells restoring the old value apart from simply switching the window
  // on.
  for (int active : {1, 0}) {
    SCOPED_TRACE(active);
    int32_t h = OpenPlainWin(WinKindNumber(WinKind::CalWin), 10, 10, 100, 60);
    BaseWin* cal = nullptr;
    ASSERT_EQ(cWinMan->GetWindow(h, &cal), 0);
    cal->SetActive(active);
    // The Wait holds the script between the two commands, so the switched-off state can be seen.
    Start("WmCalOff\nLET a = 1\nWait 1, 0\nWmCalRestore\nEND\n");
    Frame();
    EXPECT_EQ(Var("a"), 100);
    EXPECT_EQ(cal->IsActive(), 0);
    RunOut(10);
    EXPECT_EQ(cal->IsActive(), active);
    cWinMan->Delete(h);
    // Cleared so that the next pass's 100 must come from its own LET.
    cMeveSys->GetVI("a")->value = 0;
  }
}

}  // namespace
