// The weekly planner driven by scripted mouse input over the sample schedule table: cards picked and
// dropped into the week, the refusals of fixed entries, whole items cleared, the money labels, the
// result blocks, and the week handed to the schedule manager as the grid shows it.
#include "windows/sch_win.h"

#include <fstream>
#include <string>
#include <vector>

#include "kind_fixture.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "support/table_fixture.h"
#include "windows/info_win.h"
#include "windows/wm_jl_card.h"

namespace {

// The planner's sheets: every texel encodes its own position; the cell pictures carry a mark bit.
uint32_t SchTexel(int x, int y) { return PartsTexel(x, y); }
uint32_t Sch2Texel(int x, int y) { return PartsTexel(x, y) | 0x00800000u; }

std::vector<std::string> SampleLines(const std::string& name) {
  std::ifstream in(std::string(CV5_SOURCE_DIR) + "/sample/et/" + name + ".txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SchWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_sch.bm", TpxWriteBm(TexelImage(1024, 512, SchTexel)));
    folder->Write("win_sch2.bm", TpxWriteBm(TexelImage(512, 512, Sch2Texel)));
    WriteTable(*folder, "et/40.b", SampleLines("40.b"));
  }
  void SetUp() override {
    KindTest::SetUp();
    cCalendar = &cal;
    cMusume = &musume;
    cOya = &oya;
    sch = std::make_unique<SchMan>();
    cSchMan = sch.get();
  }
  void TearDown() override {
    KindTest::TearDown();
    cSchMan = nullptr;
    sch.reset();
    cOya = nullptr;
    cMusume = nullptr;
    cCalendar = nullptr;
  }

  SchWin* OpenPlanner(int mode) {
    WinOpenParam p = Block(WinKind::SchWin);
    p.mode = mode;
    SchWin* w = OpenKind<SchWin>(p, &handle);
    Ticks(2);
    return w;
  }
  static int Hours(int id) {
    int h = 0;
    cSchMan->GetItemHours(id, &h);
    return h;
  }
  static int Pay(int id) {
    CvxSchedule* item = nullptr;
    return cSchMan->GetItem(id, &item) == 0 && item ? item->GetPay() : 0;
  }
  // The first listed item of the hours, or 0.
  static int ItemOfHours(const SchWin& w, int hours) {
    for (int i = 0; i < w.ListCount(); ++i)
      if (Hours(w.ListItem(i)) == hours) return w.ListItem(i);
    return 0;
  }
  // Picks a listed item's card with a left click (press, then release over it).
  void Pick(SchWin& w, int id) {
    for (int i = 0; i < SchWin::kCards && i < w.ListCount(); ++i)
      if (w.ListItem(i) == id) {
        ClickTick(SchWin::kX + 264 + 20, SchWin::kY + 64 + 112 * i + 20);
        return;
      }
    ADD_FAILURE() << "no card shows " << id;
  }
  static int CellX(int slot) { return SchWin::kX + SchWin::kGridX + 56 * slot + 20; }
  static int CellY(int day) { return SchWin::kY + 56 * day + 20; }
  void DropAt(int day, int slot) { ClickTick(CellX(slot), CellY(day)); }
  void RightClickAt(int x, int y) {
    Tick(x, y, kPadMouseRight);
    Tick(x, y, 0);
  }
  std::vector<int> Row(const SchWin& w, int day) { return {w.Cell(day, 0), w.Cell(day, 1), w.Cell(day, 2)}; }
  static std::vector<int> ManagerRow(int day) {
    const auto& r = cSchMan->WeekPlan()[static_cast<size_t>(day - 1)];
    return {r[0], r[1], r[2]};
  }
  std::string LabelText(const SchWin& w, int i) {
    BaseWin* b = nullptr;
    cWinMan->GetWindow(w.Label(i), &b);
    auto* label = dynamic_cast<InfoWin*>(b);
    return label ? label->Label() : "<none>";
  }
  static int IconShown(const SchWin& w) {
    BaseWin* b = nullptr;
    cWinMan->GetWindow(w.Label(3), &b);
    auto* label = dynamic_cast<InfoWin*>(b);
    SprRec* r = label && label->Frame() ? label->Frame()->Rec() : nullptr;
    return r ? r->part_count : -1;
  }

  Calendar cal;
  Musume musume;
  Oya oya;
  std::unique_ptr<SchMan> sch;
  int32_t handle = 0;
  static constexpr int kFree = SchMan::kNothing, kCont = SchMan::kContinued;
};

