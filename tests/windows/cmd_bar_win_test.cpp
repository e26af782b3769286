// The command bar under scripted frames: the tab at the screen edge, sliding out while the mouse is
// on the strip and back when it leaves, its buttons' images and tooltips, the command clicked, the
// first day's nine buttons, and going back and hiding when made inactive.
#include "windows/cmd_bar_win.h"

#include <gtest/gtest.h>

#include "kind_fixture.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "support/tips_mount.h"
#include "windows/wm_buttons.h"

namespace {

class CmdBarWinTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    calendar.SetDate(2001, 4, 9);
    cCalendar = &calendar;
  }
  void TearDown() override {
    KindTest::TearDown();
    cCalendar = nullptr;
  }
  CmdBarWin* OpenBar() {
    WinOpenParam p = Block(WinKind::CmdBarWin);
    CmdBarWin* w = OpenKind<CmdBarWin>(p, &handle);
    Tick(0, 599);
    return w;
  }
  // Rests the mouse on the strip until the bar is out.
  void BringOut(int y = 100) {
    for (int i = 0; i < 10; ++i) Tick(785, y);
  }
  int X() {
    int x = 0;
    cWinMan->GetRect(handle, &x, nullptr, nullptr, nullptr);
    return x;
  }
  Calendar calendar;
  int32_t handle = 0;
};

TEST_F(CmdBarWinTest, WaitsAtTheEdgeWithItsTab) {
  CmdBarWin* w = OpenBar();
  ASSERT_NE(w, nullptr);
  int x, y, ww, hh;
  w->GetRect(&x, &y, &ww, &hh);
  EXPECT_EQ((std::array{x, y, ww, hh}), (std::array{800, 0, 32, 320}));
  EXPECT_EQ(w->GetState(), kWinActive);
  // The tab (448, 64) 64 x 32 at x - 32: its left half on screen.
  EXPECT_EQ(At(768 + 3, 3), IconTexel(448 + 3, 64 + 3));
  EXPECT_EQ(At(799, 31), IconTexel(448 + 31, 64 + 31));
  EXPECT_EQ(At(780, 40), kBlack);
  Tick(700, 100);
  EXPECT_EQ(X(), 800);  // off the strip: stays in
}

TEST_F(CmdBarWinTest, SlidesOutFourPixelsAFrameAndBack) {
  CmdBarWin* w = OpenBar();
  ASSERT_NE(w, nullptr);
  Tick(785, 100);  // on the strip: the slide starts
  EXPECT_EQ(w->GetState(), CmdBarWin::kComingOut);
  std::vector<int> xs;
  for (int i = 0; i < 8; ++i) {
    Tick(785, 100);
    xs.push_back(X());
  }
  EXPECT_EQ(xs, (std::vector<int>{796, 792, 788, 784, 780, 776, 772, 768}));
  EXPECT_EQ(w->GetState(), kWinActive);
  // Out: button i (128 + 32 i, 64) at (768, 32 i + 16), the background (480, 96) behind it.
  for (int i : {0, 3, 9}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At(768 + 5, 32 * i + 16 + 5), IconTexel(128 + 32 * i + 5, 64 + 5));
  }
  Tick(785, 100);
  EXPECT_EQ(X(), 768);
  Tick(700, 100);  // leaves the strip: back in 8 frames
  EXPECT_EQ(w->GetState(), CmdBarWin::kGoingBack);
  for (int i = 0; i < 8; ++i) Tick(700, 100);
  EXPECT_EQ(X(), 800);
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(At(768 + 3, 3), IconTexel(448 + 3, 64 + 3));
}

TEST_F(CmdBarWinTest, TheStripIsTheBarsColumnAsHighAsItsButtons) {
  struct Case {
    int x, y;
    bool out;
  };
  for (Case c : {Case{767, 10, false}, Case{768, 0, true}, Case{799, 319, true}, Case{799, 320, false}}) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    CmdBarWin* w = OpenBar();
    ASSERT_NE(w, nullptr);
    Tick(c.x, c.y);
    EXPECT_EQ(w->GetState(), c.out ? CmdBarWin::kComingOut : kWinActive);
    cWinMan->Delete(handle);
  }
}

TEST_F(CmdBarWinTest, ButtonLooksAndTheClickedCommand) {
  OpenBar();
  BringOut(20);
  // Hover: the image 4 pixels to the left, the background showing at the right.
  EXPECT_EQ(At(764 + 1, 16 + 5), IconTexel(128 + 1, 64 + 5));
  EXPECT_EQ(At(797, 16 + 5), IconTexel(480 + 29, 96 + 5));
  for (int i : {0, 4, 9}) {
    SCOPED_TRACE(i);
    const int y = 32 * i + 16 + 10;
    Tick(785, y, kPadMouseLeft);  // pressed: drawn at (2, 2), cut to 30 x 30
    EXPECT_EQ(At(770 + 1, 32 * i + 16 + 2 + 1), IconTexel(128 + 32 * i + 1, 64 + 1));
    EXPECT_EQ(At(769, 32 * i + 16 + 1), IconTexel(480 + 1, 96 + 1));
    Tick(785, y, kPadMouseLeft);
    const WinResult r = Result(handle);
    EXPECT_EQ(r[0], kWinResDecided);
    EXPECT_EQ(r[1], i + 1);
    Tick(785, y);
  }
}

