// SceneMenu: a choice menu (kind 18) or a command menu (kind 16) that a scene opens, fills and polls:
// its position, width and number of rows, the entries by id, the decided value, and the close.
#pragma once
#include <cstdint>

#include "windows/win_kinds.h"

class BaseWin;

class CmdMenuWin;
class SelWin;

class SceneMenu {
 public:
  SceneMenu() = default;
  SceneMenu(const SceneMenu&) = delete;
  SceneMenu& operator=(const SceneMenu&) = delete;
  ~SceneMenu() { Close(); }

  // Opens a choice window (kind 18) with room for `rows` choices, modal when asked; false when it did
  // not open.
  bool OpenChoices(int x, int y, int width, int rows, bool modal = false);
  // Opens a command menu (kind 16) with room for `rows` items and the title picture `title_type`
  // (CmdMenuWin::SetTitle); x = y = 0 places it where the window puts itself. `text` goes into the
  // open block as its title text.
  bool OpenCommands(int x, int y, int rows, int title_type, const char* text = nullptr);
  int Add(int id, const char* text);
  int SetCancel(int id);
  // The decided value (0xAA01 or 0xAA02 in the result block), or -1 while nothing is decided; the
  // result code goes to `code` when given.
  int Poll(int32_t* code = nullptr);
  // The kind of the last value Poll gave (0xAA01 picked, 0xAA02 cancelled), 0 before any.
  int LastResult() const { return last_result_; }
  void Close();
  bool IsOpen() const { return handle_ != 0; }
  int32_t Handle() const { return handle_; }
  SelWin* Choices() const;
  CmdMenuWin* Commands() const;

 private:
  bool Open(WinKind kind, int x, int y, int width, int rows, const char* text = nullptr, bool modal = false);
  BaseWin* Window() const;

  int32_t handle_ = 0;
  int32_t last_result_ = 0;
  WinKind kind_ = WinKind::SelWin;
};
