// Items, schedule items, the schedule manager, appointments and adventure progress: the rules' edge
// cases, and a year of weeks stepped through the calendar on the sample game's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/cvx_schedule.h"
#include "model/cvx_yotei.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/mev_asm.h"
#include "script/meve_sys.h"
#include "support/game_folder_mount.h"
#include "support/msgbox_recorder.h"
#include "support/table_fixture.h"
#include "support/temp_dir.h"

namespace {

// The sample game's table sources, written into a game folder the way the sample tool writes them.
std::vector<std::string> SampleLines(const std::string& name) {
  // A source that cannot be opened gives an empty list here, not an error, so a wrong path shows
  // up later as a failed record count.
  std::ifstream in(std::string(CV5_SOURCE_DIR) + "/sample/et/" + name + ".txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The model singletons over a game folder holding the sample tables (or the given ones).
struct World {
  // Declared first and so destroyed last: the folder is still on disk while the destructor body
  // unmounts it.
  TempDir game;
  Calendar cal;
  Musume musume;
  Oya oya;
  MeveSys meve;
  World() {
    // ItemMan and SchMan read these tables, so a test that relies on the sample records builds
    // them after its World.
    for (const char* t : {"20.b", "40.b", "01.b", "02.b"}) WriteTable(game, std::string("et/") + t, SampleLines(t));
    MountTestGameFolder(game.slash());
    cCalendar = &cal;
    cMusume = &musume;
    cOya = &oya;
    cMeveSys = &meve;
  }
  ~World() {
    // The constructor does not set these three. Tests point them at their own locals, and clearing
    // them here keeps the next test from starting with a pointer to a destroyed object.
    cItemMan = nullptr;
    cSchMan = nullptr;
    cBouData = nullptr;
    cMeveSys = nullptr;
    cOya = nullptr;
    cMusume = nullptr;
    cCalendar = nullptr;
    UnmountTestGameFolder();
  }
  int Param(int code) {
    // The call's result is dropped, so a code that yields no value reads as 0.
    int v = 0;
    musume.GetParamValue(code, &v, nullptr, nullptr);
    return v;
  }
};

TEST(ItemBox, CapsSortsAndRemoves) {
  ItemBox box;
  EXPECT_EQ(box.AddItem(30, 60), 0);
  EXPECT_EQ(box.AddItem(30, 50), 0);
  // 60 + 50 would be 110, but adding to a held id stops at 99. The 150 pieces entered at once for
  // id 10 below stay 150, so 99 is not a limit on every stored count.
  EXPECT_EQ(box.GetCount(30), 99);
  EXPECT_EQ(box.AddItem(10, 150), 0);
  EXPECT_EQ(box.GetCount(10), 150);
  EXPECT_EQ(box.AddItem(20, 0), 0);  // a new id with no pieces is not entered
  EXPECT_EQ(box.Size(), 2);
  box.Rewind();
  int n = 0;
  // The walk goes by ascending id, not by order of entry, and 0 marks its end, so 0 cannot serve
  // as an item id.
  EXPECT_EQ(box.Next(&n), 10);
  EXPECT_EQ(box.Next(&n), 30);
  EXPECT_EQ(box.Next(&n), 0);
  // An id that is not held gives -1; otherwise the result is what remains, here 99 - 9 = 90. An
  // entry that reaches 0 leaves the box, so the size drops to 1.
  EXPECT_EQ(box.SubItem(99, 1), -1);
  EXPECT_EQ(box.SubItem(30, 9), 90);
  EXPECT_EQ(box.SubItem(10, 150), 0);
  EXPECT_EQ(box.Size(), 1);
}

TEST(ItemBox, AFullBoxRefusesNewIds) {
  MsgBoxRecorder boxes;
  ItemBox box;
  // Ids 1 to kMax take every place. The refusal below needs an id outside that run, so 999 works
  // only while kMax is smaller.
  for (int id = 1; id <= ItemBox::kMax; ++id) ASSERT_EQ(box.AddItem(id, 1), 0);
  EXPECT_EQ(box.AddItem(999, 1), 0xffff);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "ItemBox::AddItem");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "道具箱已經滿了，道具0999無法增加");
  EXPECT_EQ(box.AddItem(5, 1), 0);  // a held id still counts up
}

TEST(ItemMan, CatalogueEffectsEquipmentAndDress) {
  World w;
  ItemMan items;
  BouData bou;
  cBouData = &bou;
  // The constructor has already read the catalogue, which is why the explicit load on the next
  // line is refused.
  ASSERT_EQ(items.RecordCount(), 14);
  EXPECT_EQ(items.LoadItems(), 0xffff);  // read once
  const ItemRecord* r = nullptr;
  ASSERT_EQ(items.GetRecord(3200, &r), 0);
  EXPECT_EQ(plat::Big5ToUtf8(r->name), "皮甲");
  EXPECT_EQ(r->type, 15);
  EXPECT_EQ(items.GetRecord(7, &r), 0xffff);
  ASSERT_EQ(items.GetRecord(3105, &r), 0);
  EXPECT_EQ(r->GetFlags(), 1);

  // The ownership effect follows the pieces kept: 60 + 39 when the count stops at 99.
  const int stamina = w.Param(0x100);
  items.AddItem(5001, 60);
  items.AddItem(5001, 50);
  EXPECT_EQ(items.GetCount(5001), 99);
  // Each piece kept adds 100 to 0x100. The 11 pieces beyond the limit must add nothing: 99 x 100 =
  // 9900, not 110 x 100 = 11000.
  EXPECT_EQ(w.Param(0x100), stamina + 99 * 100);
  // Taking 150 from 99 empties the entry and takes back the effect of the 99 pieces only, so the
  // value returns exactly to its start.
  items.AddItem(5001, -150);
  EXPECT_EQ(items.GetCount(5001), 0);
  EXPECT_EQ(w.Param(0x100), stamina);
  // The manager reports an item that is not owned with 0xffff, where ItemBox itself gives -1.
  EXPECT_EQ(items.SubItem(5001, 1), 0xffff);  // not owned

  // Area items open their area once.
  w.cal.SetDate(2001, 6, 1);
  items.AddItem(4002, 1);
  w.cal.SetDate(2001, 9, 1);
  items.AddItem(4002, 1);
  int32_t cell = 0;
  w.meve.Peek(138, &cell);
  EXPECT_EQ(cell, 2);
  // The months run from the first opening: June to September is 3. Had the second piece opened the
  // area again, the count would have restarted at 0.
  EXPECT_EQ(bou.GetAreaMonths(3), 3);

  // Equipment: once per item, the old effect taken back.
  const int defense = w.Param(0x606);
  EXPECT_EQ(items.Equip(3200), 0);
  // Equipping a worn item succeeds but must not add its effect again. The single Unequip below
  // would otherwise leave 0x606 above its starting value.
  EXPECT_EQ(items.Equip(3200), 0);
  EXPECT_EQ(w.musume.GetEquipItem(1), 3200);
  EXPECT_EQ(items.Equip(80), 0xffff);
  EXPECT_EQ(items.Unequip(3200), 0);
  EXPECT_EQ(w.musume.GetEquipItem(1), 0);
  EXPECT_EQ(w.Param(0x606), defense);

  w.musume.SetParam(0x106, 5000);
  MsgBoxRecorder boxes;
  EXPECT_EQ(items.SlipOnItem(1000), 0xffff);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "想穿上不是衣服的道具。拒絕執行(1000)");
  const int charm = w.Param(0x106);
  // Dress 80 is worn from the start, so putting it on again leaves 0x106 alone. Only the change to
  // 81 moves it, by 100.
  EXPECT_EQ(w.musume.GetDress(), 80);
  EXPECT_EQ(items.SlipOnItem(80), 0);
  EXPECT_EQ(w.Param(0x106), charm);
  EXPECT_EQ(items.SlipOnItem(81), 0);
  EXPECT_EQ(w.Param(0x106), charm - 100);  // the uniform's charm taken back
}

