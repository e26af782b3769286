// The notebook opened by kind: its fixed place and frame, the tabs, the friends and lovers pages with
// their paging, the month calendar (digits, icons with tooltips, today, highlights, the months it may
// show, a month with more icons than it holds), and its cancel result.
#include "windows/gnt_win.h"

#include <gtest/gtest.h>

#include "core/hit_area.h"
#include "model/musume.h"
#include "notebook_fixture.h"
#include "platform/big5.h"
#include "windows/win_sprite.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_text.h"

namespace {

class GntWinTest : public NotebookTest {
 protected:
  GntWin* Open() {
    WinOpenParam p = Block(WinKind::GntWin, 5, 5);
    GntWin* w = OpenKind<GntWin>(p, &handle);
    Ticks(2);
    return w;
  }
  template <class T>
  T* Part(GntWin* w, int id) {
    return w->Parts()->Find<T>(id);
  }
  // A click at (x, y) of the window.
  void ClickAt(int x, int y) { ClickTick(GntWin::kX + x, GntWin::kY + y); }
  static bool Shown(const WMparts* p) { return p && p->Sprite().Shown(); }

  int32_t handle = 0;
};

TEST_F(GntWinTest, OpensAtItsFixedPlaceOnTheProfileWithItsFrameTabsAndBinding) {
  GntWin* w = Open();
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{168, 32, 472, 536}));
  EXPECT_EQ(w->IsDraggable(), 0);
  EXPECT_EQ(w->CurrentPage(), GntWin::kProfile);
  EXPECT_EQ(Rec(w->Frame()->Handle())->part_count, 15);
  EXPECT_EQ(w->Frame()->Layer(), w->GetDepth());
  Frame();
  EXPECT_EQ(At(168 + 10, 32 + 100), GntTexel(10, 100));               // the binding
  EXPECT_EQ(At(168 + 300, 32 + 480), GntTexel(48 + 268, 456));        // the page
  EXPECT_EQ(At(168 + 205, 32 + 60), GntTexel(936 + 5, 4));            // a caption
  EXPECT_EQ(At(168 + 52 + 10, 32 + 40 + 10), DaughterTexel(10, 10));  // her photo
  // The chosen tab stands 24 rows tall, the others 20 rows from 4 down.
  EXPECT_EQ(At(168 + 72 + 5, 32 + 1), GntTexel(832 + 5, 512 + 1));
  EXPECT_EQ(At(168 + 176 + 5, 32 + 1), kBlack);
  EXPECT_EQ(At(168 + 176 + 5, 32 + 4 + 1), GntTexel(832 + 5, 536 + 1));
  // The other pages' parts are hidden.
  EXPECT_FALSE(Shown(Part<WMparts_StaticText>(w, GntWin::kCounterId)));
  EXPECT_FALSE(Shown(Part<WMparts_ImageStrip>(w, GntWin::kIconsId)));
  EXPECT_TRUE(Shown(Part<WMparts_ImageStrip>(w, GntWin::kPhotoId)));
  EXPECT_FALSE(Shown(Part<WMparts_ImageButton>(w, GntWin::kPhotoPatchId)));
}

