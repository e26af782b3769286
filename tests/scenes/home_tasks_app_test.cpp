// The home sub-tasks in-process on the sample game, each created directly beside a stand-in hub: the
// window each opens (and what it draws), the room given back at the end, the close handshake the hub
// uses, the script request channel, the system menu's two menus and settings windows, the talk's
// standing picture and the week it records, and the free action with its two endings.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/bdy.h"
#include "model/calendar.h"
#include "model/cvx_yotei.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/room_scene.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "scenes/file_mode_link.h"
#include "scenes/hub_link.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_scdl.h"
#include "scenes/tsks_sc_sysmenu.h"
#include "scenes/tsks_sc_talk.h"
#include "scenes/tsks_sc_town.h"
#include "script/mev_asm.h"
#include "script/task_link_gnt.h"
#include "support/sample_app.h"
#include "windows/base_win.h"
#include "windows/cmd_menu_win.h"
#include "windows/conf_win_parts.h"
#include "windows/gnt_win.h"
#include "windows/item_list_win.h"
#include "windows/item_win.h"
#include "windows/sch_win.h"
#include "windows/town_info_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_parts.h"

namespace {

// The hub as the sub-tasks see it: it only records what they ask of it.
class StandInHub : public Tsks_task, public HubLink {
 public:
  StandInHub() { last = this; }
  ~StandInHub() override {
    if (last == this) last = nullptr;
  }
  int GetCode() override { return kHubCode; }
  int Main(Tsks*) override { return 0; }
  int SetRequest(int32_t word) override {
    requests.push_back(word);
    return 0;
  }
  int SetFlags(int32_t bits) override {
    flags |= bits;
    return 0;
  }
  std::vector<int32_t> requests;
  int32_t flags = 0;
  static inline StandInHub* last = nullptr;
};
Tsks_task* NewStandInHub() { return new StandInHub; }

class HomeTasks : public SampleAppTest {
 protected:
  void SetUp() override {
    SampleAppTest::SetUp();
    previous_ = SetTaskFactory(HubLink::kHubCode, NewStandInHub);
  }
  void TearDown() override {
    SampleAppTest::TearDown();
    SetTaskFactory(HubLink::kHubCode, previous_);
  }