// The saved blocks' layouts: owned items as n and ascending {id, count}; appointments as raw 108-byte
// records {int16 type, code, year, month, day, hour; name[32]; text[64]}.
TEST(SaveLayouts, OwnedItemsAndAppointments) {
  // No game folder is mounted here: the saved form needs only ids and counts, not catalogue
  // records.
  ItemMan items;
  items.AddItem(81, 2);
  items.AddItem(80, 1);
  ByteWriter w;
  items.Save(w);
  // The ids went in as 81, then 80. The saved form is the count 2 followed by the pairs sorted by
  // id, five int32 values or 20 bytes.
  const std::vector<int32_t> want = {2, 80, 1, 81, 2};
  ASSERT_EQ(w.Size(), want.size() * 4);
  for (size_t i = 0; i < want.size(); ++i) {
    int32_t v = 0;
    std::memcpy(&v, w.Bytes().data() + 4 * i, 4);
    EXPECT_EQ(v, want[i]) << i;
  }

  Calendar cal;
  cCalendar = &cal;
  CvxYotei y;
  ByteWriter out;
  y.Save(out);
  // 41472 is 384 entries of 108 bytes. The whole table is written, free entries included, so the
  // size does not depend on how many are used.
  ASSERT_EQ(out.Size(), 41472u);
  const uint8_t* e = out.Bytes().data();  // the first entry: New Year's Day 2002
  auto i16 = [&](size_t at) {
    int16_t v = 0;
    std::memcpy(&v, e + at, 2);
    return v;
  };
  EXPECT_EQ(i16(0), 2);
  EXPECT_EQ(i16(2), 6002);
  EXPECT_EQ(i16(4), 2002);
  EXPECT_EQ(i16(6), 1);
  EXPECT_EQ(i16(8), 1);
  EXPECT_EQ(i16(10), 8);
  // Six int16 fields take bytes 0 to 11, the 32-byte name starts at 12 and the text at 12 + 32 =
  // 44. With 64 bytes of text the next entry begins at 108.
  EXPECT_STREQ(reinterpret_cast<const char*>(e + 12), "*");
  EXPECT_EQ(plat::Big5ToUtf8(reinterpret_cast<const char*>(e + 44)), "新年");
  EXPECT_EQ(i16(108 + 4), 2002);  // the second entry, January 2
  EXPECT_EQ(i16(108 + 8), 2);
  cCalendar = nullptr;
}