TEST_F(SchWinTest, CardsPickedAndDroppedFillTheWeekAndTheManager) {
  SchWin* w = OpenPlanner(SchWin::kLessons);
  ASSERT_NE(w, nullptr);
  const int lesson = ItemOfHours(*w, 2);
  ASSERT_NE(lesson, 0);
  Pick(*w, lesson);
  EXPECT_EQ(Result(handle)[0], kWinResDecided);
  EXPECT_EQ(Result(handle)[1], 0) << "a result is handed out once";
  EXPECT_EQ(w->Selected(), lesson);
  auto* card = w->Parts()->Find<WMparts_JLListCard>(SchWin::kFirstCard);
  ASSERT_NE(card, nullptr);

  DropAt(1, 0);
  EXPECT_EQ(Row(*w, 1), (std::vector<int>{lesson, kFree, kFree}));
  EXPECT_EQ(ManagerRow(1), Row(*w, 1)) << "written at once";
  Tick();
  // The frame dump: the cell shows the item's picture from the second sheet.
  int u = 0, v = 0;
  cSchMan->GetItemPicturePos(lesson, &u, &v);
  EXPECT_EQ(At(CellX(0) - 15, CellY(1) - 15), Sch2Texel(u + 5, v + 5));
  EXPECT_NE(At(CellX(1) - 15, CellY(1) - 15), Sch2Texel(u + 5, v + 5));

  // The jobs tab reports the mode and the remembered job selection (none yet: 1).
  ClickTick(SchWin::kX + 400 + 20, SchWin::kY + 10);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResExtra);
  EXPECT_EQ(r[1], SchWin::kJobs);
  EXPECT_EQ(r[2], 1);
  EXPECT_EQ(w->Mode(), SchWin::kJobs);
  EXPECT_EQ(w->Selected(), 0);
  const int job = ItemOfHours(*w, 4);
  ASSERT_NE(job, 0);
  Pick(*w, job);
  // A four-hour job dropped on the last slot goes into slots 1 and 2.
  DropAt(2, 2);
  EXPECT_EQ(Row(*w, 2), (std::vector<int>{kFree, job, kCont}));
  EXPECT_EQ(ManagerRow(2), Row(*w, 2));

  // Back to the lessons: the earlier selection comes back and is reported.
  ClickTick(SchWin::kX + 256 + 20, SchWin::kY + 10);
  r = Result(handle);
  EXPECT_EQ(r[0], kWinResExtra);
  EXPECT_EQ(r[1], SchWin::kLessons);
  EXPECT_EQ(r[2], lesson);
  EXPECT_EQ(w->Selected(), lesson);
  // Switching again remembers the job.
  ClickTick(SchWin::kX + 400 + 20, SchWin::kY + 10);
  EXPECT_EQ(Result(handle)[2], job);
}

TEST_F(SchWinTest, SixHourItemSnapsToTheDayAndClearsWholeItems) {
  SchWin* w = OpenPlanner(SchWin::kLessons);
  ASSERT_NE(w, nullptr);
  const int six = ItemOfHours(*w, 6), two = ItemOfHours(*w, 2);
  ASSERT_NE(six, 0);
  ASSERT_NE(two, 0);
  Pick(*w, six);
  EXPECT_EQ(w->SelectedLength(), 6);
  // Hovering slot 2 puts the three-cell cursor over slots 0-2, fitting.
  Tick(CellX(2), CellY(3));
  ASSERT_NE(Rec(w->Cursor().Handle()), nullptr);
  EXPECT_TRUE(w->Cursor().Shown());
  EXPECT_EQ(w->Cursor().X(), SchWin::kX + SchWin::kGridX);
  EXPECT_EQ(w->Cursor().Y(), SchWin::kY + 56 * 3);
  EXPECT_EQ(w->Cursor().Piece(0).src_x, 816);
  EXPECT_EQ(w->Cursor().Piece(0).src_y, 296);
  DropAt(3, 2);
  EXPECT_EQ(Row(*w, 3), (std::vector<int>{six, kCont, kCont}));
  DropAt(4, 0);

  // A two-hour item on the first cell of the six-hour one removes all of it (no orphan continuations).
  Pick(*w, two);
  DropAt(3, 0);
  EXPECT_EQ(Row(*w, 3), (std::vector<int>{two, kFree, kFree}));
  EXPECT_EQ(ManagerRow(3), Row(*w, 3));
  // Erasing one cell of a three-slot item frees all three.
  EXPECT_EQ(Row(*w, 4), (std::vector<int>{six, kCont, kCont}));
  RightClickAt(CellX(1), CellY(4));
  EXPECT_EQ(Row(*w, 4), (std::vector<int>{kFree, kFree, kFree}));
  EXPECT_EQ(ManagerRow(4), Row(*w, 4));
  EXPECT_TRUE(IsOpen(handle)) << "a right click in the grid does not close the planner";
}

