// The stage choice: the stages open to the daughter, the frame grown to their rows, the panels and the
// scroll bar, and the pick or cancel.
#include "windows/stg_win.h"

#include <algorithm>

#include "core/pad.h"
#include "script/meve_sys.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"
#include "windows/wm_stage_panel.h"
#include "windows/wm_title_buttons.h"

// Open fixes the list of stages and the size of the window, and everything later reads that list:
// BuildFrame sizes the frame from it, and Refresh copies a run of three onto the panels, starting
// at the scroll position. OnActive turns part events into a decision, a scroll or a cancel. The
// list is read from the script's work area once, so an unlock bit set while the window is open
// shows only at the next Open.
CV5_WIN_FACTORY(StgWin)

namespace {
constexpr int kRowH = 96;
constexpr int kTopH = 32;
}  // namespace

// With cell = 5 (bits 0 and 2) the list is 1, 2, 4: three rows, a height of 3 * 96 + 16 = 304 and
// no scroll bar. Without cMeveSys the cell stays 0 and stage 1 alone is offered.
int StgWin::Open(WinOpenParam& p) {
  int32_t cell = 0;
  if (cMeveSys) cMeveSys->Peek(kUnlockCell, &cell);
  stages_.fill(0);
  count_ = 0;
  stages_[static_cast<size_t>(count_++)] = 1;
  for (int bit = 0; bit < 4; ++bit)
    if (cell & (1 << bit)) stages_[static_cast<size_t>(count_++)] = 2 + bit;

  SetOpenParam(p);
  SetActivePolicy(ActivePolicy::FlagOnly);
  const int rows = std::min(count_, kPanels);
  OpenFixed(kX, count_ == 1 ? 184 : count_ == 2 ? 116 : 48, kW, rows * kRowH + 16);
  SetMovePolicy(MovePolicy::SpritesAndParts);

  tex_.Load("win_stg");  // a failure is reported by the pool; the window goes without its pictures
  // Two pieces for top and bottom plus a left and a right piece for each of the three rows. The
  // sheet must be loaded by now, because BuildFrame puts its handle into the pieces.
  frame_ = &AddSprite(8);
  BuildFrame();

  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kCloseId, 0, 0)) {
    c->SetSize(32, 32);
    c->SetImages(tex_, {328, 40, 328, 40, 368, 40, 328, 40});
  }
  for (int k = 0; k < rows; ++k)
    if (auto* panel = parts.Add<WMparts_StagePanel>(kFirstPanelId + k, 8, kTopH + kRowH * k))
      panel->SetStage(stages_[static_cast<size_t>(k)]);
  if (count_ > kPanels)
    if (auto* bar = parts.Add<WMparts_ScrollBar>(kScrollId, 384, kTopH)) {
      bar->SetLength(kPanels * kRowH);
      // The position is the index of the first stage shown, so five stages give the range 0 to 2.
      bar->SetRange(0, count_ - kPanels);
      bar->SetPage(kPanels);
    }
  return 0;
}

void StgWin::BuildFrame() {
  const int rows = std::min(count_, kPanels);
  frame_->Piece(0) = {0, 0, tex_, 0, 0, kW, kTopH};
  frame_->Piece(1) = {0, rows * kRowH + 24, tex_, 0, 336, kW, 16};
  // All three rows are written even when fewer stages exist; an unused row gets width and height
  // 0, so no piece is left unset.
  for (int k = 0; k < kPanels; ++k) {
    const bool row = k < count_;
    frame_->Piece(2 + k) = {0, kTopH + kRowH * k, tex_, 488, 104, row ? 8 : 0, row ? kRowH : 0};
    frame_->Piece(5 + k) = {384, kTopH + kRowH * k, tex_, 488, 208, row ? 24 : 0, row ? kRowH : 0};
  }
}

int StgWin::Rearm() {
  active_ = 1;
  if (parts_)
    for (int k = 0; k < kPanels; ++k)
      if (auto* panel = parts_->Find<WMparts_StagePanel>(kFirstPanelId + k))
        if (!panel->Hidden()) panel->Rearm();
  return 0;
}

int StgWin::Refresh() {
  if (!parts_) return 0;
  int pos = 0;
  if (auto* bar = parts_->Find<WMparts_ScrollBar>(kScrollId)) bar->GetPos(&pos);
  // With all five stages open the array has no closing 0, so its size must end the loop as well:
  // from position 2 the panels take indexes 2, 3 and 4. Without a scroll bar the position stays 0.
  for (int i = 0; i < kPanels && pos + i < static_cast<int>(stages_.size()); ++i) {
    const int stage = stages_[static_cast<size_t>(pos + i)];
    if (stage == 0) break;
    if (auto* panel = parts_->Find<WMparts_StagePanel>(kFirstPanelId + i)) panel->SetStage(stage);
  }
  return 0;
}

void StgWin::OnActive(WinInput& in) {
  // One call acts on one thing: a right press counts only when no part event was handled.
  if (in.event == kPartEvRow) {
    Decide(in.value);
  } else if (in.event == kPartEvScroll) {
    Refresh();
  } else if (in.event == kPartEvClose) {
    Cancel();
  } else if (PADgetMouse()->pressed & kPadMouseRight) {
    backmost_ = 1;
    Cancel();
  }
}
