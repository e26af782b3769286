// The choice window.
#include "windows/sel_win.h"

#include <algorithm>

#include "core/pad.h"
#include "core/timer_man.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_text_texture.h"
#include "windows/wm_buttons.h"

namespace {
// Offers up to sixteen text buttons and reports the one chosen by click, right-click cancel or
// timeout. Open fixes the limit and width that AddChoice needs, and ids_ keeps the buttons in
// order for keys, hints and preview. Each frame OnBeforeParts checks the timeout first, then
// OnActive handles mouse and keys.
constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr int kCalKind = WinKindNumber(WinKind::CalWin);
}  // namespace

SelWin::~SelWin() {
  if (stopwatch_ && cTimerMan) cTimerMan->Delete(stopwatch_);
}

// An open block asking for more than 16 choices gets 16: the id table holds no more.
int SelWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  state_ = kWinOpening;
  if (p.x == 0 && p.y == 0) {
    x_ = kDefaultX;
    y_ = kDefaultY;
  }
  w_ = p.width ? p.width : kDefaultW;
  max_ = std::clamp(p.count, 0, kMaxChoices);
  h_ = kRowH * max_;
  SetMovePolicy(MovePolicy::PartsOnly);
  MakeParts();
  return 0;
}

int SelWin::AddChoice(int id, const char* text) {
  if (count_ >= max_) return 0xFFFF;
  auto* b = MakeParts().Add<WMparts_TandTButton>(id, 16, 16 + kRowH * count_);
  if (!b) return 0xFFFF;
  // Counted only once the button exists, so a failed add leaves no gap in the table.
  ids_[static_cast<size_t>(count_++)] = id;
  if (!text) text = "";
  const int len = WinBig5Cut(text, WMparts_TandTButton::kMaxText);
  b->SetSize(w_, kRowH);
  b->BuildFrame();
  b->AllocTextSize(len * 8, 16);
  b->SetTextColor(kBlack);
  b->SetText(0, 0, text);
  // Each byte is 8 pixels wide: 10 bytes on a 200-pixel button start at 60.
  b->SetTextOffset(std::max(0, (w_ - len * 8) / 2), 6);  // a text wider than the button starts at its left
  // The style is read as the button is made, so SetChoiceStyle or EnableHints must come before the
  // choices.
  b->SetHoverReport(style_);
  return 0;
}

int SelWin::SetCancelChoice(int id) {
  cancel_id_ = id;
  return 0;
}

int SelWin::SetAutoSelect(int id, uint32_t ms) {
  auto_id_ = id;
  auto_ms_ = ms;
  return 0;
}

int SelWin::SetChoiceStyle(int value) {
  style_ = value;
  return 0;
}

int SelWin::EnableHints() {
  hints_ = true;
  style_ = 1;
  return 0;
}

// The choice must already have been added; an unknown id stores no span.
int SelWin::SetChoiceHint(int id, int span) {
  for (int i = 0; i < count_; ++i)
    if (ids_[static_cast<size_t>(i)] == id) {
      spans_[static_cast<size_t>(i)] = span;
      break;
    }
  hints_ = true;
  style_ = 1;
  return 0;
}

// The calendar window shows the hour span; nothing happens while none is open.
void SelWin::ShowHourSpan(int span) const {
  BaseWin* w = nullptr;
  if (!cWinMan || cWinMan->SearchKind(kCalKind, &w) != 0) return;
  if (auto* cal = dynamic_cast<CalHourSpan*>(w)) cal->SetHourSpan(span);
}

void SelWin::TellButtons() const {
  if (parts_) keys_.Tell<WMparts_TandTButton>(*parts_, std::span<const int>(ids_.data(), static_cast<size_t>(count_)));
}

bool SelWin::OnOpening() {
  if (auto_id_ > 0 && cTimerMan) {
    preview_shown_ = false;
    // A stopwatch from an earlier opening is deleted first, or its handle would be lost.
    if (stopwatch_) cTimerMan->Delete(stopwatch_);
    if (cTimerMan->Create(&stopwatch_) != 0) stopwatch_ = 0;
  }
  return true;
}

bool SelWin::OnBeforeParts(WinInput& in) {
  if (auto_id_ > 0 && stopwatch_ && cTimerMan) {
    const uint32_t t = cTimerMan->GetTime(stopwatch_);
    // With a limit of 5000 the chosen button is highlighted from 5000 on, and kPreviewMs later the
    // choice is made.
    if (t >= auto_ms_) {
      if (t < auto_ms_ + kPreviewMs) {
        if (!preview_shown_) {
          preview_shown_ = true;
          for (int i = 0; i < count_; ++i)
            if (auto* b = parts_->Find<WMparts_TandTButton>(ids_[static_cast<size_t>(i)]))
              b->SetSelected(ids_[static_cast<size_t>(i)] == auto_id_ ? 1 : 0);
        }
      } else {
        Decide(auto_id_, kAutoWord2);
      }
      return false;
    }
  }
  if (keys_.EndOnMouse(in)) TellButtons();
  return true;
}

void SelWin::OnActive(WinInput& in) {
  if (hints_) {
    if (in.event == kPartEvHover) {
      // The calendar is told once per newly hovered choice, not every frame.
      if (in.value != last_hover_) {
        last_hover_ = in.value;
        for (int i = 0; i < count_; ++i)
          if (ids_[static_cast<size_t>(i)] == in.value) ShowHourSpan(spans_[static_cast<size_t>(i)]);
      }
    } else {
      last_hover_ = 0;
      // Without a hover the span is cleared, and the zeroed last_hover_ lets the same choice show
      // it again.
      ShowHourSpan(0);
    }
  }
  if (in.event == kPartEvHover) Report(kWinResHover, in.value);
  if (in.event == kPartEvClick) {
    Decide(in.value);
    return;
  }
  if (cancel_id_ && (PADgetMouse()->pressed & kPadMouseRight)) {
    Decide(cancel_id_);
    return;
  }
  if (keys_.StepKeys(in, count_)) TellButtons();
}

bool SelWin::OnClosing() {
  // The calendar outlives this window, so its span must not stay behind.
  if (hints_) ShowHourSpan(0);
  return true;
}

CV5_WIN_FACTORY(SelWin)
