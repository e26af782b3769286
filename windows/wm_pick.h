// WMpick: the pick the planner's cards and the stage panels share: once every mouse button is up the
// part is armed; armed, its frame shows the normal look, the hover look under the mouse, and a left
// release over it picks it.
#pragma once

struct WMpick {
  static constexpr int kWaiting = 0, kArmed = 1;
  enum Look { kNormal, kHover, kPicked };

  // One frame in the waiting or armed state (`over`: the mouse is over the part). Armed, *look becomes
  // the look to show; true on the frame of the release, when the caller reports and takes its next state.
  static bool Step(int* state, bool over, int* look);
};
