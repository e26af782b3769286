// The slider and the scroll bar.
#include "windows/wm_scroll.h"

#include <algorithm>
#include <cstdio>

#include "core/pad.h"
#include "platform/device_trace.h"
#include "windows/win_man.h"

namespace {
// Turns mouse input into a number within a range, shown by a thumb on a horizontal slider or a
// vertical scroll bar. SetRange and SetLength fix how values map to pixels, SetPos clamps a value
// and places the thumb, and Main works back from the mouse to a value and reports the change in
// the input record. Both hand their own piece data to the sprite by pointer, so moving the thumb
// is a matter of changing a field in it.
int32_t PartsTex() { return cWinMan ? cWinMan->GetPartsTex() : 0; }
}  // namespace

// ---- WMparts_Slider

void WMparts_Slider::Setup() {
  // The thumb is 16 wide; starting at -8 centres it on the position.
  thumb_ = {-8, 0, PartsTex(), 208, 392, 16, 16};
  w_ = 288;
  h_ = 16;
  CreateSprite(0);
  sprite_.Point(&thumb_, 1);
}

int WMparts_Slider::SetLength(int length) {
  length_ = length;
  w_ = length;
  // Pixels per unit: a length of 200 over 0 to 100 gives 2.0.
  scale_ = static_cast<double>(length) / (max_ - min_);
  return 0;
}

int WMparts_Slider::SetRange(int minimum, int maximum) {
  if (minimum < maximum) {
    min_ = minimum;
    max_ = maximum;
    scale_ = static_cast<double>(w_) / (maximum - minimum);
    SetPos(minimum);
  } else {
    max_ = min_ + 1;
  }
  return 0;
}

// Takes a value on the scale, not a place in the window. Returns 1 only when the clamped value
// differs from the present one. With minimum 10 and scale 2.0, value 30 puts the thumb at 20 * 2 -
// 8 = 32.
int WMparts_Slider::SetPos(int position) {
  position = std::clamp(position, min_, max_);
  if (position == pos_) return 0;
  pos_ = position;
  // Measured from the minimum, so a range that does not start at 0 still puts its ends at the ends.
  thumb_.x = static_cast<int>((pos_ - min_) * scale_ - 8);
  return 1;
}

int WMparts_Slider::GetPos(int* out) const {
  if (out) *out = pos_;
  return 0;
}

int WMparts_Slider::Main(WinInput& in) {
  if (!enabled_) return 0;
  const PadMouse& m = *PADgetMouse();
  if (MouseIn(in, 0, 0, length_, 16)) {
    // The drag state goes along as detail, so the receiver can tell a release (3) from a change
    // while held.
    if (pointed_ && m.drag_state == 3) Report(in, kPartEvClick, id_, m.drag_state);
    pointed_ = 1;
    if (m.held & kPadMouseLeft) {
      // Adding half a unit rounds to the nearest value: at 2.88 pixels per unit, 100 pixels is
      // 34.7 units and gives 35, where plain truncation would give 34.
      const int np = min_ + static_cast<int>(((m.x - x_ - in.win_x) + scale_ * 0.5) / scale_);
      // Compared after clamping, so holding the mouse past an end value does not report again each
      // frame.
      if (std::clamp(np, min_, max_) != pos_) {
        SetPos(np);
        Report(in, kPartEvClick, id_, m.drag_state);
      }
    }
  } else if (pointed_) {
    // Sent once, on the first frame after the mouse leaves.
    Report(in, kPartEvClick, id_, m.drag_state);
    pointed_ = 0;
  }
  return 0;
}

// ---- WMparts_ScrollBar

void WMparts_ScrollBar::Setup() {
  w_ = 16;
  CreateSprite(0);
  SetLength(384);
}

int WMparts_ScrollBar::SetLength(int length) {
  h_ = length;
  // The length less two 16-pixel arrows and the 32-pixel thumb; 384 leaves 320.
  travel_ = length - 64;
  // Rounds up so that the segments cover the track between the arrows: 384 gives 415 / 64 = 6,
  // five of 64 pixels and a last one of 32.
  segments_ = std::clamp((length + 31) / 64, 0, kMaxSegments);
  char trace[32];
  std::snprintf(trace, sizeof trace, "iBaseSatCnt=%d\n", segments_);
  plat::DebugTrace(trace);
  const int32_t tex = PartsTex();
  pieces_.fill(SprPart{});
  int remaining = length - 32;
  for (int i = 0; i < segments_; ++i) {
    const int hgt = std::clamp(remaining, 0, 64);
    pieces_[static_cast<size_t>(i)] = {0, 16 + 64 * i, tex, 288, 368, 16, hgt};
    remaining -= hgt;
  }
  Up() = {0, 0, tex, 240, 368, 16, 16};
  Down() = {0, length - 16, tex, 256, 368, 16, 16};
  ThumbRef() = {0, 16, tex, 272, 368, 16, 32};
  // Puts the thumb back at its value for the new travel, as the line above set it to the top.
  SetPos(pos_);
  sprite_.Point(pieces_.data(), segments_ + 3);
  return 0;
}

