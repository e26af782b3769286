// The item and outing commands run from assembled scripts over the sample game's catalogue and
// places: results against the item box, the daughter and the places (and their save blocks), the
// item-select screen and the outing view through stand-in tasks, item scripts, and bad operands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/save_transfer.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/spot_man.h"
#include "script/task_link_item_select.h"
#include "script/task_link_ode.h"
#include "script_harness.h"
#include "support/sample_game_fixture.h"

namespace {

// Runs short scripts frame by frame against real item, character and place managers, with fake
// tasks in place of the two screens. The fixture publishes the managers through their globals,
// swaps in the task factories and undoes both afterwards. A script creates a fake screen by its
// task code; the fake records the calls it gets, and the test reads them through static members.
// Script numbers come back in hundredths, so a count of 2 reads 200, while values read from the
// model are plain.
constexpr int kTaskCodeSelItem = 0x1F02;

// The item-select task's stand-in: it keeps what the commands handed it and answers with `answer`
// once started.
class SelItemStandIn : public Tsks_task, public TaskLinkItemSelect {
 public:
  // The task is created by a script command, so the test never gets its pointer from a call. The
  // constructor and destructor keep this one current, and null means that no select screen exists.
  static inline SelItemStandIn* live = nullptr;
  // Static so that a test can set it before the task exists. 0 means no choice yet, and a script
  // in ItmSelect keeps waiting on it.
  static inline int answer = 0;
  SelItemStandIn() { live = this; }
  ~SelItemStandIn() override { live = nullptr; }
  int GetCode() override { return kTaskCodeSelItem; }
  // Stays alive until it is asked to close, so the screen outlasts the script that opened it.
  int Main(Tsks*) override { return CloseRequested() ? kFinished : 0; }
  int AddItem(int id) override {
    ids.push_back(id);
    return 0;
  }
  int Refresh() override {
    ++refreshes;
    return 0;
  }
  int SetTitle(const char* t) override {
    title = t;
    return 0;
  }
  int SetParam1(int v) override {
    param1 = v;
    return 0;
  }
  int SetParam2(int, int) override { return 0; }
  int SetParam3(int v) override {
    mode = v;
    return 0;
  }
  int Start() override {
    ++starts;
    return 0;
  }
  // Gives nothing before Start, even with an answer already set, so a command that forgot to start
  // the screen would wait and fail the test.
  int GetResult() const override { return starts ? answer : 0; }

