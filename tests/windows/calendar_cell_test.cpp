// The calendar cell: its background by the day's special-day flags, its date digits, and its icons
// with their tooltips from the appointments, the week plan and the birthdays, and the release that
// reports it.
#include <gtest/gtest.h>

#include "core/hit_area.h"
#include "model/musume.h"
#include "notebook_fixture.h"
#include "platform/big5.h"
#include "windows/win_owned_sheet.h"
#include "windows/wm_calendar_cell.h"

namespace {

class CalendarCellTest : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    WinKindSetFactoryForTest(kTestKind, &MakeTestWin);
    win = OpenWin(kTestKind, 100, 100, 300, 200);
    Ticks(2);
    sheet = std::make_unique<WinOwnedSheet>();
    sheet->Load("win_gnt");
    cell = win->Parts()->Add<WMparts_CalendarCell>(7, 20, 40);
    ASSERT_NE(cell, nullptr);
    cell->SetTexture(*sheet);
    ClearMonth(2001, 4);
    ClearMonth(2001, 7);
  }
  void TearDown() override {
    cWinMan->Delete(HandleOf(win));
    sheet.reset();
    NotebookTest::TearDown();
  }
  void Show(int y, int m, int d) {
    cell->SetDate(y, m, d);
    cell->Refresh();
  }
  // The screen point of (x, y) in the cell.
  static constexpr int kCellX = 100 + 20, kCellY = 100 + 40;

  TestWin* win = nullptr;
  std::unique_ptr<WinOwnedSheet> sheet;
  WMparts_CalendarCell* cell = nullptr;
};

TEST_F(CalendarCellTest, SundaysAndHolidaysAreRedButVacationDaysAreNot) {
  struct Case {
    int y, m, d;
    int back_x;
  };
  int flags = 0;
  cal.GetSpecialDay(2001, 7, 29, &flags);
  ASSERT_EQ(flags & (kDaySummer | kDaySunday), kDaySummer | kDaySunday);  // a Sunday of the summer vacation
  cal.GetSpecialDay(2001, 7, 28, &flags);
  ASSERT_EQ(flags & (kDaySummer | kDaySunday), kDaySummer);  // its Saturday
  for (const Case& c : {Case{2001, 7, 29, 536}, Case{2001, 7, 28, 704}, Case{2001, 7, 4, 704}}) {
    SCOPED_TRACE(c.d);
    Show(c.y, c.m, c.d);
    Frame();
    EXPECT_EQ(cell->Piece(0).src_x, c.back_x);
    EXPECT_EQ(At(kCellX + 40, kCellY + 2), GntTexel(c.back_x + 40, 824 + 2));
  }
}

TEST_F(CalendarCellTest, DayDigitsAreTensThenUnits) {
  Show(2001, 7, 5);
  EXPECT_EQ(cell->Piece(1).src_x, 30 * 16);
  EXPECT_EQ(cell->Piece(2).src_x, 35 * 16);
  Frame();
  EXPECT_EQ(At(kCellX + 4 + 3, kCellY + 8 + 3), GntTexel(480 + 3, 992 + 3));
  EXPECT_EQ(At(kCellX + 12 + 9, kCellY + 8 + 3), GntTexel(560 + 9, 992 + 3));
  Show(2001, 7, 28);
  EXPECT_EQ(cell->Piece(1).src_x, 32 * 16);
  EXPECT_EQ(cell->Piece(2).src_x, 38 * 16);
}

TEST_F(CalendarCellTest, FourIconsWithTooltipsAndNoFifth) {
  // Wednesday 4 July: a job and a lesson in the week plan, a date, her birthday and another event.
  cSchMan->SetPlanDay(3, 1001, 2001, SchMan::kFreePeriod);
  cSchMan->Yotei().SetEntryYotei(1, 2001, 7, 4, 11, "ev", B5("約會"), 0);
  cSchMan->Yotei().SetEntryYotei(5, 2001, 7, 4, 12, "ev", B5("祭典"), 0);
  cMusume->SetBirthday(7, 4);
  Show(2001, 7, 4);
  ASSERT_EQ(cell->IconCount(), 4);
  const int sources[] = {648, 680, 744, 776};
  const int places[4][2] = {{4, 50}, {28, 50}, {28, 26}, {4, 26}};
  const std::string texts[] = {ItemName(1001), ItemName(2001), B5("約會"), B5("女兒的生日")};
  ASSERT_FALSE(texts[0].empty());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cell->Piece(3 + i).src_x, sources[i]);
    EXPECT_EQ(cell->Piece(3 + i).src_y, 976);
    EXPECT_EQ(cell->Piece(3 + i).x, places[i][0]);
    EXPECT_EQ(cell->Piece(3 + i).y, places[i][1]);
    EXPECT_EQ(cell->IconText(i), texts[i]);
    // One tooltip item over the icon's screen rectangle, in the group of its place.
    EXPECT_EQ(cTips->Group(cell->IconTipGroup(i))->owner, WMparts_CalendarCell::kFirstTipGroup + i);
    EXPECT_EQ(TipTexts(cell->IconTipGroup(i)), std::vector<std::string>{texts[i]});
    EXPECT_EQ(cHitAreaMan->HitTest(cell->IconHitArea(i), kCellX + places[i][0] + 1, kCellY + places[i][1] + 1), 1);
    EXPECT_EQ(cHitAreaMan->HitTest(cell->IconHitArea(i), kCellX + places[i][0] + 25, kCellY + places[i][1] + 1), 0);
  }
  EXPECT_EQ(Rec(cell->Sprite().Handle())->part_count, 7);
  Frame();
  EXPECT_EQ(At(kCellX + 4 + 5, kCellY + 50 + 5), GntTexel(648 + 5, 976 + 5));

  // Without the birthday the other event takes the fourth place.
  cMusume->SetBirthday(1, 1);
  Show(2001, 7, 4);
  ASSERT_EQ(cell->IconCount(), 4);
  EXPECT_EQ(cell->Piece(6).src_x, 712);
  EXPECT_EQ(cell->IconText(3), B5("祭典"));
}

