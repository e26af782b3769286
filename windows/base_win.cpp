// BaseWin's base behaviour and StdWin's shared state machine, owned sprites, fold and results.
#include "windows/base_win.h"

#include "core/tips.h"
#include "windows/win_sprite.h"
#include "windows/wm_parts.h"

// Holds a window's rectangle, depth, active flag and result, and passes changes on to its parts
// list and owned sprites. Close only changes the state; later StdWin::Main calls run the closing
// hook and then ask for deletion through in.event, so a window never destroys itself. The helpers
// at the end fill the result, which waits until GetResult takes it.
BaseWin::BaseWin() = default;

BaseWin::~BaseWin() {
  if (cTips) cTips->Hide();
  parts_.reset();
}

int BaseWin::Main(WinInput& in) {
  (void)in;
  return 0;
}

int BaseWin::Open(WinOpenParam& param) { return SetOpenParam(param); }

int BaseWin::Close() {
  state_ = kWinCloseAsked;
  return 0;
}

int BaseWin::Move(int x, int y) {
  if (parts_) parts_->MoveAll(x, y);
  return 0;
}

int BaseWin::SlideTo(int, int, int) { return 0; }
int BaseWin::ToggleFold() { return 0; }

int BaseWin::SetActive(int flag) {
  active_ = flag;
  if (parts_) parts_->EnableAll(flag);
  return 0;
}

int BaseWin::GetResult(WinResult* out) {
  if (out) *out = result_;
  // Reading empties the result, even when out is null, so one decision is delivered once;
  // PeekResult leaves it in place.
  result_.fill(0);
  return 0;
}

int BaseWin::SetDepth(int depth) {
  depth_ = depth;
  return 0;
}

int BaseWin::SetText(const char*) { return 0; }

int BaseWin::GetRect(int* x, int* y, int* w, int* h) const {
  if (x) *x = x_;
  if (y) *y = y_;
  if (w) *w = w_;
  if (h) *h = h_;
  return 0;
}

int BaseWin::GetDragRect(int* x, int* y, int* w, int* h) const {
  if (x) *x = drag_x_;
  if (y) *y = drag_y_;
  if (w) *w = drag_w_;
  if (h) *h = drag_h_;
  return 0;
}

int BaseWin::Restore() {
  if (parts_) parts_->RedrawAll();
  return 0;
}

int BaseWin::SetOpenParam(const WinOpenParam& param) {
  handle_ = param.handle;
  kind_ = param.kind;
  x_ = param.x;
  y_ = param.y;
  modal_ = param.modal;
  return 0;
}

WMpartsList& BaseWin::MakeParts() {
  // The list takes handle_ when it is created, so SetOpenParam must run before the first
  // MakeParts.
  if (!parts_) parts_ = std::make_unique<WMpartsList>(handle_);
  return *parts_;
}

void BaseWin::OpenFixed(int x, int y, int w, int h) {
  state_ = kWinOpening;
  x_ = x;
  y_ = y;
  w_ = w;
  h_ = h;
  draggable_ = can_fold_ = 0;
}

// ---- StdWin

int StdWin::Main(WinInput& in) {
  switch (state_) {
    case kWinOpening:
    case kWinOpening2:
    case kWinOpening3:
      if (OnOpening()) {
        // Body sprites stay hidden if the window was folded while still opening.
        for (Owned& o : sprites_) o.sprite->Show(!(folded_ && o.body));
        state_ = kWinActive;
      }
      break;
    case kWinActive:
      // A false return skips both the parts and OnActive for this frame.
      if (!OnBeforeParts(in)) break;
      if (parts_) parts_->MainAll(in);
      OnActive(in);
      break;
    case kWinCloseAsked:
    case kWinClosing2:
    case kWinClosing3:
      if (OnClosing()) state_ = kWinFinished;
      break;
    default: break;
  }
  // Tested after the switch, so the request goes out in the same call that ends the closing, and
  // again on every later call.
  if (state_ == kWinFinished) in.event = kWinEvDeleteMe;
  return 0;
}

WinSprite& StdWin::AddSprite(int pieces, bool body, int dx, int dy) {
  auto s = std::make_unique<WinSprite>();
  s->Create(depth_, x_ + dx, y_ + dy, pieces);
  s->Show(false);
  // The reference is to the heap object, so it stays valid when the unique_ptr moves into the
  // vector and when the vector grows.
  WinSprite& ref = *s;
  sprites_.push_back({std::move(s), body, dx, dy});
  return ref;
}

int StdWin::Move(int x, int y) {
  // Under the other policies x_ and y_ keep their old values here, so GetRect does not follow the
  // move.
  if (move_policy_ == MovePolicy::StoreAndMoveAll) {
    x_ = x;
    y_ = y;
  }
  if (move_policy_ != MovePolicy::PartsOnly)
    for (Owned& o : sprites_) o.sprite->MoveTo(x + o.dx, y + o.dy);
  return BaseWin::Move(x, y);
}

int StdWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  depth_ = depth;
  // Frames first, then the parts, so that within the layer the parts stay on top of the frame.
  for (Owned& o : sprites_) o.sprite->SetLayer(depth);
  if (parts_) parts_->SetPriorityAll(depth);
  return 0;
}

int StdWin::SetActive(int flag) {
  if (active_policy_ == ActivePolicy::EnableParts) return BaseWin::SetActive(flag);
  active_ = flag;
  return 0;
}

int StdWin::ToggleFold() {
  // A folded window can still be unfolded after can_fold_ has been cleared.
  if (!can_fold_ && !folded_) return 0;
  folded_ = !folded_;
  if (folded_) {
    // With the default fold height a window 200 high becomes 32, and unfolding puts the 200 back.
    unfolded_h_ = h_;
    h_ = fold_height_;
  } else {
    h_ = unfolded_h_;
  }
  // During the opening the sprites are still hidden; Main picks which to show when it ends.
  const bool open = state_ == kWinActive;
  for (Owned& o : sprites_)
    if (o.body && open) o.sprite->Show(!folded_);
  if (parts_) {
    for (int i = 0; i < parts_->Count(); ++i) {
      WMparts* p = parts_->At(i);
      // The part's top edge decides: at fold height 32 a part at y 32 is hidden, while one at y 31
      // stays although it reaches below.
      if (p && p->Y() >= fold_height_) p->SetHidden(folded_ ? 1 : 0);
    }
  }
  OnFolded();
  return 0;
}

void StdWin::Decide(int32_t value, int32_t word2) {
  // Cleared first so that no words of an unread earlier result remain behind the new ones.
  result_.fill(0);
  result_[0] = kWinResDecided;
  result_[1] = value;
  result_[2] = word2;
}

void StdWin::Cancel() {
  result_.fill(0);
  result_[0] = kWinResCancelled;
}

void StdWin::Report(int32_t code, int32_t value) {
  result_.fill(0);
  result_[0] = code;
  result_[1] = value;
}
