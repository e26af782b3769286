// The home sub-task base: start and end around the room, the task's window, the script requests.
#include "scenes/home_task.h"

#include "scenes/scene_script.h"
#include "windows/base_win.h"

// Brackets a home sub-task: BeginHome quiets the room, EndHome closes the window and puts the room
// back, and between them the task polls its one window through win_ or asks its script for work. A
// request stays pending until the script clears the code cell or stops running.
void HomeRequest::Send(int code, int a, int b, int c) {
  ScenePoke(1, a * 100);
  ScenePoke(2, b * 100);
  ScenePoke(3, c * 100);
  // Written last, so that a non-zero code is not set before its arguments are in place.
  ScenePoke(kCodeCell, code * 100);
}

bool HomeRequest::Pending() { return SceneScriptRunning() && ScenePeek(kCodeCell) / 100 != 0; }

void HomeTask::BeginHome(SceneHome::Room room) { home_.Begin(room); }

int HomeTask::EndHome() {
  CloseWindow();
  home_.End();
  home_.RestoreCommandBar();
  CloseOk();
  return kFinished;
}

bool HomeTask::OpenWindow(WinKind kind, WinOpenParam p) {
  p.kind = WinKindNumber(kind);
  return win_.Open(p);
}

int32_t HomeTask::PollWindow(WinResult* out) {
  const WinResult r = win_.Result();
  if (out) *out = r;
  return r[0];
}

int32_t HomeTask::PollWindowOrClose(WinResult* out) {
  if (!CloseRequested() && !WindowGone()) return PollWindow(out);
  if (out) out->fill(0);
  return kWinResCancelled;
}

void HomeTask::SetWindowActive(int flag) { win_.SetActive(flag); }
void HomeTask::CloseWindow() { win_.Close(); }
bool HomeTask::WindowGone() const { return !win_.IsOpen(); }
bool HomeTask::WindowClosed() const { return win_.Closed(); }
BaseWin* HomeTask::Window() const { return win_.As<BaseWin>(); }