  // Start-up, the scenes that would run removed, the stand-in hub in their place, the item symbols on.
  void Ready() {
    Start();
    ASSERT_TRUE(UntilTask(0x01, 20));
    for (int slot = 0; slot < Tsks::kSlots; ++slot) cTsks->Delete((Tsks::kHandleTag << 16) | slot);
    ASSERT_EQ(cTsks->Create(HubLink::kHubCode), 0);
    Frames(2);
    ASSERT_NE(StandInHub::last, nullptr);
    ASSERT_NE(cRoomScene, nullptr);
    cRoomScene->ShowItemSymbols();
    Frames(2);
  }
  // A script of the game folder replaced by this source.
  void Script(const std::string& name, const std::string& source) {
    mev::AsmResult r = mev::Assemble(source);
    ASSERT_TRUE(r.ok) << r.Report();
    Write("MEV/" + name + ".BBN", std::string(r.bytes.begin(), r.bytes.end()));
  }
  static BaseWin* Window(WinKind kind) {
    BaseWin* w = nullptr;
    return cWinMan && cWinMan->SearchKind(WinKindNumber(kind), &w) == 0 ? w : nullptr;
  }
  static int TaskState(int code) {
    Tsks_task* t = nullptr;
    return cTsks->Search(code, &t) == 0 ? t->GetState() : -1;
  }
  // Frames until the kind's window has finished opening.
  bool UntilOpen(WinKind kind, int limit = 120) {
    return Until([kind] { return Window(kind) && Window(kind)->GetState() == kWinActive; }, limit);
  }
  // A click on the centre of the window's part.
  void ClickPart(WinKind kind, int id) {
    BaseWin* w = Window(kind);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Parts(), nullptr);
    WMparts* p = nullptr;
    ASSERT_EQ(w->Parts()->FindPart(id, &p), 0) << id;
    int32_t handle = 0;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    ASSERT_EQ(cWinMan->FindKind(WinKindNumber(kind), &handle), 0);
    cWinMan->GetRect(handle, &wx, &wy, &ww, &wh);
    const int x = wx + p->X() + p->Width() / 2, y = wy + p->Y() + p->Height() / 2;
    Frame(x, y);
    Frame(x, y);
    Click(x, y);
  }
  // The share of the window's rectangle that differs from the frame before it opened.
  double Changed(const std::vector<uint32_t>& before, WinKind kind) {
    int x = 0, y = 0, w = 0, h = 0;
    int32_t handle = 0;
    if (cWinMan->FindKind(WinKindNumber(kind), &handle) != 0) return 0;
    cWinMan->GetRect(handle, &x, &y, &w, &h);
    int changed = 0, all = 0;
    for (int yy = std::max(y, 0); yy < std::min(y + h, 600); ++yy)
      for (int xx = std::max(x, 0); xx < std::min(x + w, 800); ++xx, ++all)
        changed += Pixel(xx, yy) != before[static_cast<size_t>(yy * 800 + xx)];
    return all ? static_cast<double>(changed) / all : 0;
  }
  std::vector<uint32_t> Dump() {
    std::vector<uint32_t> d(800 * 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) d[static_cast<size_t>(y * 800 + x)] = Pixel(x, y);
    return d;
  }
  // The hub's close handshake: the word 1 while pending, then the task's answer.
  int32_t CloseAsHub(int code, int limit = 200) {
    notify_ = Tsks_task::kNotifyPending;
    if (cTsks->Close(code, &notify_) != 0) return -1;
    Until([&] { return !cTsks->IsExist(code); }, limit);
    return notify_;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> t;
    for (const RecordedBox& b : boxes.boxes) t.push_back(b.TextUtf8());
    return t;
  }

  int32_t notify_ = 0;
  TaskFactory previous_ = nullptr;
};

struct WindowTaskCase {
  int code;
  WinKind kind;
};

class HomeWindowTask : public HomeTasks, public ::testing::WithParamInterface<WindowTaskCase> {};

