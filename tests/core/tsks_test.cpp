// The task scheduler with stand-in tasks behind real task codes: slots and handles, the frame pass,
// chaining through the pending code, deletion on 16, the close handshake and unknown codes.
#include "core/tsks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/task_registry.h"
#include "core/tsks_task.h"
#include "support/msgbox_recorder.h"

namespace {

// What the stand-in tasks did, in order: "new 1021", "main 1021", "del 1021".
std::vector<std::string> g_log;
// Per-code behaviour of Main and of the constructor and destructor; absent = the base's.
std::map<int, std::function<int(class Probe&, Tsks&)>> g_main;
std::map<int, std::function<void()>> g_ctor;
std::map<int, std::function<void()>> g_dtor;

std::string Hex(int code) {
  char b[8];
  std::snprintf(b, sizeof b, "%x", code);
  return b;
}

class Probe : public Tsks_task {
 public:
  explicit Probe(int code) : code_(code) {
    g_log.push_back("new " + Hex(code_));
    if (auto it = g_ctor.find(code_); it != g_ctor.end()) it->second();
  }
  ~Probe() override {
    g_log.push_back("del " + Hex(code_));
    if (auto it = g_dtor.find(code_); it != g_dtor.end()) it->second();
  }
  int GetCode() override { return code_; }
  int Main(Tsks* s) override {
    g_log.push_back("main " + Hex(code_));
    if (auto it = g_main.find(code_); it != g_main.end()) return it->second(*this, *s);
    return Tsks_task::Main(s);
  }
  int& State() { return state; }
  int32_t* Notify() { return notify; }

 private:
  int code_;
};

template <int Code>
Tsks_task* MakeProbe() {
  return new Probe(Code);
}

Tsks_task* FailAllocation() { return nullptr; }

// Top-level scenes and sub-tasks used by the tests (all listed codes).
constexpr int kLogo = 0x01, kTitle = 0x02, kHub = 0x03, kWeekStart = 0x04;
constexpr int kSts = 0x1021, kEdu = 0x1022, kEffect = 0x1100, kFile = 0x1040;

class TsksTest : public testing::Test {
 protected:
  void SetUp() override {
    Install<kLogo>();
    Install<kTitle>();
    Install<kHub>();
    Install<kWeekStart>();
    Install<kSts>();
    Install<kEdu>();
    Install<kEffect>();
    previous_[kFile] = SetTaskFactory(kFile, &FailAllocation);
    g_log.clear();
    g_main.clear();
    g_ctor.clear();
    g_dtor.clear();
    cTsks = &tsks_;
  }
  void TearDown() override {
    cTsks = nullptr;
    for (auto& [code, f] : previous_) SetTaskFactory(code, f);
  }
  template <int Code>
  void Install() {
    previous_[Code] = SetTaskFactory(Code, &MakeProbe<Code>);
  }
  // The codes of the live tasks, slot by slot (0 for an empty slot).
  std::vector<int> Slots() {
    std::vector<int> codes;
    for (uint32_t i = 0; i < Tsks::kSlots; ++i) {
      Tsks_task* t = nullptr;
      codes.push_back(tsks_.GetTask(0x7E0000 | i, &t) == 0 ? t->GetCode() : 0);
    }
    return codes;
  }
  Probe* Find(int code) {
    Tsks_task* t = nullptr;
    return tsks_.Search(code, &t) == 0 ? static_cast<Probe*>(t) : nullptr;
  }