TEST(ItemMan, ListsIconsAndSeasons) {
  World w;
  ItemMan items;
  for (int id : {1100, 5001, 5100, 5002, 32, 80}) items.AddItem(id, 1);
  int list[2] = {-1, -1};
  // The result counts every match, even when the list is shorter: four gifts are found, but only
  // the first two are written.
  EXPECT_EQ(items.ListGifts(list, 2), 4);  // 1100, 5001, 5002 (no record needed), 5100
  EXPECT_EQ(list[0], 1100);
  EXPECT_EQ(list[1], 5001);
  int flagged[4];
  EXPECT_EQ(items.ListFlagged(flagged, 4), 2);
  EXPECT_EQ(flagged[0], 32);
  EXPECT_EQ(flagged[1], 5001);
  EXPECT_EQ(items.ListByType(1, flagged, 4), 2);
  int x = 0, y = 0;
  EXPECT_EQ(items.GetIconCell(3200, &x, &y), 0);
  // Cells lie on a grid of 32: (448, 32) is column 14, row 1, and (96, 64) is column 3, row 2,
  // both counted from 0.
  EXPECT_EQ(x, 448);
  EXPECT_EQ(y, 32);
  EXPECT_EQ(items.GetIconCell(4000, &x, &y), 0);
  EXPECT_EQ(x, 96);
  EXPECT_EQ(y, 64);
  EXPECT_EQ(items.GetIconCell(9, &x, &y), 0xffff);
  const ItemRecord* dress = nullptr;
  ASSERT_EQ(items.GetRecord(32, &dress), 0);  // season 36
  // InSeason is not a plain yes or no. It gives 1 in the first two years listed, 0 in the middle
  // two and 2 in the last two, so a comparison with 1 alone would miss some seasons.
  const std::pair<int, int> terms[] = {{2001, 1}, {2002, 1}, {2003, 0}, {2006, 0}, {2007, 2}, {2008, 2}};
  for (auto [year, expected] : terms) {
    w.cal.SetDate(year, 6, 1);
    EXPECT_EQ(dress->InSeason(), expected) << year;
  }
}

TEST(ItemMan, ItemScriptsRunOnASubContext) {
  World w;
  // Nothing steps the script system in this test, so a script that waits is still running when it
  // is checked after the start.
  const mev::AsmResult script = mev::Assemble("Wait 100");
  ASSERT_TRUE(script.ok) << script.Report();
  w.game.Write("MEV/item/i0080.BBN", script.bytes);
  ItemMan items;
  EXPECT_EQ(items.IsItemScriptRunning(), 0);
  ASSERT_EQ(items.RunItemScript(80), 0);
  EXPECT_EQ(items.IsItemScriptRunning(), 1);
  char name[64];
  w.meve.GetBankName(ItemMan::kScriptBank, name, sizeof name);
  EXPECT_STREQ(name, "MEV\\item\\i0080");
  EXPECT_EQ(w.meve.IsRunning(), 0);  // the main context is left alone
  MsgBoxRecorder boxes;
  // Only i0080 was written to the folder, so item 81 has no script to run.
  EXPECT_EQ(items.RunItemScript(81), 0xffff);
}

