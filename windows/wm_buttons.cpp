// The image button, the one-line text button and the text-and-frame button.
#include "windows/wm_buttons.h"

#include <algorithm>
#include <cstring>

#include "core/pad.h"
#include "windows/win_layout.h"
#include "windows/win_man.h"

namespace {
// These three report a button or key that is down now, not the moment it changes. Callers remember
// a press in right_press_ or pressed_ to notice its end in a later frame.
bool LeftHeld() { return PADgetMouse()->held & kPadMouseLeft; }
bool RightHeld() { return PADgetMouse()->held & kPadMouseRight; }
bool SpaceHeld() { return PADgetKeys()->held & kPadSpace; }
}  // namespace

// ---- WMparts_ImageButton

// A layout row: the four state images from the sheet (a hover or pressed of (-1, -1) repeats the
// normal one), then the normal image shown.
void WMparts_ImageButton::ApplyLayout(const WinPartSpec& s, int32_t tex, int w, int h) {
  const bool pressed = s.px >= 0;
  SetSize(w, h);
  if (s.nx >= 0) SetNormalImage({0, 0, tex, s.nx, s.ny, w, h});
  // A skipped hover relies on SetNormalImage() above, which copies the normal image into a hover
  // slot that is still empty.
  if (s.hx >= 0) SetHoverImage({0, 0, tex, s.hx, s.hy, w, h});
  SetPressedImage({0, 0, tex, pressed ? s.px : s.nx, pressed ? s.py : s.ny, w, h});
  if (s.dx >= 0) SetDisabledImage({0, 0, tex, s.dx, s.dy, w, h});
  Unlatch();
}

void WMparts_ImageButton::Setup() {
  w_ = h_ = 32;
  shown_ = 1;
  enabled_ = 1;
  CreateSprite(0);
  Show(kNormal);
}

// The sprite points straight into images_, so replacing the image now shown takes effect without
// another Show().
void WMparts_ImageButton::Show(Image i) {
  image_ = i;
  sprite_.Point(&images_[i], 1);
}

// The checks run in order of precedence: hidden, disabled, latched, then the mouse. A latched
// button returns before its image can change, which keeps it looking pressed.
int WMparts_ImageButton::Main(WinInput& in) {
  const PadMouse& m = *PADgetMouse();
  const int press = repeat_ ? m.repeat : m.pressed;
  if (!shown_) return 0;
  if (!enabled_) {
    Show(kDisabled);
    return 0;
  }
  if (latch_) return 0;
  // Leaving the button forgets a left press, so moving off before the click is reported cancels
  // it.
  if (!MouseIn(in)) {
    Show(kNormal);
    pressed_ = 0;
    return 0;
  }
  if (OwnerInFront(in) || ignore_front_) {
    Show(kHover);
    if (right_click_) {
      if (RightHeld()) {
        right_press_ = 1;
      } else {
        // A right click is reported in the first frame the right button is up again over the
        // button; while it is held, no hover is reported.
        if (right_press_)
          Report(in, kPartEvClick, id_, 2);
        else if (hover_report_)
          Report(in, kPartEvHover, id_);
        right_press_ = 0;
      }
    } else if (hover_report_) {
      Report(in, kPartEvHover, id_);
    }
  }
  // The press frame only records the press and returns. The click follows below, in the next frame
  // over the button without the press bit; with repeat_ set, that bit comes from the mouse's
  // repeat field instead.
  if (press & kPadMouseLeft) {
    pressed_ = 1;
    right_press_ = 0;
    Show(kPressed);
    return 0;
  }
  if (pressed_) {
    pressed_ = 0;
    Report(in, kPartEvClick, id_, 1);
    // A sticky button reports one click and then ignores input until Unlatch().
    if (sticky_) latch_ = kLatchedByClick;
  }
  return 0;
}

// Only 1 hides; any other value shows the button. Main() skips a hidden button entirely, so it
// reports nothing.
int WMparts_ImageButton::SetHidden(int flag) {
  shown_ = flag != 1;
  sprite_.Show(shown_ != 0);
  return 0;
}

