// The town information data: issue numbers, the two tables (comments and blank lines skipped, the
// optional date and texts, text B after a blank or a comma), missing tables reported, the features
// the game state offers in an issue and a week, the list's layout and the look-up by id.
#include "windows/town_info.h"

#include <ctime>
#include <string>
#include <vector>

#include "kind_fixture.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "script/meve_sys.h"
#include "support/table_fixture.h"
#include "windows/town_info_win.h"
#include "windows/wm_calendar_cell.h"
#include "windows/wm_scroll.h"

namespace {

class TownInfoTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    MEVEinit();
    cCalendar = &calendar;
    cMusume = &musume;
    SetWeek(1);
  }
  void TearDown() override {
    cMusume = nullptr;
    cCalendar = nullptr;
    MEVEterm();
    std::error_code ec;
    std::filesystem::remove_all(*folder / "town", ec);
    WinTest::TearDown();
  }
  // The date of week w (week 1 begins on 8 April 2001).
  void SetWeek(int w) {
    std::tm t{};
    t.tm_year = 101;
    t.tm_mon = 3;
    t.tm_mday = 8 + 7 * (w - 1);
    t.tm_hour = 12;
    std::mktime(&t);
    calendar.SetDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    ASSERT_EQ(calendar.GetWeekCount(), w);
  }
  // A feature table with one feature of every id from 51 to 69, and an issue's article table.
  void WriteTables(int issue) {
    std::vector<std::string> features;
    for (int n = 1; n <= 19; ++n)
      features.push_back(std::to_string(50 + n) + ",0,0,0,0,0,0,400,\"F" + std::to_string(n) + "\"");
    WriteTable(*folder, "town/00.b", features);
    char name[32];
    std::snprintf(name, sizeof name, "town/%02d.b", issue);
    WriteTable(*folder, name, {"1,0,0,0,0,0,0,300,\"A1\""});
  }
  std::vector<int> Offered(const TownInfo& t) const {
    std::vector<int> ids;
    for (const TownInfoEntry& e : t.Features())
      if (e.id) ids.push_back(e.id - 50);
    return ids;
  }
  bool Offers(int issue, int feature) {
    TownInfo t;
    EXPECT_EQ(t.Build(issue, 208, 24, 0), 0);
    for (int n : Offered(t))
      if (n == feature) return true;
    return false;
  }

  Calendar calendar;
  Musume musume;
};

TEST(TownInfoIssue, ANewIssueEveryThreeMonthsUpToThe32nd) {
  struct Case {
    int months, issue;
  };
  for (Case c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 2}, Case{6, 3}, Case{92, 31}, Case{93, 32}, Case{400, 32},
                 Case{0, 1}, Case{-50, 1}})
    EXPECT_EQ(TownInfo::IssueOf(c.months), c.issue) << c.months;
}

TEST_F(TownInfoTest, TablesReadEveryFormOfALine) {
  WriteTable(*folder, "town/00.b",
             {"; features", "", "   ", "52,10,20,30,40,50,60,700,\"Plain\"",
              "53,1,2,3,4,5,6,800,\"Dated\",20030705,\"text A\" \"text B\"",
              "54,1,2,3,4,5,6,900,\"Comma\",20030706,\"A2\",\"B2\""});
  WriteTable(*folder, "town/07.b",
             {"3,1,2,3,4,5,6,512,\"Article\",20040101,\"a\",\"b\"", ";x", "4,0,0,0,0,0,0,0,\"Bare\""});
  TownInfo t;
  t.LoadTokusyuu();
  t.LoadKiji(7);
  ASSERT_EQ(t.Features().size(), 3u);
  const TownInfoEntry& plain = t.Features()[0];
  EXPECT_EQ(plain.id, 52);
  EXPECT_EQ(plain.key, "tt02");
  EXPECT_EQ(plain.title, "Plain");
  EXPECT_EQ(std::vector<int>({plain.hot_x, plain.hot_y, plain.light_x, plain.light_y, plain.hot_w, plain.hot_h,
                              plain.height, plain.date}),
            std::vector<int>({10, 20, 30, 40, 50, 60, 700, 0}));
  EXPECT_EQ(plain.text_a, "");
  EXPECT_EQ(t.Features()[1].date, 20030705);
  EXPECT_EQ(t.Features()[1].text_a, "text A");
  EXPECT_EQ(t.Features()[1].text_b, "text B");
  EXPECT_EQ(t.Features()[2].text_a, "A2");
  EXPECT_EQ(t.Features()[2].text_b, "B2") << "text B after a comma, as the issue files write it";
  ASSERT_EQ(t.Articles().size(), 2u);
  EXPECT_EQ(t.Articles()[0].key, "t0703");
  EXPECT_EQ(t.Articles()[0].text_b, "b");
  EXPECT_EQ(t.Articles()[1].title, "Bare");
}