  std::vector<int> ids;
  int refreshes = 0, starts = 0;
  std::string title;
  // -1 marks a parameter that no command has handed over yet.
  int32_t param1 = -1, mode = -1;
};

class OdeStandIn : public Tsks_task, public TaskLinkOde {
 public:
  // These outlive the task and the test that filled them, so SetUp clears them.
  static inline std::vector<int> positions;
  static inline int layouts = 0;
  int GetCode() override { return kTaskCodeOde; }
  int Main(Tsks*) override { return CloseRequested() ? kFinished : 0; }
  int SetPos(int x) override {
    positions.push_back(x);
    return 0;
  }
  int UpdateLayout() override {
    ++layouts;
    return 0;
  }
};

Tsks_task* NewSelItem() { return new SelItemStandIn(); }
Tsks_task* NewOde() { return new OdeStandIn(); }

class ItemCommands : public SampleGameTest {
 protected:
  // Each manager is published through its global as soon as it is built, and the harness comes
  // last, when the model is in place. An ASSERT in the base SetUp merely returns from that
  // function, so the failure has to be checked for here.
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    cCalendar = &cal;
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    items_ = std::make_unique<ItemMan>();
    cItemMan = items_.get();
    tsks_ = std::make_unique<Tsks>();
    cTsks = tsks_.get();
    spots_ = std::make_unique<SpotMan>();
    cSpotMan = spots_.get();
    ASSERT_EQ(spots_->LoadSpotList(), 0);
    h = std::make_unique<ScriptHarness>();
    // SetTaskFactory hands back the factory it replaces, which TearDown needs to put the real one
    // back.
    prev_sel_ = SetTaskFactory(kTaskCodeSelItem, &NewSelItem);
    prev_ode_ = SetTaskFactory(kTaskCodeOde, &NewOde);
    SelItemStandIn::answer = 0;
    OdeStandIn::positions.clear();
    OdeStandIn::layouts = 0;
  }
  // Undoes SetUp from the harness backwards. Each global is cleared before its object is
  // destroyed, so no global points at a dead manager.
  void TearDown() override {
    SetTaskFactory(kTaskCodeSelItem, prev_sel_);
    SetTaskFactory(kTaskCodeOde, prev_ode_);
    h.reset();
    cSpotMan = nullptr;
    spots_.reset();
    cTsks = nullptr;
    tsks_.reset();
    cItemMan = nullptr;
    items_.reset();
    cCharaMan = nullptr;
    chara_.reset();
    cCalendar = nullptr;
    SampleGameTest::TearDown();
  }
  void Start(const std::string& src) {
    ASSERT_TRUE(h->LoadSource(0, "t\\main", src));
    ASSERT_EQ(cMeveSys->Run(0), 0);
  }
  // One frame of 16 ms: scripts first, then tasks. A close asked for by a script therefore reaches
  // the task's Main within the same frame.
  void Step() {
    cMeveSys->Exec();
    cTsks->Main();
    h->now += 16;
  }
  // Runs src until it ends; the frames it took.
  int Run(const std::string& src, int max_frames = 200) {
    // An ASSERT inside Start ends Start alone. The frame limit below keeps a script that never
    // finishes from hanging the test, and the check after the loop reports it.
    Start(src);
    int n = 0;
    while (cMeveSys->IsRunning() && n < max_frames) Step(), ++n;
    EXPECT_FALSE(cMeveSys->IsRunning()) << "still waiting";
    // A script that ends within its first frame gives 1, so a command that holds the script for
    // one frame gives 2.
    return n;
  }
  int Var(const char* name) const { return h->Var(name); }
  // Gives the live catalogue record, not a copy: a test that writes through it changes what later
  // commands read. Null if the lookup fills in nothing.
  ItemRecord* Record(int id) {
    ItemRecord* r = nullptr;
    items_->GetRecord(id, &r);
    return r;
  }
  // The item box as its save block gives it back.
  std::unique_ptr<ItemMan> SavedItems() const {
    ByteWriter w;
    EXPECT_EQ(items_->Save(w), 0);
    auto copy = std::make_unique<ItemMan>();
    ByteReader r(w.Bytes(), kSaveVersionWritten);
    EXPECT_EQ(copy->Load(r), 0);
    return copy;
  }
  Musume& Daughter() { return *cMusume; }

  Calendar cal;
  // Held by pointer because it has to be built after the managers and destroyed before them.
  std::unique_ptr<ScriptHarness> h;
  std::unique_ptr<ItemMan> items_;
  std::unique_ptr<SpotMan> spots_;

 private:
  std::unique_ptr<CharaMan> chara_;
  std::unique_ptr<Tsks> tsks_;
  TaskFactory prev_sel_ = nullptr, prev_ode_ = nullptr;
};

// ---- items ---------------------------------------------------------------------------------------

TEST_F(ItemCommands, AddedItemsReachTheBoxAndItsSaveBlock) {
  if (HasFatalFailure()) return;
  // 5001 goes up by 3 and down by 1, which leaves 2. Asking for the absent 3200 gives 0 and must
  // not create an entry, hence the box size of 2 at the end.
  Run("ItmAdd 3105, 2\nItmAdd 5001, 3\nItmAdd 5001, -1\nItmGetCount 3105, A\nItmGetCount 5001, B\n"
      "ItmGetCount 3200, C");
  EXPECT_EQ(h->BoxLog(), "");
  EXPECT_EQ(Var("A"), 200);
  EXPECT_EQ(Var("B"), 200);
  EXPECT_EQ(Var("C"), 0);
  std::unique_ptr<ItemMan> saved = SavedItems();
  EXPECT_EQ(saved->GetCount(3105), 2);
  EXPECT_EQ(saved->GetCount(5001), 2);
  EXPECT_EQ(saved->Box().Size(), 2);
}

