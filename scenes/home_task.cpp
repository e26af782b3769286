// The home sub-task base: start and end around the room, the task's window, the script requests.
#include "scenes/home_task.h"

#include "model/moe.h"
#include "model/room_scene.h"
#include "scenes/scene_script.h"
#include "windows/win_man.h"

void HomeRequest::Send(int code, int a, int b, int c) {
  ScenePoke(1, a * 100);
  ScenePoke(2, b * 100);
  ScenePoke(3, c * 100);
  ScenePoke(kCodeCell, code * 100);
}

bool HomeRequest::Pending() { return SceneScriptRunning() && ScenePeek(kCodeCell) / 100 != 0; }

namespace {
Moe* Figure() {
  Moe* m = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&m);
  return m;
}
}  // namespace

void HomeTask::BeginHome() {
  bar_was_active_ = cWinMan && CmdBarWinHandle ? cWinMan->IsActive(CmdBarWinHandle) : 0;
  if (cRoomScene) cRoomScene->SetItemSymbols(0);
  if (Moe* m = Figure()) m->Halt();
}

int HomeTask::EndHome() {
  CloseWindow();
  if (cRoomScene) cRoomScene->SetItemSymbols(1);
  if (Moe* m = Figure()) m->NextAction();
  SetCommandBarActive(bar_was_active_);
  CloseOk();
  return kFinished;
}

void HomeTask::SetCommandBarActive(int flag) {
  if (cWinMan && CmdBarWinHandle) cWinMan->SetActive(CmdBarWinHandle, flag);
}

bool HomeTask::OpenWindow(WinKind kind, WinOpenParam p) {
  CloseWindow();
  kind_ = kind;
  if (!cWinMan) return false;
  p.kind = WinKindNumber(kind);
  if (cWinMan->Open(&window_, &p) != kWinOk) window_ = 0;
  return window_ != 0;
}

int32_t HomeTask::PollWindow(WinResult* out) {
  WinResult r{};
  if (WindowGone() || cWinMan->GetResult(window_, &r) != kWinOk) r.fill(0);
  if (out) *out = r;
  return r[0];
}

void HomeTask::SetWindowActive(int flag) {
  if (!WindowGone()) cWinMan->SetActive(window_, flag);
}

// A handle is a slot number that another window may take once this one has gone, so only a window of
// the task's kind counts as its own.
bool HomeTask::WindowGone() const { return !cWinMan || !window_ || cWinMan->GetKind(window_) != WinKindNumber(kind_); }

void HomeTask::CloseWindow() {
  if (!WindowGone()) {
    cWinMan->Close(window_);
    closing_ = window_;
  }
  window_ = 0;
}

bool HomeTask::WindowClosed() const {
  return !cWinMan || !closing_ || cWinMan->GetKind(closing_) != WinKindNumber(kind_);
}

BaseWin* HomeTask::Window() const {
  BaseWin* w = nullptr;
  if (WindowGone() || cWinMan->GetWindow(window_, &w) != kWinOk) return nullptr;
  return w;
}
