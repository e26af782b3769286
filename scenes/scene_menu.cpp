// The scene menu over the window manager.
#include "scenes/scene_menu.h"

#include "windows/cmd_menu_win.h"
#include "windows/sel_win.h"
#include "windows/win_man.h"

// Keeps one menu window at a time behind a window manager handle. Opening closes the earlier menu
// first; Add and SetCancel then fill whichever kind of window the handle leads to, and the caller
// repeats Poll until it reports a decision or a cancel. Close forgets the handle, after which the
// other calls find no window.
bool SceneMenu::Open(WinKind kind, int x, int y, int width, int rows, const char* text, bool modal) {
  Close();
  last_result_ = 0;
  if (!cWinMan) return false;
  WinOpenParam p;
  p.kind = static_cast<int32_t>(kind);
  p.x = x;
  p.y = y;
  p.width = width;
  p.count = rows;
  p.text = text;
  p.modal = modal ? 1 : 0;
  if (cWinMan->Open(&handle_, &p) != kWinOk) handle_ = 0;
  kind_ = kind;
  return handle_ != 0;
}

bool SceneMenu::OpenChoices(int x, int y, int width, int rows, bool modal) {
  return Open(WinKind::SelWin, x, y, width, rows, nullptr, modal);
}

bool SceneMenu::OpenCommands(int x, int y, int rows, int title_type, const char* text) {
  if (!Open(WinKind::CmdMenuWin, x, y, 0, rows, text)) return false;
  if (CmdMenuWin* w = Commands()) w->SetTitle(title_type);
  return true;
}

BaseWin* SceneMenu::Window() const {
  BaseWin* w = nullptr;
  if (!cWinMan || !handle_ || cWinMan->GetWindow(handle_, &w) != kWinOk) return nullptr;
  return w;
}

// A cast from null stays null, so a missing window and one of another type look the same; Add
// relies on this to tell the two menu types apart.
SelWin* SceneMenu::Choices() const { return dynamic_cast<SelWin*>(Window()); }
CmdMenuWin* SceneMenu::Commands() const { return dynamic_cast<CmdMenuWin*>(Window()); }

int SceneMenu::Add(int id, const char* text) {
  if (SelWin* w = Choices()) return w->AddChoice(id, text);
  if (CmdMenuWin* w = Commands()) return w->AddItem(id, text);
  return 0xFFFF;
}

int SceneMenu::SetCancel(int id) {
  SelWin* w = Choices();
  return w ? w->SetCancelChoice(id) : 0xFFFF;
}

int SceneMenu::Poll(int32_t* code) {
  WinResult r{};
  // Cleared first, so the caller reads 0 on each poll without an outcome.
  if (code) *code = 0;
  if (!cWinMan || !handle_ || cWinMan->GetResult(handle_, &r) != kWinOk) return -1;
  if (code && (r[0] == kWinResDecided || r[0] == kWinResCancelled)) *code = r[0];
  if (r[0] != kWinResDecided && r[0] != kWinResCancelled) return -1;
  last_result_ = r[0];
  // The second result word is returned for a cancel as well as for a decision; code or
  // last_result_ tells which it was.
  return r[1];
}

// A handle is a slot number: once the window has gone its slot may hold another window, so only a
// window of the menu's kind is closed.
void SceneMenu::Close() {
  if (cWinMan && handle_ && cWinMan->GetKind(handle_) == static_cast<int>(kind_)) cWinMan->Close(handle_);
  handle_ = 0;
}