TEST_F(ItemCommands, CatalogueQueriesGiveTheRecord) {
  if (HasFatalFailure()) return;
  // Gives the sword a second description line, so the query has two texts to join with a line
  // break. 3200 has an empty one and shows the other case.
  Record(3105)->text[1] = plat::Utf8ToBig5("木製");
  // The unknown id 9999 raises no box here, unlike in ItmGetPrice: the name becomes empty and the
  // text variable keeps its value.
  Run("ItmGetName 3105, N$, T$, 0\nItmGetName 3200, M$, U$\nItmGetPrice 3121, P\nItmGetInfo 3200, T, G\n"
      "G2 = 7\nItmGetInfo 3310, T2\nX$ = \"keep\"\nItmGetName 9999, Z$, X$");
  EXPECT_EQ(h->BoxLog(), "");
  EXPECT_EQ(h->StrVar("N$"), plat::Utf8ToBig5("木劍"));
  EXPECT_EQ(h->StrVar("T$"), plat::Utf8ToBig5("練習用的劍\n木製"));
  EXPECT_EQ(h->StrVar("U$"), plat::Utf8ToBig5("輕的鎧甲")) << "an empty second description adds no line";
  EXPECT_EQ(Var("P"), 900000);
  EXPECT_EQ(Var("T"), 1500);
  EXPECT_EQ(Var("G"), 200);
  EXPECT_EQ(Var("T2"), 1600);
  EXPECT_EQ(Var("G2"), 700) << "without its variable the group is not stored";
  EXPECT_EQ(h->StrVar("Z$"), "");
  EXPECT_EQ(h->StrVar("X$"), "keep");
}

TEST_F(ItemCommands, EquipmentAndDressChangeTheDaughter) {
  if (HasFatalFailure()) return;
  Run("ItmAdd 3105, 1\nItmAdd 3200, 1\nItmEquip 3105\nItmEquip 3200\nItmGetEquip 0, E0\nItmGetEquip 1, E1\n"
      "ItmIsEquipped 3105, HAS\nItmUnequip 3105\nItmIsEquipped 3105, HASNOT\nItmSlipOn 32\nItmGetDress D\n"
      "ItmIsEquipped 32, WORN");
  EXPECT_EQ(h->BoxLog(), "");
  EXPECT_EQ(Var("E0"), 310500);
  EXPECT_EQ(Var("E1"), 320000);
  EXPECT_EQ(Var("HAS"), 100);
  EXPECT_EQ(Var("HASNOT"), 0);
  EXPECT_EQ(Daughter().GetEquipItem(0), 0);
  EXPECT_EQ(Daughter().GetEquipItem(1), 3200);
  EXPECT_EQ(Daughter().GetDress(), 32);
  // This is dress 32 in hundredths, not the armour with id 3200, which sits in slot 1. The dress
  // is kept apart from the equipment slots, yet ItmIsEquipped answers for it as well.
  EXPECT_EQ(Var("D"), 3200);
  EXPECT_EQ(Var("WORN"), 100);
}