int WMparts_ScrollBar::SetRange(int minimum, int maximum) {
  if (minimum < maximum) {
    min_ = minimum;
    max_ = maximum;
    SetPos(minimum);
    SetHidden(0);
  } else {
    // With nothing to scroll the range becomes a single value and the bar is hidden.
    min_ = max_ = minimum;
    SetPos(minimum);
    SetHidden(1);
  }
  return 0;
}

int WMparts_ScrollBar::SetPage(int step) {
  page_ = step;
  return 0;
}

int WMparts_ScrollBar::SetPos(int position) {
  position = std::clamp(position, min_, max_);
  const bool changed = position != pos_;
  pos_ = position;
  // With travel 320 and range 0 to 10, value 3 gives 16 + 96 = 112. A single-value range rests at
  // the top and avoids dividing by zero.
  ThumbRef().y = max_ == min_ ? 16 : 16 + (pos_ - min_) * travel_ / (max_ - min_);
  return changed ? 1 : 0;
}

int WMparts_ScrollBar::GetPos(int* out) const {
  if (out) *out = pos_;
  return 0;
}

int WMparts_ScrollBar::SetHidden(int flag) {
  if (!hideable_) return 0;
  sprite_.Show(flag != 1);
  // Hiding also disables, so a hidden bar ignores the wheel in Main.
  enabled_ = flag != 1;
  return 0;
}

void WMparts_ScrollBar::ScrollReport(WinInput& in, int amount) {
  if (ScrollBy(amount)) Report(in, kPartEvScroll, pos_);
}

int WMparts_ScrollBar::Main(WinInput& in) {
  // Reset before the enabled test, so a disabled bar does not keep a highlighted arrow.
  Up().src_y = 368;
  Down().src_y = 368;
  if (!enabled_) return 0;
  const PadMouse& m = *PADgetMouse();
  // The wheel works wherever the mouse is, as there is no MouseIn test.
  if (m.pressed & kPadWheelToward) ScrollReport(in, +1);
  if (m.pressed & kPadWheelAway) ScrollReport(in, -1);
  const bool down_held = m.drag_state == 1 || m.drag_state == 2;
  if (MouseIn(in, 0, 0, 16, 16)) {
    Up().src_y = 368 + 16 + (down_held ? 16 : 0);
    if (m.repeat & kPadMouseLeft) ScrollReport(in, -1);
  }
  if (MouseIn(in, 0, h_ - 16, 16, 16)) {
    Down().src_y = 368 + 16 + (down_held ? 16 : 0);
    if (m.repeat & kPadMouseLeft) ScrollReport(in, +1);
  }
  if (m.drag_state == 2 && thumb_drag_) {
    // Distance below the up arrow, kept within the travel: 176 pixels under the bar's top gives
    // 160, which is value 5 for travel 320 and range 0 to 10.
    const int t = std::clamp(m.y - y_ - in.win_y - 16, 0, std::max(0, travel_));
    if (travel_ > 0 && SetPos(min_ + (max_ - min_) * t / travel_)) Report(in, kPartEvScroll, pos_);
  } else if (m.drag_state != 2) {
    thumb_drag_ = 0;
  }
  const int thumb_y = ThumbRef().y;
  if (MouseIn(in, 0, thumb_y, 16, 32)) {
    if (m.drag_state == 1) thumb_drag_ = 1;
    // Returning here keeps a release on the thumb from counting as a click on the track.
    return 0;
  }
  if (MouseIn(in, 0, 16, 16, travel_ + 32)) {
    // A release above the thumb goes back one page, below it forward one.
    const int dir = m.y <= in.win_y + y_ + thumb_y ? -1 : 1;
    if (m.drag_state == 3) ScrollReport(in, dir * page_);
  }
  return 0;
}

CV5_PART_FACTORY(WMparts_Slider)
CV5_PART_FACTORY(WMparts_ScrollBar)
