// The money corner: follows the parent's money every frame (or, in difference mode, the distance
// from the amount it started from), redraws its line and tab, and slides along a timed track.
#include "windows/money_win.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/value_track.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"

CV5_WIN_FACTORY(MoneyWin)

namespace {
int Money() {
  int m = 0;
  if (cOya) cOya->GetMoney(&m);
  return m;
}
constexpr TpxColor kWhite{255, 255, 255, 255};
}  // namespace

MoneyWin::MoneyWin() : base_(Money()) {}
MoneyWin::~MoneyWin() = default;

int MoneyWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  if (param.x != 0) {
    x_ = param.x;
    y_ = param.y;
  } else {
    x_ = kX;
    y_ = kY;
  }
  w_ = kW;
  h_ = kH;
  backmost_ = 1;
  draggable_ = can_fold_ = 0;
  SetMovePolicy(MovePolicy::StoreAndMoveAll);
  const int32_t tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  frame_ = &AddSprite(2);
  frame_->Piece(0) = {0, 0, tex, 0, 160, kW, kH};
  frame_->Piece(1) = {56, -24, tex, 0, 200, 112, 24};
  frame_->SetDrawCount(1);
  WMpartsList& parts = MakeParts();
  for (const auto& [id, x, y] : {std::array<int, 3>{kAmountId, 0, 12}, std::array<int, 3>{kChangeId, 56, -20}})
    if (auto* t = parts.Add<WMparts_StaticText>(id, x, y)) {
      t->AllocSize(184, 16);
      t->SetTextColor(kWhite);
    }
  Redraw();
  state_ = kWinOpening;
  return 0;
}

int MoneyWin::SetText(const char* text) {
  if (!text || !parts_) return 0;
  auto* t = parts_->Find<WMparts_StaticText>(kAmountId);
  if (!t) return 0;
  t->Fill(nullptr);
  t->SetText((23 - static_cast<int>(std::strlen(text))) * 8 / 2, 0, text);
  return 0;
}

// Each line is cleared before it is drawn again, so that a shorter figure leaves nothing behind.
void MoneyWin::Redraw() {
  char buf[64];
  std::snprintf(buf, sizeof buf, B5("養育費　%7d元 "), base_ + change_);
  amount_text_ = buf;
  SetText(buf);
  auto* tab = parts_ ? parts_->Find<WMparts_StaticText>(kChangeId) : nullptr;
  if (change_ != 0) {
    if (frame_) frame_->SetDrawCount(2);
    std::snprintf(buf, sizeof buf, B5("%s%6d元"), change_ > 0 ? B5("▲") : B5("▼"), std::abs(change_));
    change_text_ = buf;
    if (tab) {
      tab->Fill(nullptr);
      tab->SetText((14 - static_cast<int>(std::strlen(buf))) * 8 / 2, 0, buf);
      tab->SetHidden(0);
    }
  } else {
    if (frame_) frame_->SetDrawCount(1);
    change_text_.clear();
    if (tab) {
      tab->SetHideable(1);
      tab->SetHidden(1);
    }
  }
}

// Leaving difference mode starts again from the money as it is now: keeping the old distance would
// show the money and the distance twice over.
int MoneyWin::SetDiffMode(int mode) {
  diff_ = mode == 1 ? 1 : 0;
  if (!diff_) {
    base_ = Money();
    change_ = 0;
  }
  Redraw();
  return 0;
}

int MoneyWin::Restore() {
  Redraw();
  return 0;
}

int MoneyWin::SlideTo(int x, int y, int time_ms) {
  target_x_ = x;
  target_y_ = y;
  start_x_ = x_;
  start_y_ = y_;
  dx_ = x - x_;
  dy_ = y - y_;
  track_ = std::make_unique<ValueTrack>();
  track_->SetCount(2);
  track_->SetKey(0, 0.0, 0.0);
  track_->SetKey(1, 1.0, 1.0);
  track_->SetLoop(0);
  track_->SetDuration(static_cast<uint32_t>(time_ms > 0 ? time_ms : 0));
  track_->Start();
  state_ = kSliding;
  return 0;
}

int MoneyWin::Main(WinInput& in) {
  if (state_ != kSliding) return StdWin::Main(in);
  double v = 1.0;
  const int done = track_ ? track_->GetValue(&v) : 1;
  Move(start_x_ + static_cast<int>(dx_ * v), start_y_ + static_cast<int>(dy_ * v));
  if (done) {
    track_.reset();
    Move(target_x_, target_y_);
    state_ = kWinActive;
  }
  return 0;
}

void MoneyWin::OnActive(WinInput&) {
  const int m = Money();
  if (diff_) {
    if (base_ + change_ != m) {
      change_ = m - base_;
      Redraw();
    }
  } else if (m != base_) {
    base_ = m;
    Redraw();
  }
}
