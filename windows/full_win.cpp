// The full-screen veil: its fade in on opening, its fade out after Close, and its cancel.
#include "windows/full_win.h"

#include "core/spr.h"
#include "core/value_track.h"
#include "windows/win_kinds.h"

// Main drives the veil as a state machine. A normal opening or closing starts a two-key
// ValueTrack, and StepFade copies its value into the sprite's alpha call by call until the track
// ends. The third opening and closing states skip the fade and go straight to active or finished.
// A close event while active sets backmost_ and a cancelled result but leaves state_ alone; once
// finished, the window asks for its deletion through in.event.
CV5_WIN_FACTORY(FullWin)

FullWin::FullWin() = default;
FullWin::~FullWin() = default;

int FullWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  OpenFixed(0, 0, 800, 600);
  veil_.Create(depth_, 0, 0, 1);
  veil_.Piece(0) = {0, 0, param.value, 0, 0, 800, 600};
  if (SprRec* r = veil_.Rec()) r->alpha = kAlpha;
  veil_.Show(false);
  return 0;
}

void FullWin::StartFade(double from, double to, uint32_t ms) {
  fade_ = std::make_unique<ValueTrack>();
  fade_->SetCount(2);
  fade_->SetKey(0, 0, from);
  fade_->SetKey(1, 1, to);
  fade_->SetDuration(ms);
  fade_->SetLoop(0);
  fade_->Start();
}

// A missing track counts as done. The last step writes end_alpha itself, so the fade ends exactly
// there whatever value the track gave last.
bool FullWin::StepFade(int end_alpha) {
  SprRec* r = veil_.Rec();
  double v = end_alpha;
  const bool done = !fade_ || fade_->GetValue(&v) != 0;
  if (r) r->alpha = done ? end_alpha : static_cast<int32_t>(v);
  if (done) fade_.reset();
  return done;
}

int FullWin::Main(WinInput& in) {
  switch (state_) {
    case kWinOpening:
    case kWinOpening2:
      veil_.Show(true);
      StartFade(0, kAlpha, kFadeInMs);
      state_ = kFadingIn;
      // Open left the alpha at 128, so the first step has to run in this same call; otherwise the
      // veil would appear at its final alpha before fading in from 0.
      StepFade(kAlpha);
      break;
    case kFadingIn:
      if (StepFade(kAlpha)) state_ = kWinActive;
      break;
    case kWinOpening3:
      veil_.Show(true);
      state_ = kWinActive;
      break;
    case kWinCloseAsked:
    case kWinClosing2:
      StartFade(kAlpha, 0, kFadeOutMs);
      state_ = kFadingOut;
      break;
    case kFadingOut:
      if (StepFade(0)) state_ = kWinFinished;
      break;
    case kWinClosing3: state_ = kWinFinished; break;
    case kWinActive:
      if (active_ && backmost_ != 1 && in.event == kPartEvClose) {
        backmost_ = 1;
        result_.fill(0);
        result_[0] = kWinResCancelled;
      }
      break;
    default: break;
  }
  if (state_ == kWinFinished) in.event = kWinEvDeleteMe;
  return 0;
}

int FullWin::Move(int x, int y) {
  veil_.MoveTo(x, y);
  return 0;
}

int FullWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  depth_ = depth;
  veil_.SetLayer(depth);
  return 0;
}

int FullWin::Alpha() const {
  const SprRec* r = veil_.Rec();
  return r ? r->alpha : 0;
}