TEST(CvxSchedule, EvaluationsAndRanks) {
  Calendar cal;
  cCalendar = &cal;
  struct Case {
    int id, done, excellent, good, bad, skipped, eval;
  };
  const Case cases[] = {
      {2001, 2, 1, 1, 0, 0, 4}, {2001, 3, 0, 0, 1, 2, 0},  {3001, 1, 1, 0, 0, 0, 10}, {1001, 0, 0, 0, 0, 0, 0},
      {1001, 1, 0, 0, 0, 3, 0}, {1001, 0, 0, 0, 0, 2, -1}, {3801, 4, 4, 0, 0, 0, 10},
  };
  for (const Case& c : cases) {
    CvxSchedule s;
    s.SetId(c.id);
    // Counter slots: 0 done, 1 excellent, 2 good, 3 bad, 4 skipped. For item 2001 one excellent
    // and one good in two sessions evaluate to 4, and two skipped sessions with none done give -1,
    // which differs from the 0 of an item never planned.
    for (int k = 0; k < c.done; ++k) s.IncCount(0);
    for (int k = 0; k < c.excellent; ++k) s.IncCount(1);
    for (int k = 0; k < c.good; ++k) s.IncCount(2);
    for (int k = 0; k < c.bad; ++k) s.IncCount(3);
    for (int k = 0; k < c.skipped; ++k) s.IncCount(4);
    s.CalcPoint();
    EXPECT_EQ(s.GetEval(), c.eval) << c.id << " " << c.done;
    // CalcPoint clears the current count in slot 0 for the next span, while slot 5 keeps the
    // lasting total.
    EXPECT_EQ(s.GetCount(0), 0);
    EXPECT_EQ(s.GetCount(5), c.done);
  }
  CvxSchedule s;
  s.SetId(2001);
  s.SetPay(100, 200, 300);
  s.SetTotal(996);
  s.IncCount(0);
  s.IncCount(1);
  s.CalcPoint();  // 5
  // The evaluation is added to the total: 996 + 5 = 1001. CalcPoint adds at most once per date, so
  // a second call on the same day cannot count twice.
  EXPECT_EQ(s.GetTotal(), 1001);
  s.IncCount(0);
  s.CalcPoint();  // the same date: the evaluation changes, nothing added
  EXPECT_EQ(s.GetEval(), 1);
  EXPECT_EQ(s.GetTotal(), 1001);
  EXPECT_EQ(s.GetRankFlags(), 3);
  // UpdateRank turns the flags from 3 into 12. After the next CalcPoint the rank reads 2, which
  // goes with the third amount given to SetPay, 300.
  s.UpdateRank();
  EXPECT_EQ(s.GetRankFlags(), 12);
  s.CalcPoint();
  EXPECT_EQ(s.GetRank(), 2);
  EXPECT_EQ(s.GetPay(), 300);
  EXPECT_EQ(s.SetHours(3), 0xffff);
  EXPECT_EQ(s.SetMinStage(3), 0xffff);
  // The rounding step depends on the id: 3805 keeps its hundreds and becomes 3800, while 1203
  // drops them and becomes 1000.
  EXPECT_EQ(SchMan::RoundItemId(3805), 3800);
  EXPECT_EQ(SchMan::RoundItemId(1203), 1000);
  EXPECT_EQ(SchMan::RoundItemId(4001), 4000);
  cCalendar = nullptr;
}

TEST(CvxSchedule, TheFirstConditionDecides) {
  Calendar cal;
  Musume m;
  cCalendar = &cal;
  cMusume = &m;
  m.SetParam(0x103, 6000);
  SchRangeTable t;
  t.SetBelow(0x103, 50.0);    // 60.00 is not below 50: fails
  t.SetAtLeast(0x104, 10.0);  // never tested
  EXPECT_EQ(t.Check(), 0);
  SchRangeTable u;
  u.SetBelow(0x103, 70.0);
  // The first condition holds, as 60.00 is below 70, and Check returns 1 without asking whether
  // 0x104 reaches 99.
  u.SetAtLeast(0x104, 99.0);
  EXPECT_EQ(u.Check(), 1);
  // 5000 stands for 50.00, exactly the limit. SetBelow is strict, so an equal value fails, while a
  // table with no conditions at all passes.
  m.SetParam(0x103, 5000);
  SchRangeTable edge;
  edge.SetBelow(0x103, 50.0);
  EXPECT_EQ(edge.Check(), 0);
  EXPECT_EQ(SchRangeTable{}.Check(), 1);
  cMusume = nullptr;
  cCalendar = nullptr;
}

TEST(CvxYotei, SetupAndRegistering) {
  Calendar cal;
  cCalendar = &cal;
  CvxYotei y;
  // A new object already holds its fixed calendar events: 338 of the 384 entries are taken before
  // anything is registered.
  EXPECT_EQ(y.UsedCount(), 338);
  int type = 0, code = 0;
  char name[32], text[64];
  EXPECT_EQ(y.GetEntryAt(2002, 1, 1, 8, &type, &code, name, text), 0);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(code, 6002);
  EXPECT_STREQ(name, "*");
  EXPECT_EQ(plat::Big5ToUtf8(text), "新年");
  // The lookup needs the exact hour: the ceremony is entered at 9, so asking for 8 on the same day
  // finds nothing.
  EXPECT_EQ(y.GetEntryAt(2002, 4, 8, 8, &type, &code, name, text), 0xffff);
  EXPECT_EQ(y.GetEntryAt(2002, 4, 8, 9, &type, &code, name, text), 0);
  EXPECT_EQ(plat::Big5ToUtf8(text), "入學典禮");

  // An evening appointment removes the day's school event.
  EXPECT_EQ(y.SetEntryYotei(0x6605, 2001, 7, 19, 17, "ed050", B5("約會"), 8000), 0);
  EXPECT_EQ(y.GetEntryAt(2001, 7, 19, 8, nullptr, nullptr, nullptr, nullptr), 0xffff);
  int hour = 0;
  // The appointment was registered under 0x6605 but is found with 1, so the search does not
  // compare the two numbers directly. The hour is an output here, going from 0 to 17.
  EXPECT_EQ(y.SearchEntry(1, 2001, 7, 19, &hour, nullptr, nullptr, &code), 0);
  EXPECT_EQ(hour, 17);
  EXPECT_EQ(code, 8000);

  // The arts lesson's carry.
  y.SetEntryYotei(3, 2001, 8, 5, 10, "ei360", B5("藝能課程"), 2930);
  // The date at 8 takes over the lesson already entered at 10: its code becomes 8000 + 10000 =
  // 18000, and the lesson's own entry disappears.
  y.SetEntryYotei(1, 2001, 8, 5, 8, "ed060", B5("約會"), 8000);
  EXPECT_EQ(y.GetEntryAt(2001, 8, 5, 8, nullptr, &code, nullptr, nullptr), 0);
  EXPECT_EQ(code, 18000);
  EXPECT_EQ(y.GetEntryAt(2001, 8, 5, 10, nullptr, nullptr, nullptr, nullptr), 0xffff);

  // Past years go once an appointment is registered in 2003.
  cal.SetDate(2003, 6, 1);
  y.SetEntryYotei(1, 2003, 6, 2, 8, "*", "x", 8000);
  for (int i = 0; i < CvxYotei::kEntries; ++i) {
    // Type 0 marks a free entry, whose year means nothing and must not be compared.
    if (y.At(i).type) {
      EXPECT_GE(y.At(i).year, 2003);
    }
  }

  // A full table refuses with its message.
  MsgBoxRecorder boxes;
  // Counted only now, because the registration in 2003 has just released the entries of past
  // years.
  int free = CvxYotei::kEntries - y.UsedCount();
  // Repeated days and hours are accepted and each takes an entry of its own; otherwise these calls
  // would never fill the table.
  for (int i = 0; i < free; ++i) ASSERT_EQ(y.SetEntryYotei(1, 2003, 7, 1, 20 + i % 2, "*", "x", 1), 0);
  EXPECT_EQ(y.SetEntryYotei(1, 2003, 7, 2, 20, "*", "x", 1), 0xffff);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "無法以預定的緩衝區登錄");
  cCalendar = nullptr;
}