TEST_F(TownInfoTest, AtMost24EntriesAndTextsOfAtMost126Bytes) {
  std::vector<std::string> lines;
  for (int i = 0; i < 30; ++i)
    lines.push_back(std::to_string(i + 1) + ",0,0,0,0,0,0,0,\"" + std::string(200, 'x') + "\"");
  WriteTable(*folder, "town/02.b", lines);
  TownInfo t;
  EXPECT_EQ(t.LoadKiji(2), 0);
  ASSERT_EQ(t.Articles().size(), 24u);
  EXPECT_LE(t.Articles()[0].title.size(), 126u);
}

TEST_F(TownInfoTest, MissingTablesAreReportedAndLeaveTheListEmpty) {
  TownInfo t;
  EXPECT_EQ(t.Build(5, 208, 24, 0), 0xFFFF);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "TownInfo::LoadTokusyuu");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "檔案town\\00.b無法開啟");
  WriteTable(*folder, "town/00.b", {"51,0,0,0,0,0,0,0,\"F\""});
  EXPECT_EQ(t.Build(5, 208, 24, 0), 0xFFFF);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[1].CaptionUtf8(), "TownInfo::LoadKiji");
  EXPECT_EQ(boxes.boxes[1].TextUtf8(), "檔案town\\05.b無法開啟");
  EXPECT_TRUE(t.Lines().empty());
  EXPECT_TRUE(t.Features().empty());
}

TEST_F(TownInfoTest, FeaturesFollowTheIssueTheWeekAndTheWorkCells) {
  for (int issue : {1, 5, 6, 10, 11}) WriteTables(issue);
  // Fixed issues.
  EXPECT_TRUE(Offers(1, 1));
  EXPECT_FALSE(Offers(5, 1));
  EXPECT_TRUE(Offers(10, 16));
  EXPECT_FALSE(Offers(11, 16));
  EXPECT_TRUE(Offers(11, 17));
  // A feature opened in issue 5 is offered in issue 5 only.
  cMeveSys->Poke(448 + 13, 500);
  cMeveSys->Poke(313, (1 * 100 + 50) * 100);
  EXPECT_TRUE(Offers(5, 13));
  EXPECT_FALSE(Offers(6, 13));
  // Feature 8 from week 10 for 10 weeks: up to week 20, while the later cells are 0.
  cMeveSys->Poke(308, (10 * 100 + 10) * 100);
  SetWeek(20);
  EXPECT_TRUE(Offers(6, 8));
  SetWeek(21);
  EXPECT_FALSE(Offers(6, 8));
  SetWeek(15);
  cMeveSys->Poke(309, (15 * 100 + 4) * 100);
  EXPECT_FALSE(Offers(6, 8)) << "the next stage has begun";
  EXPECT_TRUE(Offers(6, 9));
  // Feature 18 follows the issue in its cell.
  cMeveSys->Poke(318, 600);
  EXPECT_TRUE(Offers(6, 18));
  EXPECT_FALSE(Offers(5, 18));
}