// Each window sub-task opens its window over the room with the item symbols off, and the hub's close
// ends it with the close accepted, the window gone and the symbols back.
TEST_P(HomeWindowTask, OpensItsWindowAndAcceptsTheHubsClose) {
  const WindowTaskCase c = GetParam();
  Ready();
  const std::vector<uint32_t> before = Dump();
  ASSERT_EQ(cTsks->Create(c.code), 0);
  ASSERT_TRUE(UntilOpen(c.kind)) << std::hex << c.code;
  Frames(2);
  EXPECT_GT(Changed(before, c.kind), 0.3);
  EXPECT_EQ(cRoomScene->GetItemSymbolsMode(), 0);
  EXPECT_EQ(CloseAsHub(c.code), Tsks_task::kNotifyAccepted);
  EXPECT_FALSE(cTsks->IsExist(c.code));
  Frames(30);
  EXPECT_EQ(Window(c.kind), nullptr);
  EXPECT_EQ(cRoomScene->GetItemSymbolsMode(), 1);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// The same windows closed by their own close button end their task.
TEST_P(HomeWindowTask, EndsWhenItsWindowIsClosed) {
  const WindowTaskCase c = GetParam();
  Ready();
  ASSERT_EQ(cTsks->Create(c.code), 0);
  ASSERT_TRUE(UntilOpen(c.kind));
  Frames(4);
  ClickPart(c.kind, 1);
  EXPECT_TRUE(Until([&] { return !cTsks->IsExist(c.code); }, 200)) << TaskState(c.code);
  EXPECT_EQ(cRoomScene->GetItemSymbolsMode(), 1);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HomeWindowTask,
    ::testing::Values(WindowTaskCase{0x1021, WinKind::StsWin}, WindowTaskCase{0x1023, WinKind::SchWin},
                      WindowTaskCase{0x1025, WinKind::GntWin}, WindowTaskCase{0x1026, WinKind::ItemWin},
                      WindowTaskCase{0x1027, WinKind::KiseWin}),
    [](const auto& info) { return std::string(WinKindFind(WinKindNumber(info.param.kind))->className); });

// The room a task gives back when it found the item symbols off: the status task (like the other
// window tasks) switches them on at its end, the notebook leaves them as it found them.
struct RoomCase {
  int code;
  WinKind kind;
  int symbols_after;
};

class HomeRoomGivenBack : public HomeTasks, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(HomeRoomGivenBack, SymbolsFoundOffAreSwitchedOnOrLeftAsFound) {
  const RoomCase c = GetParam();
  Ready();
  cRoomScene->HideItemSymbols();
  Frames(2);
  ASSERT_EQ(cRoomScene->GetItemSymbolsMode(), 0);
  ASSERT_EQ(cTsks->Create(c.code), 0);
  ASSERT_TRUE(UntilOpen(c.kind)) << std::hex << c.code;
  EXPECT_EQ(CloseAsHub(c.code), Tsks_task::kNotifyAccepted);
  EXPECT_EQ(cRoomScene->GetItemSymbolsMode(), c.symbols_after);
}

INSTANTIATE_TEST_SUITE_P(Tasks, HomeRoomGivenBack,
                         ::testing::Values(RoomCase{0x1021, WinKind::StsWin, 1}, RoomCase{0x1025, WinKind::GntWin, 0}),
                         [](const auto& info) {
                           return std::string(WinKindFind(WinKindNumber(info.param.kind))->className);
                         });

// The use-item task's requests: the list shown (count and tab), a pick (item and tab) that the script
// acts on, then the close (99999); the task waits on cell 0 until the script clears it, and after the
// close until the script has ended.
TEST_F(HomeTasks, UseItemTalksToItsScriptThroughTheRequestCells) {
  Ready();
  // A script that answers nothing by itself and ends on the close.
  Script("sys/useitem", "*L\nIF PEEK(0) <> 99999 THEN Wait 1 : GOTO *L\nEND\n");
  cItemMan->AddItem(5001, 2);  // a snack, listed on the first tab
  ASSERT_EQ(cTsks->Create(0x1026), 0);
  ASSERT_TRUE(UntilOpen(WinKind::ItemWin));
  auto* w = dynamic_cast<ItemListWin*>(Window(WinKind::ItemWin));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ScenePeek(0), 100);
  EXPECT_EQ(ScenePeek(1), w->Count() * 100);
  EXPECT_EQ(ScenePeek(2), 0);  // the first tab
  Frames(10);
  EXPECT_EQ(TaskState(0x1026), 2) << "waits for the answer";
  ScenePoke(0, 0);
  Frames(2);
  EXPECT_EQ(TaskState(0x1026), 3) << "takes picks";
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 1);
  ASSERT_GT(w->Count(), 0) << "the sample's family owns items";
  ClickPart(WinKind::ItemWin, ItemWin::kFirstRowId);
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 200; }, 30));
  const int32_t item = ScenePeek(1);
  EXPECT_GT(item, 0);
  EXPECT_EQ(ScenePeek(2), 0);
  EXPECT_EQ(cWinMan->IsActive(CmdBarWinHandle), 0);
  ScenePoke(0, 0);
  ASSERT_TRUE(Until([] { return ScenePeek(0) == 100; }, 10)) << "the list is told again";
  ScenePoke(0, 0);
  Frames(2);
  EXPECT_EQ(CloseAsHub(0x1026), Tsks_task::kNotifyAccepted);
  EXPECT_FALSE(SceneScriptRunning());
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// A script that is missing answers no request: its load is reported once and the task still shows its
// window, takes the close and ends, instead of waiting on cell 0 for ever.
TEST_F(HomeTasks, AMissingScriptLeavesTheRequestsAnswered) {
  Ready();
  std::filesystem::remove(Path("MEV/sys/kise.BBN"));
  ASSERT_EQ(cTsks->Create(0x1027), 0);
  ASSERT_TRUE(UntilOpen(WinKind::KiseWin));
  Frames(3);
  EXPECT_EQ(TaskState(0x1027), 3);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("kise"), std::string::npos) << BoxTexts()[0];
  EXPECT_EQ(CloseAsHub(0x1027), Tsks_task::kNotifyAccepted);
}