TEST_F(SchWinTest, FixedEntriesRefuseDropsAndShowTheRefusingCursor) {
  cSchMan->SetPlanDay(2, 3001, kFree, kFree);  // the club: a fixed entry
  SchWin* w = OpenPlanner(SchWin::kJobs);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Cell(2, 0), 3001);
  const int two = ItemOfHours(*w, 2), four = ItemOfHours(*w, 4);
  ASSERT_NE(two, 0);
  ASSERT_NE(four, 0);

  // With nothing selected the grid shows no cursor and clicks change nothing.
  Tick(CellX(0), CellY(1));
  EXPECT_FALSE(w->Cursor().Shown());
  DropAt(1, 0);
  EXPECT_EQ(Row(*w, 1), (std::vector<int>{kFree, kFree, kFree}));

  Pick(*w, two);
  Tick(CellX(0), CellY(2));
  EXPECT_TRUE(w->Cursor().Shown());
  EXPECT_EQ(w->Cursor().Piece(0).src_y, 360) << "the refusing one-cell form";
  DropAt(2, 0);
  EXPECT_EQ(Row(*w, 2), (std::vector<int>{3001, kFree, kFree}));
  EXPECT_EQ(Result(handle)[0], kWinResDecided) << "only the pick reported";
  EXPECT_EQ(Result(handle)[0], 0) << "a refused drop reports nothing";
  // A four-hour job over the club's slot is refused too; next to it, it fits.
  Pick(*w, four);
  Tick(CellX(0), CellY(2));
  EXPECT_EQ(w->Cursor().Piece(0).src_x, 888);
  EXPECT_EQ(w->Cursor().Piece(0).src_y, 360);
  DropAt(2, 0);
  EXPECT_EQ(Row(*w, 2), (std::vector<int>{3001, kFree, kFree}));
  DropAt(2, 1);
  EXPECT_EQ(Row(*w, 2), (std::vector<int>{3001, four, kCont}));
  // The eraser cannot clear the club either.
  RightClickAt(CellX(0), CellY(2));
  EXPECT_EQ(w->Cell(2, 0), 3001);
}

TEST_F(SchWinTest, FourHourJobReplacesTheLessonUnderIt) {
  SchWin* w = OpenPlanner(SchWin::kLessons);
  ASSERT_NE(w, nullptr);
  const int lesson = ItemOfHours(*w, 2);
  Pick(*w, lesson);
  DropAt(5, 1);
  ClickTick(SchWin::kX + 400 + 20, SchWin::kY + 10);
  const int job = ItemOfHours(*w, 4);
  ASSERT_NE(job, 0);
  Pick(*w, job);
  DropAt(5, 1);
  EXPECT_EQ(Row(*w, 5), (std::vector<int>{kFree, job, kCont}));
}

TEST_F(SchWinTest, EraserAndBackButtonAndCancelResults) {
  SchWin* w = OpenPlanner(SchWin::kLessons);
  ASSERT_NE(w, nullptr);
  const int lesson = ItemOfHours(*w, 2);
  Pick(*w, lesson);
  DropAt(1, 1);
  // "取消設定" with the left button selects the eraser and reports it.
  ClickTick(SchWin::kX + 264 + 40, SchWin::kY + 32 + 10);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], SchWin::kEraser);
  EXPECT_EQ(w->Selected(), SchWin::kEraser);
  DropAt(1, 1);
  EXPECT_EQ(Row(*w, 1), (std::vector<int>{kFree, kFree, kFree}));

  // "回到上週" reads the plan the manager runs this week again.
  oya.SetPolicy(3, 0);  // no free periods drawn into the run plan
  cSchMan->SetPlanDay(6, lesson, kFree, kFree);
  cSchMan->SetPlanDay(1, kFree, kFree, kFree);
  cSchMan->BuildRunPlan();
  ClickTick(SchWin::kX + 400 + 40, SchWin::kY + 32 + 10);
  EXPECT_EQ(Row(*w, 6), (std::vector<int>{lesson, kFree, kFree}));
  EXPECT_EQ(Row(*w, 1), ManagerRow(1));

  // A right press outside the grid cancels in the frame of the press.
  Tick(SchWin::kX + 264 + 40, SchWin::kY + 32 + 10, kPadMouseRight);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  Tick(SchWin::kX + 264 + 40, SchWin::kY + 32 + 10, 0);
  // The close button.
  ClickTick(SchWin::kX + 10, SchWin::kY + 10);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
}