TEST_F(GntWinTest, MetFriendsAndLoversArePagedThreeAtATime) {
  for (int id : {0x6601, 0x6602, 0x6603, 0x6604}) Friend(id)->Hello();
  Friend(0x6605)->SetLf();
  GntWin* w = Open();
  EXPECT_EQ(w->Friends(), (std::vector<int>{0x6601, 0x6602, 0x6603, 0x6604}));
  EXPECT_EQ(w->Lovers(), (std::vector<int>{0x6605}));

  ClickAt(176 + 10, 10);  // the friends tab
  ASSERT_EQ(w->CurrentPage(), GntWin::kFriends);
  EXPECT_EQ(Rec(w->Frame()->Handle())->part_count, 7);
  auto* counter = Part<WMparts_StaticText>(w, GntWin::kCounterId);
  EXPECT_TRUE(Shown(counter));
  EXPECT_TRUE(TextureShows(counter->Texture(), 0, 0, "1/2", 40));
  EXPECT_FALSE(Part<WMparts_ImageButton>(w, GntWin::kPrevPeopleId)->Enabled());
  EXPECT_TRUE(Part<WMparts_ImageButton>(w, GntWin::kNextPeopleId)->Enabled());
  auto* photos = Part<WMparts_ImageStrip>(w, GntWin::kPhotosId);
  EXPECT_EQ(photos->Cell(0)->src_x, 320);  // 0x6601 at school stage 0
  EXPECT_EQ(photos->Cell(1)->src_x, 160);
  EXPECT_EQ(photos->Cell(2)->y, 304);
  Frame();
  EXPECT_EQ(At(168 + 100 + 5, 32 + 56 + 5), PhotoTexel(320 + 5, 5));
  Tomodachi* f = Friend(0x6601);
  const std::string name = std::string(f->FamilyName()) + " " + f->GivenName();
  auto* entry = Part<WMparts_StaticText>(w, GntWin::kFirstEntryId);
  EXPECT_TRUE(TextureShows(entry->Texture(), 176, 0, name.c_str(), 128, 2));

  ClickAt(392 + 5, 496 + 5);  // next three
  EXPECT_EQ(w->FirstShown(GntWin::kFriends), 3);
  EXPECT_TRUE(TextureShows(counter->Texture(), 0, 0, "2/2", 40));
  EXPECT_TRUE(Part<WMparts_ImageButton>(w, GntWin::kPrevPeopleId)->Enabled());
  EXPECT_FALSE(Part<WMparts_ImageButton>(w, GntWin::kNextPeopleId)->Enabled());
  EXPECT_EQ(photos->Cell(0)->src_x, 0);  // 0x6604
  EXPECT_EQ(photos->Cell(0)->src_y, 56);
  for (int k = 1; k < 3; ++k) {
    EXPECT_EQ(photos->Cell(k)->src_x, 400);
    EXPECT_EQ(photos->Cell(k)->src_y, 168);
    EXPECT_EQ(TextureInk(Part<WMparts_StaticText>(w, GntWin::kFirstEntryId + k)->Texture()), 0) << k;
  }
  ClickAt(392 + 5, 496 + 5);  // at the end: nothing
  EXPECT_EQ(w->FirstShown(GntWin::kFriends), 3);

  ClickAt(264 + 10, 10);  // the lovers tab: its own first entry, its own frame
  ASSERT_EQ(w->CurrentPage(), GntWin::kLovers);
  EXPECT_EQ(w->Frame()->Rec()->parts[0].src_y, 240);
  EXPECT_TRUE(TextureShows(counter->Texture(), 0, 0, "1/1", 40));
  EXPECT_FALSE(Part<WMparts_ImageButton>(w, GntWin::kPrevPeopleId)->Enabled());
  EXPECT_FALSE(Part<WMparts_ImageButton>(w, GntWin::kNextPeopleId)->Enabled());
  int month = 0, day = 0;
  Friend(0x6605)->GetBirthday(&month, &day);
  char birthday[32];
  std::snprintf(birthday, sizeof birthday, B5("%2d月%2d日"), month, day);
  EXPECT_TRUE(TextureShows(Part<WMparts_StaticText>(w, GntWin::kFirstEntryId)->Texture(), 224, 22, birthday, 80, 2));
}

TEST_F(GntWinTest, AnEmptyListShowsOnePageOfEmptyEntries) {
  GntWin* w = Open();
  w->ShowPage(GntWin::kLovers);
  EXPECT_TRUE(TextureShows(Part<WMparts_StaticText>(w, GntWin::kCounterId)->Texture(), 0, 0, "1/1", 40));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(TextureInk(Part<WMparts_StaticText>(w, GntWin::kFirstEntryId + k)->Texture()), 0);
    EXPECT_EQ(Part<WMparts_ImageStrip>(w, GntWin::kPhotosId)->Cell(k)->src_x, 400);
  }
}

TEST(GntWinProfileLines, CutIntoPiecesOf52BytesBetweenCharacters) {
  const std::string wide = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += B5("字");
    return s;
  }();
  // 120 bytes of two-byte characters: 52, 52 and 16.
  const auto lines = GntWin::ProfileLines(wide.substr(0, 120).c_str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 52u);
  EXPECT_EQ(lines[1].size(), 52u);
  EXPECT_EQ(lines[2].size(), 16u);
  // One single-byte character first: the 26th two-byte character would straddle byte 52, so the first
  // line ends before it and no character is split.
  const auto mixed = GntWin::ProfileLines(("a" + wide.substr(0, 60)).c_str());
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[0], "a" + wide.substr(0, 50));
  EXPECT_EQ(mixed[1], wide.substr(50, 10));
  EXPECT_TRUE(GntWin::ProfileLines("").empty());
}

