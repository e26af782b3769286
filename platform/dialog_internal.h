// Inside the dialog stand-in: the window records shared by the window logic (dialog.cpp) and its
// on-screen form (dialog_screen.cpp). Nothing outside platform/dialog* includes this.
#pragma once
#include <memory>
#include <vector>

#include "platform/dialog.h"

namespace plat {

class Window {
 public:
  enum class Kind { Main, Modeless, Modal };
  Kind kind = Kind::Main;
  int id = 0;
  std::string title;  // Big5
  bool caption = true;
  Rect rect;  // screen pixels
  WindowProc proc;
  Window* owner = nullptr;
  std::vector<Control> controls;  // client pixels
  bool invalid = true;
  bool erase = true;
  std::vector<PaintOp> ops;
  int paints = 0;
  bool ended = false;
  int result = 0;
};

namespace dialog_detail {

// The on-screen form. Frame() takes the input (clicks become PostCommand, edits SetItemText) and
// draws every window; modal is the dialog whose loop runs, or null.
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual Rect Screen() const = 0;
  virtual void Frame(Window* modal) = 0;
  virtual void Forget(Window* w) = 0;
};

// Null when no display can be opened.
std::unique_ptr<ScreenBackend> OpenScreen();
const std::vector<std::unique_ptr<Window>>& Windows();
void Paint(Window* w);

}  // namespace dialog_detail
}  // namespace plat