TEST_F(TownInfoTest, TheListAndTheLookUp) {
  WriteTable(*folder, "town/00.b", {"51,0,0,0,0,0,0,400,\"AB\"", "56,0,0,0,0,0,0,400,\"Gone\""});
  WriteTable(*folder, "town/03.b", {"2,0,0,0,0,0,0,300,\"Four\"", "9,0,0,0,0,0,0,640,\"Nine\",20030705,\"a\",\"b\""});
  TownInfo t;
  ASSERT_EQ(t.Build(3, 208, 24, 0), 0);  // feature 1 runs in issues 1-4; feature 6 does not
  ASSERT_EQ(t.Lines().size(), 3u);
  EXPECT_EQ(t.Lines()[0].y, 24);
  EXPECT_EQ(t.Lines()[0].w, 16);
  EXPECT_EQ(t.Lines()[0].entry->id, 51);
  EXPECT_EQ(t.Heading2Y(), 24 + 16 + 16);
  EXPECT_EQ(t.Lines()[1].y, 24 + 16 + 40);
  EXPECT_EQ(t.Lines()[2].y, 24 + 16 + 40 + 16);
  TownInfoEntry e;
  EXPECT_EQ(t.FindEntry(9, &e), 0);
  EXPECT_EQ(e.key, "t0309");
  EXPECT_EQ(e.date, 20030705);
  EXPECT_EQ(t.FindEntry(51, &e), 0);
  EXPECT_EQ(e.title, "AB");
  EXPECT_EQ(t.FindEntry(56, &e), 0xFFFF) << "a removed feature";
  EXPECT_EQ(e.id, 0);
  EXPECT_EQ(t.FindEntry(7, &e), 0xFFFF);
  EXPECT_TRUE(boxes.boxes.empty());
}

inline uint32_t TownTexel(int x, int y) { return PartsTexel(x, y) | 0x00080000u; }
inline uint32_t PageTexel(int x, int y) { return PartsTexel(x, y) | 0x00040000u; }

// The window over a sample issue: issue 1 (month count 1, April 2001) with one feature and two
// articles, one of them dated and with a tall picture.
class TownInfoWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_town.bm", TpxWriteBm(TexelImage(1024, 512, TownTexel)));
    folder->Write("win_gnt.bm", TpxWriteBm(TexelImage(64, 64, TownTexel)));
    folder->Write("town/tt01.bm", TpxWriteBm(TexelImage(720, 512, PageTexel)));
    folder->Write("town/t0103.bm", TpxWriteBm(TexelImage(720, 512, PageTexel)));
    WriteTable(*folder, "town/00.b", {"51,0,0,0,0,0,0,300,\"FEATURE\""});
    WriteTable(*folder, "town/01.b",
               {"3,10,20,40,50,30,30,700,\"DATED\",20030705,\"text A\",\"text B\"", "4,0,0,0,0,0,0,300,\"PLAIN\""});
  }
  void SetUp() override {
    KindTest::SetUp();
    MEVEinit();
    cCalendar = &calendar;
    cMusume = &musume;
    calendar.SetDate(2001, 4, 9);
  }
  void TearDown() override {
    KindTest::TearDown();
    cMusume = nullptr;
    cCalendar = nullptr;
    MEVEterm();
  }
  TownInfoWin* Open() {
    WinOpenParam p = Block(WinKind::TownInfoWin);
    TownInfoWin* w = OpenKind<TownInfoWin>(p, &handle);
    Ticks(3);
    return w;
  }
  // A click on a list line's title (its y in the list).
  void ClickLine(int y) { ClickTick(208 + 24 + 4, 24 + 56 + y + 4); }
  int ScrollMax() {
    auto* s = win->Parts()->Find<WMparts_ScrollBar>(TownInfoWin::kScrollId);
    int before = s->Position();
    s->SetPos(1000);
    const int max = s->Position();
    s->SetPos(before);
    return max;
  }

  Calendar calendar;
  Musume musume;
  TownInfoWin* win = nullptr;
  int32_t handle = 0;
};

