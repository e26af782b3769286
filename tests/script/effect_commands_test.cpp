// EffectRun and EffectStop frame by frame against stand-in effect tasks: a finishing effect holds the
// script until it has gone, a held one lets it go on and EffectStop ends it, and a code that is no
// effect takes a frame and creates nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/task_registry.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "script_harness.h"

namespace {

constexpr int kRunning = 0x1122, kHeldA = 0x113C, kHeldB = 0x113D;
constexpr int kLife = 5;  // the finishing stand-in ends in its fifth frame

std::vector<std::string> g_args;

// A stand-in effect of a code: it records its argument; a finishing one ends in its kLife-th frame, a
// held one (Life 0) runs the base's Main, which ends once a close has been asked for.
template <int Code, int Life>
class StandIn : public Tsks_task {
 public:
  int GetCode() override { return Code; }
  int SetArg(const char* text) override {
    g_args.emplace_back(text);
    return Tsks_task::SetArg(text);
  }
  int Main(Tsks* scheduler) override {
    if (Life == 0) return Tsks_task::Main(scheduler);
    return ++frames_ >= Life ? kFinished : 0;
  }

 private:
  int frames_ = 0;
};
template <class T>
Tsks_task* New() {
  return new T();
}

class EffectCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    g_args.clear();
    saved_[0] = SetTaskFactory(kRunning, &New<StandIn<kRunning, kLife>>);
    saved_[1] = SetTaskFactory(kHeldA, &New<StandIn<kHeldA, 0>>);
    saved_[2] = SetTaskFactory(kHeldB, &New<StandIn<kHeldB, 0>>);
    previous_ = cTsks;
    cTsks = &tsks_;
  }
  void TearDown() override {
    cTsks = previous_;
    SetTaskFactory(kRunning, saved_[0]);
    SetTaskFactory(kHeldA, saved_[1]);
    SetTaskFactory(kHeldB, saved_[2]);
  }
  void Start(const std::string& src) {
    ASSERT_TRUE(h_.LoadSource(0, "t\\effect", src));
    ASSERT_EQ(cMeveSys->Run(0), 0);
  }
  // A frame of the game: the tasks, then the scripts.
  void Frame() {
    tsks_.Main();
    h_.Frame();
  }
  bool Set(int cell) const { return h_.Peek(cell) == 100; }

  ScriptHarness h_;
  Tsks tsks_;
  Tsks* previous_ = nullptr;
  TaskFactory saved_[3] = {};
};

TEST_F(EffectCommands, CodeOutsideTheEffectsTakesOneFrameAndCreatesNothing) {
  for (int code : {0x2000, 0x10FF, 0x116D, 0}) {
    SCOPED_TRACE(code);
    Start("POKE 1, 0\nEffectRun " + std::to_string(code) + ", \"x\"\nPOKE 1, 1\nEND");
    Frame();
    EXPECT_FALSE(Set(1));
    Frame();
    EXPECT_TRUE(Set(1));
    for (int slot = 0; slot < Tsks::kSlots; ++slot) {
      Tsks_task* t = nullptr;
      EXPECT_NE(tsks_.GetTask(Tsks::kHandleTag << 16 | static_cast<uint32_t>(slot), &t), 0);
    }
  }
  EXPECT_TRUE(g_args.empty());
  EXPECT_TRUE(h_.boxes.boxes.empty());
}

TEST_F(EffectCommands, RunningEffectHoldsTheScriptUntilItHasGone) {
  Start("EffectRun 0x1122, \"se301\"\nPOKE 1, 1\nEffectRun 0x1122\nPOKE 2, 1\nEND");
  Frame();  // the script creates the task, which runs from the next frame on
  ASSERT_EQ(tsks_.IsExist(kRunning), 1);
  EXPECT_EQ(g_args, (std::vector<std::string>{"se301"}));
  for (int f = 0; f < kLife; ++f) {
    EXPECT_FALSE(Set(1)) << f;
    Frame();
  }
  EXPECT_EQ(tsks_.IsExist(kRunning), 0) << "gone in its fifth frame";
  EXPECT_FALSE(Set(1)) << "the script saw it gone and yields once more";
  Frame();
  EXPECT_TRUE(Set(1));
  // The second run: the same wait, with an empty argument.
  EXPECT_EQ(g_args, (std::vector<std::string>{"se301", ""}));
  for (int f = 0; f < kLife + 1; ++f) {
    EXPECT_FALSE(Set(2)) << f;
    Frame();
  }
  EXPECT_TRUE(Set(2));
}

TEST_F(EffectCommands, HeldEffectLetsTheScriptGoOnAndEffectStopEndsIt) {
  Start("EffectRun 0x113C\nPOKE 1, 1\nWait 15\nEffectStop\nPOKE 2, 1\nEND");
  Frame();
  Frame();
  EXPECT_FALSE(Set(1));
  Frame();
  EXPECT_TRUE(Set(1)) << "on after its frame";
  for (int f = 0; f < 30; ++f) Frame();  // the wait of a second
  EXPECT_EQ(tsks_.IsExist(kHeldA), 1) << "held while the script waits";
  int frames = 0;
  while (!Set(2) && frames < 100) Frame(), ++frames;
  EXPECT_TRUE(Set(2));
  EXPECT_EQ(tsks_.IsExist(kHeldA), 0);
}

TEST_F(EffectCommands, EffectStopEndsBothHeldEffectsAndWaitsForThem) {
  Start("EffectRun 0x113C\nEffectRun 0x113D\nEffectStop\nPOKE 1, 1\nEND");
  for (int f = 0; f < 10 && !(tsks_.IsExist(kHeldA) && tsks_.IsExist(kHeldB)); ++f) Frame();
  ASSERT_EQ(tsks_.IsExist(kHeldA) + tsks_.IsExist(kHeldB), 2);
  // EffectStop asks both in its first frame; they end in the next, the frame after that it goes on.
  int frames = 0;
  while (!Set(1) && frames < 20) {
    Frame(), ++frames;
    if (Set(1)) {
      EXPECT_EQ(tsks_.IsExist(kHeldA) + tsks_.IsExist(kHeldB), 0);
    }
  }
  EXPECT_TRUE(Set(1));
  EXPECT_LE(frames, 8);
}

TEST_F(EffectCommands, EffectStopWithoutHeldEffectsTakesOneFrame) {
  Start("POKE 1, 0\nEffectStop\nPOKE 1, 1\nEND");
  Frame();
  EXPECT_FALSE(Set(1));
  Frame();
  EXPECT_TRUE(Set(1));
}

}  // namespace
