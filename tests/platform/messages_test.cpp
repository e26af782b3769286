// The message queue: order of posts, synchronous send, the default processing chain and the quit
// message, and the mouse position tracked from taken messages.
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The queue and the window procedure outlive a single test, so both are reset on each side of it.
// Tests install lambdas that capture their local vector by reference, and the reset in TearDown
// keeps a later message from calling one after that vector is gone.
struct QueueFixture : ::testing::Test {
  void SetUp() override {
    plat::ClearMessages();
    plat::SetWindowProc({});
  }
  void TearDown() override {
    plat::SetWindowProc({});
    plat::ClearMessages();
  }
};

TEST_F(QueueFixture, PostedMessagesComeOutInOrderAndAreRemoved) {
  plat::PostMessage(plat::kMsgPaint);
  plat::PostMessage(plat::kMsgCommand, 40001, 7);
  // The exit code travels in wparam, and the quit counts as a queued message like the other two.
  plat::PostQuitMessage(3);
  EXPECT_EQ(plat::QueuedMessageCount(), 3);
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(&m));
  EXPECT_EQ(m.id, plat::kMsgPaint);
  ASSERT_TRUE(plat::PeekMessage(&m));
  EXPECT_EQ(m.id, plat::kMsgCommand);
  EXPECT_EQ(m.wparam, 40001u);
  EXPECT_EQ(m.lparam, 7);
  ASSERT_TRUE(plat::PeekMessage(&m));
  EXPECT_EQ(m.id, plat::kMsgQuit);
  EXPECT_EQ(m.wparam, 3u);
  EXPECT_FALSE(plat::PeekMessage(&m));
}

TEST_F(QueueFixture, SendRunsTheProcedureAtOnceAndReturnsItsResult) {
  std::vector<uint32_t> seen;
  // Only the set-cursor id gives 1, so the 1 that SendMessage returns must come from this
  // procedure.
  plat::SetWindowProc([&](const plat::Message& m) -> intptr_t {
    seen.push_back(m.id);
    return m.id == plat::kMsgSetCursor ? 1 : 0;
  });
  plat::PostMessage(plat::kMsgPaint);
  EXPECT_EQ(plat::SendMessage(plat::kMsgSetCursor, plat::kHitClient), 1);
  // The posted paint is still waiting: send does not go through the queue.
  EXPECT_EQ(seen, std::vector<uint32_t>{plat::kMsgSetCursor});
  EXPECT_EQ(plat::QueuedMessageCount(), 1);
}

TEST_F(QueueFixture, DefaultProcessingTurnsSystemCloseIntoCloseAndCloseIntoDestroy) {
  std::vector<uint32_t> seen;
  // Passing each message on to DefWindowProc lets the follow-up message re-enter this same
  // procedure. Nothing here takes from the queue, so all three ids are recorded before the one
  // SendMessage returns.
  plat::SetWindowProc([&](const plat::Message& m) -> intptr_t {
    seen.push_back(m.id);
    return plat::DefWindowProc(m);
  });
  plat::SendMessage(plat::kMsgSysCommand, plat::kSysCmdClose);
  EXPECT_EQ(seen, (std::vector<uint32_t>{plat::kMsgSysCommand, plat::kMsgClose, plat::kMsgDestroy}));
  seen.clear();
  plat::SendMessage(plat::kMsgSysCommand, 0xF020);  // another system command: nothing follows
  EXPECT_EQ(seen, std::vector<uint32_t>{plat::kMsgSysCommand});
}

TEST_F(QueueFixture, PostsFromAnotherThreadArriveWhole) {
  std::thread poster([] {
    for (int i = 0; i < 1000; ++i) plat::PostMessage(plat::kMsgApp + 1, static_cast<uintptr_t>(i));
  });
  std::vector<uintptr_t> got;
  plat::Message m;
  // A wait may end with nothing to take; the count, not the wait, decides when to stop.
  while (got.size() < 1000) {
    plat::WaitMessage(50);
    while (plat::PeekMessage(&m)) got.push_back(m.wparam);
  }
  poster.join();
  // Each wparam carries its post number, so a lost, repeated or reordered message shows up as a
  // mismatch at its index.
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], i);
}

TEST_F(QueueFixture, TakenMouseMovesUpdateTheTrackedPosition) {
  int x = 0, y = 0;
  // A negative x wraps around in the unsigned wparam and must read back as -12. Taking the message
  // is enough to move the tracked position, with no dispatch.
  plat::PostMessage(plat::kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(-12)), 650);
  plat::Message m;
  ASSERT_TRUE(plat::PeekMessage(&m));
  plat::TrackedMousePos(&x, &y);
  EXPECT_EQ(x, -12);
  EXPECT_EQ(y, 650);
}

}  // namespace
