// WinKeyCursor: the keyboard mode of the pick-one windows. Up and Down move a cursor over the
// window's buttons (the first press only enters the mode); the mouse moving 2 pixels from where the
// mode began, or the left button held, ends it. The buttons are told the mode and which one has the
// focus, so that the focused one shows its hover look and Space presses it.
#pragma once
#include <span>

#include "windows/win_types.h"
#include "windows/wm_parts.h"

class WinKeyCursor {
 public:
  // Ends the mode when the mouse left it; true when it ended this frame.
  bool EndOnMouse(const WinInput& in);
  // This frame's Up, then Down, over `count` buttons; true when either was pressed.
  bool StepKeys(const WinInput& in, int count);

  bool Active() const { return active_; }
  int Cursor() const { return cursor_; }

  // Tells the buttons with these ids (in order) the mode and whether each is under the cursor.
  template <class Button>
  void Tell(const WMpartsList& parts, std::span<const int> ids) const {
    for (size_t i = 0; i < ids.size(); ++i) {
      if (Button* b = parts.Find<Button>(ids[i])) {
        b->SetCheckLock(active_ ? 1 : 0);
        b->SetChecked(active_ && static_cast<int>(i) == cursor_ ? 1 : 0);
      }
    }
  }

 private:
  void Press(const WinInput& in, int delta, int count);
  bool active_ = false;
  int cursor_ = 0;
  int x0_ = 0, y0_ = 0;
};
