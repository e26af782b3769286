// The count picker: its frame and buttons from the widget sheet, the stepping and the number label.
#include "windows/discard_win.h"

#include <cstdio>

#include "core/tpx.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"

// Runs a small number stepper: Open builds the frame, label and two buttons, and clicks arriving
// in OnActive go through SetValue, which both stores the number and redraws the label. SetMax uses
// the same path when it has to lower the number. The owner polls the value, since a step reports
// nothing by itself.
CV5_WIN_FACTORY(DiscardWin)

namespace {
constexpr TpxColor kBlack{255, 0, 0, 0};
}  // namespace

int DiscardWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  value_ = 1;
  // Each Open puts the limit back to 99, so an owner's SetMax has to come after it.
  max_ = kOpenMax;
  const int32_t tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  state_ = kWinOpening;
  // Only the pair 0, 0 selects the default place; 0, 50 is kept as given.
  if (param.x == 0 && param.y == 0) {
    x_ = kX;
    y_ = kY;
  }
  w_ = kW;
  h_ = kH;
  draggable_ = can_fold_ = 0;
  SetMovePolicy(MovePolicy::PartsOnly);
  AddSprite(1).Piece(0) = {0, 0, tex, 400, 64, kW, kH};

  WMpartsList& parts = MakeParts();
  if (auto* t = parts.Add<WMparts_StaticText>(kValueId, 22, 32)) {
    t->AllocSize(32, 32);
    t->SetTextColor(kBlack);
  }
  for (int id : {kUpId, kDownId})
    if (auto* b = parts.Add<WMparts_ImageButton>(id, 56, id == kUpId ? 24 : 40)) {
      const int sy = id == kUpId ? 32 : 48;
      b->SetSize(16, 16);
      b->SetNormalImage({0, 0, tex, 448, sy, 16, 16});
      b->SetHoverImage({0, 0, tex, 448, sy, 16, 16});
      b->SetDisabledImage({0, 0, tex, 448, sy, 16, 16});
      b->SetPressedImage({0, 0, tex, 464, sy, 16, 16});
      b->SetRepeat(1);
    }
  SetValue(value_);
  return 0;
}

// Only the parts follow the window's layer; the frame keeps its own.
int DiscardWin::SetDepth(int depth) {
  depth_ = depth;
  if (parts_) parts_->SetPriorityAll(depth);
  return 0;
}

int DiscardWin::SetMax(int n) {
  max_ = n < 1 ? 1 : n;
  if (value_ > max_) SetValue(max_);
  return 0;
}

// Stores v without a range check; SetMax and OnActive do the limiting.
int DiscardWin::SetValue(int v) {
  value_ = v;
  if (auto* t = parts_ ? parts_->Find<WMparts_StaticText>(kValueId) : nullptr) {
    char text[16];
    std::snprintf(text, sizeof text, "%2d", v);
    t->Fill(nullptr);
    t->SetText(0, 0, text);
  }
  return 0;
}

void DiscardWin::OnActive(WinInput& in) {
  // With a maximum of 5, up from 5 gives 1 and down from 1 gives 5.
  if (in.event == kPartEvClick && in.value == kUpId) SetValue(value_ >= max_ ? 1 : value_ + 1);
  if (in.event == kPartEvClick && in.value == kDownId) SetValue(value_ < 2 ? max_ : value_ - 1);
  if (in.event == kPartEvClose) Cancel();
}