TEST(SchMan, PlansCurfewAndPeriodScripts) {
  World w;
  SchMan s;
  ASSERT_EQ(s.ItemCount(), 10);
  w.cal.SetDate(2001, 4, 9);  // Monday
  char name[32];
  int code = 0, hour = 15;
  EXPECT_EQ(s.GetPeriodScript(name, sizeof name, &code, &hour), 0);
  EXPECT_EQ(code, 4000);
  EXPECT_STREQ(name, "sch\\sc4000");

  w.cal.SetDate(2001, 4, 8);  // Sunday: the plan of the days after
  EXPECT_EQ(s.SetPlanDay(1, 1002, 3, 2001), 0);
  s.BuildRunPlan();
  w.cal.SetDate(2001, 4, 9);
  // The hour goes in and comes out. Asked at 16, inside the four hours of 1002 that began at 15,
  // the call moves it on to 19 and gives the third column's item. The 3 in the middle column marks
  // a period covered by the item before it.
  hour = 16;
  EXPECT_EQ(s.GetPeriodScript(name, sizeof name, &code, &hour), 0);  // the 4-hour item continues
  EXPECT_EQ(hour, 19);
  EXPECT_EQ(code, 2001);
  w.cal.SetDate(2001, 4, 15);  // Sunday has no row
  hour = 15;
  EXPECT_EQ(s.GetPeriodScript(name, sizeof name, &code, &hour), 0xffff);
  EXPECT_STREQ(name, "");

  w.oya.SetPolicy(2, 3);
  w.cal.SetDate(2001, 4, 9);
  hour = 17;
  // Under the curfew the call succeeds with an empty name, whereas Sunday fails outright. A caller
  // must check both the result and the name.
  EXPECT_EQ(s.GetPeriodScript(name, sizeof name, &code, &hour), 0);
  EXPECT_STREQ(name, "");
  int c0, c1, c2;
  s.GetPlan(1, &c0, &c1, &c2);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 3);
  // FixPlan changes the stored week plan: Monday's 1002 and 2001, set above, both become 4000
  // under this policy.
  s.FixPlan();
  EXPECT_EQ(s.WeekPlan()[0][0], 4000);
  EXPECT_EQ(s.WeekPlan()[0][2], 4000);

  // Free periods by policy 3.
  w.oya.SetPolicy(2, 0);
  // With the plan emptied and the curfew lifted, all six days of three periods are open, which
  // gives the 18 that the free-period counts below rest on.
  s.ResetPlan();
  w.oya.SetPolicy(3, 3);
  s.BuildRunPlan();
  for (const auto& row : s.RunPlan())
    for (int c = 0; c < 3; ++c) EXPECT_EQ(row[c], 4001);
  w.oya.SetPolicy(3, 1);
  s.BuildRunPlan();
  int free = 0;
  for (const auto& row : s.RunPlan())
    for (int c = 0; c < 3; ++c) free += row[c] == 4001;
  EXPECT_EQ(free, 6);  // (18 x 33 + 50) / 100

  // Row storing rules.
  w.cal.SetDate(2001, 4, 29);  // Sunday; Thursday 2001-05-03 is a school trip
  // Day numbers count from the current Sunday, so 4 is Thursday, May 3. The call still returns 0,
  // but the trip day is stored as 4000 instead of the items given.
  EXPECT_EQ(s.SetPlanDay(4, 1001, 1001, 1001), 0);
  EXPECT_EQ(s.WeekPlan()[3][0], 4000);
  // A 1 in the middle column is stored as 4000, and the item after it is replaced as well.
  s.SetPlanDay(1, 1001, 1, 2001);
  EXPECT_EQ(s.WeekPlan()[0][1], 4000);
  EXPECT_EQ(s.WeekPlan()[0][2], 4000);
  s.SetPlanDay(1, 2001, 6001, 0);
  EXPECT_EQ(s.WeekPlan()[0][0], 2001);
  EXPECT_EQ(s.SetPlanDay(7, 1, 1, 1), 0xffff);

  // Clubs.
  s.SetClubPlan(4000);
  EXPECT_EQ(s.WeekPlan()[1][0], 4000);
  // The club takes the first period of Tuesday and Friday, rows 1 and 4. The run plan changes at
  // once, without another BuildRunPlan.
  s.SetClubPlan(3001);
  EXPECT_EQ(s.WeekPlan()[1][0], 3001);
  EXPECT_EQ(s.RunPlan()[4][0], 3001);
  s.SetClubPlan(3099);
  EXPECT_EQ(s.WeekPlan()[4][0], 4000);
}

