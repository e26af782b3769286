// The choice window under scripted input over frames: where it stands, its framed buttons and their
// looks, the pick, the hover reports, the cancel choice, the choice picked by itself after its time,
// the keyboard cursor and the calendar's hour hints.
#include "windows/sel_win.h"

#include <gtest/gtest.h>

#include <vector>

#include "kind_fixture.h"
#include "model/calendar.h"
#include "windows/cal_win.h"
#include "windows/wm_buttons.h"

namespace {

// A calendar window that records the hour spans it is asked to show.
class HintCal : public PlainWin, public CalHourSpan {
 public:
  int SetHourSpan(int span) override {
    spans.push_back(span);
    return 0;
  }
  static inline std::vector<int> spans;
};

class SelWinTest : public KindTest {
 protected:
  // A choice window at (100, 50), 200 wide, with `n` choices "A", "B", ... of ids 1, 2, ...
  SelWin* OpenSel(int n, int style = 0, int count = 4) {
    WinOpenParam p = Block(WinKind::SelWin, 100, 50);
    p.width = 200;
    p.count = count;
    SelWin* w = OpenKind<SelWin>(p, &handle);
    if (!w) return nullptr;
    w->SetChoiceStyle(style);
    for (int i = 0; i < n; ++i) {
      const char text[2] = {static_cast<char>('A' + i), 0};
      EXPECT_EQ(w->AddChoice(i + 1, text), 0);
    }
    Tick();
    Tick();
    return w;
  }
  // The screen point 5 pixels into choice i.
  static int ChoiceX() { return 100 + 16 + 5; }
  static int ChoiceY(int i) { return 50 + 16 + 28 * i + 5; }
  // The row of "winparts" choice i's left cap shows: 272 normal, 304 hover, 336 pressed.
  int LookOf(int i) {
    for (int row : {272, 304, 336})
      if (At(100 + 16 + 2, 50 + 16 + 28 * i + 2) == PartsTexel(352 + 2, row + 2)) return row;
    return -1;
  }
  int32_t handle = 0;
};

TEST_F(SelWinTest, StandsWhereItsBlockSaysOrInTheMiddle) {
  struct Case {
    int x, y, width, count, want_x, want_y, want_w, want_max;
  };
  for (Case c : {Case{0, 0, 0, 3, 320, 248, 160, 3}, Case{50, 0, 120, 2, 50, 0, 120, 2},
                 Case{0, 40, 0, 1, 0, 40, 160, 1}, Case{10, 10, 100, 20, 10, 10, 100, 16}}) {
    SCOPED_TRACE(c.count);
    WinOpenParam p = Block(WinKind::SelWin, c.x, c.y);
    p.width = c.width;
    p.count = c.count;
    SelWin* w = OpenKind<SelWin>(p, &handle);
    ASSERT_NE(w, nullptr);
    int x, y, ww, hh;
    w->GetRect(&x, &y, &ww, &hh);
    EXPECT_EQ((std::array{x, y, ww, hh}), (std::array{c.want_x, c.want_y, c.want_w, 28 * c.want_max}));
    EXPECT_EQ(w->Maximum(), c.want_max);
    for (int i = 0; i < c.want_max; ++i) EXPECT_EQ(w->AddChoice(i + 1, "x"), 0);
    EXPECT_EQ(w->AddChoice(99, "x"), 0xFFFF);  // full
    EXPECT_EQ(w->Count(), c.want_max);
    EXPECT_EQ(w->IsDraggable(), 0);
    cWinMan->Delete(handle);
  }
}

TEST_F(SelWinTest, ChoicesAreFramedButtonsWithCentredText) {
  SelWin* w = OpenSel(3);
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int y = 50 + 16 + 28 * i;
    // Left cap (352, 272) 16 wide, middle from 368 (128 then 40 more), right cap (496, 272).
    EXPECT_EQ(At(116 + 2, y + 2), PartsTexel(354, 274));
    EXPECT_EQ(At(116 + 20, y + 2), PartsTexel(372, 274));
    EXPECT_EQ(At(116 + 150, y + 2), PartsTexel(368 + 6, 274));
    EXPECT_EQ(At(116 + 186, y + 2), PartsTexel(498, 274));
    EXPECT_EQ(At(116 + 200, y + 2), kBlack);
    // The one-byte text centred: (200 - 8) / 2 = 96, 6 from the top.
    auto* b = w->Parts()->Find<WMparts_TandTButton>(i + 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Piece(4).x, 96);
    EXPECT_EQ(b->Piece(4).y, 6);
    int ink = 0;
    for (int yy = y + 6; yy < y + 22; ++yy)
      for (int xx = 116 + 96; xx < 116 + 104; ++xx) ink += At(xx, yy) != PartsTexel(368 + (xx - 132), 272 + yy - y);
    EXPECT_GT(ink, 0);
  }
}