TEST_F(ItemCommands, InSeasonFollowsTheTermAndRefusesUnknownIds) {
  if (HasFatalFailure()) return;
  // The summer dress (32) is in season from term 3 to term 6.
  bool seen[3] = {};
  // Steps through every second month from January 2001 to November 2009, so the term runs from
  // before the season to after it.
  for (int n = 0; n < 9 * 12; n += 2) {
    const int month = n % 12 + 1;
    cal.SetDate(2001 + n / 12, month, 15);
    int term = 0;
    cal.GetTerm(&term);
    Run("ItmInSeason 32, S");
    // 0 is in season, 1 too early and 2 too late. Term 2 gives 1, term 5 gives 0 and term 7 gives
    // 2.
    const int want = term < 3 ? 1 : term > 6 ? 2 : 0;
    EXPECT_EQ(Var("S"), want * 100) << "month " << month << " term " << term;
    seen[want] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "the months cover before, inside and after";
  Run("S = 5\nItmInSeason 9999, S");
  EXPECT_EQ(Var("S"), 0);
  EXPECT_EQ(h->BoxLog(), "ItmInSeason指令  發生劇本='MEV\\t\\main'(bank0) | 道具編號異常(9999)\n");
}

TEST_F(ItemCommands, SelectAddKeepsTenIdsAndRedraws) {
  if (HasFatalFailure()) return;
  // Twelve ids go in and the last two, 4000 and 4002, are dropped. The second command then appends
  // 4004, so the limit of ten holds for one command and not for the list. Each command redraws
  // once, which makes two refreshes.
  Run(".raw 0x5821 3105, 3121, 3200, 3310, 5001, 5100, 1100, 80, 81, 32, 4000, 4002\nItmSelAdd 4004");
  ASSERT_NE(SelItemStandIn::live, nullptr);
  EXPECT_EQ(SelItemStandIn::live->ids, (std::vector<int>{3105, 3121, 3200, 3310, 5001, 5100, 1100, 80, 81, 32, 4004}))
      << "the first command keeps ten ids; the second adds to the same task";
  EXPECT_EQ(SelItemStandIn::live->refreshes, 2);
  EXPECT_EQ(h->BoxLog(), "");
}

// Slot 0 picks both swords and slot 2 picks 3310, while 3200 belongs to neither. Slot 5 adds
// nothing. Unlike ItmSelAdd, this command does not redraw.
TEST_F(ItemCommands, SelectAddEquipListsTheSlotsType) {
  if (HasFatalFailure()) return;
  Run("ItmAdd 3105, 1\nItmAdd 3121, 1\nItmAdd 3200, 1\nItmAdd 3310, 1\nItmSelAddEquip 0\nItmSelAddEquip 2\n"
      "ItmSelAddEquip 5");
  ASSERT_NE(SelItemStandIn::live, nullptr);
  EXPECT_EQ(SelItemStandIn::live->ids, (std::vector<int>{3105, 3121, 3310}));
  EXPECT_EQ(SelItemStandIn::live->refreshes, 0);
}

TEST_F(ItemCommands, SelectHandsOverAndStoresTheChoice) {
  if (HasFatalFailure()) return;
  Start("ItmSelSetParam 4\nItmSelAdd 3105, 3200\nItmSelect R, \"pick\"\nPOKE 1, 1");
  // Enough frames for the script to reach its wait. The answer is still 0, so the POKE behind
  // ItmSelect must not have run.
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_NE(SelItemStandIn::live, nullptr);
  EXPECT_EQ(SelItemStandIn::live->starts, 1);
  EXPECT_EQ(SelItemStandIn::live->title, "pick");
  EXPECT_EQ(SelItemStandIn::live->param1, 4);
  EXPECT_EQ(SelItemStandIn::live->mode, 1) << "the mode defaults to 1";
  EXPECT_TRUE(cMeveSys->IsRunning()) << "waits for the choice";
  EXPECT_EQ(h->Peek(1), 0);
  SelItemStandIn::answer = 3200;
  for (int i = 0; i < 3 && cMeveSys->IsRunning(); ++i) Step();
  EXPECT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(Var("R"), 320000);
  EXPECT_EQ(h->Peek(1), 100);
  EXPECT_TRUE(cTsks->IsExist(kTaskCodeSelItem)) << "the screen stays until ItmSelClose";

  // The answer is set before the script starts, so the second ItmSelect on the same screen finds
  // it as soon as it looks. A negative answer ends the wait too and is stored as it is, -1 reading
  // -100.
  SelItemStandIn::answer = -1;
  Run("ItmSelect R, \"again\", 3\nItmSelClose\nPOKE 2, 1");
  EXPECT_EQ(Var("R"), -100);
  EXPECT_FALSE(cTsks->IsExist(kTaskCodeSelItem));
  EXPECT_EQ(h->Peek(2), 100);
  EXPECT_EQ(h->BoxLog(), "");
}

TEST_F(ItemCommands, SelectWithoutAddReportsAndEndsNextFrame) {
  if (HasFatalFailure()) return;
  // The failing ItmSelect still costs its frame and the POKE runs in the next one, hence 2. R
  // keeps its old value of 5.
  const int frames = Run("R = 5\nItmSelect R, \"pick\"\nPOKE 3, 1");
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(Var("R"), 500);
  EXPECT_EQ(h->Peek(3), 100);
  EXPECT_EQ(h->BoxLog(),
            "ItmSelect指令  發生劇本='MEV\\t\\main'(bank0) | ItmSelAdd並沒有增加道具，因此道具選擇畫面失敗了\n");
}

TEST_F(ItemCommands, UseWaitsForTheItemsScript) {
  if (HasFatalFailure()) return;
  // The item's script raises cell 5, waits, and copies it to cell 6 last. The caller reads cell 6
  // right after ItmUse, so it would find 0 if it went on during the wait.
  h->Install("item\\i5001", ScriptHarness::Compile("POKE 5, PEEK(5) + 1\nWait 2\nPOKE 6, PEEK(5)"));
  Run("ItmUse 5001\nPOKE 7, PEEK(6)\nItmUse 1100\nPOKE 8, 1");
  EXPECT_EQ(h->Peek(7), 100) << "goes on only after the item's script ended";
  EXPECT_EQ(h->Peek(8), 100) << "an item without a script goes on";
  const std::vector<std::string> texts = h->BoxTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "道具1100的劇本啟動失敗");
}

