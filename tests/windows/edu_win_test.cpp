// The policy window under scripted input: it opens on next month's policies, the money and the
// allowance; a choice picked from a drop-down list is reported and is what Apply writes; the reset
// button goes back to the policies in force; view-only mode takes no choice; the close results.
#include "windows/edu_win.h"

#include <cstdio>
#include <string>

#include "kind_fixture.h"
#include "model/oya.h"
#include "windows/wm_text.h"

namespace {

// Formats a number as the window's figures are compared: right-aligned in seven columns, so 2000
// becomes three spaces and the digits. The padding is part of the comparison.
std::string Figure(int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%7d", v);
  return buf;
}

// Runs the window against an Oya of its own, reached through the global cOya. The tests act
// through scripted mouse ticks and check the window's choices, its reported results and what
// reaches the model.
class EduWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_edu.bm", TpxWriteBm(TexelImage(512, 512)));
  }
  void SetUp() override {
    KindTest::SetUp();
    oya.SetMoney(12345);
    for (int g = 0; g < EduWin::kGroups; ++g) {
      // Next month's policies vary by group while those in force are all 1, so a test can tell
      // which of the two sets the window has read.
      oya.SetNextPolicy(g, g % 4);
      oya.SetPolicy(g, 1);
    }
    cOya = &oya;
  }
  void TearDown() override {
    // cOya stays valid while the base fixture tears down and is cleared before the oya member is
    // destroyed.
    KindTest::TearDown();
    cOya = nullptr;
  }
  EduWin* Open(int view_only = 0) {
    WinOpenParam p = Block(WinKind::EduWin);
    p.kind_value = view_only;
    EduWin* w = OpenKind<EduWin>(p, &handle);
    Ticks(2);
    return w;
  }
  // Picks row `row` of group g's list: press and hold opens it around its choice, the release over a
  // row picks that row.
  void Pick(EduWin& w, int g, int row) {
    const int x = EduWin::kX + 192 + 40;
    const int y = EduWin::kY + 53 + 32 * g + 12;
    // Rows run against the values: row 0 is value 3 and row 3 is value 0. The list opens with its
    // current row under the mouse, so the pointer moves 24 pixels for each row of difference. With
    // value 1 the current row is 2, and picking row 0 moves it 48 up.
    const int from = 3 - w.Choice(g);
    const int to = y + (row - from) * 24;
    Tick(x, y, kPadMouseLeft);
    Tick(x, y, kPadMouseLeft);
    Tick(x, to, kPadMouseLeft);
    Tick(x, to, 0);
    // Parks the mouse away from the window so that the next pick starts with nothing under it.
    Tick(0, 599);
  }
  int Next(int g) {
    // The -1 is no policy value, so a getter that wrote nothing would fail the comparison.
    int v = -1;
    oya.GetNextPolicy(g, &v);
    return v;
  }

  Oya oya;
  int32_t handle = 0;
};

TEST_F(EduWinTest, OpensOnNextMonthsPoliciesTheMoneyAndTheAllowance) {
  EduWin* w = Open();
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ(x, EduWin::kX);
  EXPECT_EQ(y, EduWin::kY);
  EXPECT_EQ(wd, EduWin::kW);
  EXPECT_EQ(ht, EduWin::kH);
  for (int g = 0; g < EduWin::kGroups; ++g) {
    EXPECT_EQ(w->Choice(g), g % 4) << g;
    auto* s = w->Parts()->Find<WMparts_Selector>(EduWin::kFirstList + g);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Rows(), 4);
    EXPECT_TRUE(s->Enabled());
  }
  EXPECT_EQ(w->MoneyText(), Figure(12345));
  EXPECT_EQ(w->AllowanceText(), Figure(oya.CalcAllowance(1)));
  EXPECT_EQ(w->AllowanceText(), Figure(2000)) << "value 1 doubles the base";
}