class GntCalendarTest : public GntWinTest {
 protected:
  void SetUp() override {
    GntWinTest::SetUp();
    for (int m = 4; m <= 12; ++m) ClearMonth(2001, m);
  }
  SprPart Icon(GntWin* w, int i) { return *Part<WMparts_ImageStrip>(w, GntWin::kIconsId)->Cell(i); }
};

TEST_F(GntCalendarTest, MonthGridWithDigitsIconsTooltipsAndToday) {
  cal.SetDate(2001, 7, 10);                                 // July 2001 begins on a Sunday
  cSchMan->SetPlanDay(3, 1001, 2001, SchMan::kFreePeriod);  // Wednesdays: a job and a lesson
  auto& y = cSchMan->Yotei();
  y.SetEntryYotei(1, 2001, 7, 4, 10, "ev", B5("約會"), 0);       // before today: still shown
  y.SetEntryYotei(2, 2001, 7, 18, 18, "ee1301", B5("比賽"), 0);  // a contest day
  GntWin* w = Open();
  w->ShowPage(GntWin::kCalendar);
  ASSERT_EQ(w->CurrentPage(), GntWin::kCalendar);
  EXPECT_EQ(Rec(w->Frame()->Handle())->part_count, 1);
  EXPECT_TRUE(Shown(Part<WMparts_ImageStrip>(w, GntWin::kIconsId)));
  EXPECT_FALSE(Shown(Part<WMparts_StaticText>(w, GntWin::kDataId)));

  // July: title and number pictures.
  auto* title = Part<WMparts_ImageButton>(w, GntWin::kMonthTitleId);
  Frame();
  EXPECT_EQ(At(168 + 104 + 5, 32 + 32 + 5), GntTexel(480 + 5, 600 + 5));
  EXPECT_EQ(At(168 + 56 + 5, 32 + 24 + 5), GntTexel(480 + 48 * 6 + 5, 720 + 5));
  EXPECT_NE(title, nullptr);

  // Digits: day 1 (a Sunday) from the red row, day 2 from the black one.
  auto* days = Part<WMparts_ImageStrip>(w, GntWin::kDaysId);
  EXPECT_EQ(days->Cell(0)->src_x, 480);
  EXPECT_EQ(days->Cell(1)->src_x, 496);
  EXPECT_EQ(days->Cell(0)->src_y, 976);
  EXPECT_EQ(days->Cell(2)->src_y, 992);
  EXPECT_EQ(days->Cell(3)->x, 56 + 10);
  // The blank cells finish the sixth row.
  EXPECT_EQ(days->Cell(62)->x, 56 * 3);
  EXPECT_EQ(days->Cell(62)->y, 72 * 4);
  EXPECT_EQ(days->Cell(66)->src_x, 594);
  EXPECT_EQ(days->Cell(66)->y, 360);
  EXPECT_EQ(days->Cell(72)->src_x, 762);
  EXPECT_EQ(days->Cell(73)->width, 0);

  // Icons: the date on the 4th; the job and lesson on the 11th and the 25th, none on the contest day
  // (its other event takes their place).
  ASSERT_EQ(w->IconsPlaced(), 6);
  EXPECT_EQ(Icon(w, 0).src_x, 744);
  EXPECT_EQ(Icon(w, 0).x, 56 * 3 + 2);
  EXPECT_EQ(Icon(w, 0).y, 48);
  EXPECT_EQ(Icon(w, 1).src_x, 648);
  EXPECT_EQ(Icon(w, 1).y, 72 + 48);
  EXPECT_EQ(Icon(w, 2).src_x, 680);
  EXPECT_EQ(Icon(w, 2).x, 56 * 3 + 26);
  EXPECT_EQ(Icon(w, 3).src_x, 712);
  EXPECT_EQ(Icon(w, 3).y, 72 * 2 + 48);
  EXPECT_EQ(Icon(w, 4).y, 72 * 3 + 48);
  EXPECT_EQ(TipTexts(w->TipGroup()), (std::vector<std::string>{B5("約會"), ItemName(1001), ItemName(2001), B5("比賽"),
                                                               ItemName(1001), ItemName(2001)}));
  EXPECT_EQ(cTips->Group(w->TipGroup())->owner, GntWin::kTipGroup);
  EXPECT_EQ(cTips->Group(w->TipGroup())->enabled, 1);
  // The first icon's hit area is its screen rectangle.
  const TipsGroup* g = cTips->Group(w->TipGroup());
  EXPECT_EQ(cHitAreaMan->HitTest(g->items[0].hit_area, 222 + 56 * 3 + 2, 122 + 48), 1);
  EXPECT_EQ(cHitAreaMan->HitTest(g->items[0].hit_area, 222 + 56 * 3 + 2 + 24, 122 + 48), 0);
  EXPECT_EQ(At(168 + 54 + 56 * 3 + 2 + 5, 32 + 90 + 48 + 5), GntTexel(744 + 5, 976 + 5));

  // Today (Tuesday the 10th) framed; nothing highlighted.
  auto* today = Part<WMparts_ImageStrip>(w, GntWin::kTodayId);
  EXPECT_EQ(today->Cell(0)->x, 56 * 2 - 2);
  EXPECT_EQ(today->Cell(0)->y, 72 - 2);
  EXPECT_EQ(today->Cell(0)->width, 56);
  EXPECT_EQ(Part<WMparts_ImageStrip>(w, GntWin::kHighlightId)->Cell(0)->width, 0);

  // Another page switches the tooltips off.
  w->ShowPage(GntWin::kProfile);
  EXPECT_EQ(cTips->Group(w->TipGroup())->enabled, 0);
}