TEST(SchMan, DayTableSearchAndLimits) {
  World w;
  // A table with one date missing in the middle.
  WriteTable(w.game, "et/03.b",
             {"20030407,\"ev1\",\"\",\"ev3\"", "  # not a record", "20030409,\"a\",,,,,,,,,,\"sys\\day\"", "20030410"});
  SchMan s;
  w.cal.SetDate(2003, 4, 7);
  ASSERT_EQ(s.SelectDay(), 0);
  EXPECT_EQ(s.DayCount(), 3);
  char text[40];
  EXPECT_EQ(s.GetDayText(text, sizeof text), 0);
  EXPECT_STREQ(text, "ev1");
  // The record's second text is empty, so this call fails although a third text, ev3, follows it.
  EXPECT_EQ(s.GetDayText(text, sizeof text), 0xffff);
  EXPECT_EQ(s.GetDayScript(text, sizeof text), 0xffff);
  // A selected day without a script still leaves a default name in the buffer, while an unknown
  // day leaves it empty. Both return 0xffff, so only the text tells them apart.
  EXPECT_STREQ(text, "sys\\jf");
  w.cal.SetDate(2003, 4, 8);
  EXPECT_EQ(s.SelectDay(), 0xffff);
  EXPECT_EQ(s.GetDayScript(text, sizeof text), 0xffff);
  EXPECT_STREQ(text, "");
  w.cal.SetDate(2003, 4, 9);  // found after a missing date
  EXPECT_EQ(s.SelectDay(), 0);
  EXPECT_EQ(s.GetDayScript(text, sizeof text), 0);
  EXPECT_STREQ(text, "sys\\day");
  w.cal.SetDate(2003, 4, 10);
  EXPECT_EQ(s.SelectDay(), 0);

  // More than 376 records stop at 376.
  std::vector<std::string> lines;
  for (int i = 0; i < 400; ++i) {
    int y, m, d;
    Calendar::DayIndexToDate(Calendar::GetDayIndex(2004, 4, 5) + i, &y, &m, &d);
    lines.push_back(std::to_string(y * 10000 + m * 100 + d));
  }
  WriteTable(w.game, "et/04.b", lines);
  w.cal.SetDate(2004, 4, 5);
  // The table is read when a day of its year is selected: 04.b was written after the manager was
  // built and is still picked up.
  EXPECT_EQ(s.SelectDay(), 0);
  EXPECT_EQ(s.DayCount(), SchMan::kMaxDays);

  // Lists stop at their capacity and give the full count.
  int jobs[2] = {}, count = 0;
  s.GetJobList(jobs, &count, 2);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(jobs[1], 1002);
  int lessons[SchMan::kLessonListSize];
  s.GetLessonList(lessons, &count);
  EXPECT_EQ(count, 2);  // 2001, 2101: piano needs intelligence 10, 2402 its event flag
}