TEST_F(EduWinTest, AllowanceChoicesReportTheirValueAndShowTheirAllowance) {
  // The reported number is ten times the group's position counted from 1, plus the value. Group 1,
  // row 1 is value 2, so 20 + 2 = 22. The allowance halves with each higher value: 4000, 2000,
  // 1000, 500.
  struct Case {
    int row, reported, allowance;
  } const cases[] = {{1, 22, 1000}, {3, 20, 4000}, {0, 23, 500}};
  EduWin* w = Open();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    // The picks build on each other: Pick reads the current choice to find where the list opens,
    // so a wrong result in one case shifts the next.
    Pick(*w, 1, c.row);
    WinResult r = Result(handle);
    EXPECT_EQ(r[0], kWinResDecided) << c.row;
    EXPECT_EQ(r[1], c.reported) << c.row;
    EXPECT_EQ(w->Choice(1), 3 - c.row);
    EXPECT_EQ(w->AllowanceText(), Figure(c.allowance)) << c.row;
    EXPECT_EQ(w->GetAllowance(), c.allowance) << c.row;
  }
  EXPECT_EQ(Next(1), 1) << "nothing written before Apply";
}

TEST_F(EduWinTest, ApplyWritesThePickedChoicesAndResetGoesBackToThePoliciesInForce) {
  EduWin* w = Open();
  ASSERT_NE(w, nullptr);
  Pick(*w, 0, 0);
  EXPECT_EQ(Result(handle)[1], 13) << "meals, first row";
  // Group 7 starts at 7 % 4 = 3, which is row 0, so this pick drags down three rows to value 0 and
  // reports 80 + 0.
  Pick(*w, 7, 3);
  EXPECT_EQ(Result(handle)[1], 80);
  EXPECT_EQ(w->Apply(), 0);
  EXPECT_EQ(Next(0), 3);
  EXPECT_EQ(Next(7), 0);
  EXPECT_EQ(Next(2), 2) << "an untouched list keeps its value";

  ClickTick(EduWin::kX + 112 + 50, EduWin::kY + 368 + 20);
  Tick(0, 599);
  // Apply has just written 3 and 0 as next month's values for groups 0 and 7. Finding 1 everywhere
  // shows that the reset reads the policies in force and not the ones just written.
  for (int g = 0; g < EduWin::kGroups; ++g) EXPECT_EQ(w->Choice(g), 1) << g;
  EXPECT_EQ(w->AllowanceText(), Figure(2000));
}

TEST_F(EduWinTest, MoneyModeAddsThisMonthsPay) {
  EduWin* w = Open();
  ASSERT_NE(w, nullptr);
  w->SetMoneyMode(1);
  // Mode 1 adds the pay and the bonus to the money held; the model's own getters supply the
  // expected sum.
  EXPECT_EQ(w->MoneyText(), Figure(12345 + oya.GetKyuuyo() + oya.GetBonus()));
  w->SetMoneyMode(0);
  EXPECT_EQ(w->MoneyText(), Figure(12345));
}

TEST_F(EduWinTest, ViewOnlyTakesNoChoiceAndTheRightButtonCloses) {
  EduWin* w = Open(1);
  ASSERT_NE(w, nullptr);
  // Group 0 starts at value 0 and row 0 stands for value 3, so an accepted pick would show in the
  // checks that follow.
  Pick(*w, 0, 0);
  EXPECT_NE(Result(handle)[0], kWinResDecided);
  EXPECT_EQ(w->Choice(0), 0);
  // Apply still returns 0 in view-only mode, and next month's value is unchanged.
  EXPECT_EQ(w->Apply(), 0);
  EXPECT_EQ(Next(0), 0);
  EXPECT_FALSE(w->Parts()->Find<WMparts_Selector>(EduWin::kFirstList)->Enabled());

  // The mode can be switched on an open window, and the lists take input again without reopening
  // it.
  w->SetViewOnly(0);
  EXPECT_TRUE(w->Parts()->Find<WMparts_Selector>(EduWin::kFirstList)->Enabled());
  Tick(EduWin::kX + 100, EduWin::kY + 100, kPadMouseRight);
  Tick(0, 599);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  Pick(*w, 0, 0);
  EXPECT_NE(Result(handle)[0], kWinResDecided) << "no input after the close";
  EXPECT_EQ(w->Choice(0), 0);
}

}  // namespace
