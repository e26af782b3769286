// The title-bar buttons.
#include "windows/wm_title_buttons.h"

#include "core/pad.h"
#include "windows/win_man.h"

// Runs a title-bar button as one sprite switched between four images, with the derived classes
// supplying the images, the usable test and the event. Main picks the image from the mouse state
// and writes the event on a release only if pressed_ was set by an earlier press inside; leaving
// the button clears it.
void WMparts_TitleButton::Setup() {
  w_ = h_ = 32;
  CreateSprite(0);
  SetImages(Images());
}

int WMparts_TitleButton::SetImages(const Sources& s) { return SetImages(cWinMan ? cWinMan->GetPartsTex() : 0, s); }

int WMparts_TitleButton::SetImages(int32_t tex, const Sources& s) { return SetImages(tex, s, 0, 0, 32, 32); }

int WMparts_TitleButton::SetImages(int32_t tex, const Sources& s, int x, int y, int w, int h) {
  images_[kNormal] = {x, y, tex, s.nx, s.ny, w, h};
  images_[kHover] = {x, y, tex, s.hx, s.hy, w, h};
  images_[kPressed] = {x, y, tex, s.px, s.py, w, h};
  images_[kDisabled] = {x, y, tex, s.dx, s.dy, w, h};
  // Showing the current image again keeps the button's look when its sheet is swapped.
  Show(shown_image_);
  return 0;
}

void WMparts_TitleButton::Show(Image i) {
  shown_image_ = i;
  sprite_.Point(&images_[i], 1);
}

int WMparts_TitleButton::Main(WinInput& in) {
  if (!Usable()) {
    Show(kDisabled);
    return 0;
  }
  if (!MouseIn(in)) {
    Show(kNormal);
    pressed_ = 0;
    return 0;
  }
  if (!OwnerInFront(in)) return 0;
  switch (PADgetMouse()->drag_state) {
    case 0: Show(kHover); break;
    case 1:
      pressed_ = 1;
      Show(kPressed);
      break;
    case 2:
      // A press begun outside leaves pressed_ at 0, so dragging onto the button neither shows it
      // pressed nor fires on release.
      if (pressed_) Show(kPressed);
      break;
    case 3:
      if (pressed_) in.event = Event();
      break;
    default: break;
  }
  return 0;
}

bool WMparts_FoldButton::Usable() const { return cWinMan && cWinMan->CanFold(owner_); }

CV5_PART_FACTORY(WMparts_CloseButton)
CV5_PART_FACTORY(WMparts_FoldButton)
