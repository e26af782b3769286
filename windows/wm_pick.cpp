// The shared pick over the mouse's drag state.
#include "windows/wm_pick.h"

#include "core/pad.h"

bool WMpick::Step(int* state, bool over, int* look) {
  const PadMouse& m = *PADgetMouse();
  if (*state == kWaiting) {
    if (m.drag_state == 0) *state = kArmed;
    return false;
  }
  *look = over ? kHover : kNormal;
  if (!over || m.drag_state != 3) return false;
  *look = kPicked;
  return true;
}