TEST_F(TownInfoWinTest, TheListOpensAnEntryAndGoesBack) {
  win = Open();
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(boxes.boxes.empty());
  const TownInfo& info = *win->Info();
  ASSERT_EQ(info.Lines().size(), 3u);
  EXPECT_EQ(ScrollMax(), 25);
  // The frame and the list are drawn.
  EXPECT_EQ(At(208 + 100, 24 + 30), TownTexel(100, 30));
  EXPECT_EQ(info.GetShownId(), 0);
  EXPECT_EQ(At(208 + 8 + 5, 24 + 8 + 5), TownTexel(544 + 5, 136 + 5)) << "the close button";

  // The dated article: its picture, the date, the range of its height.
  ClickLine(info.Lines()[1].y);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResPicked);
  EXPECT_EQ(r[1], 20030705);
  EXPECT_EQ(info.GetShownId(), 3);
  EXPECT_TRUE(win->DateShown());
  EXPECT_EQ(ScrollMax(), (700 - 368) / 16);
  Tick();
  EXPECT_EQ(At(208 + 5, 24 + 56 + 5), PageTexel(5, 5));
  char b[64], a[64];
  win->GetSelection(b, a, sizeof b);
  EXPECT_STREQ(a, "text A");
  EXPECT_STREQ(b, "text B");

  // A right click on the picture goes back to the list.
  Tick(208 + 100, 24 + 100, kPadMouseRight);
  r = Result(handle);
  EXPECT_EQ(r[0], kWinResPicked);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(info.GetShownId(), 0);
  EXPECT_FALSE(win->DateShown());
  Tick(208 + 100, 24 + 100, 0);

  // The undated article: no date; a short picture cannot scroll.
  ClickLine(info.Lines()[2].y);
  r = Result(handle);
  EXPECT_EQ(r[0], kWinResPicked);
  EXPECT_EQ(r[1], 0);
  EXPECT_EQ(ScrollMax(), 0);
  // A release on the hotspot of the dated article's picture also goes back.
  Tick(208 + 100, 24 + 100, kPadMouseRight);
  Tick(208 + 100, 24 + 100, 0);
  ClickLine(info.Lines()[1].y);
  Result(handle);
  ClickTick(208 + 10 + 5, 24 + 56 + 20 + 5);
  EXPECT_EQ(info.GetShownId(), 0);
  EXPECT_EQ(Result(handle)[1], 0);

  // A right click on the list closes it, and so does the close button.
  Tick(208 + 100, 24 + 100, kPadMouseRight);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  Tick(208 + 100, 24 + 100, 0);
  ClickTick(208 + 12, 24 + 12);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
}

TEST_F(TownInfoWinTest, MissingSheetsAreReportedAndTheWindowStillOpens) {
  std::filesystem::rename(*folder / "win_town.bm", *folder / "win_town.keep");
  win = Open();
  std::filesystem::rename(*folder / "win_town.keep", *folder / "win_town.bm");
  ASSERT_NE(win, nullptr);
  bool told = false;
  for (const RecordedBox& box : boxes.boxes)
    told |= box.CaptionUtf8() == "TownInfoWin::Open" && box.TextUtf8() == "win_town的讀取失敗了";
  EXPECT_TRUE(told);
}

}  // namespace

namespace {

// The calendar cell beside a dated article: on the notebook's sheet, showing the article's date, and a
// click on it decides that date.
TEST_F(TownInfoWinTest, TheCalendarCellShowsTheArticlesDateAndAClickTakesIt) {
  win = Open();
  ASSERT_NE(win, nullptr);
  auto* cell = win->Parts()->Find<WMparts_CalendarCell>(TownInfoWin::kCalendarId);
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(cell->Piece(0).texture, 0) << "the cell draws from win_gnt";
  ClickLine(win->Info()->Lines()[1].y);
  ASSERT_TRUE(win->DateShown());
  Tick();
  const uint32_t shown = At(208 + 416 + 10, 24 + 344 + 10);
  EXPECT_NE(shown, kBlack) << "the cell is drawn";
  ClickTick(208 + 416 + 10, 24 + 344 + 10);
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 20030705);
}

}  // namespace