TEST_F(GntCalendarTest, MonthArrowsReachThreeMonthsAheadButNotPastTheLastMonth) {
  struct Case {
    int y, m, max;
  };
  for (const Case& c : {Case{2001, 7, 3}, Case{2009, 2, 2}, Case{2009, 3, 1}}) {
    SCOPED_TRACE(c.m);
    cal.SetDate(c.y, c.m, 1);
    GntWin* w = Open();
    w->ShowPage(GntWin::kCalendar);
    EXPECT_EQ(w->MaxOffset(), c.max);
    EXPECT_FALSE(Part<WMparts_ImageButton>(w, GntWin::kPrevMonthId)->Enabled());
    for (int i = 0; i < 5; ++i) ClickAt(400 + 5, 40 + 5);
    EXPECT_EQ(w->MonthOffset(), c.max);
    EXPECT_FALSE(Part<WMparts_ImageButton>(w, GntWin::kNextMonthId)->Enabled());
    EXPECT_TRUE(Part<WMparts_ImageButton>(w, GntWin::kPrevMonthId)->Enabled());
    ClickAt(368 + 5, 40 + 5);
    EXPECT_EQ(w->MonthOffset(), c.max - 1);
    cWinMan->Delete(handle);
    Tick();
  }
}

TEST_F(GntCalendarTest, SetDateShowsAMonthUpToFourAheadAndFramesTheRangeInsideIt) {
  cal.SetDate(2001, 10, 1);
  GntWin* w = Open();
  w->SetDate(2002, 2, 1, 1);  // four months after October, past the new year
  EXPECT_EQ(w->MonthOffset(), 4);
  w->ShowPage(GntWin::kCalendar);
  EXPECT_FALSE(Part<WMparts_ImageButton>(w, GntWin::kNextMonthId)->Enabled());
  w->SetDate(2002, 4, 1, 1);  // six after: the month stays
  EXPECT_EQ(w->MonthOffset(), 4);
  cWinMan->Delete(handle);
  Tick();

  // Ten days from 25 June frame the 25th to the 30th, and nothing of July.
  cal.SetDate(2001, 6, 1);
  w = Open();
  w->SetDate(2001, 6, 25, 10);
  w->ShowPage(GntWin::kCalendar);
  auto* marks = Part<WMparts_ImageStrip>(w, GntWin::kHighlightId);
  // June 2001 begins on a Friday: the 25th is the Monday of the fifth row.
  EXPECT_EQ(marks->Cell(0)->x, 56 - 2);
  EXPECT_EQ(marks->Cell(0)->y, 72 * 4 - 2);
  EXPECT_EQ(marks->Cell(0)->src_x, 816);
  EXPECT_EQ(marks->Cell(0)->src_y, 896);
  EXPECT_EQ(marks->Cell(5)->x, 56 * 6 - 2);
  ClickAt(400 + 5, 40 + 5);
  for (int i = 0; i < GntWin::kHighlights; ++i) EXPECT_EQ(marks->Cell(i)->width, 0) << i;
}

