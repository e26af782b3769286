// HomeTask: what every home sub-task beside the holiday hub shares: the room's item symbols off and the
// daughter's figure halted at the start and both back at the end with the close accepted, the one
// window it opens, and the request channel to its script through the work cells.
#pragma once
#include <cstdint>

#include "scenes/scene_home.h"
#include "scenes/scene_task.h"
#include "scenes/scene_window.h"
#include "windows/win_kinds.h"
#include "windows/win_types.h"

class BaseWin;

// A request to the script: cell 0 = code x 100, cells 1-3 the arguments x 100; the script answers by
// setting cell 0 back to 0. A script that is not running (it failed to load, or ended without an
// answer) answers nothing, so the request counts as answered.
class HomeRequest {
 public:
  static constexpr int kClosed = 99999;  // the window was closed
  static constexpr int kCodeCell = 0;

  static void Send(int code, int a = 0, int b = 0, int c = 0);
  static bool Pending();
};

class HomeTask : public SceneTask {
 protected:
  // Item symbols off, the figure halted; remembers the command bar's active state. By default the end
  // switches the symbols on and sends the figure on; a task that leaves the room as it found it says so.
  void BeginHome() { BeginHome(SceneHome::Room::kReset); }
  void BeginHome(SceneHome::Room room);
  // The window closed, the room put back, the command bar as it was, the close accepted; returns
  // kFinished for Main.
  int EndHome();

  // The task's window: open (false when it did not open), the next result (0 when none), activate, close
  // and whether it has gone (closed by itself, by the task, or never opened).
  bool OpenWindow(WinKind kind, WinOpenParam p = {});
  int32_t PollWindow(WinResult* r = nullptr);
  // The same, but kWinResCancelled once the hub asks the task to close or the window has gone.
  int32_t PollWindowOrClose(WinResult* r = nullptr);
  void SetWindowActive(int flag);
  void CloseWindow();
  bool WindowGone() const;
  // The window the task closed last has finished closing (or there was none).
  bool WindowClosed() const;
  BaseWin* Window() const;
  static void SetCommandBarActive(int flag) { SceneHome::SetCommandBarActive(flag); }

  SceneHome home_;
  SceneWindow win_;
};