// ---- outings -------------------------------------------------------------------------------------

TEST_F(ItemCommands, VisitCountersReachThePlacesAndTheirSaveBlock) {
  if (HasFatalFailure()) return;
  std::string src;
  // The level follows from the visit count: no visits give 0, 11 give 1 and the 21 visits to place
  // 3 give 2.
  for (int i = 0; i < 11; ++i) src += "OdeIncRaiten 1\n";
  src += "OdeIncComeIn 6\nOdeIncComeIn 6\nOdeGetRaiten 1, V, L\nOdeGetComeIn 6, C\nOdeGetRaiten 2, V2, L2\n";
  for (int i = 0; i < 21; ++i) src += "OdeIncRaiten 3\n";
  src += "OdeGetRaiten 3, V3, L3";
  Run(src);
  EXPECT_EQ(h->BoxLog(), "");
  EXPECT_EQ(Var("V"), 1100);
  EXPECT_EQ(Var("L"), 100);
  EXPECT_EQ(Var("C"), 200);
  EXPECT_EQ(Var("V2"), 0);
  EXPECT_EQ(Var("L2"), 0);
  EXPECT_EQ(Var("L3"), 200);
  ByteWriter w;
  ASSERT_EQ(spots_->Save(w), 0);
  // A separate manager that gets the place list first and the saved counters second, so what it
  // shows can come from the save block alone.
  SpotMan copy;
  ASSERT_EQ(copy.LoadSpotList(), 0);
  ByteReader r(w.Bytes(), kSaveVersionWritten);
  ASSERT_EQ(copy.Load(r), 0);
  BaseSpot* park = nullptr;
  ASSERT_EQ(copy.SearchSpot(1, &park), 0);
  EXPECT_EQ(park->GetRaiten(), 11);
  BaseSpot* station = nullptr;
  ASSERT_EQ(copy.SearchSpot(6, &station), 0);
  EXPECT_EQ(station->GetComeIn(), 2);

  Run("OdeResetSpots");
  BaseSpot* live = nullptr;
  ASSERT_EQ(spots_->SearchSpot(1, &live), 0);
  EXPECT_EQ(live->GetRaiten(), 11) << "resetting the places keeps their counters";
}

TEST_F(ItemCommands, SpotTextAndHourValue) {
  if (HasFatalFailure()) return;
  cal.SetHour(14);
  spots_->Start();
  Run("OdeGetSpot 3, S$, A\nOdeGetHourValue 1, HV\nOdeGetHourValue 9999, NONE");
  EXPECT_EQ(h->StrVar("S$"), plat::Utf8ToBig5("圖書館\n安靜的市立圖書館"));
  EXPECT_EQ(Var("A"), 100);
  int32_t values[4] = {};
  const int n = spots_->GetSpotHour(1, values);
  ASSERT_GT(n, 0);
  bool listed = false;
  // The script may get any of the place's values for this hour, so the test checks membership.
  // Zeros are skipped, because otherwise an unused slot would match a result of 0.
  for (int32_t v : values) listed = listed || (v != 0 && v * 100 == Var("HV"));
  EXPECT_TRUE(listed) << Var("HV");
  EXPECT_EQ(Var("NONE"), 0);
}