TEST_F(CalendarCellTest, AnEmptyDayHasNoIconAndARefreshForgetsTheLastOnes) {
  cSchMan->Yotei().SetEntryYotei(1, 2001, 7, 8, 10, "ev", B5("約會"), 0);
  Show(2001, 7, 8);
  EXPECT_EQ(cell->IconCount(), 1);
  cSchMan->Yotei().DeleteEntry(2001, 7, 8, 10);
  Show(2001, 7, 8);  // a Sunday: no plan
  EXPECT_EQ(cell->IconCount(), 0);
  EXPECT_EQ(Rec(cell->Sprite().Handle())->part_count, 3);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(TipTexts(cell->IconTipGroup(i)).empty());
}

TEST_F(CalendarCellTest, AppointmentsTakeOverThePlannedNames) {
  cSchMan->SetPlanDay(3, 1001, 2001, SchMan::kFreePeriod);
  const std::string lesson = ItemName(2001);
  auto& y = cSchMan->Yotei();
  // A work appointment replaces the job names; a lesson appointment is followed by the planned lessons.
  y.SetEntryYotei(4, 2001, 7, 4, 13, "w", B5("搬家"), 1500);
  y.SetEntryYotei(3, 2001, 7, 4, 15, "l", B5("補習"), 2001);
  Show(2001, 7, 4);
  ASSERT_EQ(cell->IconCount(), 2);
  EXPECT_EQ(cell->IconText(0), B5("搬家"));
  EXPECT_EQ(cell->IconText(1), B5("補習") + std::string(B5("／")) + lesson);
  // A lesson appointment of the 291x codes stands alone.
  y.DeleteEntry(2001, 7, 4, 15);
  y.SetEntryYotei(3, 2001, 7, 4, 15, "l", B5("藝術課"), 2915);
  Show(2001, 7, 4);
  EXPECT_EQ(cell->IconText(1), B5("藝術課"));
}

TEST_F(CalendarCellTest, BirthdaysShareOneIcon) {
  cMusume->SetBirthday(7, 4);
  cOya->SetBirthday(7, 4);
  Tomodachi* f = Friend(0x6601);
  f->Hello();
  f->SetBirthday(7, 4);
  Show(2001, 7, 4);
  ASSERT_EQ(cell->IconCount(), 1);
  EXPECT_EQ(cell->IconText(0), std::string(B5("女兒的生日")) + B5("／") + B5("父母的生日") + B5("／") +
                                   f->FamilyName() + f->GivenName() + B5("的生日"));
}

TEST_F(CalendarCellTest, AReleaseOverTheCellReportsItUnlessHidden) {
  Show(2001, 7, 4);
  Tick(kCellX + 10, kCellY + 10, kPadMouseLeft);
  Tick(kCellX + 10, kCellY + 10);
  ASSERT_EQ(win->events.size(), 1u);
  EXPECT_EQ(win->events[0].event, kPartEvClick);
  EXPECT_EQ(win->events[0].value, 7);
  EXPECT_EQ(win->events[0].detail, 1);
  // Released outside: nothing.
  Tick(kCellX + 10, kCellY + 10, kPadMouseLeft);
  Tick(kCellX + 60, kCellY + 10);
  EXPECT_EQ(win->events.size(), 1u);
  // Hidden: nothing, and the sprite is off.
  cell->SetHidden(1);
  EXPECT_FALSE(cell->Sprite().Shown());
  ClickTick(kCellX + 10, kCellY + 10);
  EXPECT_EQ(win->events.size(), 1u);
  cell->SetHidden(0);
  EXPECT_TRUE(cell->Sprite().Shown());
}

}  // namespace
