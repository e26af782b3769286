// The town information window: waits for the opening click's release, then hands the mouse to the
// list or picture first and to its parts only when nothing there was hit.
#include "windows/town_info_win.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/pad.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_calendar_cell.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"
#include "windows/wm_title_buttons.h"

// Runs the magazine window around a TownInfo, which owns the list, the pictures and the view. Open
// creates the frame, the parts and the list. While the window is active, OnBeforeParts asks
// TownInfo what the mouse hit, switches between list and picture, and updates the scroll bar, the
// date box and the reported result. OnActive handles scrolling, the calendar cell and closing. The
// selection outlives the return to the list, so its texts can still be read then.
CV5_WIN_FACTORY(TownInfoWin)

namespace {
bool Flag(int n) { return cMusume && cMusume->Flags().Get(n) != 0; }
}  // namespace

int TownInfoWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  SetActivePolicy(ActivePolicy::FlagOnly);
  tex_.Load("win_town");
  if (!tex_) ReportMessage("TownInfoWin::Open", B5("win_town的讀取失敗了"));
  gnt_.Load("win_gnt");
  if (!gnt_) ReportMessage("TownInfoWin::Open", B5("win_gnt的讀取失敗了"));
  info_ = std::make_unique<TownInfo>();
  OpenFixed(kX, kY, kW, kH);
  date_shown_ = 0;
  SetMovePolicy(MovePolicy::PartsOnly);
  const int issue = TownInfo::IssueOf(cCalendar ? cCalendar->GetMonthCount() : 1);

  WinSprite& frame = AddSprite(3);
  frame.Piece(0) = {0, 0, tex_, 0, 0, 384, 432};
  // The issue numbers lie nine to a row on the sheet: issue 12 is column 2, row 1, at x 528, y
  // 224.
  frame.Piece(1) = {312, 0, tex_, 400 + 64 * ((issue - 1) % 9), 176 + 48 * ((issue - 1) / 9), 64, 48};
  // The date box starts with no size and stays unseen until ShowDate gives it one.
  frame.Piece(2) = {400, 312, tex_, 744, 56, 0, 0};
  frame_ = &frame;

  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kCloseId, 0, 0)) {
    c->SetImages(tex_, {544, 136, 576, 136, 576, 136, 544, 136}, 8, 8, 24, 24);
    c->SetSize(24, 24);
  }
  if (auto* s = parts.Add<WMparts_ScrollBar>(kScrollId, 360, 56)) {
    s->SetLength(368);
    // The list is 768 pixels high and the view 368, which leaves 400 pixels, or 25 steps of 16.
    s->SetRange(0, 25);
    s->SetPage(8);
  }
  info_->Build(issue, x_, y_, tex_);
  info_->Show(0);
  // The calendar cell for a dated entry: on the notebook's sheet, showing today until an entry with a
  // date is opened, and hidden until then.
  parts.AddPart(kCalendarId, 416, 344, kPartCalendarCell);
  if (WMparts_CalendarCell* cell = Cell()) {
    int year = 2001, month = 4, day = 1;
    if (cCalendar) cCalendar->GetDate(&year, &month, &day);
    cell->SetTexture(gnt_);
    cell->SetDate(year, month, day);
    cell->Refresh();
  }
  parts.HideById(kCalendarId, 1);
  return 0;
}

WMparts_CalendarCell* TownInfoWin::Cell() const {
  return parts_ ? parts_->Find<WMparts_CalendarCell>(kCalendarId) : nullptr;
}

int TownInfoWin::Main(WinInput& in) {
  if (state_ == kWaitRelease) {
    // The release itself is swallowed here; otherwise it could count as a release on a title under
    // the mouse.
    if (!(PADgetMouse()->held & kPadMouseLeft)) state_ = kWinActive;
    return 0;
  }
  // Taken before the base call, which may change the state; the wait starts just once, when
  // opening turns into active.
  const bool opening = state_ == kWinOpening || state_ == kWinOpening2 || state_ == kWinOpening3;
  StdWin::Main(in);
  if (opening && state_ == kWinActive) state_ = kWaitRelease;
  return 0;
}

int TownInfoWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  StdWin::SetDepth(depth);
  // The view sprite belongs to TownInfo, so it has to be told the new depth separately.
  if (info_) info_->SetLayer(depth);
  return 0;
}

int TownInfoWin::Restore() { return info_ ? info_->Redraw() : 0; }

int TownInfoWin::RefreshCalendar() { return parts_ ? parts_->HideById(kCalendarId, date_shown_ ? 0 : 1) : 0; }

int TownInfoWin::GetSelection(char* text_b, char* text_a, size_t cap) const {
  // Either buffer may be null, and a zero cap writes nothing.
  if (text_b && cap) std::snprintf(text_b, cap, "%s", selection_.text_b.c_str());
  if (text_a && cap) std::snprintf(text_a, cap, "%s", selection_.text_a.c_str());
  return 0;
}

int TownInfoWin::ScrollPos() const {
  auto* s = parts_ ? parts_->Find<WMparts_ScrollBar>(kScrollId) : nullptr;
  return s ? s->Position() : 0;
}

void TownInfoWin::ShowDate(int flag) {
  date_shown_ = flag;
  // The date is yyyymmdd.
  if (WMparts_CalendarCell* cell = flag == 1 ? Cell() : nullptr) {
    // 20010415 splits into 2001, 4 and 15.
    const int32_t date = selection_.date;
    cell->SetDate(date / 10000, date / 100 % 100, date % 100);
    cell->Refresh();
  }
  if (frame_) {
    frame_->Piece(2).width = flag == 1 ? 96 : 0;
    frame_->Piece(2).height = flag == 1 ? 120 : 0;
  }
  RefreshCalendar();
}

bool TownInfoWin::OnBeforeParts(WinInput&) {
  if (!active_ || !info_) return false;
  TownInfoEntry e;
  const int r = info_->HitTest(ScrollPos(), &e);
  // A negative result means nothing was picked, and the parts get their turn.
  if (r < 0) return true;
  // The right button on a picture gives 0 and leaves e empty; the earlier selection is then kept.
  if (r > 0 || e.id != 0) selection_ = e;
  int height = 0;
  info_->Show(r, &height);
  if (auto* s = parts_ ? parts_->Find<WMparts_ScrollBar>(kScrollId) : nullptr) {
    // A picture 880 pixels high gives (880 - 368) / 16 = 32 steps; one no higher than the view
    // gives 0.
    s->SetRange(0, height > 368 ? (height - 368) / 16 : 0);
    s->SetPage(8);
    // Show has put the view at the top, so the bar must go there too.
    s->SetPos(0);
  }
  // Going back to the list (r is 0) hides the date box even if the kept selection has a date.
  const bool dated = r != 0 && selection_.date != 0;
  ShowDate(dated ? 1 : 0);
  Report(kWinResPicked, dated ? selection_.date : 0);
  // Runs after the report so that, for feature 62 with both flags clear, the first result ends up
  // as the unmet one.
  if (r == 62 && !Flag(88) && !Flag(48)) result_[0] = kWinResPickedUnmet;
  return false;
}

void TownInfoWin::OnActive(WinInput& in) {
  if (in.event == kPartEvScroll) {
    info_->Scroll(ScrollPos());
  } else if (in.event == kPartEvClick && in.value == kCalendarId) {
    Report(kWinResDecided, selection_.date);
  } else if (in.event == kPartEvClose) {
    Cancel();
  } else if (info_->GetShownId() == 0 && (PADgetMouse()->pressed & kPadMouseRight)) {
    Cancel();
  }
}