// The schedule information's script may refuse (cell 87 = 99.00): the task ends before any window.
TEST_F(HomeTasks, ScheduleInformationEndsWhenItsScriptRefuses) {
  Ready();
  Script("sys/scdl", "POKE 87, 99\nPOKE 86, 0\nEND\n");
  ASSERT_EQ(cTsks->Create(0x1023), 0);
  EXPECT_TRUE(Until([] { return !cTsks->IsExist(0x1023); }, 30));
  EXPECT_EQ(Window(WinKind::SchWin), nullptr);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// The mode the hub sets through the setter shared with the save/load task opens the planner on jobs
// or lessons.
TEST_F(HomeTasks, ScheduleInformationOpensInTheModeSetThroughTheSharedSetter) {
  for (int mode : {Tsks_sc_scdl::kLessons, Tsks_sc_scdl::kJobs}) {
    Ready();
    uint32_t h = 0;
    ASSERT_EQ(cTsks->Create(0x1023, &h), 0);
    Tsks_task* t = nullptr;
    ASSERT_EQ(cTsks->GetTask(h, &t), 0);
    auto* link = dynamic_cast<FileModeLink*>(t);
    ASSERT_NE(link, nullptr);
    link->SetMode(mode);
    ASSERT_TRUE(UntilOpen(WinKind::SchWin));
    auto* w = dynamic_cast<SchWin*>(Window(WinKind::SchWin));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode(), mode);
    EXPECT_EQ(CloseAsHub(0x1023), Tsks_task::kNotifyAccepted);
    Stop();
  }
}

class SystemMenu : public HomeTasks {
 protected:
  // The menu's row `i` (from 0), clicked once the menu has finished opening.
  void Pick(int i) {
    ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
    Frames(2);
    Click(CmdMenuWin::kDefaultX + 80, CmdMenuWin::kDefaultY + CmdMenuWin::kRowH * (i + 1) + 16);
    Frames(2);
  }
  void CloseMenu() {
    ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
    Frames(2);
    ClickPart(WinKind::CmdMenuWin, CmdMenuWin::kCloseId);
    Frames(2);
  }
  static int Items() {
    auto* w = dynamic_cast<CmdMenuWin*>(Window(WinKind::CmdMenuWin));
    return w ? w->Count() : -1;
  }
};

