// The money corner: the amount and the difference tab as the parent's money moves (drawn frames
// read back), leaving difference mode, the default place and a timed slide.
#include "windows/money_win.h"

#include <array>
#include <cstdio>
#include <string>

#include "kind_fixture.h"
#include "model/oya.h"
#include "platform/big5.h"

namespace {

class MoneyWinTest : public KindTest {
 protected:
  // The 2000 set here is the amount that the difference tests measure from.
  void SetUp() override {
    KindTest::SetUp();
    oya.SetMoney(2000);
    cOya = &oya;
  }
  void TearDown() override {
    // The base teardown deletes the window manager, so cOya stays set until that is done and is
    // cleared only afterwards.
    KindTest::TearDown();
    cOya = nullptr;
  }
  // Runs two frames before returning, so callers read a screen that has already been drawn. The
  // result is null when the window did not open.
  MoneyWin* Open(int x = 600, int y = 344) {
    WinOpenParam p = Block(WinKind::MoneyWin, x, y);
    MoneyWin* w = OpenKind<MoneyWin>(p, &handle);
    Ticks(2);
    return w;
  }
  // The number is padded to seven places, so 2000 is preceded by three extra spaces.
  static std::string Amount(int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, B5("養育費　%7d元 "), v);
    return buf;
  }
  // The arrow alone carries the direction: v is the size of the difference, so a fall of 300 is
  // passed as 300, not -300.
  static std::string Tab(const char* arrow, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, B5("%s%6d元"), B5(arrow), v);
    return buf;
  }
  // The tab's picture above the frame, read from the drawn screen.
  bool TabDrawn(int x, int y) { return At(x + 56 + 5, y - 24 + 5) == PartsTexel(5, 205); }

  Oya oya;
  int32_t handle = 0;
};

TEST_F(MoneyWinTest, DifferenceModeShowsHowFarTheMoneyMoved) {
  MoneyWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(At(600 + 5, 344 + 5), PartsTexel(5, 165));
  EXPECT_EQ(w->AmountText(), Amount(2000));
  EXPECT_FALSE(TabDrawn(600, 344));
  w->SetDiffMode(1);

  // Within this test the name hides the fixture's Step(), so frames are run through Tick().
  struct Step {
    int money;
    std::string amount, tab;
  };
  // Each difference counts from the opening 2000, not from the row before: 1700 after 2500 is a
  // fall of 300, not 800. Back at 2000 the tab disappears.
  const Step steps[] = {
      {2500, Amount(2500), Tab("▲", 500)},
      {1700, Amount(1700), Tab("▼", 300)},
      {2000, Amount(2000), ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.money);
    oya.SetMoney(s.money);
    Tick();
    Tick();
    EXPECT_EQ(w->Base(), 2000);
    EXPECT_EQ(w->AmountText(), s.amount);
    EXPECT_EQ(w->ChangeText(), s.tab);
    EXPECT_EQ(TabDrawn(600, 344), !s.tab.empty());
  }
}

TEST_F(MoneyWinTest, LeavingDifferenceModeShowsTheMoneyOnce) {
  MoneyWin* w = Open();
  ASSERT_NE(w, nullptr);
  w->SetDiffMode(1);
  oya.SetMoney(2500);
  Ticks(2);
  ASSERT_EQ(w->Change(), 500);
  w->SetDiffMode(0);
  Ticks(2);
  EXPECT_EQ(w->AmountText(), Amount(2500));
  EXPECT_EQ(w->ChangeText(), "");
  EXPECT_FALSE(TabDrawn(600, 344));
  // Out of difference mode the amount follows the money.
  oya.SetMoney(100);
  Ticks(2);
  EXPECT_EQ(w->AmountText(), Amount(100));
  EXPECT_FALSE(TabDrawn(600, 344));
}

TEST_F(MoneyWinTest, OpensInTheCornerAndSlidesExactlyToItsTarget) {
  MoneyWin* w = Open(0, 0);
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, width = 0, height = 0;
  w->GetRect(&x, &y, &width, &height);
  EXPECT_EQ((std::array<int, 4>{x, y, width, height}), (std::array<int, 4>{576, 328, 168, 40}));
  EXPECT_EQ(w->IsBackmost(), 1);

  // Halfway through the 200 ms only strict bounds are checked, leaving the curve of the motion
  // open. The last 16 ms go past the end, where the position must equal the target without
  // overshoot.
  w->SlideTo(624, 56, 200);
  TickMs(100);
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_GT(x, 576);
  EXPECT_LT(x, 624);
  EXPECT_LT(y, 328);
  EXPECT_GT(y, 56);
  TickMs(100);
  TickMs(16);
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 624);
  EXPECT_EQ(y, 56);
  EXPECT_EQ(w->GetState(), kWinActive);
  Tick();
  EXPECT_EQ(At(624 + 5, 56 + 5), PartsTexel(5, 165)) << "drawn at the target";
}

}  // namespace
