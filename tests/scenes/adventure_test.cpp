// The adventure from the holiday hub on the sample game, with a stand-in map walk that hands over the
// events the test gives it: area events and their gains (doubled at the goal, halved when failed),
// the treasure scene, the question to go home, the end script's cells and the way back at 19
// o'clock; the status panel's sub-screens and the item menu; the personality rule of the battle
// totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "core/mime_ctrl.h"
#include "hub_fixture.h"
#include "model/bou_data.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/room.h"
#include "platform/big5.h"
#include "scenes/boumap_link.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_bosub.h"
#include "scenes/tsks_sc_bou.h"
#include "script/task_link_item_select.h"
#include "windows/adv_textures.h"
#include "windows/btl_para_win.h"
#include "windows/msg_win.h"
#include "windows/sel_win.h"

namespace {

// The map walk's stand-in: halted until resumed; while walking it hands over the next queued event
// and holds it (shown) until resumed again. It logs the calls the adventure makes.
struct WalkStandIn : Tsks_task, BouMapLink {
  static inline std::deque<BouMapEvent> queue;
  static inline std::vector<std::string> calls;
  static inline int32_t walked = 3, length = 4;
  int GetCode() override { return kTaskCodeBouMap; }
  int Main(Tsks*) override {
    if (CloseRequested()) return kFinished;
    if (walking && !event.present && !queue.empty()) {
      event = queue.front();
      event.present = 1;
      queue.pop_front();
      walking = 0;
    }
    return 0;
  }
  int Halt() override { return Log("Halt"), walking = 0, 0; }
  int Resume() override {
    if (walking) return 0xFFFF;
    Log("Resume");
    event = BouMapEvent{};
    walking = 1;
    return 0;
  }
  int ShowEvent() override { return 0; }
  int IsEventShown() override { return event.present; }
  int IsWalking() override { return walking; }
  int GetEvent(BouMapEvent* out) override {
    *out = event;
    return event.present ? 1 : 0;
  }
  int SavePos() override { return 0; }
  int RestorePos() override { return Log("RestorePos"), 0; }
  int UpdateStrips() override { return Log("UpdateStrips"), 0; }
  int ResetEncounters() override { return Log("ResetEncounters"), 0; }
  int GetProgress(int32_t* w, int32_t* l) override {
    *w = walked;
    *l = length;
    return 0;
  }
  static void Log(const char* call) { calls.emplace_back(call); }
  int walking = 0;
  BouMapEvent event{};
};
Tsks_task* NewWalk() { return new WalkStandIn(); }

// The item selection's stand-in: answers each time it is started with the next of `answers` (-1 when
// they have run out).
struct SelectStandIn : Tsks_task, TaskLinkItemSelect {
  static inline std::deque<int> answers;
  static inline std::vector<std::vector<int>> lists;
  int GetCode() override { return 0x1F02; }
  int Main(Tsks*) override { return CloseRequested() ? kFinished : 0; }
  int AddItem(int id) override { return ids.push_back(id), 0; }
  int Refresh() override { return 0; }
  int SetTitle(const char*) override { return 0; }
  int SetParam1(int) override { return 0; }
  int SetParam2(int, int) override { return 0; }
  int SetParam3(int) override { return 0; }
  int Start() override {
    lists.push_back(ids);
    answer = answers.empty() ? -1 : answers.front();
    if (!answers.empty()) answers.pop_front();
    return 0;
  }
  int GetResult() const override { return answer; }
  std::vector<int> ids;
  int answer = 0;
};
Tsks_task* NewSelect() { return new SelectStandIn(); }

BouMapEvent AreaEvent(int id, int goal = 0) { return BouMapEvent{0, 1, 0, id, 0, goal}; }

constexpr int kAnswerCell = 60, kGoCell = 65;  // the area scripts' answer and the test's go-ahead
constexpr int kExitCells = 200;                // "bou\bouexit" copies its cells 0-13 here
constexpr int kFailCells = 70;                 // "er040" copies its cells 0-3 here, and sets 74
constexpr int kStsX = 520, kStsY = 352;

class Adventure : public Hub {
 protected:
  void SetUp() override {
    Hub::SetUp();
    saved_.push_back({kTaskCodeBouMap, SetTaskFactory(kTaskCodeBouMap, &NewWalk)});
    WalkStandIn::queue.clear();
    WalkStandIn::calls.clear();
    WalkStandIn::walked = 3;
    WalkStandIn::length = 4;
  }
  // The scripts of the run: area 1 (unless the sample's stage choice asks), the walk set up, each area script waiting
  // for the test's go-ahead and then answering what the test put into the answer cell.
  void Scripts(bool stage = true) {
    if (stage) Script("sys/stgsel", "POKE 0, 1\nEND\n");
    Script("bou/bouinit", "POKE 0, 1\nEND\n");
    const std::string area = "*W\nIF PEEK(65) = 0 THEN Wait 1 : GOTO *W\nPOKE 65, 0\nPOKE 0, PEEK(60)\nEND\n";
    for (const char* name : {"bou/m01", "bou/m02", "bou/m03", "bou/m05", "bou/m24", "bou/m55"}) Script(name, area);
    std::string exit;
    for (int i = 0; i <= 13; ++i)
      exit += "POKE " + std::to_string(kExitCells + i) + ", PEEK(" + std::to_string(i) + ")\n";
    Script("bou/bouexit", exit + "END\n");
    Script("er040", "POKE 70, PEEK(0)\nPOKE 71, PEEK(1)\nPOKE 72, PEEK(2)\nPOKE 73, PEEK(3)\nPOKE 74, 1\nEND\n");
  }
  // The hub's menu at 10 o'clock with the adventure allowed and "冒險" clicked; the custom status
  // window's place noted before.
  void ClickAdventure(int area = 0) {
    ASSERT_NO_FATAL_FAILURE(ToAdventureMenu(area));
    int x = 0, y = 0, w = 0, h = 0;
    cWinMan->GetRect(CstWinHandle, &x, &y, &w, &h);
    cst_ = {x, y};
    ClickEntry(2);
  }
  // The sample's stage choice started by the menu, its window open and at rest.
  void UntilStageChoice(BaseWin** w) {
    ASSERT_TRUE(UntilTask(0x102D, 60));
    ASSERT_TRUE(
        Until([&] { return cWinMan->SearchKind(WinKindNumber(WinKind::StgWin), w) == 0 && !cWinMan->IsBusy(); }, 120));
    Frames(5);
  }
  // From the hub's menu to the adventure walking.
  void ToAdventure() {
    Scripts();
    ClickAdventure();
    ASSERT_TRUE(UntilTask(kTaskCodeBou, 60));
    ASSERT_TRUE(UntilBou(257, 400)) << BouState();
    Frames(2);
  }
  static Tsks_sc_bou* Bou() {
    Tsks_task* t = nullptr;
    return cTsks->Search(kTaskCodeBou, &t) == 0 ? dynamic_cast<Tsks_sc_bou*>(t) : nullptr;
  }
  static int BouState() { return Bou() ? Bou()->GetState() : -1; }
  bool UntilBou(int s, int limit = 200) {
    return Until([&] { return BouState() == s; }, limit);
  }
  // One area event: handed over, its script started (the cells it is told are read then), the
  // battle's gains reported while it runs, and its answer.
  void RunEvent(BouMapEvent ev, int answer, std::array<int32_t, 8> gains, std::array<int32_t, 3>* told = nullptr) {
    WalkStandIn::queue.push_back(ev);
    ASSERT_TRUE(UntilBou(4097, 60)) << BouState();
    if (told) *told = {ScenePeek(0), ScenePeek(1), ScenePeek(2)};
    Bou()->SetBattleResult(gains.data());
    ScenePoke(kAnswerCell, answer * 100);
    ScenePoke(kGoCell, 100);
    ASSERT_TRUE(Until([] { return BouState() == 257 || BouState() >= 12288; }, 120)) << BouState();
  }
  // The status panel's button clicked.
  void StatusButton(int dx, int dy) {
    Frame(kStsX + dx + 10, kStsY + dy + 10);
    Click(kStsX + dx + 10, kStsY + dy + 10);
  }
  // Row k of a choice window at (x, y) clicked once it has opened.
  void Choose(int x, int y, int k) {
    ASSERT_TRUE(Until([] { return !cWinMan->IsBusy(); }, 60));
    Frame(x + 24, y + 16 + SelWin::kRowH * k + 10);
    Click(x + 24, y + 16 + SelWin::kRowH * k + 10);
  }
  std::array<int32_t, 14> ExitCells() {
    std::array<int32_t, 14> c{};
    for (int i = 0; i < 14; ++i) c[i] = ScenePeek(kExitCells + i);
    return c;
  }
  // Until the room is back and the hub takes commands again.
  void UntilHome() {
    ASSERT_TRUE(Until([] { return !cTsks->IsExist(kTaskCodeBou); }, 600)) << BouState();
    ASSERT_TRUE(UntilState(1537)) << State();
  }
  std::array<int, 2> cst_{};
};

// The sample's stage choice cancelled: she stays at home, the window is closed and the hub goes on.
TEST_F(Adventure, StageChoiceCancelledStaysHome) {
  Scripts(false);
  ASSERT_NO_FATAL_FAILURE(ClickAdventure());
  BaseWin* w = nullptr;
  ASSERT_NO_FATAL_FAILURE(UntilStageChoice(&w));
  Click(700, 580, 2);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x102D); }, 120));
  EXPECT_EQ(cTsks->IsExist(kTaskCodeBou), 0);
  EXPECT_EQ(ScenePeek(0), 9900);
  EXPECT_NE(cWinMan->SearchKind(WinKindNumber(WinKind::StgWin), &w), 0) << "closed by the script";
  ToLoop();
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// The sample's stage choice with the one stage of a daughter who has opened no other: the window
// stands lower for one row, and its panel picked starts the adventure on area 1.
TEST_F(Adventure, StageChoicePickedStartsTheAdventureOnTheArea) {
  Scripts(false);
  ASSERT_NO_FATAL_FAILURE(ClickAdventure(3));
  BaseWin* w = nullptr;
  ASSERT_NO_FATAL_FAILURE(UntilStageChoice(&w));
  int x = 0, y = 0, wd = 0, h = 0;
  cWinMan->GetRect(w->GetHandle(), &x, &y, &wd, &h);
  EXPECT_EQ(y, 184) << "one row stands lower than three";
  Frame(x + 8 + 200, y + 32 + 40);
  Click(x + 8 + 200, y + 32 + 40);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x102D); }, 120));
  EXPECT_EQ(ScenePeek(0), 100);
  ASSERT_TRUE(UntilBou(257, 400)) << BouState();
  EXPECT_EQ(Bou()->Area(), 1);
  EXPECT_NE(cWinMan->SearchKind(WinKindNumber(WinKind::StgWin), &w), 0) << "closed by the script";
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// Defeated (10, event 24 not counted as a defeat), a retreat (16) and the goal reached (11, gains
// doubled): the totals, the defeat counters, the walk's calls, the end script's cells and home.
TEST_F(Adventure, AreaEventsAddTheirGainsAndTheGoalDoublesThem) {
  ToAdventure();
  Tsks_sc_bou* bou = Bou();
  ASSERT_NE(bou, nullptr);
  EXPECT_EQ(bou->Area(), 1);
  EXPECT_NE(bou->GetLayer(), 0);
  EXPECT_EQ(AdvBoukenTexture(), bou->GetLayer()) << "the windows borrow the adventure's sheet";
  EXPECT_EQ(ScenePeek(98), 0);
  EXPECT_EQ(HubTask()->DayFlags() & Tsks_c_yasumi::kAdventure, Tsks_c_yasumi::kAdventure);

  std::array<int32_t, 3> told{};
  WalkStandIn::calls.clear();
  RunEvent(AreaEvent(1), 10, {1, 2, 3, 4, 5, 6, 7, 8}, &told);
  EXPECT_EQ(told, (std::array<int32_t, 3>{0, 0, 100}));
  EXPECT_EQ(WalkStandIn::calls, (std::vector<std::string>{"UpdateStrips", "Resume", "ResetEncounters"}));
  EXPECT_EQ(cBouData->GetDefeatCount(1), 1);
  RunEvent(AreaEvent(1), 10, {}, &told);
  EXPECT_EQ(told[1], 100) << "the defeats of this kind so far";
  RunEvent(AreaEvent(24), 10, {10, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(cBouData->GetDefeatCount(24), 1);
  EXPECT_EQ(bou->Defeats(), 2) << "event 24 is handled but not counted";
  EXPECT_EQ(bou->Events(), 3);

  WalkStandIn::calls.clear();
  RunEvent(AreaEvent(2), 16, {100, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(WalkStandIn::calls, (std::vector<std::string>{"RestorePos", "Resume", "ResetEncounters"}));
  EXPECT_EQ(bou->Events(), 3) << "a retreat does not count";
  EXPECT_EQ(bou->Totals(), (std::array<int32_t, 8>{111, 2, 3, 4, 5, 6, 7, 8}));

  const int32_t battle[6] = {0, 3, 3, 0, 0, 0};
  bou->AddBattleTotals(battle);
  RunEvent(AreaEvent(3, 1), 11, {1, 1, 1, 1, 1, 1, 1, -1}, &told);
  EXPECT_EQ(told, (std::array<int32_t, 3>{100, 0, 300}));
  EXPECT_EQ(bou->Totals(), (std::array<int32_t, 8>{113, 4, 5, 6, 7, 8, 9, 6}));
  EXPECT_EQ(cBouData->GetAreaCount(1), 1);

  UntilHome();
  EXPECT_EQ(ExitCells(), (std::array<int32_t, 14>{113, 4, 5, 6, 7, 8, 9, 6, 300, 75, 76900, -100, 200, 0}));
  EXPECT_EQ(cCalendar->GetHour(), 19);
  int x = 0, y = 0, w = 0, h = 0;
  cWinMan->GetRect(CstWinHandle, &x, &y, &w, &h);
  EXPECT_EQ((std::array<int, 2>{x, y}), cst_) << "the custom status window back in its place";
  EXPECT_EQ(GetAdvSceneTextures(), nullptr);
  EXPECT_FALSE(cTsks->IsExist(kTaskCodeBouMap));
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// A failed event halves its gains and tells "er040" the goal, the events, the event and a special
// defeat; event 55 raises her parameter 0x401 instead.
class AdventureFailed : public Adventure {
 protected:
  void Failed(int event, int answer, bool er040, int32_t special) {
    ToAdventure();
    int value = 0, low = 0, high = 0;
    cMusume->GetParamValue(0x401, &value, &low, &high);
    RunEvent(AreaEvent(event), answer, {8, 6, 4, 2, -2, 1, 0, 0});
    UntilHome();
    EXPECT_EQ(ExitCells(), (std::array<int32_t, 14>{4, 3, 2, 1, -1, 0, 0, 0, 0, 75, 0, 0, 0, event * 100}));
    EXPECT_EQ(ScenePeek(74), er040 ? 100 : 0);
    if (er040) {
      EXPECT_EQ((std::array<int32_t, 4>{ScenePeek(70), ScenePeek(71), ScenePeek(72), ScenePeek(73)}),
                (std::array<int32_t, 4>{0, 100, event * 100, special}));
    }
    int after = 0;
    cMusume->GetParamValue(0x401, &after, &low, &high);
    EXPECT_EQ(after - value, er040 ? 0 : std::min(100, high - value));
  }
};

TEST_F(AdventureFailed, SpecialDefeatRunsTheFailureScript) { Failed(5, 9916, true, 100); }
TEST_F(AdventureFailed, EventFiftyFiveRaisesHerParameterInstead) { Failed(55, 20, false, 0); }

// A find plays the chest, lets "bou\takara" open it and answers when the opening has played; then the
// status panel's end button asks, "不是" goes on walking, "是" goes home with the gains so far.
TEST_F(Adventure, TreasureThenTheQuestionToGoHome) {
  Script("bou/takara",
         "POKE 80, PEEK(0)\nPOKE 82, PEEK(2)\nPOKE 1, 1\n*W\nIF PEEK(1) < 2 THEN Wait 1 : GOTO *W\n"
         "POKE 81, 1\nEND\n");
  ToAdventure();
  RunEvent(AreaEvent(1), 11, {5, 0, 0, 0, 0, 0, 0, 0});
  WalkStandIn::calls.clear();
  WalkStandIn::queue.push_back(BouMapEvent{0, 0, 1, 7, 0, 0});
  ASSERT_TRUE(UntilBou(8195, 60)) << BouState();
  EXPECT_EQ(ScenePeek(80), 700);
  EXPECT_EQ(ScenePeek(82), 100);
  ASSERT_TRUE(UntilBou(257, 120)) << BouState();
  EXPECT_EQ(ScenePeek(81), 100) << "the script saw the opening end";
  EXPECT_EQ(WalkStandIn::calls, (std::vector<std::string>{"UpdateStrips", "Resume", "ResetEncounters"}));

  StatusButton(100 - 10, 168);
  ASSERT_TRUE(UntilBou(31745, 30)) << BouState();
  EXPECT_EQ(WalkStandIn::calls.back(), "Halt");
  Choose(632, 456, 1);  // "不是"
  ASSERT_TRUE(UntilBou(257, 60)) << BouState();
  StatusButton(100 - 10, 168);
  ASSERT_TRUE(UntilBou(31745, 30)) << BouState();
  Choose(632, 456, 0);  // "是"
  ASSERT_TRUE(Until([] { return BouState() == 31747 || BouState() >= 32000; }, 30)) << BouState();
  if (BouState() == 31747) {  // the goodbye stays until the button goes up
    Frames(5);
    Click(400, 300);
  }
  ASSERT_TRUE(UntilBou(32001, 60)) << BouState();
  EXPECT_EQ(ScenePeek(kExitCells), 5) << "the gains so far";
  EXPECT_EQ(ScenePeek(kExitCells + 8), 0) << "no goal";
  UntilHome();
  EXPECT_EQ(cCalendar->GetHour(), 19);
  EXPECT_TRUE(OtherBoxes().empty()) << "the goodbye waits for the question's message window: " << OtherBoxes()[0];
}

// The status panel's buttons: the equipment sub-screen on the slot, the battle values on the page with
// its script told of the page switch and the close, and the item menu with nothing to use.
TEST_F(Adventure, StatusPanelOpensTheSubScreens) {
  Script("bou/boeqp", "POKE 90, PEEK(0) + 1\nEND\n");
  ToAdventure();
  StatusButton(88, 120);  // the shield slot
  ASSERT_TRUE(UntilBou(2048, 30)) << BouState();
  ASSERT_TRUE(UntilBou(257, 60)) << BouState();
  EXPECT_EQ(ScenePeek(90), 300);

  StatusButton(160, 120);  // skills
  ASSERT_TRUE(UntilTask(0x1053, 30));
  BaseWin* w = nullptr;
  ASSERT_TRUE(Until([&] { return cWinMan->SearchKind(WinKindNumber(WinKind::BtlParaWin), &w) == 0; }, 30));
  EXPECT_EQ(dynamic_cast<BtlParaWin*>(w)->CurrentPage(), BtlParaWin::kSkills);
  EXPECT_EQ(ScenePeek(0), 100);
  ASSERT_TRUE(Until([] { return !cWinMan->IsBusy(); }, 60));
  Frame(240 + 156 + 10, 104 + 10);
  Click(240 + 156 + 10, 104 + 10);  // the values tab
  Frames(2);
  EXPECT_EQ(ScenePeek(0), 0);
  EXPECT_EQ(ScenePeek(1), 0);
  Frame(240 + 10, 104 + 10);
  Click(240 + 10, 104 + 10);  // close
  ASSERT_TRUE(UntilBou(257, 60)) << BouState();
  EXPECT_EQ(ScenePeek(0), 200);
  EXPECT_FALSE(cTsks->IsExist(0x1053));

  cItemMan->Clear();
  StatusButton(196, 120);  // items: none to use
  ASSERT_TRUE(UntilTask(0x1051, 30));
  MsgWin* msg = nullptr;
  ASSERT_TRUE(Until(
      [&] {
        BaseWin* b = nullptr;
        return cWinMan->SearchKind(WinKindNumber(WinKind::MsgWin), &b) == 0 && (msg = dynamic_cast<MsgWin*>(b));
      },
      30));
  EXPECT_NE(std::string(msg->Text().Row(0)).find(B5("身上沒有")), std::string::npos);
  Frames(20);
  Click(400, 300);
  ASSERT_TRUE(UntilBou(257, 60)) << BouState();
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

class AdventureItems : public Adventure {
 protected:
  void SetUp() override {
    Adventure::SetUp();
    saved_.push_back({0x1F02, SetTaskFactory(0x1F02, &NewSelect)});
    SelectStandIn::answers.clear();
    SelectStandIn::lists.clear();
  }
  // The item menu from the adventure's status panel.
  void Menu() {
    ToAdventure();
    cItemMan->Clear();
    cItemMan->AddItem(5001, 3);
    cItemMan->AddItem(3105, 1);  // equipment, not for use on the way
    StatusButton(196, 120);
    ASSERT_TRUE(UntilTask(0x1051, 30));
  }
  static int MenuState() {
    Tsks_task* t = nullptr;
    return cTsks->Search(0x1051, &t) == 0 ? t->GetState() : -1;
  }
};

// A discard of one, a use that runs the item's script, then the list cancelled.
TEST_F(AdventureItems, ItemIsDiscardedUsedAndTheMenuCloses) {
  Script("item/i5001", "POKE 95, PEEK(95) + 1\nEND\n");
  SelectStandIn::answers = {5001, 5001};
  Menu();
  ASSERT_TRUE(Until([] { return MenuState() == 513; }, 60)) << MenuState();
  EXPECT_EQ(SelectStandIn::lists.at(0), (std::vector<int>{5001}));
  Choose(472, 368, 1);  // "丟棄"
  ASSERT_TRUE(Until([] { return MenuState() == 530; }, 30)) << MenuState();
  Choose(632, 456, 0);  // "是", one of them
  ASSERT_TRUE(Until([] { return MenuState() == 531; }, 30)) << MenuState();
  EXPECT_EQ(cItemMan->GetCount(5001), 2);
  Frames(10);
  Click(400, 300);
  ASSERT_TRUE(Until([] { return MenuState() == 513; }, 60)) << MenuState();
  Choose(472, 368, 0);  // "使用"
  ASSERT_TRUE(Until([] { return MenuState() == 520; }, 30)) << MenuState();
  Frames(10);
  Click(400, 300);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x1051); }, 120)) << MenuState();
  ASSERT_TRUE(UntilBou(257, 60)) << BouState();
  EXPECT_EQ(ScenePeek(95), 100);
  EXPECT_EQ(SelectStandIn::lists.size(), 3u);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// An item whose script does not start is reported under "ts_boitm" and the list comes again.
TEST_F(AdventureItems, ItemScriptThatFailsIsReported) {
  Write("MEV/item/i5001.BBN", "");
  SelectStandIn::answers = {5001};
  Menu();
  ASSERT_TRUE(Until([] { return MenuState() == 513; }, 60)) << MenuState();
  Choose(472, 368, 0);
  ASSERT_TRUE(Until([] { return MenuState() == 520; }, 30)) << MenuState();
  Frames(10);
  Click(400, 300);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x1051); }, 120)) << MenuState();
  bool reported = false;
  for (const RecordedBox& b : boxes.boxes)
    reported = reported || (b.CaptionUtf8() == "ts_boitm" && b.TextUtf8() == "道具5001的劇本啟動失敗");
  EXPECT_TRUE(reported);
  EXPECT_EQ(SelectStandIn::lists.size(), 2u);
}

