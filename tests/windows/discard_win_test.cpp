// The count picker opened by kind and stepped by scripted clicks: its place and frame, the number
// wrapping at both ends, the buttons repeating while held, a lowered maximum taking the number with
// it, and no result of its own.
#include "windows/discard_win.h"

#include <cstdio>

#include "kind_fixture.h"
#include "windows/wm_text.h"

namespace {

class DiscardWinTest : public KindTest {
 protected:
  DiscardWin* Open(int x = 0, int y = 0) {
    WinOpenParam p = Block(WinKind::DiscardWin, x, y);
    DiscardWin* w = OpenKind<DiscardWin>(p, &handle);
    Ticks(2);
    return w;
  }
  // A click on the up (true) or down button.
  void Press(const DiscardWin& w, bool up) {
    int x = 0, y = 0;
    w.GetRect(&x, &y, nullptr, nullptr);
    ClickTick(x + 56 + 8, y + (up ? 24 : 40) + 8);
    Tick();
  }
  // Whether the number label holds exactly "%2d" of v drawn in black.
  bool Shows(const DiscardWin& w, int v) {
    auto* t = w.Parts()->Find<WMparts_StaticText>(DiscardWin::kValueId);
    if (!t) return false;
    char text[16];
    std::snprintf(text, sizeof text, "%2d", v);
    int32_t ref = 0;
    EXPECT_EQ(TPXcreate(&ref, 32, 32, "reference"), 0);
    const TpxColor clear{0, 0, 0, 0}, black{255, 0, 0, 0};
    TPXfillRect(ref, 0, 0, 32, 32, &clear);
    cFontSet->DrawText(ref, 0, 0, 0, text, &black);
    const plat::Texture* a = TPXgetTexture(t->Texture());
    const plat::Texture* b = TPXgetTexture(ref);
    bool same = a && b;
    for (int j = 0; same && j < 32; ++j)
      for (int i = 0; same && i < 32; ++i) same = a->Pixel(i, j) == b->Pixel(i, j);
    TPXrelease(ref);
    return same;
  }
  int32_t handle = 0;
};

TEST_F(DiscardWinTest, OpensAtTheBlocksPlaceOrItsOwnWithOneOfNinetyNine) {
  struct Case {
    int x, y, at_x, at_y;
  } const cases[] = {{0, 0, 568, 360}, {300, 200, 300, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    DiscardWin* w = Open(c.x, c.y);
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0, wd = 0, ht = 0;
    w->GetRect(&x, &y, &wd, &ht);
    EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{c.at_x, c.at_y, 72, 56}));
    EXPECT_EQ(w->GetValue(), 1);
    EXPECT_EQ(w->GetMax(), 99);
    EXPECT_TRUE(Shows(*w, 1));
    // On screen: the frame from the widget sheet, the up button over it.
    Tick();
    EXPECT_EQ(At(c.at_x + 2, c.at_y + 2), PartsTexel(400 + 2, 64 + 2));
    EXPECT_EQ(At(c.at_x + 56 + 2, c.at_y + 24 + 2), PartsTexel(448 + 2, 32 + 2));
    EXPECT_EQ(At(c.at_x + 56 + 2, c.at_y + 40 + 2), PartsTexel(448 + 2, 48 + 2));
    cWinMan->Delete(handle);
  }
}

TEST_F(DiscardWinTest, ButtonsStepTheNumberAndWrapAtBothEnds) {
  struct Case {
    int max, from;
    bool up;
    int to;
  } const cases[] = {{99, 1, true, 2},   {99, 5, false, 4}, {12, 12, true, 1},
                     {12, 1, false, 12}, {1, 1, true, 1},   {1, 1, false, 1}};
  DiscardWin* w = Open();
  ASSERT_NE(w, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.from << (c.up ? " up" : " down"));
    w->SetMax(c.max);
    w->SetValue(c.from);
    Press(*w, c.up);
    EXPECT_EQ(w->GetValue(), c.to);
    EXPECT_TRUE(Shows(*w, c.to));
  }
  EXPECT_EQ(Result(handle), WinResult{}) << "the picker reports nothing; its owner reads the number";
}

TEST_F(DiscardWinTest, HoldingAButtonRepeats) {
  DiscardWin* w = Open();
  ASSERT_NE(w, nullptr);
  const int x = 568 + 56 + 8, y = 360 + 24 + 8;
  for (int i = 0; i < 120; ++i) Tick(x, y, kPadMouseLeft);
  Tick(x, y, 0);
  EXPECT_GT(w->GetValue(), 10);
  EXPECT_TRUE(Shows(*w, w->GetValue()));
}

// A maximum set below the number brings the number down to it, so that the owner never reads more
// than it allowed; the next steps go on from there.
TEST_F(DiscardWinTest, ALowerMaximumTakesTheNumberDownWithIt) {
  DiscardWin* w = Open();
  ASSERT_NE(w, nullptr);
  w->SetValue(50);
  w->SetMax(10);
  EXPECT_EQ(w->GetValue(), 10);
  EXPECT_TRUE(Shows(*w, 10));
  Press(*w, true);
  EXPECT_EQ(w->GetValue(), 1);
  w->SetValue(10);
  Press(*w, false);
  EXPECT_EQ(w->GetValue(), 9);
  // A maximum above the number leaves it; one below 1 counts as 1.
  w->SetMax(40);
  EXPECT_EQ(w->GetValue(), 9);
  w->SetMax(0);
  EXPECT_EQ(w->GetMax(), 1);
  EXPECT_EQ(w->GetValue(), 1);
  Press(*w, false);
  EXPECT_EQ(w->GetValue(), 1);
}

TEST_F(DiscardWinTest, RestoreDrawsTheNumberAgain) {
  DiscardWin* w = Open();
  ASSERT_NE(w, nullptr);
  w->SetValue(37);
  auto* t = w->Parts()->Find<WMparts_StaticText>(DiscardWin::kValueId);
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(t->Texture(), 0, 0, 32, 32, &clear);  // as a lost device leaves it
  EXPECT_FALSE(Shows(*w, 37));
  EXPECT_EQ(w->Restore(), 0);
  EXPECT_TRUE(Shows(*w, 37));
}

}  // namespace
