// The battle task in the running game on the sample: the parent's commands clicked through the
// command window, the fight menu and the lists, the question that leaves the battle to the daughter
// and its ten-turn limit, her own flight at low spirit, the turn end's totals and the report to a
// stand-in adventure; and the battle commands of the scripts around it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/str.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/random.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_btl.h"
#include "scenes/tsks_sc_seflash.h"
#include "script/meve_sys.h"
#include "script/task_link_bou.h"
#include "subtask_app.h"
#include "support/table_fixture.h"
#include "windows/btl_act_win.h"
#include "windows/btl_cmd_win.h"
#include "windows/btl_sub_sel_win.h"
#include "windows/sel_win.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

namespace {

// Task codes, used to find the battle and the flash among the running tasks and to replace the
// adventure's factory.
constexpr int kBtl = 0x1030, kBou = 0x102C, kSeFlash = 0x1F04;
// The enemy number StandInBou reports as its current spot; the test with an adventure marks the
// same number as studied.
constexpr int kEnemy = 7;

// The adventure as the battle sees it: its current enemy and what the battle hands it at its end.
struct StandInBou : Tsks_task, TaskLinkBou {
  int GetCode() override { return kBou; }
  // Runs until it is told to close, so it is still there when the battle ends and reports.
  int Main(Tsks*) override { return closeFlag ? kFinished : 0; }
  int32_t GetLayer() override { return 0; }
  int32_t GetSpot() override { return kEnemy; }
  // Copies the eight values, so the test does not depend on the battle's array, which may be gone
  // by the time it looks.
  int SetBattleResult(const int32_t p[8]) override {
    points.assign(p, p + 8);
    return 0;
  }
  int AddGains() override { return 0; }
  int AddBattleTotals(const int32_t t[6]) override {
    totals.assign(t, t + 6);
    return 0;
  }
  int ClearEvent() override { return 0; }
  // Static, so the tests can read the report without a pointer to the task. They therefore outlive
  // a test, and SetUp has to clear them.
  static inline std::vector<int32_t> points, totals;
};
Tsks_task* NewStandInBou() { return new StandInBou; }

using Result = std::array<int32_t, 4>;

// Plays the battle as a user would. Begin creates the task and lets it set up, StartTurn opens the
// command window, the Click helpers hit buttons and rows by their position on the screen, and
// TurnResult reads what a script would get. Each helper runs enough frames for the windows to be
// ready for the next click; a shorter wait can make that click miss.
class BtlTaskApp : public SubtaskApp {
 protected:
  // BeforeStart comes before the game starts because it may change files the game reads then. The
  // values follow the start, with the maxima recalculated before HP is set and the spirit last.
  void SetUp() override {
    SubtaskApp::SetUp();
    BeforeStart();
    StartQuiet();
    StandInBou::points.clear();
    StandInBou::totals.clear();
    cMusume->SetParam(mp::kStamina, 99900);  // room for HP and MP
    cMusume->SetParam(mp::kIntelligence, 99900);
    cMusume->RecalcBattleMax();
    cMusume->SetParam(mp::kHp, 5000);
    cMusume->SetParam(mp::kEnemyMaxHp, 99900);
    cMusume->SetParam(mp::kEnemyHp, 90000);
    cMusume->SetParam(mp::kEnemyMaxFightingSpirit, 99900);
    cMusume->SetParam(mp::kEnemyFightingSpirit, 5000);
    Spirit(2000);
  }
  void TearDown() override {
    // Set only when AddAdventure ran. Without putting the factory back, later tests would get
    // StandInBou in place of the real adventure.
    if (saved_bou_) SetTaskFactory(kBou, saved_bou_);
    SubtaskApp::TearDown();
  }
  // Changes to the game folder before the game starts.
  virtual void BeforeStart() {}
  // The battle's own refresh of her values sets the spirit from her other values; the tests set it
  // after the set-up.
  static void Spirit(int v) { cMusume->SetParam(mp::kFightingSpirit, v); }
  void AddAdventure() {
    // SetTaskFactory returns the factory it replaces, which TearDown needs. The swap must come
    // before Create, which builds the task through it.
    saved_bou_ = SetTaskFactory(kBou, &NewStandInBou);
    ASSERT_EQ(cTsks->Create(kBou), 0);
  }
  Tsks_sc_btl* Battle() { return Find<Tsks_sc_btl>(kBtl); }
  // A battle set up and idle.
  Tsks_sc_btl* Begin() {
    // The name is given before the first frame, so the set-up already has it. The two frames
    // complete the set-up, and only then can the spirit be set. Returns null if the task could not
    // be created, which the callers check.
    auto* b = Create<Tsks_sc_btl>(kBtl);
    if (!b) return nullptr;
    b->SetEnemy(B5("史萊姆"));
    Frames(2);
    Spirit(spirit_);
    return b;
  }
  // A turn started, with the command window open and taking input.
  void StartTurn(Tsks_sc_btl* b) {
    b->Start();
    Frames(12);
  }
  Result TurnResult(Tsks_sc_btl* b) {
    Result r{};
    b->GetResult(r.data());
    return r;
  }
  void ClickCommand(int id) {
    // The buttons stand 40 pixels apart, starting 28 from the window's left edge, and the 8 moves
    // the click inside the button. The second button is thus hit at 28 + 40 + 8 = 76.
    Click(BtlCmdWin::kX + 28 + 40 * (id - BtlCmdWin::kFirstButton) + 8, BtlCmdWin::kY + 164 + 8);
    Frames(16);  // the menu or list slides open
  }
  void ClickMenu(int id) {
    // The menu entries are 64 wide, so the third is hit at 2 * 64 + 20 = 148 from the menu's left
    // edge.
    Click(BtlActWin::kX + 64 * (id - BtlActWin::kFightId) + 20, BtlActWin::kY + 16);
    Frames(16);
  }
  void ClickRow(int row) {
    Click(BtlSubSelWin::kX + 60, BtlSubSelWin::kY + BtlSubSelWin::kRowH * row + 12);
    Frames(2);
  }
  void Answer(int row) {
    // The question opens after the click on the command, so the wait comes before the answer here
    // and not just after it.
    Frames(12);
    Click(Tsks_sc_btl::kAskX + 16 + 5, Tsks_sc_btl::kAskY + 16 + SelWin::kRowH * row + 5);
    Frames(2);
  }
  static void SetSkill(int code, int level) {
    Skill* s = nullptr;
    cMusume->GetSkillObj(&s);
    s->Set(code, level, 0);
  }

