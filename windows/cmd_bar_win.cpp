// The command bar.
#include "windows/cmd_bar_win.h"

#include "core/menu.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"

namespace {
// The tooltips of the buttons, from the top; button i reports i + 1 and shows tip group i + 1.
constexpr const char* kTips[CmdBarWin::kButtons] = {"狀態",         "教育方針", "打工設定", "才藝班", "都市資訊",
                                                    "女兒的記事本", "道具",     "更換衣服", "系統",   "求助吉普"};
// Button i takes its picture at x 128 + 32 * i of the icon sheet, so button 9 reads from x 416.
constexpr int kIconY = 64, kIconX0 = 128;
constexpr int kOffScreen = 1023;

// The first day of a new game.
bool FirstDay() {
  // Without a calendar it is not the first day, and Layout then shows all ten buttons.
  if (!cCalendar) return false;
  int y = 0, m = 0, d = 0;
  cCalendar->GetDate(&y, &m, &d);
  return y == 2001 && m == 4 && d == 8;
}
}  // namespace

// Builds the bar in its pulled-in place at x 800, with only the tab (32 pixels left of the window)
// reaching onto the screen. Every button and its backing strip is created even on the first day;
// Layout alone decides what is in sight. The buttons start disabled, and Main enables them once
// the bar has slid out.
int CmdBarWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  state_ = kWinOpening;
  x_ = kInX;
  y_ = 0;
  w_ = kW;
  SetMovePolicy(MovePolicy::StoreAndMoveAll);
  const int32_t icon = cWinMan ? cWinMan->GetIconTex() : 0;
  tab_ = &AddSprite(1);
  tab_->Piece(0) = {-32, 0, icon, 448, 64, 64, 32};
  WMpartsList& parts = MakeParts();
  for (int i = 0; i < kButtons; ++i) {
    if (auto* strip = parts.Add<WMparts_ImageStrip>(kStripId + i, 0, 32 * i + 16)) {
      strip->SetCellCount(1);
      strip->SetCell(0, {0, 0, icon, 480, 96, 32, 32});
    }
    if (auto* b = parts.Add<WMparts_ImageButton>(kButtonId + i, 0, 32 * i + 16)) {
      const int sx = kIconX0 + 32 * i;
      b->SetNormalImage({0, 0, icon, sx, kIconY, 32, 32});
      // The same picture as the normal one, so a bar with disabled buttons looks no different
      // while it slides.
      b->SetDisabledImage({0, 0, icon, sx, kIconY, 32, 32});
      b->SetHoverImage({-4, 0, icon, sx, kIconY, 32, 32});
      b->SetPressedImage({2, 2, icon, sx, kIconY, 30, 30});
      b->SetIgnoreFront(1);
      b->Unlatch();
      b->SetTip(i + 1, B5(kTips[i]));
    }
  }
  Layout();
  parts.EnableAll(0);
  return 0;
}

// Nine buttons on the first day (the town information button out of sight, the ones below it moved
// up), else ten; the window is as high as the buttons shown.
void CmdBarWin::Layout() {
  const bool first = FirstDay();
  shown_ = first ? kButtons - 1 : kButtons;
  for (int i = 0; i < kButtons; ++i) {
    int y = 32 * i + 16;
    if (first && i > kTownButton) y -= 32;
    // The town button is moved away rather than removed, so the ids of the others, and with them
    // the reported commands, stay the same. Button 5 then sits at y 144 instead of 176.
    const bool out = first && i == kTownButton;
    for (int id : {kStripId + i, kButtonId + i}) {
      WMparts* p = nullptr;
      // Open skips a part that could not be added, so an id may be absent here.
      if (parts_->FindPart(id, &p) != 0) continue;
      if (out)
        p->SetPos(kOffScreen, kOffScreen);
      else
        p->SetPos(0, y);
    }
  }
  h_ = 32 * shown_;
}

bool CmdBarWin::MouseOnStrip() const { return WinMan::IsMouseIn(kOutX, 0, kW, 32 * shown_) != 0; }

void CmdBarWin::Slide(int dx) { Move(x_ + dx, y_); }

// Activation lays the buttons out again because the date may have changed since the last time.
// Deactivation only starts the slide back; Main hides the tab once the bar is in.
int CmdBarWin::SetActive(int flag) {
  active_ = flag;
  if (flag == 1) {
    Layout();
    tab_->Show(true);
  } else {
    state_ = kGoingBack;
  }
  MenuUpdate();
  return 0;
}

// While sliding, the frame ends here and the base step is skipped, so no button reacts. From 800
// to 768 takes eight frames of 4 pixels; the Move to the exact end then settles the place.
int CmdBarWin::Main(WinInput& in) {
  switch (state_) {
    case kComingOut:
      if (x_ > kOutX) Slide(-kStep);
      if (x_ <= kOutX) {
        Move(kOutX, y_);
        state_ = kWinActive;
        parts_->EnableAll(1);
      }
      return 0;
    case kGoingBack:
      if (x_ < kInX) Slide(kStep);
      if (x_ >= kInX) {
        Move(kInX, y_);
        state_ = kWinActive;
        for (int i = 0; i < kButtons; ++i)
          if (auto* b = parts_->Find<WMparts_ImageButton>(kButtonId + i)) b->Unlatch();
        // An active bar keeps its tab, which marks where the mouse can call it out again.
        if (!active_) tab_->Show(false);
      }
      return 0;
    default: return StdWin::Main(in);
  }
}

// The bar's own active step: it steps its buttons only while it is out.
bool CmdBarWin::OnBeforeParts(WinInput& in) {
  if (x_ <= kOutX) {
    if (active_) {
      parts_->MainAll(in);
      // Ids 100 to 109 become commands 1 to 10.
      if (in.event == kPartEvClick && in.value >= kButtonId) Decide(in.value - (kButtonId - 1));
      // The mouse is tested against the place of the slid-out bar, not its current one, so the
      // same area calls it out and holds it there.
      if (!MouseOnStrip()) state_ = kGoingBack;
    } else if (x_ < kInX) {
      state_ = kGoingBack;
    }
  } else if (active_ && MouseOnStrip()) {
    state_ = kComingOut;
  }
  return false;
}

// Closing is put off until the bar is in: each call slides 4 pixels and gives true only at x 800,
// which is the eighth call for a bar fully out.
bool CmdBarWin::OnClosing() {
  if (x_ < kInX) Slide(kStep);
  return x_ >= kInX;
}

CV5_WIN_FACTORY(CmdBarWin)
