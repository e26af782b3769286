// The scene window over the window manager.
#include "scenes/scene_window.h"

#include "windows/base_win.h"
#include "windows/win_man.h"

bool SceneWindow::Open(WinOpenParam& param) {
  Close();
  if (!cWinMan) return false;
  if (cWinMan->Open(&handle_, &param) != kWinOk) handle_ = 0;
  kind_ = param.kind;
  return handle_ != 0;
}

// A handle is a slot number: once the window has gone its slot may hold another window.
bool SceneWindow::IsOpen() const { return cWinMan && handle_ && cWinMan->GetKind(handle_) == kind_; }

bool SceneWindow::Closed() const { return !cWinMan || !closing_ || cWinMan->GetKind(closing_) != kind_; }

BaseWin* SceneWindow::Window() const {
  BaseWin* w = nullptr;
  if (!IsOpen() || cWinMan->GetWindow(handle_, &w) != kWinOk) return nullptr;
  return w;
}

WinResult SceneWindow::Result() {
  WinResult r{};
  if (IsOpen() && cWinMan->GetResult(handle_, &r) != kWinOk) r.fill(0);
  return r;
}

void SceneWindow::SetActive(int flag) {
  if (IsOpen()) cWinMan->SetActive(handle_, flag);
}

void SceneWindow::Close() {
  if (IsOpen()) {
    cWinMan->Close(handle_);
    closing_ = handle_;
  }
  handle_ = 0;
}
