// SceneMenu: a choice or command menu a scene opens, fills and polls: the window kind with its
// position, width and number of rows, the choices by id, the decided value, and the close.
#pragma once
#include <cstdint>

#include "windows/win_kinds.h"

class SelWin;

class SceneMenu {
 public:
  SceneMenu() = default;
  SceneMenu(const SceneMenu&) = delete;
  SceneMenu& operator=(const SceneMenu&) = delete;
  ~SceneMenu() { Close(); }

  // Opens a choice window (kind 18) with room for `rows` choices; false when it did not open.
  bool OpenChoices(int x, int y, int width, int rows);
  int Add(int id, const char* text);
  int SetCancel(int id);
  // The decided value (0xAA01 or 0xAA02 in the result block), or -1 while nothing is decided.
  int Poll();
  void Close();
  bool IsOpen() const { return handle_ != 0; }
  int32_t Handle() const { return handle_; }
  SelWin* Choices() const;

 private:
  int32_t handle_ = 0;
};