  MsgBoxRecorder boxes_;
  std::map<int, TaskFactory> previous_;
  Tsks tsks_;
};

using Codes = std::vector<int>;

TEST_F(TsksTest, FillsLowestFreeSlotAndRefusesTheThirteenthSilently) {
  for (uint32_t i = 0; i < Tsks::kSlots; ++i) {
    uint32_t h = 0;
    ASSERT_EQ(tsks_.Create(i % 2 ? kSts : kEffect, &h), 0);
    EXPECT_EQ(h, 0x7E0000u | i);
  }
  uint32_t h = 0xDEAD;
  EXPECT_EQ(tsks_.Create(kSts, &h), 0xFFFF);
  EXPECT_EQ(h, 0u);
  EXPECT_EQ(tsks_.Create(0x06, nullptr), 0xFFFF);  // full comes first: no message even for a bad code
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_EQ(g_log.size(), 12u);  // the refused creations made no task

  ASSERT_EQ(tsks_.Delete(0x7E0005), 0);
  ASSERT_EQ(tsks_.Delete(0x7E0002), 0);
  ASSERT_EQ(tsks_.Create(kLogo, &h), 0);
  EXPECT_EQ(h, 0x7E0002u);
  ASSERT_EQ(tsks_.Create(kLogo, nullptr), 0);
  EXPECT_EQ(Slots()[5], kLogo);
}

TEST_F(TsksTest, UnknownCodesAreReportedAndCreateNothing) {
  struct Case {
    int code;
    const char* text;
  };
  // Unlisted codes, gaps between listed ones, and a listed code whose class is not installed.
  const Case cases[] = {{0x06, "所指定的任務代碼無效(0006h)"},   {0x08, "所指定的任務代碼無效(0008h)"},
                        {0x00, "所指定的任務代碼無效(0000h)"},   {0x102, "所指定的任務代碼無效(0102h)"},
                        {0x1054, "所指定的任務代碼無效(1054h)"}, {0x1F05, "所指定的任務代碼無效(1F05h)"},
                        {0x116D, "所指定的任務代碼無效(116Dh)"}, {0x0070, "所指定的任務代碼無效(0070h)"}};
  // 0x70 stands for a listed code whose class is not installed.
  previous_[0x0070] = SetTaskFactory(0x0070, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    boxes_.boxes.clear();
    uint32_t h = 0x1234;
    EXPECT_EQ(tsks_.Create(c.code, &h), 0xFFFF);
    EXPECT_EQ(h, 0u);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].caption, "Tsks::Create");
    EXPECT_EQ(boxes_.boxes[0].TextUtf8(), c.text);
    EXPECT_EQ(boxes_.boxes[0].buttons, plat::MsgButtons::Ok);
  }
  EXPECT_EQ(Slots(), Codes(12, 0));

  // With the popup switch off the code is refused just the same, without a box.
  boxes_.boxes.clear();
  PopupSwitch = 0;
  EXPECT_EQ(tsks_.Create(0x06), 0xFFFF);
  PopupSwitch = 1;
  EXPECT_TRUE(boxes_.boxes.empty());

  // An unknown pending code is reported by the pass and dropped.
  tsks_.SetNext(0x08);
  tsks_.Main();
  EXPECT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(tsks_.GetNext(), 0);
}

TEST_F(TsksTest, FailedAllocationTakesNoSlot) {
  uint32_t h = 0x1234;
  EXPECT_EQ(tsks_.Create(kFile, &h), 0xFFFF);
  EXPECT_EQ(h, 0u);
  EXPECT_TRUE(boxes_.boxes.empty());
  ASSERT_EQ(tsks_.Create(kSts, &h), 0);
  EXPECT_EQ(h, 0x7E0000u);
}

TEST_F(TsksTest, TopLevelScenesChainThroughThePendingCode) {
  // The logo runs two frames, then names its successor and finishes.
  g_main[kLogo] = [](Probe& p, Tsks& s) {
    if (++p.State() < 2) return 0;
    s.SetNext(kTitle);
    return 16;
  };
  g_main[kTitle] = [](Probe&, Tsks&) { return 0; };
  tsks_.SetNext(kLogo);
  EXPECT_EQ(tsks_.GetNext(), kLogo);
  tsks_.Main();  // created at the start of the pass and run in it
  EXPECT_EQ(g_log, (std::vector<std::string>{"new 1", "main 1"}));
  EXPECT_EQ(tsks_.GetNext(), 0);
  g_log.clear();
  tsks_.Main();  // finishes: deleted in this pass, its successor waits for the next
  EXPECT_EQ(g_log, (std::vector<std::string>{"main 1", "del 1"}));
  EXPECT_EQ(tsks_.GetNext(), kTitle);
  EXPECT_EQ(tsks_.IsExist(kLogo), 0);
  EXPECT_EQ(tsks_.IsExist(kTitle), 0);
  g_log.clear();
  tsks_.Main();
  EXPECT_EQ(g_log, (std::vector<std::string>{"new 2", "main 2"}));
  EXPECT_EQ(Slots()[0], kTitle);
}