// The menu's five entries; the settings menu's two; each settings window (display, sound) opens from
// it and its close comes back to the settings menu, whose close comes back to the system menu.
TEST_F(SystemMenu, SettingsWindowsComeBackToTheirMenus) {
  Ready();
  ASSERT_EQ(cTsks->Create(0x1028), 0);
  ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
  EXPECT_EQ(Items(), 5);
  Pick(2);  // "環境設定"
  ASSERT_TRUE(Until([] { return TaskState(0x1028) == Tsks_sc_sysmenu::kSettingsWait; }, 30));
  ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
  EXPECT_EQ(Items(), 2);
  for (auto [row, kind] : {std::pair{0, WinKind::ConfSndWin}, std::pair{1, WinKind::ConfDispWin}}) {
    Pick(row);
    ASSERT_TRUE(UntilOpen(kind)) << row;
    EXPECT_EQ(Window(WinKind::CmdMenuWin), nullptr);
    Frames(2);
    ClickPart(kind, conf_win::kBackButton);
    ASSERT_TRUE(Until([] { return TaskState(0x1028) == Tsks_sc_sysmenu::kSettingsWait; }, 60)) << row;
    ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
    EXPECT_EQ(Items(), 2);
  }
  CloseMenu();
  ASSERT_TRUE(Until([] { return TaskState(0x1028) == Tsks_sc_sysmenu::kMenuWait; }, 30));
  ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
  EXPECT_EQ(Items(), 5);
  EXPECT_EQ(CloseAsHub(0x1028), Tsks_task::kNotifyAccepted);
  EXPECT_TRUE(StandInHub::last->requests.empty());
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// "回到標題" from the menu, and the hub's title argument, ask the hub for the title and end.
TEST_F(SystemMenu, BackToTheTitleAsksTheHub) {
  Ready();
  ASSERT_EQ(cTsks->Create(0x1028), 0);
  Pick(3);
  EXPECT_TRUE(Until([] { return !cTsks->IsExist(0x1028); }, 30));
  EXPECT_EQ(StandInHub::last->requests, std::vector<int32_t>{HubLink::kRequestTitle});

  uint32_t h = 0;
  ASSERT_EQ(cTsks->Create(0x1028, &h), 0);
  Tsks_task* t = nullptr;
  ASSERT_EQ(cTsks->GetTask(h, &t), 0);
  static_cast<Tsks_sc_sysmenu*>(t)->SetArgument(Tsks_sc_sysmenu::kArgTitle);
  EXPECT_TRUE(Until([] { return !cTsks->IsExist(0x1028); }, 5));
  EXPECT_EQ(StandInHub::last->requests.size(), 2u);
  EXPECT_EQ(Window(WinKind::CmdMenuWin), nullptr);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// "結束遊戲" asks for confirmation; refused, the game goes on and the menu comes back.
TEST_F(SystemMenu, ARefusedQuitComesBackToTheMenu) {
  Ready();
  ASSERT_EQ(cTsks->Create(0x1028), 0);
  boxes.answers.push_back(plat::MsgAnswer::No);
  Pick(4);
  ASSERT_TRUE(Until([] { return TaskState(0x1028) == Tsks_sc_sysmenu::kMenuWait; }, 30));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].buttons, plat::MsgButtons::YesNo);
  ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
  EXPECT_EQ(Items(), 5);
}

// The talk: the standing picture is on screen while "talk\main" runs, slides out after it, and the
// parent's record of the last talk becomes this week. The first talk has her ask for the adventure
// (a second line to read) and opens it by her flag 27; a later talk is her one line.
TEST_F(HomeTasks, TalkShowsTheStandingPictureAndRecordsTheWeek) {
  Ready();
  cCalendar->SetDate(2001, 5, 6);
  cOya->SetParam(Tsks_sc_talk::kLastTalkWeek, 0);
  ASSERT_EQ(cMusume->Flags().Get(27), 0);
  uint32_t h = 0;
  ASSERT_EQ(cTsks->Create(0x102A, &h), 0);
  Frames(3);
  Tsks_task* t = nullptr;
  ASSERT_EQ(cTsks->GetTask(h, &t), 0);
  const int32_t picture = static_cast<Tsks_sc_talk*>(t)->Picture();
  ASSERT_NE(picture, 0);
  EXPECT_EQ(cBdy->IsShown(picture), 1);
  EXPECT_TRUE(SceneScriptRunning());
  ASSERT_TRUE(Until([] { return Window(WinKind::MsgWin) != nullptr; }, 60));
  Frames(20);
  Click(400, 300);  // her line is read
  Frames(20);
  EXPECT_TRUE(cTsks->IsExist(0x102A)) << "the adventure's line waits for its click";
  EXPECT_EQ(cMusume->Flags().Get(27), 0);
  Click(400, 300);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x102A); }, 200));
  EXPECT_NE(cMusume->Flags().Get(27), 0) << "the first talk opens the adventure";
  int week = 0;
  cOya->GetParam(Tsks_sc_talk::kLastTalkWeek, &week);
  EXPECT_EQ(week, cCalendar->GetWeekCount());
  EXPECT_GT(week, 0);
  EXPECT_EQ(cBdy->Get(picture), nullptr);

  // Talked again: her one line, and the talk is over.
  ASSERT_EQ(cTsks->Create(0x102A, &h), 0);
  ASSERT_TRUE(Until([] { return Window(WinKind::MsgWin) != nullptr; }, 60));
  Frames(20);
  Click(400, 300);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x102A); }, 200));
  EXPECT_NE(cMusume->Flags().Get(27), 0);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// The free action clears the hub's request; declined (cell 0 = 99.00) it ends at once, otherwise
