// The window message stand-in: our own message records, one queue for the main window, send and post,
// the quit message, default processing and the wait for the next message.
// Promises: Post may be called from any thread; everything else runs on the main thread. Send calls the
// window procedure at once (nested, as the frame step's close and Alt+Enter need); Post appends to the
// queue, which the message loop takes from in order. SDL events and scripted input become the same
// records (see window.h and test_settings.h), so both take one path through the game.
#pragma once
#include <cstdint>
#include <functional>

namespace plat {

// Message ids. The private range starts at kMsgApp (the movie notification is kMsgApp + 1, the save
// export and import dialogs kMsgApp + 8 and + 9).
enum MsgId : uint32_t {
  kMsgNull = 0,
  kMsgCreate,      // the window exists
  kMsgDestroy,     // the window is being destroyed
  kMsgActivate,    // wparam: 1 activated, 0 deactivated
  kMsgPaint,       // the client area needs drawing
  kMsgSetCursor,   // wparam: hit-test code (kHitClient or kHitOther)
  kMsgKeyDown,     // wparam: scan code (DirectInput numbering)
  kMsgKeyUp,       // wparam: scan code
  kMsgSysKeyUp,    // wparam: scan code; Alt+Enter arrives as kSysKeyUp with kScanReturn
  kMsgSysKeyDown,  // wparam: scan code; a key pressed while Alt is held
  kMsgCommand,     // wparam: menu item id
  kMsgSysCommand,  // wparam: system command (kSysCmdClose)
  kMsgEnterMenuLoop,
  kMsgExitMenuLoop,
  kMsgClose,         // the window is asked to close
  kMsgQuit,          // ends the message loop; wparam: exit code
  kMsgMouseMove,     // wparam: x, lparam: y (client pixels)
  kMsgMouseButton,   // wparam: button (0 left, 1 right, 2 middle), lparam: 1 down, 0 up
  kMsgMouseWheel,    // wparam: unused, lparam: +1 away from the user, -1 toward
  kMsgMenuBarPress,  // a left press on the window's menu bar; wparam: x, lparam: y (client pixels, y < 0)
  kMsgApp = 0x8000,
};

constexpr uintptr_t kSysCmdClose = 0xF060;
constexpr uintptr_t kHitClient = 1;
constexpr uintptr_t kHitOther = 0;
constexpr uintptr_t kScanReturn = 0x1C;

struct Message {
  uint32_t id = kMsgNull;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

using WindowProc = std::function<intptr_t(const Message&)>;

// The procedure that Send and Dispatch call; empty means every message gets the default processing.
void SetWindowProc(WindowProc proc);

// Appends a message to the queue (any thread) and wakes a blocked WaitMessage.
void PostMessage(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0);
// Calls the window procedure now and returns its result.
intptr_t SendMessage(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0);
// Posts the quit message with its exit code.
void PostQuitMessage(int code);

// Takes the next message with removal; false when the queue is empty. Events waiting in the window
// system are turned into messages first (window.h), so they join the queue in arrival order.
bool PeekMessage(Message* out);
// Hands a taken message to the window procedure.
intptr_t DispatchMessage(const Message& m);
// What the window procedure does with a message it does not handle itself: a system close command
// becomes a close message, a close destroys the window (sends kMsgDestroy), a press on the menu bar
// runs the menu loop (SetMenuLoop), the rest is ignored.
intptr_t DefWindowProc(const Message& m);
// The window's menu loop, which the GUI layer sets with the menu bar; empty: none.
void SetMenuLoop(std::function<void()> loop);

// Blocks until a message may be waiting or timeout_ms has passed (0 only polls). A message posted from
// another thread, or an event in the window system, ends the wait early.
void WaitMessage(int timeout_ms);

// The hook that feeds window-system events into the queue (installed by the window); empty: none.
// wait_ms > 0 lets it block up to that long for the first event.
// wake is called by Post so that a pump blocked in the window system returns. pump_waits false: the
// window system has no events of its own to wait for (no display), so a wait pumps once and then
// sleeps until a message is posted instead of polling it.
using EventPump = std::function<void(int wait_ms)>;
void SetEventPump(EventPump pump, std::function<void()> wake, bool pump_waits = true);

// The mouse position in client pixels as last seen by a taken mouse-move message ((400, 300) until the
// first one): the cursor position where no window system reports it (headless runs).
void TrackedMousePos(int* x, int* y);

// Drops every queued message (tests, and a window that is being re-created).
void ClearMessages();
int QueuedMessageCount();

}  // namespace plat