TEST_F(CmdBarWinTest, HoverShowsEvenWithAnotherWindowInFront) {
  OpenBar();
  BringOut(60);  // on the second button: the first shows its normal image
  EXPECT_EQ(At(768 + 1, 16 + 5), IconTexel(128 + 1, 64 + 5));
  OpenPlainWin(WinKindNumber(WinKind::GntWin), 100, 100, 200, 200);
  ASSERT_NE(cWinMan->Front(), handle);
  Tick(785, 20);
  EXPECT_EQ(At(764 + 1, 16 + 5), IconTexel(128 + 1, 64 + 5));
}

TEST_F(CmdBarWinTest, FirstDayOfANewGameHasNineButtons) {
  calendar.SetDate(2001, 4, 8);
  CmdBarWin* w = OpenBar();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Shown(), 9);
  int x, y, ww, hh;
  w->GetRect(&x, &y, &ww, &hh);
  EXPECT_EQ(hh, 288);
  int px = 0, py = 0;
  EXPECT_EQ(w->Parts()->GetPartPos(CmdBarWin::kButtonId + 4, &px, &py), 0);
  EXPECT_EQ((std::array{px, py}), (std::array{1023, 1023}));
  EXPECT_EQ(w->Parts()->GetPartPos(CmdBarWin::kStripId + 4, &px, &py), 0);
  EXPECT_EQ((std::array{px, py}), (std::array{1023, 1023}));
  EXPECT_EQ(w->Parts()->GetPartPos(CmdBarWin::kButtonId + 5, &px, &py), 0);
  EXPECT_EQ(py, 32 * 5 - 16);
  BringOut(20);
  // The notebook button (index 5) stands where the town button would.
  EXPECT_EQ(At(768 + 5, 144 + 5), IconTexel(128 + 32 * 5 + 5, 64 + 5));
  Tick(785, 150, kPadMouseLeft);
  Tick(785, 150, kPadMouseLeft);
  EXPECT_EQ(Result(handle)[1], 6);
  Tick(785, 300);  // below the nine: off the strip
  EXPECT_EQ(w->GetState(), CmdBarWin::kGoingBack);
  // The next day, laid out again on activation: ten.
  calendar.SetDate(2001, 4, 9);
  w->SetActive(1);
  EXPECT_EQ(w->Shown(), 10);
  EXPECT_EQ(w->Parts()->GetPartPos(CmdBarWin::kButtonId + 4, &px, &py), 0);
  EXPECT_EQ((std::array{px, py}), (std::array{0, 32 * 4 + 16}));
}

TEST_F(CmdBarWinTest, InactiveGoesBackAndHidesItsTab) {
  CmdBarWin* w = OpenBar();
  ASSERT_NE(w, nullptr);
  BringOut();
  EXPECT_EQ(cWinMan->SetActive(handle, 0), 0);
  EXPECT_EQ(w->GetState(), CmdBarWin::kGoingBack);
  for (int i = 0; i < 8; ++i) Tick(785, 100);
  EXPECT_EQ(X(), 800);
  EXPECT_EQ(At(768 + 3, 3), kBlack);
  Tick(785, 100);
  EXPECT_EQ(X(), 800);  // does not come out while inactive
  cWinMan->SetActive(handle, 1);
  Frame();
  EXPECT_EQ(At(768 + 3, 3), IconTexel(448 + 3, 64 + 3));
}

TEST_F(CmdBarWinTest, ButtonsCarryTheirTooltips) {
  TipsMount mount;
  Tips& tips = mount.tips;
  CmdBarWin* w = OpenBar();
  ASSERT_NE(w, nullptr);
  const char* const texts[] = {"狀態",         "教育方針", "打工設定", "才藝班", "都市資訊",
                               "女兒的記事本", "道具",     "更換衣服", "系統",   "求助吉普"};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    WMparts* b = nullptr;
    ASSERT_EQ(w->Parts()->FindPart(CmdBarWin::kButtonId + i, &b), 0);
    const TipsGroup* g = tips.Group(b->TipGroup());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->owner, i + 1);
    ASSERT_EQ(g->count, 1);
    EXPECT_STREQ(g->items[0].text, B5(texts[i]));
  }
  // Resting on the third button out shows its tip, above the bar (layers 0-3 stay above every window).
  BringOut();
  for (int i = 0; i < Tips::kRestFrames + 2; ++i) {
    Tick(785, 16 + 64 + 10);
    tips.Main();
  }
  ASSERT_EQ(tips.Shown(), 1);
  SprRec* tip = Rec(tips.Sprite());
  ASSERT_NE(tip, nullptr);
  EXPECT_LT(tip->layer, w->GetDepth());
  cWinMan->Delete(handle);
}

TEST_F(CmdBarWinTest, ClosingSlidesBackFirst) {
  OpenBar();
  BringOut();
  cWinMan->Close(handle);
  for (int i = 0; i < 7; ++i) Tick(785, 100);
  EXPECT_TRUE(IsOpen(handle));
  Tick(785, 100);
  Tick(785, 100);
  EXPECT_FALSE(IsOpen(handle));
}

}  // namespace