TEST_F(ItemCommands, PanMovesTheOutingViewAndTakesAFrame) {
  if (HasFatalFailure()) return;
  EXPECT_EQ(Run("OdePan 1\nPOKE 9, 1"), 2) << "without the outing task it still takes its frame";
  EXPECT_TRUE(OdeStandIn::positions.empty());
  ASSERT_EQ(cTsks->Create(kTaskCodeOde), 0);
  Run("OdePan 1\nOdePan 2\nOdePan -3");
  // Operands 1 and -3 both move the view to 800 and operand 2 moves it to 0. Each move is followed
  // by one layout update.
  EXPECT_EQ(OdeStandIn::positions, (std::vector<int>{800, 0, 800}));
  EXPECT_EQ(OdeStandIn::layouts, 3);
}

// The command reports the missing window and lets the script go on to its POKE.
TEST_F(ItemCommands, SlideWinWithoutTheMoneyWindowReports) {
  if (HasFatalFailure()) return;
  Run("OdeSlideWin 1\nPOKE 4, 1");
  EXPECT_EQ(h->Peek(4), 100);
  EXPECT_EQ(h->BoxTexts(), (std::vector<std::string>{"因為養育費視窗沒有打開\n滑桿的處理失敗了"}));
}

// ---- the sample game's scripts ------------------------------------------------------------------