// "sys\free" runs and the day goes on at 19 o'clock.
TEST_F(HomeTasks, FreeActionDeclinedOrTaken) {
  for (bool declined : {true, false}) {
    Ready();
    Script("sys/jiyuu", declined ? "POKE 0, 99\nEND\n" : "POKE 0, 0\nEND\n");
    Script("sys/free", "POKE 5, 1\nEND\n");
    ScenePoke(5, 0);
    cCalendar->SetHour(10);
    ASSERT_EQ(cTsks->Create(0x102E), 0);
    ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x102E); }, 30));
    EXPECT_EQ(StandInHub::last->requests, std::vector<int32_t>{HubLink::kRequestNone});
    EXPECT_EQ(cCalendar->GetHour(), declined ? 10 : 19);
    EXPECT_EQ(ScenePeek(5), declined ? 0 : 100);
    EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
    Stop();
  }
}

// The sample's free action asks with a choice; its second entry declines.
TEST_F(HomeTasks, TheSampleFreeActionAsksFirst) {
  Ready();
  cCalendar->SetHour(10);
  ASSERT_EQ(cTsks->Create(0x102E), 0);
  ASSERT_TRUE(Until([] { return Window(WinKind::SelWin) != nullptr; }, 30));
  ASSERT_TRUE(UntilOpen(WinKind::SelWin));
  Frames(4);
  ClickPart(WinKind::SelWin, 2);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x102E); }, 60));
  EXPECT_EQ(cCalendar->GetHour(), 10);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// Command 10's task runs "eq010" with cell 0 cleared and ends with it, accepting a waiting close.
TEST_F(HomeTasks, CommandTenRunsItsScript) {
  Ready();
  Script("eq010", "POKE 6, PEEK(0) + 1\nEND\n");
  ScenePoke(0, 700);
  ASSERT_EQ(cTsks->Create(0x1029), 0);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(0x1029); }, 30));
  EXPECT_EQ(ScenePeek(6), 100);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// The town window with a way to pick a date as its date box would.
class TownProbe : public TownInfoWin {
 public:
  void PickDate(int32_t date) { Decide(date); }
};
std::unique_ptr<BaseWin> NewTownProbe() { return std::make_unique<TownProbe>(); }

class TownInformation : public HomeTasks {
 protected:
  void SetUp() override {
    HomeTasks::SetUp();
    previous_win_ = WinKindSetFactoryForTest(WinKindNumber(WinKind::TownInfoWin), NewTownProbe);
  }
  void TearDown() override {
    HomeTasks::TearDown();
    WinKindSetFactoryForTest(WinKindNumber(WinKind::TownInfoWin), previous_win_);
  }
  // A date picked; the request the script sees, as (code, cell 1, cell 2, cell 3) in script values.
  std::array<int32_t, 4> Pick(int32_t date) {
    auto* w = dynamic_cast<TownProbe*>(Window(WinKind::TownInfoWin));
    EXPECT_NE(w, nullptr);
    if (!w) return {};
    w->PickDate(date);
    Until([] { return ScenePeek(0) != 0; }, 5);
    std::array<int32_t, 4> r{};
    for (int i = 0; i < 4; ++i) r[static_cast<size_t>(i)] = ScenePeek(i) / 100;
    return r;
  }
  WinFactory previous_win_ = nullptr;
};