TEST_F(GntCalendarTest, AMonthWithMoreIconsThanCellsStopsAtTheLastCell) {
  cal.SetDate(2001, 7, 1);
  for (int n = 1; n <= 6; ++n) cSchMan->SetPlanDay(n, 1001, 2001, SchMan::kFreePeriod);
  auto& y = cSchMan->Yotei();
  for (int d = 1; d <= 31; ++d) {
    y.SetEntryYotei(1, 2001, 7, d, 11, "ev", B5("約會"), 0);
    y.SetEntryYotei(6, 2001, 7, d, 12, "ev", B5("活動"), 0);
  }
  GntWin* w = Open();
  w->ShowPage(GntWin::kCalendar);
  // 26 days of four icons and 5 Sundays of two: 114 wanted, 93 held.
  EXPECT_EQ(w->IconsPlaced(), GntWin::kIconCells);
  EXPECT_EQ(static_cast<int>(TipTexts(w->TipGroup()).size()), GntWin::kIconCells);
  EXPECT_NE(Icon(w, GntWin::kIconCells - 1).width, 0);
  Frame();
  // A second drawing starts again from the first cell.
  w->ShowPage(GntWin::kCalendar);
  EXPECT_EQ(w->IconsPlaced(), GntWin::kIconCells);
  EXPECT_EQ(static_cast<int>(TipTexts(w->TipGroup()).size()), GntWin::kIconCells);
  cWinMan->Delete(handle);
  Tick();

  // With only ten hit areas left in the pool the icons are all drawn, and only ten have tooltips.
  std::vector<int32_t> taken;
  for (int32_t h = 0; cHitAreaMan->Create(&h) == 0;) taken.push_back(h);
  ASSERT_GE(taken.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    cHitAreaMan->Delete(&taken.back());
    taken.pop_back();
  }
  w = Open();
  w->ShowPage(GntWin::kCalendar);
  EXPECT_EQ(w->HitAreasMade(), 10);
  EXPECT_EQ(w->IconsPlaced(), GntWin::kIconCells);
  EXPECT_EQ(static_cast<int>(TipTexts(w->TipGroup()).size()), 10);
  cWinMan->Delete(handle);
  for (int32_t& h : taken) cHitAreaMan->Delete(&h);
}

TEST_F(GntCalendarTest, LockedTabsKeepTheCalendar) {
  cal.SetDate(2001, 7, 1);
  GntWin* w = Open();
  w->ShowPage(GntWin::kCalendar);
  w->SetTabsEnabled(0);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(Part<WMparts_ImageButton>(w, GntWin::kFirstTab + t)->Enabled(), t == GntWin::kCalendar) << t;
  ClickAt(176 + 10, 10);
  EXPECT_EQ(w->CurrentPage(), GntWin::kCalendar);
  // The month title and number are pictures only.
  ClickAt(104 + 10, 32 + 10);
  ClickAt(56 + 10, 24 + 10);
  EXPECT_EQ(Result(handle)[0], 0);
  EXPECT_EQ(w->CurrentPage(), GntWin::kCalendar);
}

TEST_F(GntWinTest, TheCloseButtonOrARightPressCancels) {
  GntWin* w = Open();
  ClickAt(32 + 5, 5);
  EXPECT_EQ(Result(handle)[0], 0xAA02);
  EXPECT_TRUE(IsOpen(handle));  // its owner closes it
  Tick(300, 300, kPadMouseRight);
  Tick(300, 300);
  EXPECT_EQ(Result(handle)[0], 0xAA02);
  EXPECT_EQ(w->GetKind(), 12);
}

}  // namespace