TEST_F(SchWinTest, MoneyLabelsFollowThePlan) {
  oya.SetMoney(1000);
  SchWin* w = OpenPlanner(SchWin::kLessons);
  ASSERT_NE(w, nullptr);
  char buf[64];
  std::snprintf(buf, sizeof buf, B5("養育費 %7d元 "), 1000);
  EXPECT_EQ(LabelText(*w, 0), buf);
  std::snprintf(buf, sizeof buf, B5("週支出 %7d元 "), 0);
  EXPECT_EQ(LabelText(*w, 3), buf);
  EXPECT_EQ(IconShown(*w), 1);

  // Enough lessons to cost more than the money: the warning icon shows.
  const int lesson = ItemOfHours(*w, 2);
  Pick(*w, lesson);
  int fees = 0;
  for (int d = 1; d <= 6 && fees <= 1000; ++d)
    for (int s = 0; s < 3 && fees <= 1000; ++s) {
      DropAt(d, s);
      fees += Pay(lesson);
    }
  ASSERT_GT(fees, 1000);
  std::snprintf(buf, sizeof buf, B5("週支出 %7d元 "), fees);
  EXPECT_EQ(LabelText(*w, 3), buf);
  EXPECT_EQ(IconShown(*w), 2);

  // Job pay covering the difference takes the icon away.
  ClickTick(SchWin::kX + 400 + 20, SchWin::kY + 10);
  const int job = ItemOfHours(*w, 2);
  Pick(*w, job);
  int pay = 0;
  for (int d = 6; d >= 1 && 1000 + pay - fees < 0; --d) {
    const int before = w->Cell(d, 2);
    DropAt(d, 2);
    if (before != SchMan::kNothing) fees -= Pay(before);
    pay += Pay(job);
  }
  std::snprintf(buf, sizeof buf, B5("週收入 %7d元 "), pay);
  EXPECT_EQ(LabelText(*w, 2), buf);
  EXPECT_GE(1000 + pay - fees, 0);
  EXPECT_EQ(IconShown(*w), 1);

  // Closing the planner closes its labels.
  const int32_t label = w->Label(0);
  cWinMan->Close(handle);
  Ticks(3);
  EXPECT_FALSE(IsOpen(handle));
  EXPECT_FALSE(IsOpen(label));
}

TEST_F(SchWinTest, TheWeekPlannedByDragsIsTheWeekTheManagerRuns) {
  oya.SetPolicy(3, 0);  // no free periods drawn into the empty cells
  SchWin* w = OpenPlanner(SchWin::kLessons);
  ASSERT_NE(w, nullptr);
  const int lesson = ItemOfHours(*w, 2), six = ItemOfHours(*w, 6);
  Pick(*w, lesson);
  DropAt(1, 0);
  DropAt(3, 2);
  Pick(*w, six);
  DropAt(4, 1);
  ClickTick(SchWin::kX + 400 + 20, SchWin::kY + 10);
  const int job = ItemOfHours(*w, 4);
  Pick(*w, job);
  DropAt(6, 0);
  std::vector<std::vector<int>> grid;
  for (int d = 1; d <= 6; ++d) grid.push_back(Row(*w, d));
  EXPECT_EQ(grid[3], (std::vector<int>{six, kCont, kCont}));
  EXPECT_EQ(grid[5], (std::vector<int>{job, kCont, kFree}));

  cWinMan->Close(handle);
  Ticks(3);
  ASSERT_FALSE(IsOpen(handle));
  ASSERT_EQ(cSchMan->BuildRunPlan(), 0);
  for (int d = 1; d <= 6; ++d) {
    SCOPED_TRACE(d);
    const auto& run = cSchMan->RunPlan()[static_cast<size_t>(d - 1)];
    EXPECT_EQ((std::vector<int>{run[0], run[1], run[2]}), grid[static_cast<size_t>(d - 1)]);
  }
}

}  // namespace