// The personality change from the six battle totals: the largest wins, the first of equal ones, and
// nothing when none counts.
TEST(AdventureTotals, LargestBattleTotalNamesTheParameterAndTheStep) {
  struct Case {
    std::array<int32_t, 6> totals;
    int32_t code, step;
  } const cases[] = {
      {{0, 0, 0, 0, 0, 0}, 0, 0},       {{0, 3, 3, 0, 0, 0}, 76900, -100}, {{2, 0, 0, 0, 0, 0}, 76900, 100},
      {{1, 1, 1, 1, 1, 1}, 76900, 100}, {{0, 0, 5, 0, 0, 0}, 76800, 100},  {{0, 0, 0, 5, 0, 0}, 76800, -100},
      {{0, 0, 0, 0, 5, 5}, 77100, 100}, {{0, 0, 0, 0, 1, 2}, 77100, -100}, {{4, 0, 9, 9, 0, 0}, 76800, 100},
  };
  for (const Case& c : cases) {
    int32_t code = -1, step = -1;
    Tsks_sc_bou::TotalsShift(c.totals, &code, &step);
    EXPECT_EQ(code, c.code) << c.totals[0] << c.totals[1] << c.totals[2] << c.totals[3] << c.totals[4] << c.totals[5];
    EXPECT_EQ(step, c.step);
  }
}

}  // namespace
