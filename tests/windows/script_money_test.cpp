// The parent's money commands of the scripts against the live money window: shown, the window opens,
// the money changes half a second later, stays on screen 1.5 s and the window closes before the
// script goes on; with the window already open, or not shown, the money changes at once. The
// allowance asked in mode 9 is the one the open policy window selects.
#include <gtest/gtest.h>

#include "core/pad.h"
#include "kind_fixture.h"
#include "model/oya.h"
#include "script/script_harness.h"
#include "windows/edu_win.h"
#include "windows/money_win.h"
#include "windows/win_man.h"

namespace {

class ScriptMoneyTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_edu.bm", TpxWriteBm(TexelImage(512, 512)));
  }
  void SetUp() override {
    KindTest::SetUp();
    oya.SetMoney(2000);
    cOya = &oya;
    harness = std::make_unique<ScriptHarness>();
  }
  void TearDown() override {
    harness.reset();
    cOya = nullptr;
    KindTest::TearDown();
  }
  void Start(const std::string& src) {
    ASSERT_TRUE(harness->LoadSource(0, "t\\money", src));
    ASSERT_EQ(cMeveSys->Run(0), 0);
  }
  // One frame of 16 ms: the windows, then the script.
  void Both() {
    Tick();
    harness->Frame();
  }
  int Money() const {
    int v = 0;
    oya.GetMoney(&v);
    return v;
  }
  static bool MoneyOpen() {
    BaseWin* w = nullptr;
    return cWinMan->SearchKind(WinKindNumber(WinKind::MoneyWin), &w) == 0;
  }

  Oya oya;
  std::unique_ptr<ScriptHarness> harness;
};

TEST_F(ScriptMoneyTest, ShownMoneyChangesInTheOpenedWindowAndItCloses) {
  Start("OyaAddMoney 5000\nPOKE 0, 1");
  int opened_at = -1, changed_at = -1, closed_at = -1;
  for (int f = 0; f < 300 && cMeveSys->IsRunning(); ++f) {
    Both();
    if (opened_at < 0 && MoneyOpen()) opened_at = f;
    if (changed_at < 0 && Money() != 2000) changed_at = f;
    if (opened_at >= 0 && closed_at < 0 && !MoneyOpen()) closed_at = f;
  }
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(harness->Peek(0), 100);
  EXPECT_EQ(Money(), 7000);
  ASSERT_GE(opened_at, 0) << "the money window opened";
  EXPECT_LE(opened_at, 2);
  EXPECT_NEAR((changed_at - opened_at) * 16, 500, 40) << "the change half a second after the opening";
  ASSERT_GT(closed_at, changed_at);
  EXPECT_NEAR((closed_at - changed_at) * 16, 1500, 40) << "on screen 1.5 s";
}

TEST_F(ScriptMoneyTest, FastForwardCutsTheShowShort) {
  Start("OyaSubMoney 500\nPOKE 0, 1");
  for (int f = 0; f < 40; ++f) Both();
  EXPECT_EQ(Money(), 1500);
  EXPECT_TRUE(cMeveSys->IsRunning()) << "still on screen";
  harness->input.keys = {plat::kKeyLCtrl};  // held: fast-forward
  for (int f = 0; f < 5 && cMeveSys->IsRunning(); ++f) Both();
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_FALSE(MoneyOpen());
}

TEST_F(ScriptMoneyTest, OpenWindowOrNoShowChangesAtOnce) {
  Start("OyaAddMoney 100, 0\nPOKE 0, 1");
  Both();
  EXPECT_EQ(Money(), 2100);
  EXPECT_FALSE(MoneyOpen());
  EXPECT_EQ(harness->Peek(0), 100);

  WinOpenParam p = Block(WinKind::MoneyWin, 600, 344);
  ASSERT_NE(OpenKind<MoneyWin>(p), nullptr);
  Ticks(2);
  Start("OyaSubMoney 300\nPOKE 0, 2");
  Both();
  EXPECT_EQ(Money(), 1800);
  EXPECT_EQ(harness->Peek(0), 200) << "no wait with the window already open";
  EXPECT_TRUE(MoneyOpen());
}

TEST_F(ScriptMoneyTest, AllowanceOfTheOpenPolicyWindow) {
  oya.SetPolicy(1, 2);      // in force: the base allowance
  oya.SetNextPolicy(1, 1);  // next month's choice in the window: twice that
  Start("OyaGetAllowance A9, 9\nOyaGetAllowance A");
  Both();
  EXPECT_EQ(harness->Var("A9"), 0) << "no policy window open";
  WinOpenParam p = Block(WinKind::EduWin);
  EduWin* edu = OpenKind<EduWin>(p);
  ASSERT_NE(edu, nullptr);
  Ticks(2);
  Start("OyaGetAllowance A9, 9\nOyaGetAllowance A\nOyaGetAllowance A3, 3");
  Both();
  EXPECT_EQ(harness->Var("A9"), edu->GetAllowance() * 100);
  EXPECT_EQ(harness->Var("A9"), oya.CalcAllowance(1) * 100);
  EXPECT_EQ(harness->Var("A"), oya.GetAllowance() * 100) << "without mode 9 the allowance in force";
  EXPECT_EQ(harness->Var("A3"), harness->Var("A"));
  EXPECT_NE(harness->Var("A9"), harness->Var("A"));
}

}  // namespace