TEST_F(ItemCommands, SampleItemScriptLeavesItsCells) {
  if (HasFatalFailure()) return;
  std::ifstream in(folder_->path() + "/MEV/sample/items.BBN", std::ios::binary);
  ASSERT_TRUE(in.good());
  // The sample is already assembled, so its bytes are installed unchanged and loaded by name
  // instead of going through LoadSource.
  h->Install("sample\\items", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  ASSERT_EQ(cMeveSys->Load(0, "sample\\items"), 0);
  ASSERT_EQ(cMeveSys->Run(0), 0);
  for (int i = 0; i < 100 && cMeveSys->IsRunning(); ++i) Step();
  ASSERT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(h->BoxLog(), "");
  EXPECT_EQ(h->Peek(110), 100);
  EXPECT_EQ(h->Peek(111), 100);
  // The sword was in its slot when the script looked. The check on slot 0 further down shows that
  // it was taken off again before the end.
  EXPECT_EQ(h->Peek(112), 310500);
  EXPECT_EQ(h->Peek(113), 80000);
  EXPECT_EQ(h->Peek(114), 1400);
  EXPECT_EQ(h->Peek(115), Daughter().GetDress() * 100);
  EXPECT_EQ(h->Peek(116), 300);
  EXPECT_EQ(h->Peek(117), 200);
  // Compared with the live record, since the answer depends on the calendar's date.
  EXPECT_EQ(h->Peek(118), Record(32)->InSeason() * 100);
  EXPECT_EQ(Daughter().GetEquipItem(0), 0) << "the sword is taken off at the end";
  std::unique_ptr<ItemMan> saved = SavedItems();
  EXPECT_EQ(saved->GetCount(3105), 1);
  EXPECT_EQ(saved->GetCount(5001), 2);
}

TEST_F(ItemCommands, SampleOutingScriptLeavesItsCells) {
  if (HasFatalFailure()) return;
  // The hour is set before the places start, and the values for place 2 are read at that same hour
  // below.
  cal.SetHour(12);
  spots_->Start();
  std::ifstream in(folder_->path() + "/MEV/sample/outing.BBN", std::ios::binary);
  ASSERT_TRUE(in.good());
  h->Install("sample\\outing", std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  ASSERT_EQ(cMeveSys->Load(0, "sample\\outing"), 0);
  ASSERT_EQ(cMeveSys->Run(0), 0);
  for (int i = 0; i < 100 && cMeveSys->IsRunning(); ++i) Step();
  ASSERT_FALSE(cMeveSys->IsRunning());
  EXPECT_EQ(h->BoxLog(), "");
  EXPECT_EQ(h->Peek(130), 200);
  EXPECT_EQ(h->Peek(131), 0);
  EXPECT_EQ(h->Peek(132), 100);
  EXPECT_EQ(h->Peek(133), 100);
  int32_t values[4] = {};
  spots_->GetSpotHour(2, values);
  bool listed = false;
  for (int32_t v : values) listed = listed || (v != 0 && v * 100 == h->Peek(134));
  EXPECT_TRUE(listed) << h->Peek(134);
}

// ---- bad operands --------------------------------------------------------------------------------

struct BadOperand {
  const char* src;
  const char* box;  // the box text
  const char* var;  // a variable that must hold `want` afterwards, or null
  // In hundredths, so 500 means that the 5 stored beforehand was kept. Not looked at when `var` is
  // null.
  int want;
};
// Commands differ in what a refusal does to their outputs. OdeGetRaiten 99 sets V to 0 but leaves
// L at 5, which is why the same call appears twice, once for each variable.
const BadOperand kBadOperands[] = {
    {"P = 5\nItmGetPrice 9999, P", "道具編號異常(9999)", "P", 0},
    {"T = 5\nItmGetInfo -1, T, G", "道具編號有異常(-1)", "T", 0},
    {"G = 5\nItmGetInfo -1, T, G", "道具編號有異常(-1)", "G", 0},
    {"S = 5\nItmInSeason 0, S", "道具編號異常(0)", "S", 0},
    {"ItmAdd 9999, 3", "道具編號異常(9999)", nullptr, 0},
    {"ItmEquip 77", "道具編號異常(77)", nullptr, 0},
    {"ItmUnequip 77", "道具編號異常(77)", nullptr, 0},
    {"ItmSlipOn 77", "道具編號異常(77)", nullptr, 0},
    {"ItmSelAdd 9999", "道具編號異常(9999)", nullptr, 0},
    {"E = 5\nItmGetEquip 3, E", "不合適的裝備位置", "E", 0},
    {"V = 5\nOdeGetRaiten 99, V, L", "指定地點的編號(99)不存在", "V", 0},
    {"L = 5\nOdeGetRaiten 99, V, L", "指定地點的編號(99)不存在", "L", 500},
    {"C = 5\nOdeGetComeIn -2, C", "指定地點的編號(-2)不存在", "C", 500},
    {"OdeIncRaiten 0", "指定地點的編號(0)不存在", nullptr, 0},
    {"OdeIncComeIn 0", "指定地點的編號(0)不存在", nullptr, 0},
    {"A = 5\nOdeGetSpot 0, S$, A", "指定地點的編號(0)不存在", "A", 500},
};

TEST_F(ItemCommands, BadOperandsAreReportedAndChangeNothing) {
  if (HasFatalFailure()) return;
  const int dress = Daughter().GetDress();
  for (const BadOperand& c : kBadOperands) {
    SCOPED_TRACE(c.src);
    // The cases share one fixture, so the boxes are emptied before each script and cell 20 is set
    // back to 0 after it. Otherwise one case could pass on what the case before it left.
    h->boxes.boxes.clear();
    Run(std::string(c.src) + "\nPOKE 20, 1");
    EXPECT_EQ(h->Peek(20), 100) << "the script goes on";
    cMeveSys->Poke(20, 0);
    EXPECT_EQ(h->BoxTexts(), (std::vector<std::string>{c.box}));
    if (c.var) {
      EXPECT_EQ(Var(c.var), c.want);
    }
  }
  EXPECT_EQ(items_->Box().Size(), 0) << "no unknown id entered the box";
  EXPECT_EQ(Daughter().GetDress(), dress);
  for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(Daughter().GetEquipItem(slot), 0);
  // A refused ItmSelAdd still leaves the select screen open, but with no id in it.
  ASSERT_NE(SelItemStandIn::live, nullptr);
  EXPECT_TRUE(SelItemStandIn::live->ids.empty());
}

}  // namespace