TEST_F(TsksTest, OnlyTheLastPendingCodeIsCreated) {
  g_main[kHub] = g_main[kWeekStart] = [](Probe&, Tsks&) { return 0; };
  tsks_.SetNext(kHub);
  tsks_.SetNext(kWeekStart);
  tsks_.Main();
  EXPECT_EQ(tsks_.IsExist(kHub), 0);
  EXPECT_EQ(tsks_.IsExist(kWeekStart), 1);
}

TEST_F(TsksTest, APendingCodeSetByTheNewTasksConstructorIsLost) {
  g_ctor[kLogo] = [] { cTsks->SetNext(kTitle); };
  g_main[kLogo] = [](Probe&, Tsks&) { return 0; };
  tsks_.SetNext(kLogo);
  tsks_.Main();
  EXPECT_EQ(tsks_.GetNext(), 0);
  tsks_.Main();
  EXPECT_EQ(Slots(), (Codes{kLogo, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TsksTest, PassRunsSlotsInOrderAndDeletesOnSixteen) {
  // The effect finishes in its third frame; the status task runs on.
  g_main[kEffect] = [](Probe& p, Tsks&) { return ++p.State() == 3 ? 16 : 0; };
  g_main[kSts] = [](Probe&, Tsks&) { return 15; };  // anything but 16 keeps the task
  ASSERT_EQ(tsks_.Create(kSts), 0);
  ASSERT_EQ(tsks_.Create(kEffect), 0);
  ASSERT_EQ(tsks_.Create(kSts), 0);
  g_log.clear();
  tsks_.Main();
  tsks_.Main();
  EXPECT_EQ(Slots(), (Codes{kSts, kEffect, kSts, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  g_log.clear();
  tsks_.Main();
  EXPECT_EQ(g_log, (std::vector<std::string>{"main 1021", "main 1100", "del 1100", "main 1021"}));
  EXPECT_EQ(Slots(), (Codes{kSts, 0, kSts, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TsksTest, TasksCreatedDuringThePassRunBySlotPosition) {
  // The hub (slot 1) creates a sub-task in each of two frames: the first lands in slot 2 and runs
  // in the same pass (finishing at once, so it is deleted in that pass); the second lands in slot 0,
  // which the hub has just emptied, and first runs a frame later.
  g_main[kLogo] = [](Probe&, Tsks&) { return 0; };
  g_main[kHub] = [](Probe& p, Tsks& s) {
    ++p.State();
    if (p.State() == 1) s.Create(kEffect);
    if (p.State() == 2) {
      s.Delete(0x7E0000);
      s.Create(kSts);
    }
    return 0;
  };
  g_main[kEffect] = [](Probe&, Tsks&) { return 16; };
  g_main[kSts] = [](Probe&, Tsks&) { return 0; };
  ASSERT_EQ(tsks_.Create(kLogo), 0);
  ASSERT_EQ(tsks_.Create(kHub), 0);
  g_log.clear();
  tsks_.Main();
  EXPECT_EQ(g_log, (std::vector<std::string>{"main 1", "main 3", "new 1100", "main 1100", "del 1100"}));
  g_log.clear();
  tsks_.Main();
  EXPECT_EQ(g_log, (std::vector<std::string>{"main 1", "main 3", "del 1", "new 1021"}));
  g_log.clear();
  tsks_.Main();
  EXPECT_EQ(g_log, (std::vector<std::string>{"main 1021", "main 3"}));
  EXPECT_EQ(Slots(), (Codes{kSts, kHub, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TsksTest, CloseHandshakeAcceptedOrRefused) {
  // The status task agrees to close; the education-policy task refuses and runs on.
  g_main[kSts] = [](Probe& p, Tsks&) {
    if (!p.CloseRequested()) return 0;
    p.CloseOk();
    return 16;
  };
  g_main[kEdu] = [](Probe& p, Tsks&) {
    if (p.CloseRequested()) p.CloseNg();
    return 0;
  };
  ASSERT_EQ(tsks_.Create(kSts), 0);
  ASSERT_EQ(tsks_.Create(kEdu), 0);

  int32_t accepted = Tsks_task::kNotifyPending;
  int32_t refused = Tsks_task::kNotifyPending;
  EXPECT_EQ(tsks_.Close(kSts, &accepted), 0);
  EXPECT_EQ(tsks_.Close(kEdu, &refused), 0);
  EXPECT_EQ(accepted, 1);  // nothing happens until the tasks' Main
  tsks_.Main();
  EXPECT_EQ(accepted, 2);
  EXPECT_EQ(refused, 3);
  EXPECT_EQ(tsks_.IsExist(kSts), 0);
  EXPECT_EQ(tsks_.IsExist(kEdu), 1);

  int32_t word = 1;
  EXPECT_EQ(tsks_.Close(kSts, &word), 0x1000);  // no such task: the word is left alone
  EXPECT_EQ(word, 1);
  EXPECT_EQ(tsks_.End(kSts), 0x1000);
}

TEST_F(TsksTest, EndFinishesABaseTaskWithoutTouchingTheNotifyWord) {
  ASSERT_EQ(tsks_.Create(kEffect), 0);  // runs the base Main: 0, then 16 once a close is requested
  tsks_.Main();
  EXPECT_EQ(tsks_.IsExist(kEffect), 1);
  int32_t word = 1;
  Probe* p = Find(kEffect);
  ASSERT_NE(p, nullptr);
  p->Close(&word);
  EXPECT_EQ(p->Notify(), &word);
  p->End();  // a later End keeps the word the last Close gave
  EXPECT_EQ(p->Notify(), &word);
  EXPECT_EQ(word, 1);

  ASSERT_EQ(tsks_.Create(kLogo), 0);
  EXPECT_EQ(tsks_.End(kLogo), 0);
  EXPECT_EQ(Find(kLogo)->Notify(), nullptr);
  tsks_.Main();
  EXPECT_EQ(Slots(), Codes(12, 0));
  EXPECT_EQ(word, 1);  // the base Main finishes without answering the handshake
}

TEST_F(TsksTest, ByCodeOperationsActOnTheLowestSlot) {
  ASSERT_EQ(tsks_.Create(kEffect), 0);
  ASSERT_EQ(tsks_.Create(kSts), 0);
  ASSERT_EQ(tsks_.Create(kSts), 0);
  Tsks_task* first = nullptr;
  Tsks_task* second = nullptr;
  ASSERT_EQ(tsks_.GetTask(0x7E0001, &first), 0);
  ASSERT_EQ(tsks_.GetTask(0x7E0002, &second), 0);

  Tsks_task* found = nullptr;
  EXPECT_EQ(tsks_.Search(kSts, &found), 0);
  EXPECT_EQ(found, first);
  EXPECT_EQ(tsks_.SetArg(kSts, "town\\00"), 0);
  EXPECT_STREQ(first->GetArg(), "town\\00");
  EXPECT_STREQ(second->GetArg(), "");
  EXPECT_EQ(tsks_.End(kSts), 0);
  EXPECT_TRUE(first->CloseRequested());
  EXPECT_FALSE(second->CloseRequested());

  ASSERT_EQ(tsks_.Delete(0x7E0001), 0);
  EXPECT_EQ(tsks_.Search(kSts, &found), 0);
  EXPECT_EQ(found, second);

  EXPECT_EQ(tsks_.Search(kLogo, &found), 0xFFFF);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(tsks_.SetArg(kLogo, "x"), 0xFFFF);
  EXPECT_EQ(tsks_.IsExist(kLogo), 0);
  EXPECT_EQ(tsks_.IsExist(kSts), 1);
}

TEST_F(TsksTest, ArgumentKeepsAtMostSixtyThreeCharacters) {
  ASSERT_EQ(tsks_.Create(kSts), 0);
  Probe* p = Find(kSts);
  const std::string long_text(80, 'a');
  for (size_t n : {0u, 1u, 62u, 63u, 64u, 80u}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(tsks_.SetArg(kSts, long_text.substr(0, n).c_str()), 0);
    EXPECT_EQ(std::string(p->GetArg()), long_text.substr(0, n < 63 ? n : 63));
  }
  EXPECT_EQ(p->SetArg(nullptr), 0);
  EXPECT_STREQ(p->GetArg(), "");
}

TEST_F(TsksTest, BadAndStaleHandles) {
  uint32_t h = 0;
  ASSERT_EQ(tsks_.Create(kSts, &h), 0);
  const uint32_t bad[] = {0, 0x7E000C, 0x7E00FF, 0x7F0000, 0x0E0000, 0x017E0000, 0x7E};
  for (uint32_t b : bad) {
    SCOPED_TRACE(b);
    Tsks_task* t = reinterpret_cast<Tsks_task*>(&h);  // must be overwritten with null
    EXPECT_EQ(tsks_.GetTask(b, &t), 0x1001);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(tsks_.Delete(b), 0x1001);
  }
  Tsks_task* t = nullptr;
  EXPECT_EQ(tsks_.GetTask(0x7E000B, &t), 0x1002);
  EXPECT_EQ(tsks_.Delete(0x7E000B), 0x1002);
  EXPECT_EQ(tsks_.IsExist(kSts), 1);

  ASSERT_EQ(tsks_.Delete(h), 0);
  EXPECT_EQ(g_log.back(), "del 1021");
  EXPECT_EQ(tsks_.Delete(h), 0x1002);  // stale
  // A handle names a slot: the next task in it answers to the old handle.
  ASSERT_EQ(tsks_.Create(kLogo), 0);
  ASSERT_EQ(tsks_.GetTask(h, &t), 0);
  EXPECT_EQ(t->GetCode(), kLogo);
}

TEST_F(TsksTest, TeardownDeletesInSlotOrderAndDestructorsNeverFindThemselves) {
  // Each destructor looks for a status task, as the battle looks for the adventure task.
  std::vector<int> seen;
  g_dtor[kSts] = g_dtor[kEffect] = [&seen] {
    Tsks_task* t = nullptr;
    seen.push_back(cTsks->Search(kSts, &t) == 0 ? cTsks->IsExist(kEffect) + 10 : 0);
  };
  {
    Tsks scheduler;
    cTsks = &scheduler;
    ASSERT_EQ(scheduler.Create(kSts), 0);
    ASSERT_EQ(scheduler.Create(kEffect), 0);
    ASSERT_EQ(scheduler.Create(kSts), 0);
    g_log.clear();
  }
  cTsks = &tsks_;
  EXPECT_EQ(g_log, (std::vector<std::string>{"del 1021", "del 1100", "del 1021"}));
  // First: the other status task and the effect are still there. Second: the later status task
  // is. Third: nothing is left, not even itself.
  EXPECT_EQ(seen, (std::vector<int>{11, 10, 0}));

  seen.clear();
  uint32_t h = 0;
  ASSERT_EQ(tsks_.Create(kSts, &h), 0);
  ASSERT_EQ(tsks_.Delete(h), 0);
  EXPECT_EQ(seen, (std::vector<int>{0}));
}

TEST_F(TsksTest, ATaskThatDeletesItselfInItsMainIsNotDeletedTwice) {
  // The status task removes itself by handle, a new task takes its slot, then it reports itself
  // finished: the pass must not delete the slot's new occupant.
  g_main[kSts] = [](Probe&, Tsks& s) {
    s.Delete(0x7E0000);
    s.Create(kLogo);
    return 16;
  };
  g_main[kLogo] = [](Probe&, Tsks&) { return 0; };
  ASSERT_EQ(tsks_.Create(kSts), 0);
  g_log.clear();
  tsks_.Main();
  EXPECT_EQ(g_log, (std::vector<std::string>{"main 1021", "del 1021", "new 1"}));
  EXPECT_EQ(Slots(), (Codes{kLogo, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