TEST_F(SelWinTest, ChoiceTextsAreDrawnAgainAfterADisplayReset) {
  SelWin* w = OpenSel(2);
  ASSERT_NE(w, nullptr);
  auto ink = [&] {
    int n = 0;
    for (int yy = 66 + 6; yy < 66 + 22; ++yy)
      for (int xx = 116 + 96; xx < 116 + 104; ++xx) n += At(xx, yy) != PartsTexel(368 + (xx - 132), 272 + yy - 66);
    return n;
  };
  const int before = ink();
  ASSERT_GT(before, 0);
  auto* b = w->Parts()->Find<WMparts_TandTButton>(1);
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(b->Piece(4).texture, 0, 0, 16, 16, &clear);
  Tick();
  EXPECT_EQ(ink(), 0);
  App.ScreenChanged = 1;
  Tick();
  App.ScreenChanged = 0;
  EXPECT_EQ(ink(), before);
}

TEST_F(SelWinTest, HoverLooksAndTheClickedChoiceIsReported) {
  SelWin* w = OpenSel(3);
  ASSERT_NE(w, nullptr);
  Tick(ChoiceX(), ChoiceY(1));
  EXPECT_EQ(LookOf(0), 272);
  EXPECT_EQ(LookOf(1), 304);
  EXPECT_EQ(Result(handle), WinResult{});  // style 0: no hover reports
  ClickTick(ChoiceX(), ChoiceY(1));
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 2);
  EXPECT_EQ(r[2], 0);
  Tick(0, 599);
  EXPECT_EQ(LookOf(1), 336);  // the picked choice stays pressed
}

TEST_F(SelWinTest, HoverStyleReportsEveryFrameAndTheClickWins) {
  OpenSel(2, 1);
  for (int i = 0; i < 3; ++i) {
    Tick(ChoiceX(), ChoiceY(0));
    const WinResult r = Result(handle);
    EXPECT_EQ(r[0], kWinResHover) << i;
    EXPECT_EQ(r[1], 1);
  }
  Tick(0, 599);
  EXPECT_EQ(Result(handle), WinResult{});
  ClickTick(ChoiceX(), ChoiceY(1));
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 2);
}

TEST_F(SelWinTest, RightPressGivesTheCancelChoiceOnlyWhenSet) {
  SelWin* w = OpenSel(2);
  ClickTick(300, 300, kPadMouseRight);
  EXPECT_EQ(Result(handle), WinResult{});
  w->SetCancelChoice(2);
  ClickTick(300, 300, kPadMouseRight);
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 2);
}

TEST_F(SelWinTest, AutoSelectPreviewsForASecondThenPicks) {
  WinOpenParam p = Block(WinKind::SelWin, 100, 50);
  p.width = 200;
  p.count = 3;
  SelWin* w = OpenKind<SelWin>(p, &handle);
  ASSERT_NE(w, nullptr);
  for (int i = 0; i < 3; ++i) w->AddChoice(i + 1, "x");
  w->SetAutoSelect(3, 3000);
  Tick();  // the opening ends: the stopwatch starts
  Tick();
  TickMs(3000 - 16 - 1);
  EXPECT_EQ(LookOf(2), 272);
  TickMs(1);  // 3000 ms: the auto choice highlighted, the others normal
  EXPECT_EQ(LookOf(2), 336);
  EXPECT_EQ(LookOf(0), 272);
  EXPECT_EQ(Result(handle), WinResult{});
  ClickTick(ChoiceX(), ChoiceY(0));  // input is not looked at during the preview
  EXPECT_EQ(Result(handle), WinResult{});
  EXPECT_EQ(LookOf(0), 272);
  TickMs(1000 - 32 - 1);
  EXPECT_EQ(Result(handle), WinResult{});
  TickMs(1);  // 4000 ms
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 3);
  EXPECT_EQ(r[2], 100);
}

TEST_F(SelWinTest, UpAndDownMoveAKeyboardCursorThatTheMouseEnds) {
  SelWin* w = OpenSel(3);
  ASSERT_NE(w, nullptr);
  Tick(300, 300);
  KeyTick(plat::kKeyDown, 300, 300);  // enters keyboard mode on the first choice
  EXPECT_TRUE(w->Keys().Active());
  EXPECT_EQ(w->Keys().Cursor(), 0);
  Tick(300, 300);
  EXPECT_EQ(LookOf(0), 304);
  KeyTick(plat::kKeyDown, 300, 300);
  Tick(300, 300);
  EXPECT_EQ(w->Keys().Cursor(), 1);
  EXPECT_EQ(LookOf(0), 272);
  EXPECT_EQ(LookOf(1), 304);
  for (int i = 0; i < 3; ++i) {
    KeyTick(plat::kKeyUp, 300, 300);
    Tick(300, 300);
  }
  EXPECT_EQ(w->Keys().Cursor(), 0);
  for (int i = 0; i < 4; ++i) {
    KeyTick(plat::kKeyDown, 300, 300);
    Tick(300, 300);
  }
  EXPECT_EQ(w->Keys().Cursor(), 2);
  // One pixel of mouse movement keeps the mode; two end it.
  Tick(301, 301);
  Tick(298, 298);
  EXPECT_TRUE(w->Keys().Active());
  EXPECT_EQ(LookOf(2), 304);
  Tick(302, 300);
  EXPECT_FALSE(w->Keys().Active());
  Tick(302, 300);
  EXPECT_EQ(LookOf(2), 272);
  // Space presses the focused choice.
  KeyTick(plat::kKeyDown, 302, 300);
  KeyTick(plat::kKeyDown, 302, 300);
  KeyTick(plat::kKeySpace, 302, 300);
  EXPECT_EQ(Result(handle), WinResult{});
  Tick(302, 300);
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], w->Keys().Cursor() + 1);
}