  // A test that wants another spirit sets this before Begin, which applies it after the set-up.
  int spirit_ = 2000;
  TaskFactory saved_bou_ = nullptr;
};

TEST_F(BtlTaskApp, SetUpOpensTheEnemyPanelAndTheCommandWindowAndLendsTheSheet) {
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  // The windows exist already, but no turn runs until Start is called.
  EXPECT_EQ(b->GetState(), Tsks_sc_btl::kIdle);
  EXPECT_NE(b->GetTex(), 0);
  BaseWin* w = nullptr;
  ASSERT_EQ(cWinMan->SearchKind(WinKindNumber(WinKind::BtlEnemyWin), &w), 0);
  EXPECT_EQ(w->GetTexture(), b->GetTex());
  ASSERT_EQ(cWinMan->SearchKind(WinKindNumber(WinKind::BtlCmdWin), &w), 0);
  EXPECT_EQ(w->IsModal(), 1);
  EXPECT_EQ(b->IsRunning(), 0);
  EXPECT_TRUE(boxes.boxes.empty());
  // End takes effect through the task loop, hence the frames before the checks. The battle has to
  // take its windows with it: SearchKind gives a non-zero value when the kind is not found.
  cTsks->End(kBtl);
  Frames(2);
  EXPECT_FALSE(Exists(kBtl));
  EXPECT_NE(cWinMan->SearchKind(WinKindNumber(WinKind::BtlCmdWin), &w), 0);
}

// Each of the parent's commands, clicked, and what the turn reports.
TEST_F(BtlTaskApp, TheParentsCommandsThroughTheWindowsGiveTheirActions) {
  struct Case {
    const char* name;
    std::vector<int> commands;  // command window id, then menu id when the first is fight
    int row;                    // the list's row, -1 without a list
    // What the script receives, in hundredths: the class of the action, its detail, and for a
    // spell two more values.
    Result result;
    // The same action as one code, with the class above the low 16 bits. 0x30A08 is class 3 with
    // detail 0xA08 and is reported as {300, 0xA08 * 100, 0, 0}. The plain fight differs: its
    // detail is 0 while its result says 100.
    int32_t command;
  };
  const Case cases[] = {
      {"fight", {BtlCmdWin::kFightId, BtlActWin::kFightId}, -1, {100, 100, 0, 0}, 0x10000},
      {"magic", {BtlCmdWin::kFightId, BtlActWin::kMagicId}, 0, {200, 0x4D1E * 100, 1000, 100}, 0x24D1E},
      {"art", {BtlCmdWin::kFightId, BtlActWin::kSkillId}, 0, {300, 0xA08 * 100, 0, 0}, 0x30A08},
      {"observe", {BtlCmdWin::kObserveId}, 0, {500, 100, 0, 0}, 0x50001},
      {"talk", {BtlCmdWin::kTalkId}, 0, {600, 100, 0, 0}, 0x60001},
      {"escape", {BtlCmdWin::kFleeId}, 0, {800, 100, 0, 0}, 0x80001},
  };
  cMusume->SetBirthday(10, 1);
  SetSkill(mp::kMagic, 1);
  SetSkill(mp::kDance, 1);
  cMusume->SetParam(mp::kMp, 5000);
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  // The six turns belong to one battle, so points and totals add up over them. The order of the
  // cases matters: talk earns its points because observing comes directly before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartTurn(b);
    ASSERT_EQ(b->GetState(), Tsks_sc_btl::kCommand);
    EXPECT_EQ(b->IsRunning(), 1);
    ClickCommand(c.commands[0]);
    if (c.commands.size() > 1) ClickMenu(c.commands[1]);
    if (c.row >= 0) ClickRow(c.row);
    EXPECT_EQ(b->GetState(), Tsks_sc_btl::kIdle);
    EXPECT_EQ(b->IsRunning(), 0);
    EXPECT_EQ(TurnResult(b), c.result);
    EXPECT_EQ(b->Turns().parent_last, c.command);
    EXPECT_EQ(b->Turns().last, c.command);
  }
  // Fought bare-handed, used magic, danced, talked right after observing.
  EXPECT_EQ(b->Points(), (std::array<int32_t, 8>{0, 2, 2, 2, 2, 0, 2, 0}));
  // The fight and the escape add nothing here: she is not superior and the spare flag is not set.
  EXPECT_EQ(b->Totals(), (std::array<int32_t, 6>{0, 0, 1, 0, 0, 0}));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(BtlTaskApp, CancelsGoBackToTheMenuOrTheCommandWindow) {
  cMusume->SetBirthday(10, 1);
  SetSkill(mp::kMagic, 1);
  cMusume->SetParam(mp::kMp, 5000);
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  StartTurn(b);
  ClickCommand(BtlCmdWin::kFightId);
  ClickMenu(BtlActWin::kMagicId);
  ASSERT_EQ(b->GetState(), Tsks_sc_btl::kListWait);
  // The right button cancels, and the place of the click is not on a list row. One cancel goes
  // back one level, so leaving the spell list takes two to reach the commands.
  Click(300, 300, kPadMouseRight);
  Frames(2);
  EXPECT_EQ(b->GetState(), Tsks_sc_btl::kMenuWait) << "the spell list's cancel goes back to the fight menu";
  Click(300, 300, kPadMouseRight);
  Frames(2);
  EXPECT_EQ(b->GetState(), Tsks_sc_btl::kCommand) << "the menu's cancel goes back to the commands";
  ClickCommand(BtlCmdWin::kObserveId);
  // The observe list opens straight from the command window, so a single cancel is enough.
  Click(300, 300, kPadMouseRight);
  Frames(2);
  EXPECT_EQ(b->GetState(), Tsks_sc_btl::kCommand);
  ClickCommand(BtlCmdWin::kFightId);
  ClickMenu(BtlActWin::kMagicId);
  // After four cancels the same turn still accepts a choice, and the result holds nothing of the
  // abandoned ones.
  ClickRow(0);
  EXPECT_EQ(TurnResult(b), (Result{200, 0x4D1E * 100, 1000, 100}));
}

// A catalogue with two battle items: the herb 5102 counts among the battle totals, 5110 does not.
class BtlItemApp : public BtlTaskApp {
 protected:
  void BeforeStart() override {
    // Starts from the sample's table, so the items already there stay available. The text has to
    // be turned into Big5 before the line is encoded, since the encoding works on the bytes the
    // game will read.
    std::vector<std::string> lines = SampleTableLines("20.b");
    lines.push_back(R"("I5102","回復藥草","text",,100,1,18,,,,,,"1",,,18)");
    lines.push_back(R"("I5110","聖水","text",,100,1,18,,,,,,"1",,,18)");
    std::string out;
    for (const std::string& line : lines) out += StrEncodeLine(plat::Utf8ToBig5(line)) + "\r\n";
    Write("et/20.b", out);
  }
};

TEST_F(BtlItemApp, AnItemFromTheFightMenusListIsTheTurnsAction) {
  // Added in the reverse order on purpose: the list still shows 5102 in row 0, so it does not
  // follow the order of adding.
  cItemMan->AddItem(5110, 1);
  cItemMan->AddItem(5102, 3);
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  struct Case {
    int row;
    int32_t item, total;
  };
  // Row 1 goes first because using up the single 5110 could shorten the list, while row 0 is 5102
  // either way. The total stays 0 after 5110 and becomes 1 after 5102.
  for (const Case& c : {Case{1, 5110, 0}, Case{0, 5102, 1}}) {
    SCOPED_TRACE(c.item);
    StartTurn(b);
    ClickCommand(BtlCmdWin::kFightId);
    ClickMenu(BtlActWin::kItemId);
    ClickRow(c.row);
    EXPECT_EQ(TurnResult(b), (Result{400, c.item * 100, 0, 0}));
    EXPECT_EQ(b->Turns().parent_last, 0x40000 | c.item);
    EXPECT_EQ(b->Totals()[5], c.total);
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

// "Leave it to her": the question, then ten turns of her own choices; the eleventh asks the parent.
TEST_F(BtlTaskApp, LeftToTheDaughterShesAutoForTenTurnsThenTheParentCommandsAgain) {
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  StartTurn(b);
  ClickCommand(BtlCmdWin::kAutoId);
  Answer(1);  // "不是": the turn starts again
  Frames(20);
  EXPECT_EQ(b->GetState(), Tsks_sc_btl::kCommand);
  EXPECT_FALSE(b->AutoOn());
  ClickCommand(BtlCmdWin::kAutoId);
  Answer(0);  // "是"
  EXPECT_TRUE(b->AutoOn());
  // The turn in which the parent answers is already the first of the ten.
  EXPECT_EQ(b->AutoTurns(), 1);
  EXPECT_EQ(b->GetState(), Tsks_sc_btl::kIdle);
  EXPECT_EQ(b->Totals()[4], 1);
  // Her choice depends on a draw, so the test asks for some action and not for a particular one.
  EXPECT_NE(TurnResult(b)[0], 0);
  for (int turn = 2; turn <= 10; ++turn) {
    SCOPED_TRACE(turn);
    b->Start();
    // Two frames are enough, since no window has to open when she chooses by herself.
    Frames(2);
    EXPECT_EQ(b->GetState(), Tsks_sc_btl::kIdle);
    EXPECT_EQ(b->AutoTurns(), turn);
    EXPECT_NE(TurnResult(b)[0], 0);
  }
  b->Start();
  Frames(3);
  EXPECT_EQ(b->GetState(), Tsks_sc_btl::kCommand) << "the 11th turn asks the parent";
  EXPECT_FALSE(b->AutoOn());
  EXPECT_EQ(b->Turns().parent_last, 0) << "her own choices are not the parent's";
}

// Spirit 500: about 30 % of the turns she runs by herself, before any command.
TEST_F(BtlTaskApp, WithLowSpiritSheFleesInAboutThreeTurnsOfTen) {
  spirit_ = 500;
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  // Seeded after the set-up, so that draws made there do not shift the sequence.
  plat::SeedRand(99);
  int fled = 0;
  constexpr int kTurns = 300;
  for (int i = 0; i < kTurns; ++i) {
    // Her flight is decided in the first frame of the turn. If she stays, the command window is
    // left unanswered and the next Start begins the turn again.
    b->Start();
    Frames(1);
    if (b->GetState() == Tsks_sc_btl::kIdle) {
      // The second value tells the escapes apart: 0 when she runs by herself, 100 on command, 200
      // when she lets a weaker enemy go.
      ASSERT_EQ(TurnResult(b), (Result{800, 0, 0, 0}));
      ++fled;
    } else {
      ASSERT_EQ(b->GetState(), Tsks_sc_btl::kCommand);
    }
  }
  // The standard deviation is about 8 for 300 turns at 30%, so the bounds lie nearly four of them
  // from 90.
  EXPECT_GT(fled, 60);  // 90 expected
  EXPECT_LT(fled, 120);
  // At 0 no chance is involved: the turn ends with class 9 at once, so a single turn proves it.
  Spirit(0);
  b->Start();
  Frames(1);
  EXPECT_EQ(TurnResult(b), (Result{900, 0, 0, 0})) << "no spirit left";
}

TEST_F(BtlTaskApp, TheTurnEndCountsAttacksAndEscapesWhileSuperiorOrSparing) {
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  StartTurn(b);
  ClickCommand(BtlCmdWin::kFightId);
  ClickMenu(BtlActWin::kFightId);
  EXPECT_EQ(b->Totals(), (std::array<int32_t, 6>{})) << "not superior, no spare";
  b->SetSpareFlag();
  EXPECT_EQ(b->GetSpareFlag(), 1);
  StartTurn(b);
  ClickCommand(BtlCmdWin::kFightId);
  ClickMenu(BtlActWin::kFightId);
  // One attack under the spare flag raises two totals, slots 1 and 3. The fight before it, without
  // the flag, raised neither.
  EXPECT_EQ(b->Totals(), (std::array<int32_t, 6>{0, 1, 0, 1, 0, 0}));
  EXPECT_EQ(b->GetSpareFlag(), 0) << "cleared at the turn end";
  // 20.00 / 6.00 is about 3.3, above the factor of three that makes her superior.
  cMusume->SetParam(mp::kEnemyFightingSpirit, 600);  // 20.00 against 6.00: superior
  StartTurn(b);
  ClickCommand(BtlCmdWin::kFleeId);
  ClickRow(0);
  EXPECT_EQ(TurnResult(b), (Result{800, 200, 0, 0})) << "superior: she may let it go";
  // The escape adds to slot 0 alone; the counts from the turn before stay.
  EXPECT_EQ(b->Totals(), (std::array<int32_t, 6>{1, 1, 0, 1, 0, 0}));
}

TEST_F(BtlTaskApp, AtItsEndTheBattleReportsToTheAdventureAndResetsTheSpirit) {
  // The adventure must be running before the battle ends, as that is when the battle hands over
  // its points and totals.
  AddAdventure();
  cMusume->StudyEnemy(kEnemy);
  Tsks_sc_btl* b = Begin();
  ASSERT_NE(b, nullptr);
  StartTurn(b);
  ClickCommand(BtlCmdWin::kObserveId);
  ClickRow(0);
  StartTurn(b);
  ClickCommand(BtlCmdWin::kTalkId);
  ClickRow(0);
  // An arbitrary value well away from the set-up's, so that a spirit left untouched at the end
  // would show up in the last check.
  Spirit(1234);
  cTsks->End(kBtl);
  Frames(2);
  EXPECT_FALSE(Exists(kBtl));
  EXPECT_EQ(StandInBou::points, (std::vector<int32_t>{0, 0, 0, 2, 2, 0, 0, 0}));
  EXPECT_EQ(StandInBou::totals, (std::vector<int32_t>{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(DaughterParamValue(mp::kFightingSpirit), cMusume->CalcSeni());
}

// ---- the battle commands

class BtlCommandsApp : public BtlTaskApp {
 protected:
  // Script numbers are held in hundredths, so a variable set to 1 reads as 100 here.
  int32_t Var(const char* name) { return cMeveSys->GetVI(name)->value; }
  // Stops early when the script ends. With 0 frames it only starts the script, and the test drives
  // the frames itself to step in at a chosen state.
  void RunScript(const std::string& source, int frames = 60) {
    WriteScript("test/btl", source);
    SceneRunScript("test\\btl", 0);
    for (int i = 0; i < frames && SceneScriptRunning(); ++i) Frames(1);
  }
};

TEST_F(BtlCommandsApp, WithoutABattleTheCommandsDoNothingAndDisTalkReports) {
  RunScript("S = 5\nBtlGetSpare S\nBtlSetSpare\nBtlTurn A, B, C, D\nBtlEnd\nBtlDisTalk\nT = 1\n");
  EXPECT_FALSE(SceneScriptRunning());
  // S was 5 before, so the command wrote a 0 and did not just leave the variable alone.
  EXPECT_EQ(Var("S"), 0);
  EXPECT_EQ(Var("A"), 0);
  EXPECT_EQ(Var("T"), 100) << "the report does not stop the script";
  // BtlDisTalk alone complains about the absent battle; the other commands pass over it silently.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "戰鬥任務不存在");
}

TEST_F(BtlCommandsApp, ABattleScriptStartsTurnsAndEndsTheBattle) {
  RunScript(
      "BtlStart \"史萊姆\", 2\nBtlDisTalk\nBtlSetSpare\nBtlGetSpare S\n"
      "BtlTurn A, B, C, D\nBtlGetSpare S2\nBtlEnd\nE = 1\n",
      0);
  // Spirit 0 at the first turn: the turn ends at once with class 9.
  for (int i = 0; i < 60 && SceneScriptRunning(); ++i) {
    // The spirit is lowered only in this state: set any earlier, the set-up would overwrite it,
    // and later the turn would already be asking the parent. Battle() is null before the task is
    // created and after it ends.
    if (Battle() && Battle()->GetState() == Tsks_sc_btl::kTurnStart) Spirit(0);
    Frames(1);
  }
  EXPECT_FALSE(SceneScriptRunning());
  EXPECT_EQ(Var("S"), 100);
  // The flag read as set before the turn, and the turn end cleared it.
  EXPECT_EQ(Var("S2"), 0);
  EXPECT_EQ(Var("A"), 900);
  EXPECT_EQ(Var("E"), 100);
  EXPECT_FALSE(Exists(kBtl));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(BtlCommandsApp, AHiddenBattleWithTalkOffKeepsWhatTheScriptSetBeforeItsFirstFrame) {
  // HP of 1.00, so that the refill cannot be missed.
  cMusume->SetParam(mp::kHp, 100);
  // 3 combines two flags: one refills her HP, the other keeps the panel off the screen. BtlDisTalk
  // follows before the battle has opened its windows, so the task has to remember it until the
  // talk button exists.
  RunScript("BtlStart \"史萊姆\", 3\nBtlDisTalk\nE = 1\n", 3);
  Tsks_sc_btl* b = Battle();
  ASSERT_NE(b, nullptr);
  Frames(2);
  BaseWin* win = nullptr;
  ASSERT_EQ(cWinMan->GetWindow(b->CommandWindow(), &win), 0);
  auto* command = dynamic_cast<BtlCmdWin*>(win);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->Frame()->X(), Tsks_sc_btl::kHiddenPos) << "the panel is off the screen";
  EXPECT_EQ(command->Frame()->Y(), Tsks_sc_btl::kHiddenPos);
  const WMparts* talk = win->Parts()->Find<WMparts>(BtlCmdWin::kTalkId);
  ASSERT_NE(talk, nullptr);
  EXPECT_FALSE(talk->Enabled());
  EXPECT_STREQ(b->EnemyName(), B5("史萊姆"));
  const int hp = DaughterParamValue(mp::kHp), max_hp = DaughterParamValue(mp::kMaxHp);
  EXPECT_EQ(hp, max_hp) << "flag 1 refills her HP";
  // Equality alone would also hold if the maximum had sunk to the old value.
  EXPECT_GT(hp, 100);
}

TEST_F(BtlCommandsApp, GetMagicFillsThePairsFromHerSpellsAsFarAsBothGo) {
  cMusume->SetBirthday(10, 1);
  SetSkill(mp::kMagic, 6);
  cMusume->SetParam(mp::kMp, 10000);
  RunScript("A = 9 : B = 9 : C = 9 : D = 9\nBtlGetMagic A, B, C, D\n");
  // A pair is a spell and its MP cost, both in hundredths. The spells come by the magic level they
  // need (1, 3, 6) and not by code, so 0x4D20 stands before 0x4D1F. Two pairs hold two spells, and
  // the third is left out.
  EXPECT_EQ(Var("A"), 0x4D1E * 100);
  EXPECT_EQ(Var("B"), 1000);
  EXPECT_EQ(Var("C"), 0x4D20 * 100);
  EXPECT_EQ(Var("D"), 3000);
  // Four pairs and three spells: the last pair is cleared; a fifth pair is stepped over.
  RunScript("H = 9 : I = 9\n.raw BtlGetMagic A, B, C, D, E, F, H, I, J, K\nZ = 1\n");
  EXPECT_EQ(Var("E"), 0x4D1F * 100);
  EXPECT_EQ(Var("F"), 6000);
  EXPECT_EQ(Var("H"), 0);
  EXPECT_EQ(Var("I"), 0);
  EXPECT_EQ(Var("J"), 0);
  // The script went on after the call, so the surplus arguments were consumed and not taken for
  // the next command.
  EXPECT_EQ(Var("Z"), 100);
  EXPECT_TRUE(boxes.boxes.empty());
}

// The sample's battle, called from an area script: the parent fights every turn until it ends.
TEST_F(BtlCommandsApp, TheSampleBattleRunsTurnsUntilTheSlimeFallsSheLeavesOrLoses) {
  // Fixes the course of the battle, which depends on draws; the checks below still accept each of
  // its three endings.
  plat::SeedRand(3);
  RunScript(".extern *BTL01\nLOAD \"bou\\btl01\", 12\nGOSUB *BTL01, 12\nE = 1\n", 0);
  int turns = 0;
  // The bound keeps a battle that does not end from hanging the test; the check for a finished
  // script then fails.
  for (int i = 0; i < 3000 && SceneScriptRunning(); ++i) {
    Tsks_sc_btl* b = Battle();
    if (b && b->GetState() == Tsks_sc_btl::kCommand) {
      ++turns;
      ClickCommand(BtlCmdWin::kFightId);
      ClickMenu(BtlActWin::kFightId);
    } else {
      Frames(1);
    }
  }
  EXPECT_FALSE(SceneScriptRunning());
  EXPECT_EQ(Var("E"), 100);
  EXPECT_FALSE(Exists(kBtl));
  int32_t outcome = 0;
  // The battle script leaves its outcome on top of the script stack, in hundredths like other
  // script numbers.
  cMeveSys->Peek(0, &outcome);
  EXPECT_TRUE(outcome == 1000 || outcome == 1600 || outcome == 2100) << outcome;
  // Compares two truth values, so it fails both for a win with enemy HP left and for another
  // outcome with the enemy at 0.
  EXPECT_EQ(DaughterParamValue(mp::kEnemyHp) == 0, outcome == 1000) << "the slime falls exactly when the battle is won";
  EXPECT_GT(turns, 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(BtlCommandsApp, SeFlashHandsTheTaskItsDelaysInFifteenthsOfASecond) {
  // One frame only, so that the task is still running when its values are read.
  RunScript("BtlSeFlash 15, 30, \"se001\"\n", 1);
  auto* flash = Find<Tsks_sc_seflash>(kSeFlash);
  ASSERT_NE(flash, nullptr);
  EXPECT_STREQ(flash->Path(), "snd\\se001.wav");
  // 15 fifteenths are one second, so 15 becomes 1000 ms and 30 becomes 2000 ms.
  EXPECT_EQ(flash->Delays(), (std::pair<int32_t, int32_t>{1000, 2000}));
}

}  // namespace