int WMparts_ImageButton::SetNormalImage(const SprPart& piece) {
  images_[kNormal] = piece;
  // The copy is made only while the hover slot has no size. A later normal image therefore leaves
  // the hover slot as it is, and a hover image set afterwards replaces the copy.
  if (images_[kHover].width == 0 && images_[kHover].height == 0) images_[kHover] = piece;
  return 0;
}
int WMparts_ImageButton::SetHoverImage(const SprPart& piece) {
  images_[kHover] = piece;
  return 0;
}
int WMparts_ImageButton::SetPressedImage(const SprPart& piece) {
  images_[kPressed] = piece;
  return 0;
}
int WMparts_ImageButton::SetDisabledImage(const SprPart& piece) {
  images_[kDisabled] = piece;
  return 0;
}

int WMparts_ImageButton::Latch() {
  Show(kPressed);
  // Main() treats both latch values alike; the different value lets LatchState() tell a latch by
  // code from one by a click.
  latch_ = kLatchedByCall;
  return 0;
}

int WMparts_ImageButton::Unlatch() {
  Show(kNormal);
  latch_ = 0;
  return 0;
}

int WMparts_ImageButton::SetSticky(int flag) {
  sticky_ = flag;
  return 0;
}
int WMparts_ImageButton::SetHoverReport(int flag) {
  hover_report_ = flag;
  return 0;
}
int WMparts_ImageButton::SetIgnoreFront(int flag) {
  ignore_front_ = flag;
  return 0;
}
int WMparts_ImageButton::SetRepeat(int flag) {
  repeat_ = flag;
  return 0;
}

// ---- WMparts_Sel1Button

// A layout row: the three backgrounds (a hover or pressed of (-1, -1) repeats the normal one).
void WMparts_Sel1Button::ApplyLayout(const WinPartSpec& s, int32_t tex, int w, int h) {
  const bool hover = s.hx >= 0, pressed = s.px >= 0;
  SetImages(tex, s.nx, s.ny, hover ? s.hx : s.nx, hover ? s.hy : s.ny, pressed ? s.px : s.nx, pressed ? s.py : s.ny, w,
            h);
}

void WMparts_Sel1Button::Setup() {
  pieces_[0].texture = cWinMan ? cWinMan->GetPartsTex() : 0;
  CreateSprite(0);
  // Piece 0 is the background and piece 1 the label. The sprite points at the member array, so
  // later changes to either show at once.
  sprite_.Point(pieces_.data(), 2);
}

void WMparts_Sel1Button::ShowBackground(Background b) {
  bg_ = b;
  // sources_ holds x, y pairs in enum order, so kPressed (2) reads entries 4 and 5.
  pieces_[0].src_x = sources_[static_cast<size_t>(b) * 2];
  pieces_[0].src_y = sources_[static_cast<size_t>(b) * 2 + 1];
}

int WMparts_Sel1Button::Main(WinInput& in) {
  if (!enabled_) return 0;
  const PadMouse& m = *PADgetMouse();
  if (state_ == 0) {
    // Waits for a frame with drag_state 0 before reacting, so a mouse action already under way
    // when the button appears can't click it.
    if (m.drag_state == 0) state_ = 1;
    return 0;
  }
  // 255 is the end state: the button stays pressed, and no method of this class leaves it.
  if (state_ == 255) {
    ShowBackground(kPressed);
    return 0;
  }
  ShowBackground(kNormal);
  // In keyboard mode the focus replaces the mouse position entirely; only the value 1 counts as
  // focus.
  const bool pointed = key_mode_ ? key_focus_ == 1 : MouseIn(in);
  if (!pointed) return 0;
  ShowBackground(kHover);
  if (m.drag_state == 3 || (pressed_ && !SpaceHeld())) {
    pressed_ = 0;
    state_ = 255;
    Report(in, kPartEvClick, id_);
    return 0;
  }
  if (LeftHeld() || SpaceHeld()) {
    pressed_ = 1;
    ShowBackground(kPressed);
  }
  return 0;
}

int WMparts_Sel1Button::RedrawText() {
  label_.Redraw();
  return 0;
}