TEST(SchMan, SavedBlocksGoToTheirItems) {
  World w;
  SchMan s;
  CvxSchedule* piano = nullptr;
  ASSERT_EQ(s.GetItem(2002, &piano), 0);
  piano->IncCount(0);
  ByteWriter out;
  s.SaveExtra(out);
  // 772 is 192 int32 cells, or 768 bytes, plus the 4-byte item count. Then come ten item blocks of
  // 64 bytes and the whole appointment table.
  EXPECT_EQ(out.Size(), 772u + 64u * 10u + 41472u);
  // A file that holds the blocks in another order, one foreign id and a rank out of range.
  std::vector<uint8_t> bytes = out.Bytes();
  const size_t items_at = 4 * 192 + 4;
  std::vector<uint8_t> swapped(bytes);
  // Blocks 0 and 4 change places. Both copies read from the untouched bytes, since copying within
  // one buffer would overwrite a block before it was moved.
  std::copy(bytes.begin() + items_at, bytes.begin() + items_at + 64, swapped.begin() + items_at + 4 * 64);
  std::copy(bytes.begin() + items_at + 4 * 64, bytes.begin() + items_at + 5 * 64, swapped.begin() + items_at);
  const int32_t foreign = 9999, rank = 7;
  std::memcpy(swapped.data() + items_at + 64, &foreign, 4);
  std::memcpy(swapped.data() + items_at + 15 * 4, &rank, 4);
  SchMan t;
  ByteReader r(swapped, 3);
  ASSERT_EQ(t.LoadExtra(r), 0);
  CvxSchedule* item = nullptr;
  ASSERT_EQ(t.GetItem(2002, &item), 0);
  // The block was found by its id, not its position. Slot 5 reads 1 although CalcPoint never ran
  // on this item, so the lasting total does not wait for it.
  EXPECT_EQ(item->GetCount(5), 1);
  // The saved rank 7 is outside the range and loads as 2.
  EXPECT_EQ(item->GetRank(), 2);
  ASSERT_EQ(t.GetItem(1002, &item), 0);  // its block carried a foreign id
  EXPECT_EQ(item->GetId(), 1002);

  // Version 0 keeps the last plan and the repeat counts.
  SchMan v;
  v.CountRepeats();
  // The version 0 layout lacks the second 96 cells, so they are cut out here: 384 bytes fewer,
  // with the item count directly after the first 96.
  std::vector<uint8_t> old(bytes.begin(), bytes.begin() + 4 * 96);
  old.insert(old.end(), bytes.begin() + 4 * 192, bytes.end());
  ByteReader r0(old, 0);
  ASSERT_EQ(v.LoadExtra(r0), 0);
  EXPECT_EQ(r0.Remaining(), 0u);
  ByteWriter again;
  v.SaveExtra(again);
  // The cells missing from the old layout keep what CountRepeats put into v, so its output differs
  // from the block saved by s.
  EXPECT_NE(again.Bytes(), bytes);
}

TEST(BouData, AreasDefeatsAndTheMapWalk) {
  Calendar cal;
  cCalendar = &cal;
  BouData b;
  cal.SetDate(2001, 6, 1);
  b.VisitArea(3);
  cal.SetDate(2001, 8, 1);
  b.VisitArea(3);
  EXPECT_EQ(b.GetAreaMonths(3), 2);
  EXPECT_EQ(b.VisitArea(6), 0xffff);
  EXPECT_EQ(b.CountDefeat(4), 0xffff);
  b.CountDefeat(61);
  b.CountDefeat(1);
  EXPECT_EQ(b.GetTotalDefeats(), 2);
  ByteWriter out;
  b.Save(out);
  EXPECT_EQ(out.Size(), 480u);

  BouMap* map = nullptr;
  b.GetMap(&map);
  EXPECT_EQ(map->SetTreasure(1, "a05=30,b12=70"), 0);
  EXPECT_EQ(map->FindTreasure(1)->codes[1], 12);
  EXPECT_EQ(map->FindTreasure(1)->rates[0], 30);
  map->SetTreasure(2, "x56=0, a01=100,a02=1,a03=1,a04=1,a05=1,a06=1,a07=1,a08=1");
  // The letter can shift the number: b12 above stays 12, but x56 becomes 156. The space before a01
  // does no harm.
  EXPECT_EQ(map->FindTreasure(2)->codes[0], 156);
  EXPECT_EQ(map->FindTreasure(2)->codes[7], 7);  // a ninth token is not read
  map->SetLink(0, 1, 11, 12);
  map->SetLink(0, 2, 21, 22);
  map->SetLink(2, 1, 31, 32);
  map->SetLink(2, 2, 41, 42);
  // Build(1) uses the links entered under 1, so 12 is read and not 22, and 31 and not 41. Sections
  // are 640 wide, which puts position 1280 in section 2. The count of 3 reaches past section 1,
  // which was given no link.
  map->Build(1);
  EXPECT_EQ(map->BuiltLinks(), 3);
  EXPECT_EQ(map->GetRight(1), 12);
  EXPECT_EQ(map->GetLeft(640 * 2), 31);
  EXPECT_EQ(map->GetLeft(640 * 20), 0);
  map->SetEvent(0, 1, 100, 1, 120);
  map->SetEvent(0, 2, 200, 1, 0);
  map->AddEnemy(7, 100, 0, 0, 0, 0);
  map->Build(0);
  int item = 0, enemy = 0;
  // The rolls are random, so they are repeated. The first must give a code of treasure 1, whose
  // rates 30 and 70 add up to 100; the second can only give enemy 7, the one enemy added.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(map->RollEncounter(1, 0, &item, &enemy), 1);
    EXPECT_TRUE(item == 5 || item == 12);
    EXPECT_EQ(map->RollEncounter(2, 100, &item, &enemy), 1);
    EXPECT_EQ(enemy, 7);
  }
  int next = 0, last = 0;
  // Position 200 is exactly where the second event was set, and that event is still the next one,
  // so reaching the point does not yet count as passing it.
  EXPECT_EQ(map->FindStep(200, &next, &last), 1);
  EXPECT_EQ(next, 2);
  EXPECT_EQ(last, 1);
  cCalendar = nullptr;
}

