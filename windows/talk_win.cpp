// TalkWin: the frame, the text surface, the scale animations and the decision of the talk windows.
#include "windows/talk_win.h"

#include "core/pad.h"
#include "core/timer_man.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

namespace {
constexpr int kWaitSx = 160, kWaitBlinkSx = 192, kWaitY = 98, kWaitSize = 32;
constexpr int kCstKind = WinKindNumber(WinKind::CstWin);
bool FastHeld() { return PADgetKeys()->held & kPadFast; }
uint32_t Now() { return cTimerMan ? cTimerMan->GetNow() : 0; }
}  // namespace

// The text surface exists from construction on, so the methods that use text_ need no null test.
TalkWin::TalkWin() : text_(std::make_unique<TextVram>()) {}
TalkWin::~TalkWin() = default;

// Everything starts unseen: the frame at scale 0, the text surface hidden, and the draw count at 1
// so that the wait icon (piece 1) is left out until SetWait(1).
int TalkWin::OpenTalk(const WinOpenParam& p, const Layout& l, bool instant) {
  SetOpenParam(p);
  x_ = l.x;
  y_ = l.y;
  w_ = l.w;
  h_ = l.h;
  instant_ = instant;
  state_ = kWinOpening;
  SetMovePolicy(MovePolicy::PartsOnly);
  const int32_t parts = cWinMan ? cWinMan->GetPartsTex() : 0;
  icon_home_x_ = l.icon_x;
  frame_ = &AddSprite(2);
  frame_->Piece(0) = {0, 0, l.frame_tex, l.frame_sx, l.frame_sy, l.w, l.h};
  frame_->Piece(1) = {l.icon_x, kWaitY, parts, kWaitSx, 0, kWaitSize, kWaitSize};
  frame_->SetDrawCount(1);
  SetScale(0.0f);
  text_->CreateTextVram(x_ + l.text_dx, y_ + l.text_dy, kColumns, kRows, 0);
  text_->Clear();
  text_->Show(0);
  return 0;
}

void TalkWin::SetScale(float s) {
  if (frame_) frame_->SetScale(s, s);
}

// While the fast-forward key is held the animation counts as finished. Otherwise the unsigned
// difference stays right even when the clock wraps past its 32-bit end.
uint32_t TalkWin::Elapsed() const { return FastHeld() ? kAnimMs : Now() - start_; }

bool TalkWin::OnOpening() {
  // The first call only notes the start time; the later ones do the growing. True means the
  // opening is over.
  if (state_ == kWinOpening) {
    state_ = kWinOpening2;
    start_ = Now();
    if (!instant_) return false;
    SetScale(1.0f);
    text_->Show(1);
    return true;
  }
  frame_->Show(true);
  const uint32_t t = Elapsed();
  if (t < kAnimMs) {
    // 0.005 is 1 / kAnimMs, so 50 ms give a scale of 0.25. Changing the duration means changing
    // this factor, here and in OnClosing.
    SetScale(static_cast<float>(t) * 0.005f);
    return false;
  }
  SetScale(1.0f);
  blink_ = 0;
  text_->Show(1);
  return true;
}

void TalkWin::OnActive(WinInput&) {
  const PadMouse& m = *PADgetMouse();
  const bool over_cst = cWinMan && cWinMan->GetHoverKind() == kCstKind;
  // A release or Space is ignored while the mouse is over the custom status window, but the
  // fast-forward key decides even there, on every call while it is held.
  if ((!over_cst && (m.drag_state == 3 || (PADgetKeys()->triggered & kPadSpace))) || FastHeld()) Decide(0);
  if (++blink_ >= kBlinkFrames) {
    blink_ = 0;
    blinked_ = !blinked_;
    SprPart& icon = frame_->Piece(1);
    icon.src_x = blinked_ ? kWaitBlinkSx : kWaitSx;
    // The icon steps 2 pixels left with its second picture and returns to its home x, so the shift
    // does not add up.
    icon.x = blinked_ ? icon_home_x_ - 2 : icon_home_x_;
  }
}

bool TalkWin::OnClosing() {
  // The icon and the text go at once, so only the bare frame shrinks.
  if (state_ == kWinCloseAsked) {
    frame_->SetDrawCount(1);
    text_->Clear();
    state_ = kWinClosing2;
    start_ = Now();
    if (!instant_) return false;
    frame_->Show(false);
    return true;
  }
  const uint32_t t = Elapsed();
  if (t < kAnimMs) {
    SetScale(1.0f - static_cast<float>(t) * 0.005f);
    return false;
  }
  SetScale(1.0f);
  frame_->Show(false);
  return true;
}

int TalkWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  StdWin::SetDepth(depth);
  // The text is a surface apart from the window's sprites and has to be moved to the new layer
  // separately.
  text_->SetLayer(depth);
  return 0;
}

int TalkWin::SetText(const char* text) { return text_->Print(text ? text : ""); }
int TalkWin::Restore() { return text_->Print(""); }
int TalkWin::Clear() { return text_->Clear(); }

int TalkWin::SetWait(int on) {
  if (on == 1) {
    frame_->SetDrawCount(2);
    result_[0] = result_[1] = 0;
  } else {
    // Piece 1 stays filled in; the lower draw count merely stops before it.
    frame_->SetDrawCount(1);
  }
  return 0;
}