int WMparts_Sel1Button::SetImages(int32_t texture, int nx, int ny, int hx, int hy, int px, int py, int w, int h) {
  pieces_[0].texture = texture;
  sources_ = {nx, ny, hx, hy, px, py};
  pieces_[0].width = w;
  pieces_[0].height = h;
  ShowBackground(kNormal);
  w_ = w;
  h_ = h;
  return 0;
}

int WMparts_Sel1Button::AllocTextSize(int w, int h) {
  return label_.Alloc(w, h, "WMparts_Sel1Button::AllocTextSize", pieces_[1]);
}

int WMparts_Sel1Button::SetText(int x, int y, const char* text) {
  const int len = label_.Set(x, y, text);
  // Needs the background size from SetImages() first. On a 128 by 28 button, 6 bytes give x = (128
  // - 48) / 2 = 40 and y = (28 - 16) / 2 = 6.
  pieces_[1].x = std::max(0, (pieces_[0].width - 8 * len) >> 1);  // a text wider than the button starts at its left
  pieces_[1].y = (pieces_[0].height - 16) >> 1;
  return 0;
}

int WMparts_Sel1Button::SetTextColor(const TpxColor& c) {
  label_.SetColour(c);
  return 0;
}
int WMparts_Sel1Button::SetChecked(int flag) {
  key_focus_ = flag;
  return 0;
}
int WMparts_Sel1Button::SetCheckLock(int flag) {
  key_mode_ = flag;
  return 0;
}

// ---- WMparts_TandTButton

void WMparts_TandTButton::ApplyLayout(const WinPartSpec&, int32_t, int w, int h) {
  SetSize(w, h);
  BuildFrame();
}

void WMparts_TandTButton::Setup() {
  w_ = 128;
  h_ = 28;
  CreateSprite(0);
  sprite_.Point(shown_.data(), 5);
  BuildFrame();
}

// Builds the frame from two 16-pixel caps and a middle whose source strip is 128 wide, hence the
// second middle piece. Width 200 leaves 168 inside: 128 at x 16, 40 at x 144 and the right cap at
// 184. Widths up to 288 keep the second piece within the strip. A rebuild replaces pieces given
// through SetImages().
int WMparts_TandTButton::BuildFrame() {
  const int32_t tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  const int inner = std::max(0, w_ - 32);
  const int m1 = std::min(inner, 128);
  const int m2 = inner > 128 ? inner - 128 : 0;
  static constexpr int kRowY[3] = {272, 304, 336};
  for (int s = 0; s < 3; ++s) {
    auto& set = sets_[static_cast<size_t>(s)];
    set[0] = {0, 0, tex, 352, kRowY[s], 16, 28};
    set[1] = {16, 0, tex, 368, kRowY[s], m1, 28};
    set[2] = {16 + m1, 0, tex, 368, kRowY[s], m2, m2 > 0 ? 28 : 0};
    set[3] = {16 + m1 + m2, 0, tex, 496, kRowY[s], 16, 28};
  }
  sets_[kSpare] = sets_[kNormal];
  // Centres by the length SetText() last stored, so the text must be set before this runs. It also
  // overwrites SetTextOffset().
  shown_[4].x = (w_ - 8 * text_len_) / 2;
  shown_[4].y = 6;
  ShowSet(kNormal);
  return 0;
}

void WMparts_TandTButton::ShowSet(Set s) {
  set_ = s;
  // Copies only the four frame pieces; the fifth, the text, keeps its place and size in every
  // state.
  for (size_t i = 0; i < 4; ++i) shown_[i] = sets_[static_cast<size_t>(s)][i];
}

int WMparts_TandTButton::SetImages(Set set, int count, const SprPart* pieces) {
  if ((count != 1 && count != 2) || !pieces) return 0xFFFF;
  auto& dst = sets_[static_cast<size_t>(set)];
  for (int i = 0; i < 4; ++i) {
    if (i < count) {
      dst[static_cast<size_t>(i)] = pieces[i];
    } else {
      // Unused pieces get size 0, or parts of the built frame would still be drawn beside the new
      // images. The change shows at the next ShowSet() of this set.
      dst[static_cast<size_t>(i)].width = 0;
      dst[static_cast<size_t>(i)].height = 0;
    }
  }
  return 0;
}