// A date in the past sends -1s; a new date its month, day and year, and the script's yes (cell 4)
// notes the event at 10 o'clock; the same event again sends 0s. The window waits inactive meanwhile.
TEST_F(TownInformation, PickedDatesAreToldToTheScriptAndNoted) {
  Ready();
  // A script that answers only when the test says so.
  Script("sys/town", "*L\nIF PEEK(0) <> 99999 THEN Wait 1 : GOTO *L\nEND\n");
  cCalendar->SetDate(2001, 5, 6);
  ASSERT_EQ(cTsks->Create(0x1024), 0);
  ASSERT_TRUE(UntilOpen(WinKind::TownInfoWin));
  int32_t handle = 0;
  cWinMan->FindKind(WinKindNumber(WinKind::TownInfoWin), &handle);

  EXPECT_EQ(Pick(20010505), (std::array<int32_t, 4>{3, -1, -1, -1}));
  Frames(3);
  EXPECT_EQ(cWinMan->IsActive(handle), 0);
  ScenePoke(0, 0);
  Frames(2);
  EXPECT_EQ(cWinMan->IsActive(handle), 1);

  EXPECT_EQ(Pick(20010520), (std::array<int32_t, 4>{3, 5, 20, 2001}));
  ScenePoke(4, 100);
  ScenePoke(0, 0);
  Frames(2);
  CvxYotei* y = nullptr;
  cSchMan->GetYotei(&y);
  int kind = 0, code = 0;
  ASSERT_EQ(y->GetEntryAt(2001, 5, 20, 10, &kind, &code, nullptr, nullptr), 0);
  EXPECT_EQ(kind, Tsks_sc_town::kEventKind);
  EXPECT_EQ(code % 10000, Tsks_sc_town::kEventCode);

  ScenePoke(4, 0);
  EXPECT_EQ(Pick(20010520), (std::array<int32_t, 4>{3, 0, 0, 0}));
  ScenePoke(0, 0);
  Frames(2);

  EXPECT_EQ(CloseAsHub(0x1024), Tsks_task::kNotifyAccepted);
  EXPECT_EQ(ScenePeek(0), HomeRequest::kClosed * 100);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// The sample's town window opens over the room and its close ends the task.
TEST_F(HomeTasks, TownInformationOpensAndCloses) {
  Ready();
  const std::vector<uint32_t> before = Dump();
  ASSERT_EQ(cTsks->Create(0x1024), 0);
  ASSERT_TRUE(UntilOpen(WinKind::TownInfoWin));
  Frames(2);
  EXPECT_GT(Changed(before, WinKind::TownInfoWin), 0.3);
  ClickPart(WinKind::TownInfoWin, TownInfoWin::kCloseId);
  EXPECT_TRUE(Until([] { return !cTsks->IsExist(0x1024); }, 100));
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

// The notebook opened by a script command with its parameters shows the calendar page with the tabs
// locked; opened from the room it starts on its first page.
TEST_F(HomeTasks, TheNotebookWithParametersOpensOnTheCalendar) {
  for (bool with : {true, false}) {
    Ready();
    uint32_t h = 0;
    ASSERT_EQ(cTsks->Create(0x1025, &h), 0);
    Tsks_task* t = nullptr;
    ASSERT_EQ(cTsks->GetTask(h, &t), 0);
    if (with) {
      auto* link = dynamic_cast<TaskLinkGnt*>(t);
      ASSERT_NE(link, nullptr);
      link->SetParam(2001, 5, 20, 3);
    }
    ASSERT_TRUE(UntilOpen(WinKind::GntWin));
    auto* w = dynamic_cast<GntWin*>(Window(WinKind::GntWin));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CurrentPage(), with ? GntWin::kCalendar : GntWin::kProfile);
    EXPECT_EQ(CloseAsHub(0x1025), Tsks_task::kNotifyAccepted);
    EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
    Stop();
  }
}

// The save/load task as the system menu sees it: the mode it was set to, and a result for slot 3 a few
// frames later.
class StandInFile : public Tsks_task, public FileModeLink {
 public:
  StandInFile() { last = this; }
  ~StandInFile() override {
    if (last == this) last = nullptr;
  }
  int GetCode() override { return Tsks_sc_sysmenu::kFileTask; }
  int SetMode(int m) override {
    mode = m;
    return 0;
  }
  int SetResultPtr(int32_t* word) override {
    result = word;
    return 0;
  }
  int Main(Tsks*) override {
    if (++frames < 3) return 0;
    if (result) *result = 0x1000 | 3;
    return kFinished;
  }
  int mode = -1, frames = 0;
  int32_t* result = nullptr;
  static inline StandInFile* last = nullptr;
};
Tsks_task* NewStandInFile() { return new StandInFile; }

struct FileCase {
  const char* name;
  int32_t argument;  // the hub's, or 0 for the menu
  int row;           // the menu's row picked when there is no argument
  int mode;          // what the save/load task is set to
  bool ends;         // the system menu ends after the save/load task
  std::vector<int32_t> requests;
};

class SystemMenuFile : public SystemMenu, public ::testing::WithParamInterface<FileCase> {
 protected:
  void SetUp() override {
    SystemMenu::SetUp();
    previous_file_ = SetTaskFactory(Tsks_sc_sysmenu::kFileTask, NewStandInFile);
  }
  void TearDown() override {
    SystemMenu::TearDown();
    SetTaskFactory(Tsks_sc_sysmenu::kFileTask, previous_file_);
  }
  TaskFactory previous_file_ = nullptr;
};

// A load ends the menu and asks the hub for the slot; a save comes back to the menu unless the hub's
// save argument started it.
TEST_P(SystemMenuFile, SaveAndLoadThroughTheFileTask) {
  const FileCase c = GetParam();
  Ready();
  uint32_t h = 0;
  ASSERT_EQ(cTsks->Create(0x1028, &h), 0);
  Tsks_task* t = nullptr;
  ASSERT_EQ(cTsks->GetTask(h, &t), 0);
  static_cast<Tsks_sc_sysmenu*>(t)->SetArgument(c.argument);
  if (c.argument == 0) Pick(c.row);
  ASSERT_TRUE(Until([] { return StandInFile::last != nullptr; }, 30));
  EXPECT_EQ(StandInFile::last->mode, c.mode);
  ASSERT_TRUE(Until([] { return !cTsks->IsExist(Tsks_sc_sysmenu::kFileTask); }, 30));
  Frames(3);
  EXPECT_EQ(cTsks->IsExist(0x1028), c.ends ? 0 : 1);
  if (!c.ends) {
    EXPECT_EQ(TaskState(0x1028), Tsks_sc_sysmenu::kMenuWait);
    ASSERT_TRUE(UntilOpen(WinKind::CmdMenuWin));
    EXPECT_EQ(CloseAsHub(0x1028), Tsks_task::kNotifyAccepted);
  }
  EXPECT_EQ(StandInHub::last->requests, c.requests);
  EXPECT_TRUE(boxes.boxes.empty()) << BoxTexts().front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemMenuFile,
    ::testing::Values(FileCase{"SaveFromTheMenu", 0, 0, 0, false, {}},
                      FileCase{"LoadFromTheMenu", 0, 1, 1, true, {HubLink::kRequestLoad | 3}},
                      FileCase{"SaveFromTheMainMenu", Tsks_sc_sysmenu::kArgSave, 0, 0, true, {}},
                      FileCase{
                          "LoadFromTheMainMenu", Tsks_sc_sysmenu::kArgLoad, 0, 1, true, {HubLink::kRequestLoad | 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a save/load task the unknown code is reported and the menu comes back.
TEST_F(SystemMenu, ASaveWithoutTheFileTaskComesBackToTheMenu) {
  const TaskFactory had = SetTaskFactory(Tsks_sc_sysmenu::kFileTask, nullptr);
  Ready();
  ASSERT_EQ(cTsks->Create(0x1028), 0);
  Pick(0);
  ASSERT_TRUE(Until([] { return TaskState(0x1028) == Tsks_sc_sysmenu::kMenuWait; }, 30));
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(UntilOpen(WinKind::CmdMenuWin));
  EXPECT_EQ(Items(), 5);
  SetTaskFactory(Tsks_sc_sysmenu::kFileTask, had);
}

}  // namespace
