// The parameter-change window opened by kind: its place, up to four bars stacked under each other,
// the refusals, and the count that ends when every bar has reached its new value.
#include "windows/para_change_win.h"

#include <gtest/gtest.h>

#include "core/env.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "win_fixture.h"
#include "windows/wm_para_bar.h"

namespace {

// Drives a parameter-change window through the window manager: open it, queue changes with
// AddChange, call StartAll, then poll IsFinished while frames pass. The fixture's musume stands
// behind the global cMusume for the length of a test. Bars start hidden and one appears for each
// accepted change.
class ParaChangeWinTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    cMusume = &musume;
  }
  void TearDown() override {
    // The setting is global, so the 1 set by the animation-off test would otherwise carry over
    // into later tests.
    EnvSettings[kEnvScheduleAnim] = 0;
    cMusume = nullptr;
    WinTest::TearDown();
  }
  ParaChangeWin* Open(int x = 0, int y = 0) {
    WinOpenParam p = WinOpenBlock(WinKindNumber(WinKind::ParaChangeWin), x, y, 0, 0);
    EXPECT_EQ(cWinMan->Open(&handle, &p), 0);
    BaseWin* b = nullptr;
    cWinMan->GetWindow(handle, &b);
    Rest(0, 599);
    // Null when the window is missing or of another class, so callers check it before use.
    return dynamic_cast<ParaChangeWin*>(b);
  }
  Musume musume;
  int32_t handle = 0;
};

TEST_F(ParaChangeWinTest, OpensAtItsDefaultPlaceOrTheGivenOneWithFourHiddenBars) {
  ParaChangeWin* w = Open();
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = -1, ht = -1;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{216, 376, 0, 0}));
  for (int i = 0; i < ParaChangeWin::kBars; ++i) {
    ASSERT_NE(w->Bar(i), nullptr);
    EXPECT_FALSE(w->Bar(i)->Sprite().Shown()) << i;
    EXPECT_EQ(w->Bar(i)->Sprite().X(), 216);
    // The bars stand 24 pixels apart: 376, 400, 424 and 448.
    EXPECT_EQ(w->Bar(i)->Sprite().Y(), 376 + 24 * i);
  }
  EXPECT_EQ(w->IsFinished(), 1);  // nothing to count
  cWinMan->Close(handle);
  Rest(0, 599, 3);
  // Only 0, 0 gave the default place; with x at 40, the zero y is taken literally.
  w = Open(40, 0);
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 0);
}

TEST_F(ParaChangeWinTest, TakesFourChangesAndRefusesTheFifthAndUnnamedCodes) {
  ParaChangeWin* w = Open();
  EXPECT_NE(w->AddChange(0x7777, 0, 100), 0);  // no such parameter: not counted, still hidden
  EXPECT_EQ(w->BarsInUse(), 0);
  EXPECT_FALSE(w->Bar(0)->Sprite().Shown());
  const int codes[] = {mp::kStamina, mp::kCharm, mp::kStress, mp::kLove};
  for (int code : codes) EXPECT_EQ(w->AddChange(code, 1000, 3000), 0);
  EXPECT_EQ(w->BarsInUse(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(w->Bar(i)->Sprite().Shown()) << i;
  EXPECT_EQ(w->AddChange(mp::kSpirit, 0, 100), 0xFFFF);

  EXPECT_EQ(w->IsFinished(), 0);  // not started
  w->StartAll();
  int frames = 0;
  // The cap of 300 frames turns a count that never ends into a failed check instead of a hang.
  while (!w->IsFinished() && frames < 300) {
    Rest(0, 599, 1);
    ++frames;
  }
  EXPECT_EQ(w->IsFinished(), 1);
  // More than five frames shows that the values ran up rather than jumped.
  EXPECT_GT(frames, 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w->Bar(i)->Shown(), 3000) << i;
}

TEST_F(ParaChangeWinTest, ScheduleAnimationOffEndsTheCountAtOnce) {
  ParaChangeWin* w = Open();
  ASSERT_EQ(w->AddChange(mp::kCharm, 1000, 9000), 0);
  // 1 means animation off; no frame passes between StartAll and the checks.
  EnvSettings[kEnvScheduleAnim] = 1;
  w->StartAll();
  EXPECT_EQ(w->IsFinished(), 1);
  EXPECT_EQ(w->Bar(0)->Shown(), 9000);
}

}  // namespace
