// The keyboard cursor of the pick-one windows.
#include "windows/win_key_cursor.h"

#include "core/pad.h"

// Lets the keyboard take over from the mouse and give way again, by storing the pointer's position
// on entry as the reference EndOnMouse compares against.
bool WinKeyCursor::EndOnMouse(const WinInput& in) {
  if (!active_) return false;
  const bool moved = in.mouse_x < x0_ - 2 || in.mouse_x >= x0_ + 2 || in.mouse_y < y0_ - 2 || in.mouse_y >= y0_ + 2;
  if (!moved && !(PADgetMouse()->held & kPadMouseLeft)) return false;
  active_ = false;
  return true;
}

void WinKeyCursor::Press(const WinInput& in, int delta, int count) {
  if (!active_) {
    active_ = true;
    x0_ = in.mouse_x;
    y0_ = in.mouse_y;
    return;
  }
  cursor_ += delta;
  // The upper limit goes first so that a count of 0, which makes it -1, still ends at 0.
  if (cursor_ > count - 1) cursor_ = count - 1;
  if (cursor_ < 0) cursor_ = 0;
}

bool WinKeyCursor::StepKeys(const WinInput& in, int count) {
  const uint16_t t = PADgetKeys()->triggered;
  if (t & kPadUp) Press(in, -1, count);
  if (t & kPadDown) Press(in, 1, count);
  return (t & (kPadUp | kPadDown)) != 0;
}
