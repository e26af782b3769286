// SceneWindow: one window a scene opens and watches: its handle, the typed window while it is open,
// the result words of a frame, activation, the close (only while the slot still holds its kind) and
// whether the window it closed has finished closing.
#pragma once
#include <cstdint>

#include "windows/win_kinds.h"
#include "windows/win_types.h"

class BaseWin;

class SceneWindow {
 public:
  SceneWindow() = default;
  SceneWindow(const SceneWindow&) = delete;
  SceneWindow& operator=(const SceneWindow&) = delete;
  ~SceneWindow() { Close(); }

  // Opens a window of the block's kind (closing an earlier one); false when it did not open.
  bool Open(WinOpenParam& param);
  bool Open(WinKind kind) {
    WinOpenParam p;
    p.kind = WinKindNumber(kind);
    return Open(p);
  }
  // The window while it is still open, as its class; null once it has gone.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(Window());
  }
  // This frame's result block (read once: the window clears it); word 0 is 0 when nothing happened
  // or the window has gone.
  WinResult Result();
  void SetActive(int flag);
  void Close();
  // Still open: the handle's slot holds a window of the kind that was opened.
  bool IsOpen() const;
  // The window closed last has finished closing (its slot no longer holds its kind), or none was.
  bool Closed() const;
  int32_t Handle() const { return handle_; }

 private:
  BaseWin* Window() const;

  int32_t handle_ = 0;
  int32_t closing_ = 0;
  int32_t kind_ = 0;
};