// state_ 0 waits for drag_state 0, 1 takes input and 255 is selected. The frame is chosen again on
// each call in the last two.
int WMparts_TandTButton::Main(WinInput& in) {
  const PadMouse& m = *PADgetMouse();
  if (state_ == 0) {
    if (m.drag_state == 0) state_ = 1;
    return 0;
  }
  if (state_ == 1) {
    ShowSet(kNormal);
    if (!enabled_) return 0;
    if (!key_mode_) {
      if (!MouseIn(in)) {
        pressed_ = 0;
        return 0;
      }
    } else if (key_focus_ != 1) {
      pressed_ = 0;
      return 0;
    }
    ShowSet(kHover);
    if (hover_report_) Report(in, kPartEvHover, id_);
    // Tested before pressed_ is set below, so a press and its click can't fall in the same frame.
    // With the mouse, drag_state 3 must come while still over the button, since leaving it clears
    // pressed_.
    const bool click = key_mode_ ? pressed_ && !SpaceHeld() : pressed_ && m.drag_state == 3;
    if (click) {
      pressed_ = 0;
      state_ = 255;
      Report(in, kPartEvClick, id_, 1);
      return 0;
    }
    if (LeftHeld() || SpaceHeld()) {
      pressed_ = 1;
      ShowSet(kPressed);
    }
    return 0;
  }
  if (state_ == 255) {
    ShowSet(kPressed);
    // A selected button reacts only to a right click, and only where right_click_ allows it. The
    // release returns it to state 1 and reports detail 2, which tells the owner it was deselected.
    if (MouseIn(in) && right_click_) {
      if (RightHeld()) {
        right_press_ = 1;
      } else {
        if (right_press_) {
          state_ = 1;
          Report(in, kPartEvClick, id_, 2);
        }
        right_press_ = 0;
      }
    }
  }
  return 0;
}

int WMparts_TandTButton::SetHidden(int flag) {
  // Without hideable_ the call has no effect. Otherwise enabled_ follows the flag, so showing the
  // button also enables it.
  if (!hideable_) return 0;
  enabled_ = flag != 1;
  sprite_.Show(flag != 1);
  return 0;
}

int WMparts_TandTButton::RedrawText() {
  label_.Redraw();
  return 0;
}

int WMparts_TandTButton::AllocTextSize(int w, int h) {
  return label_.Alloc(w, h, "WMparts_TandTButton::AllocTextSize", shown_[4]);
}

// Stores the length but doesn't move the label; BuildFrame() or SetTextOffset() places it.
int WMparts_TandTButton::SetText(int x, int y, const char* text) {
  text_len_ = label_.Set(x, y, text);
  return 0;
}

int WMparts_TandTButton::ClearText() { return label_.Clear(); }

int WMparts_TandTButton::SetTextOffset(int x, int y) {
  shown_[4].x = x;
  shown_[4].y = y;
  return 0;
}

int WMparts_TandTButton::SetTextColor(const TpxColor& c) {
  label_.SetColour(c);
  return 0;
}

// Selects (255) or frees (1) the button without reporting a click; 0 makes it wait for drag_state
// 0 again.
int WMparts_TandTButton::SetState(int state) {
  state_ = state;
  return 0;
}

// Changes only the look. Main() draws from state_ again, so a lasting selection needs SetState()
// too.
int WMparts_TandTButton::SetSelected(int flag) {
  ShowSet(flag == 1 ? kPressed : kNormal);
  return 0;
}

int WMparts_TandTButton::SetHoverReport(int flag) {
  hover_report_ = flag;
  return 0;
}
int WMparts_TandTButton::SetChecked(int flag) {
  key_focus_ = flag;
  return 0;
}
// Non-zero makes the focus from SetChecked() decide instead of the mouse position, and a click
// then comes when Space is no longer held.
int WMparts_TandTButton::SetCheckLock(int flag) {
  key_mode_ = flag;
  return 0;
}

CV5_PART_FACTORY(WMparts_ImageButton)
CV5_PART_FACTORY(WMparts_Sel1Button)
CV5_PART_FACTORY(WMparts_TandTButton)