// A year of weeks on the sample tables: each Sunday the hub counts repeats, adds up the week's pay and
// fees and buys a snack; each weekday selects its day record and runs its periods.
TEST(SampleYear, WeeksThroughTheSchedule) {
  World w;
  ItemMan items;
  SchMan s;
  BouData bou;
  cItemMan = &items;
  cSchMan = &s;
  cBouData = &bou;
  w.cal.SetDate(2001, 4, 8);
  ASSERT_EQ(s.SetPlanDay(1, 1001, 2002, 3), 0);
  ASSERT_EQ(s.SetPlanDay(2, 2001, 4000, 4000), 0);
  ASSERT_EQ(s.SetPlanDay(3, 2101, 3, 3), 0);
  w.oya.SetPolicy(2, 0);  // no curfew
  w.oya.SetPolicy(3, 1);  // a third of the empty periods are free
  const int stamina = w.Param(0x100);
  int pay = 0, fees = 0, periods = 0, days = 0, weeks = 0;
  while (true) {
    // Sunday.
    s.CountRepeats();
    // Pay and fees are those of the week ahead: the 52nd Sunday is 2002-03-31, and the Monday
    // after it, April 1, is one of the two left out of the pay below.
    pay += s.GetWeekJobPay();
    fees += s.GetLessonCost();
    items.AddItem(5001, 1);
    // The last Sunday still counts its pay, fees and snack, but its week is not played. That is
    // why those totals rest on 52 weeks and the periods on 51.
    if (++weeks == 52) break;
    w.cal.NextDay();
    s.BuildRunPlan();
    // The date moves on in the loop's step, so after Saturday it stands on Sunday, where the outer
    // loop expects to begin.
    for (int d = 1; d <= 6; ++d, w.cal.NextDay()) {
      ASSERT_EQ(s.SelectDay(), 0);
      ++days;
      char name[32];
      int code = 0;
      for (int hour = 15; hour < 21;) {
        if (s.GetPeriodScript(name, sizeof name, &code, &hour) != 0 || !name[0]) break;
        int hours = 0;
        ASSERT_EQ(s.GetItemHours(code, &hours), 0) << code;
        s.IncCount(code, 0);
        s.IncCount(code, 1);
        // The loop ends only because each item lasts at least an hour; GetPeriodScript itself
        // skips the hours that a longer item covers.
        hour += hours;
        ++periods;
      }
    }
    for (int id : {1001, 2002, 2001, 2101}) {
      CvxSchedule* item = nullptr;
      s.GetItem(id, &item);
      // The date has moved on a week since the last call, so each evaluation is added to the
      // total: one excellent session gives 5 a week.
      item->CalcPoint();
    }
  }
  EXPECT_EQ(days, 51 * 6);
  // Monday runs two items, Tuesday three and Wednesday one long one, and the three unplanned days
  // run three each: 15 periods a week.
  EXPECT_EQ(periods, 51 * (2 + 3 + 1 + 3 * 3));
  EXPECT_EQ(s.GetCount(1001, 5), 51);
  EXPECT_EQ(s.GetCount(2101, 5), 51);
  // 11 empty periods a week, (11 x 33 + 50) / 100 = 4 of them free.
  EXPECT_EQ(s.GetCount(4001, 5), 51 * 4);
  // The 11 empty periods are the nine of the unplanned days and Tuesday's two; with 4 of them
  // free, 7 remain as 4000.
  EXPECT_EQ(s.GetCount(4000, 5), 51 * 7);
  CvxSchedule* job = nullptr;
  s.GetItem(1001, &job);
  EXPECT_EQ(job->GetTotal(), 51 * 5);
  // Mondays 2002-03-25 and 04-01 are spring holidays; January 1-2 and the spring holidays take the
  // lesson days of their weeks.
  EXPECT_EQ(pay, 50 * 300);
  // A full week costs 500 on Monday, 200 on Tuesday and 800 on Wednesday. Two Mondays, three
  // Tuesdays and three Wednesdays drop out: 78000 - 1000 - 600 - 2400 = 74000.
  EXPECT_EQ(fees, 52 * 1500 - 2 * 500 - 3 * 200 - 3 * 800);
  EXPECT_EQ(items.GetCount(5001), 52);
  EXPECT_EQ(w.Param(0x100), stamina + 52 * 100);
  int job_out = 0, lesson = 0;
  s.PickRandomPlan(&job_out, &lesson);
  // The pick comes from what was planned: 1001 is the only job, so it is certain, while the lesson
  // may be any of the three.
  EXPECT_EQ(job_out, 1001);
  EXPECT_TRUE(lesson == 2002 || lesson == 2001 || lesson == 2101);
}

}  // namespace
