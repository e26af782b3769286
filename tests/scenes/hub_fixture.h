// The holiday hub's test fixture: the game started in-process on the sample up to its shared windows,
// a new game set up directly on a Sunday and the hub created on it, with stand-ins for the tasks the
// hub starts that are not built here, and the helpers to reach its menus and replace its scripts.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/save_game.h"
#include "core/task_registry.h"
#include "core/tsks_task.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/moe.h"
#include "model/musume.h"
#include "model/oya.h"
#include "model/room.h"
#include "model/room_scene.h"
#include "scenes/sub_task_link.h"
#include "scenes/tsks_c_yasumi.h"
#include "script/task_link_policy.h"
#include "support/daughter_point.h"
#include "support/sample_app.h"
#include "windows/cmd_menu_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

// A stand-in for a task that is not built here: it records how it was set up, lives until it is
// told to end or is asked to close, and then answers the close as the test says.
struct StandIn : Tsks_task, TaskLinkPolicy, SubTaskLinkMode, SubTaskLinkMenuItem {
  static inline std::vector<int> made;  // codes, in order
  static inline int mode = -1, option = -1, menu_item = -1;
  static inline bool refuse_close = false;
  static inline bool silent_close = false;  // goes on a close without answering it
  static inline int end_code = 0;           // a task of this code finishes in its next frame
  static inline int request = 0;            // the system menu stand-in leaves this request at the hub
  static inline int frames_to_live = 0;     // above 0: finishes by itself after so many frames
  explicit StandIn(int c) : code(c), left(frames_to_live) { made.push_back(c); }
  int GetCode() override { return code; }
  int SetMode(int m) override { return mode = m, 0; }
  int SetOption(int o) override { return option = o, 0; }
  int SetMenuItem(int id) override { return menu_item = id, 0; }
  int Main(Tsks* scheduler) override {
    if (code == 0x1028 && request) {
      Tsks_task* hub = nullptr;
      if (scheduler->Search(0x03, &hub) == 0) static_cast<Tsks_c_yasumi*>(hub)->SetRequest(request);
      return kFinished;
    }
    if (end_code == code) return kFinished;
    if (left > 0 && --left == 0) return kFinished;
    if (!CloseRequested()) return 0;
    if (silent_close) return kFinished;
    if (refuse_close) {
      CloseNg();
      closeFlag = 0;
      return 0;
    }
    CloseOk();
    return kFinished;
  }
  int code;
  int left;
};
template <int Code>
Tsks_task* NewStandIn() {
  return new StandIn(Code);
}

class Hub : public SampleAppTest {
 protected:
  void SetUp() override {
    SampleAppTest::SetUp();
    StandIn::made.clear();
    StandIn::mode = StandIn::option = StandIn::menu_item = -1;
    StandIn::refuse_close = StandIn::silent_close = false;
    StandIn::end_code = StandIn::request = StandIn::frames_to_live = 0;
  }
  void TearDown() override {
    for (auto& [code, factory] : saved_) SetTaskFactory(code, factory);
    SampleAppTest::TearDown();
  }
  template <int Code>
  void Stand() {
    saved_.push_back({Code, SetTaskFactory(Code, &NewStandIn<Code>)});
  }
  // The code made unknown for the test, as if its task were not built.
  void Unknown(int code) { saved_.push_back({code, SetTaskFactory(code, nullptr)}); }

  static Tsks_c_yasumi* HubTask() {
    Tsks_task* t = nullptr;
    return cTsks && cTsks->Search(0x03, &t) == 0 ? static_cast<Tsks_c_yasumi*>(t) : nullptr;
  }
  static int State() {
    Tsks_c_yasumi* h = HubTask();
    return h ? h->GetState() : -1;
  }
  bool UntilState(int s, int limit = 400) {
    return Until([&] { return State() == s; }, limit);
  }
  // Start-up up to the logo (the shared windows are open), the logo taken away, a new game on the
  // date, and the hub.
  void ToHub(int year = 2001, int month = 4, int day = 8) {
    NewGameOn(year, month, day);
    if (HasFatalFailure()) return;
    ASSERT_EQ(cTsks->Create(0x03), 0);
  }
  // The same without the hub: the game model set up on the date at 10 o'clock, no scene running.
  void NewGameOn(int year, int month, int day) {
    Start();
    ASSERT_TRUE(UntilTask(0x01, 10));
    for (int slot = 0; slot < Tsks::kSlots; ++slot) {
      Tsks_task* t = nullptr;
      const uint32_t handle = Tsks::kHandleTag << 16 | slot;
      if (cTsks->GetTask(handle, &t) == 0 && t->GetCode() == 0x01) cTsks->Delete(handle);
    }
    NewGameReset();
    cCalendar->SetDate(year, month, day);
    cCalendar->SetHour(10);
    cCharaMan->Parent().SetParam(4, cCalendar->GetWeekCount());  // talked this week: no notice
  }
  void ToLoop() { ASSERT_TRUE(UntilState(1537)) << State(); }
  // The hub up to its 10 o'clock menu with the adventure allowed (her flag 27; `area` stages opened
  // when given): "冒險" is the menu's third entry.
  void ToAdventureMenu(int area = 0) {
    ToHub();
    FlagArray* flags = nullptr;
    cMusume->GetFlags(&flags);
    flags->Set(27);
    if (area) cBouData->SetArea(area);
    ToLoop();
    cRoomScene->GetRoom()->SetClick(1);
    ASSERT_TRUE(UntilState(1539));
  }
  static CmdMenuWin* Menu() {
    BaseWin* w = nullptr;
    return cWinMan->SearchKind(WinKindNumber(WinKind::CmdMenuWin), &w) == 0 ? dynamic_cast<CmdMenuWin*>(w) : nullptr;
  }
  // Clicks the menu's entry (0 the first) once it has opened.
  void ClickEntry(int index) {
    ASSERT_TRUE(Until([] { return Menu() != nullptr; }, 60));
    Frames(20);
    int32_t handle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(cWinMan->GetHandleOfKind(WinKindNumber(WinKind::CmdMenuWin), &handle), 0);
    cWinMan->GetRect(handle, &x, &y, &w, &h);
    Click(x + 8 + 72, y + 32 * (index + 1) + 16);
  }
  // A script of the sample replaced for this run (assembled from the source).
  void Script(const std::string& name, const std::string& source) {
    Write("MEV/" + name + ".BBN", "");
    Write(name + ".mev", source);
    const ToolRun built = RunCommand(std::string(CV5_BUILD_DIR) + "/cvtool mev '" + Path(name + ".mev") + "' '" +
                                     Path("MEV/" + name + ".BBN") + "'");
    ASSERT_EQ(built.code, 0) << built.out;
  }
  // Boxes other than the scheduler's for the unknown codes listed.
  std::vector<std::string> OtherBoxes(std::vector<std::string> expected_codes = {}) {
    std::vector<std::string> other;
    for (const RecordedBox& b : boxes.boxes) {
      bool expected = false;
      for (const std::string& c : expected_codes)
        expected = expected || (b.CaptionUtf8() == "Tsks::Create" && b.TextUtf8().find(c) != std::string::npos);
      if (!expected) other.push_back(b.CaptionUtf8() + ": " + b.TextUtf8());
    }
    return other;
  }

  std::vector<std::pair<int, TaskFactory>> saved_;
};