TEST_F(SelWinTest, HintsShowTheHoveredChoicesHoursOnTheCalendar) {
  WinKindSetFactoryForTest(WinKindNumber(WinKind::CalWin),
                           []() -> std::unique_ptr<BaseWin> { return std::make_unique<HintCal>(); });
  WinOpenParam cal = WinOpenBlock(WinKindNumber(WinKind::CalWin), 0, 0, 10, 10, 1);
  int32_t cal_handle = 0;
  ASSERT_EQ(cWinMan->Open(&cal_handle, &cal), 0);
  HintCal::spans.clear();
  SelWin* w = OpenSel(0);
  ASSERT_NE(w, nullptr);
  w->EnableHints();  // as the script does: before the choices, which take the hover style
  w->AddChoice(1, "a");
  w->AddChoice(2, "b");
  w->SetChoiceHint(1, 4);
  w->SetChoiceHint(2, 2);
  w->SetChoiceHint(7, 9);  // no such choice: nothing kept
  Tick(0, 599);
  Tick(ChoiceX(), ChoiceY(0));
  Tick(ChoiceX(), ChoiceY(0));
  Tick(ChoiceX(), ChoiceY(1));
  Tick(0, 599);
  EXPECT_EQ(HintCal::spans, (std::vector<int>{0, 4, 2, 0}));
  HintCal::spans.clear();
  cWinMan->Close(handle);
  Tick(0, 599);
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_EQ(HintCal::spans, (std::vector<int>{0}));
}

TEST_F(SelWinTest, HintsBlinkTheHoursOnTheCalendarWindow) {
  Calendar calendar;
  calendar.SetDate(2001, 4, 9);
  calendar.SetHour(10);
  cCalendar = &calendar;
  struct Unset {
    ~Unset() { cCalendar = nullptr; }
  } unset;
  WinOpenParam p = Block(WinKind::CalWin);
  int32_t cal_handle = 0;
  auto* cal = OpenKind<CalWin>(p, &cal_handle);
  ASSERT_NE(cal, nullptr);
  SelWin* w = OpenSel(0);
  ASSERT_NE(w, nullptr);
  w->EnableHints();
  w->AddChoice(1, "a");
  w->AddChoice(2, "b");
  w->SetChoiceHint(1, 4);
  w->SetChoiceHint(2, 2);
  Tick(0, 599);
  Tick(ChoiceX(), ChoiceY(0));
  EXPECT_EQ(cal->HighlightCount(), 4);
  EXPECT_EQ(cal->HighlightStart(), 10 - 8);
  Tick(ChoiceX(), ChoiceY(1));
  EXPECT_EQ(cal->HighlightCount(), 2);
  Tick(0, 599);
  EXPECT_EQ(cal->HighlightCount(), 0);
  Tick(ChoiceX(), ChoiceY(0));
  EXPECT_EQ(cal->HighlightCount(), 4);
  cWinMan->Close(handle);
  Tick(ChoiceX(), ChoiceY(0));
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_EQ(cal->HighlightCount(), 0);
  cWinMan->Delete(cal_handle);
}

TEST_F(SelWinTest, HintsWithoutACalendarWindowDoNothing) {
  SelWin* w = OpenSel(0);
  ASSERT_NE(w, nullptr);
  w->EnableHints();
  w->AddChoice(1, "a");
  Tick(0, 599);
  Tick(ChoiceX(), ChoiceY(0));
  EXPECT_EQ(Result(handle)[0], kWinResHover);
  cWinMan->Close(handle);
  Tick();
  EXPECT_FALSE(IsOpen(handle));
}

// The choice window finds the calendar window's hour highlight through CalHourSpan: the calendar
// window's class must offer it once it is built.
TEST(SelWinHints, TheCalendarWindowTakesTheHourSpan) {
  const WinFactory make = WinKindFactory(WinKindNumber(WinKind::CalWin));
  if (!make) GTEST_SKIP() << "the calendar window is not built";
  const std::unique_ptr<BaseWin> cal = make();
  EXPECT_NE(dynamic_cast<CalHourSpan*>(cal.get()), nullptr);
}

}  // namespace
