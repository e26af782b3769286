// The battle choosers' states: the timed slide, the active frame with its cancels, the closing.
#include "windows/btl_slide_win.h"

#include <algorithm>

#include "core/pad.h"
#include "core/timer_man.h"
#include "windows/wm_parts.h"

namespace {
// Main drives the chooser through its states: the first step takes the start time, later steps
// place the buttons by elapsed time, and the full length makes the window active. A closing state
// ends in kWinFinished, which asks for deletion through the event.
uint32_t Now() { return cTimerMan ? cTimerMan->GetNow() : 0; }
}  // namespace

int BtlSlideWin::Main(WinInput& in) {
  switch (state_) {
    case kWinOpening:
    case kWinOpening2:
      start_ = Now();
      state_ = kSliding;
      break;
    case kSliding: {
      const int len = SlideLength();
      // The time is capped at 200 ms so that the buttons never overshoot; with a length of 96, 50
      // ms gives 50 * 96 / 200 = 24 pixels.
      const int a = static_cast<int>(std::min<uint32_t>(Now() - start_, kSlideMs)) * len / kSlideMs;
      PlaceAt(a);
      if (a >= len) {
        SetActive(1);
        state_ = kWinActive;
      }
      break;
    }
    case kWinOpening3: state_ = kWinActive; break;
    case kWinActive: {
      if (!active_ || backmost_ == 1) break;
      const PadMouse* m = PADgetMouse();
      if (m && (m->pressed & kPadMouseRight)) {
        Cancel();
        break;
      }
      if (parts_) parts_->MainAll(in);
      if (in.event == kPartEvClose) {
        backmost_ = 1;
        Cancel();
      } else {
        OnPick(in);
      }
      break;
    }
    case kWinCloseAsked:
    case kWinClosing2:
    case kWinClosing3: state_ = kWinFinished; break;
    default: break;
  }
  if (state_ == kWinFinished) in.event = kWinEvDeleteMe;
  return 0;
}
