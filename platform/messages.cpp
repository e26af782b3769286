// The message queue of the main window: post from any thread, take and dispatch on the main thread,
// the default processing and the wait that lets an idle loop sleep until a message or a deadline.
#include "platform/messages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/input.h"

namespace plat {
namespace {

struct Queue {
  std::mutex lock;
  std::condition_variable posted;
  std::deque<Message> items;
  WindowProc proc;
  EventPump pump;
  std::function<void()> wake;
  bool pump_waits = true;
  int mouse_x = 400;
  int mouse_y = 300;
};

Queue& Q() {
  static Queue q;
  return q;
}

std::function<void()>& MenuLoop() {
  static std::function<void()> loop;
  return loop;
}

}  // namespace

void SetWindowProc(WindowProc proc) { Q().proc = std::move(proc); }

void SetEventPump(EventPump pump, std::function<void()> wake, bool pump_waits) {
  std::lock_guard<std::mutex> guard(Q().lock);
  Q().pump = std::move(pump);
  Q().wake = std::move(wake);
  Q().pump_waits = pump_waits;
}

void PostMessage(uint32_t id, uintptr_t wparam, intptr_t lparam) {
  Queue& q = Q();
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    q.items.push_back({id, wparam, lparam});
    wake = q.wake;
  }
  q.posted.notify_all();
  if (wake) wake();
}

void PostQuitMessage(int code) { PostMessage(kMsgQuit, static_cast<uintptr_t>(code)); }

intptr_t SendMessage(uint32_t id, uintptr_t wparam, intptr_t lparam) { return DispatchMessage({id, wparam, lparam}); }

intptr_t DispatchMessage(const Message& m) {
  // A copy, so that a procedure replacing itself while it runs stays alive until it returns.
  WindowProc proc = Q().proc;
  return proc ? proc(m) : DefWindowProc(m);
}

void SetMenuLoop(std::function<void()> loop) { MenuLoop() = std::move(loop); }

intptr_t DefWindowProc(const Message& m) {
  switch (m.id) {
    case kMsgMenuBarPress:
      // A copy: the loop may replace itself while it runs.
      if (std::function<void()> loop = MenuLoop()) loop();
      return 0;
    case kMsgSysCommand:
      if (m.wparam == kSysCmdClose) SendMessage(kMsgClose);
      return 0;
    case kMsgClose: SendMessage(kMsgDestroy); return 0;
    default: return 0;
  }
}

bool PeekMessage(Message* out) {
  Queue& q = Q();
  EventPump pump;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    pump = q.pump;
  }
  if (pump) pump(0);
  std::lock_guard<std::mutex> guard(q.lock);
  if (q.items.empty()) return false;
  *out = q.items.front();
  q.items.pop_front();
  if (out->id == kMsgMouseMove) {
    q.mouse_x = static_cast<int>(static_cast<intptr_t>(out->wparam));
    q.mouse_y = static_cast<int>(out->lparam);
  }
  FeedInput(*out);  // the keyboard and mouse state sees every message as it leaves the queue
  return true;
}

void WaitMessage(int timeout_ms) {
  Queue& q = Q();
  EventPump pump;
  bool pump_waits = true;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    if (!q.items.empty()) return;
    pump = q.pump;
    pump_waits = q.pump_waits;
  }
  if (timeout_ms <= 0) {
    if (pump) pump(0);
    return;
  }
  if (pump && pump_waits) {
    // The window system wakes on its own events and on the wake call of PostMessage.
    pump(timeout_ms);
    return;
  }
  // A window system that cannot sleep until its next event (one with no display) is looked at once;
  // then the wait is for a posted message.
  if (pump) pump(0);
  std::unique_lock<std::mutex> guard(q.lock);
  q.posted.wait_for(guard, std::chrono::milliseconds(timeout_ms), [&] { return !q.items.empty(); });
}

void ClearMessages() {
  std::lock_guard<std::mutex> guard(Q().lock);
  Q().items.clear();
}

int QueuedMessageCount() {
  std::lock_guard<std::mutex> guard(Q().lock);
  return static_cast<int>(Q().items.size());
}

void TrackedMousePos(int* x, int* y) {
  std::lock_guard<std::mutex> guard(Q().lock);
  *x = Q().mouse_x;
  *y = Q().mouse_y;
}

}  // namespace plat
