// The calendar window: reads the calendar every frame, rolls the date pictures through their bands,
// redraws the hour display, flashes the term picture and blinks the highlighted hours.
#include "windows/cal_win.h"

#include <algorithm>

#include "core/timer_man.h"
#include "core/value_track.h"
#include "model/calendar.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "windows/cal_win_layout.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"

CV5_WIN_FACTORY(CalWin)

namespace {

using namespace cal_layout;

// A band the date pictures roll up through: the new one rises from its row y + counter, the old one
// leaves upward; both are cut at the band's edges, at rest too (the weekday rows reach 8 pixels below
// their band, so their pictures keep those rows blank).
struct Band {
  int top, bottom, start;
};
constexpr Band kMonthBand{48, 88, 40};
constexpr Band kDayBand{16, 72, 56};
constexpr Band kWeekdayBand{8, 48, 40};

template <size_t N>
const CalRow* RowOf(const std::array<CalRow, N>& rows, int one_based) {
  return one_based >= 1 && one_based <= static_cast<int>(N) ? &rows[static_cast<size_t>(one_based - 1)] : nullptr;
}
const CalRow* DayRow(int day, int special) { return RowOf(special ? kSpecialDay : kDay, day); }

}  // namespace

// The owner of the calendar's load hook: the open calendar window redraws its date.
void CalendarWinRedraw() {
  BaseWin* w = nullptr;
  if (cWinMan && cWinMan->SearchKind(WinKindNumber(WinKind::CalWin), &w) == 0)
    if (auto* cal = dynamic_cast<CalWin*>(w)) cal->Refresh();
}

CalWin::CalWin() {
  if (cTimerMan) cTimerMan->Create(&stopwatch_);
}

CalWin::~CalWin() {
  if (cTimerMan && stopwatch_) cTimerMan->Delete(stopwatch_);
}

CalWin::Date CalWin::ReadDate() {
  Date d;
  if (cCalendar) {
    cCalendar->GetDateEx(nullptr, &d.month, &d.day, &d.weekday, &d.special);
    cCalendar->GetTerm(&d.term);
  }
  return d;
}

int CalWin::CurrentHour() { return cCalendar ? cCalendar->GetHour() : 0; }

SprPart& CalWin::Piece(int i) { return main_->Piece(i); }

void CalWin::SetPiece(int i, const CalRow* r) {
  SprPart& p = Piece(i);
  p = r ? SprPart{r->x, r->y, tex_, r->sx, r->sy, r->w, r->h} : SprPart{p.x, p.y, tex_, p.src_x, p.src_y, 0, 0};
}

int CalWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  w_ = h_ = 0;  // takes no clicks of its own
  SetMovePolicy(MovePolicy::StoreAndMoveAll);
  tex_ = cWinMan ? cWinMan->GetCalTex() : 0;
  shown_ = old_ = ReadDate();
  month_c_ = day_c_ = weekday_c_ = 0;

  main_ = &AddSprite(kPieces);
  Piece(kBackground) = {0, 0, tex_, 0, 0, 158, 110};
  Piece(kStrip) = {0, 110, tex_, 0, 110, 130, 32};
  for (int i = kFirstTick; i < kPieces; ++i) SetPiece(i, nullptr);
  term_.Create(kWinFirstDepth, x_, y_, 1);
  term_.Piece(0) = {kTermPos[0][0], kTermPos[0][1], tex_, kTermSx, kTermSy, kTermW, kTermH};
  term_.Show(false);

  WMpartsList& parts = MakeParts();
  if (auto* b = parts.Add<WMparts_ImageButton>(kPointerButton, kAway, kAway)) b->SetTip(18, B5("現在時間"));
  if (auto* b = parts.Add<WMparts_ImageButton>(kCurfewButton, kAway, kAway)) b->SetTip(19, B5("門限"));

  Refresh();
  state_ = kWinOpening;
  return 0;
}

int CalWin::Refresh() {
  shown_ = old_ = ReadDate();
  month_c_ = day_c_ = weekday_c_ = 0;
  if (state_ == kRolling) state_ = kWinActive;
  if (!main_) return 0;
  DrawGrowth(shown_.term);
  DrawRolls();
  DrawHours();
  RefreshPolicyIcon();
  return 0;
}

int CalWin::SetAnimate(int v) {
  animate_ = v;
  return 0;
}

void CalWin::DrawGrowth(int term) {
  for (int t = 2; t <= 8; ++t)
    SetPiece(kFirstGrowth + t - 2, t <= term ? &kGrowth[static_cast<size_t>(t - 2)] : nullptr);
}

// Each band: the shown picture at its row moved down by the counter and cut at the band's bottom;
// while the counter runs, the previous one moved up and cut at the band's top.
void CalWin::DrawRolls() {
  auto roll = [&](int new_i, int old_i, const CalRow* now, const CalRow* old, int c, const Band& b) {
    SprPart& n = Piece(new_i);
    if (now) {
      const int y = now->y + c;
      n = {now->x, y, tex_, now->sx, now->sy, now->w, std::max(0, std::min(now->h, b.bottom - y))};
    } else {
      n.width = n.height = 0;
    }
    SprPart& o = Piece(old_i);
    if (c > 0 && old) {
      const int m = old->y + c - b.start;
      const int u = std::max(0, std::min(old->h, old->h + m - b.top));
      o = {old->x, std::max(m, b.top), tex_, old->sx, old->sy + old->h - u, old->w, u};
    } else {
      o.width = o.height = 0;
    }
  };
  roll(kMonthNew, kMonthOld, RowOf(kMonth, shown_.month), RowOf(kMonth, old_.month), month_c_, kMonthBand);
  roll(kDayNew, kDayOld, DayRow(shown_.day, shown_.special), DayRow(old_.day, old_.special), day_c_, kDayBand);
  roll(kWeekdayNew, kWeekdayOld, RowOf(kWeekday, shown_.weekday), RowOf(kWeekday, old_.weekday), weekday_c_,
       kWeekdayBand);
}

void CalWin::PlaceButton(WMparts_ImageButton* b, const CalRow* r, int sx, int sy) const {
  if (!b) return;
  if (!r) {
    b->SetPos(kAway, kAway);
    return;
  }
  const SprPart image{0, 0, tex_, sx, sy, r->w, r->h};
  b->SetNormalImage(image);
  b->SetHoverImage(image);
  b->SetPressedImage(image);
  b->SetDisabledImage(image);
  b->SetSize(r->w, r->h);
  b->SetPos(r->x, r->y);
}

void CalWin::DrawHours() {
  if (!main_) return;
  const int h = CurrentHour();
  for (int k = 0; k < static_cast<int>(kTick.size()); ++k)
    SetPiece(kFirstTick + k, h >= 9 + k ? &kTick[static_cast<size_t>(k)] : nullptr);
  shown_hour_ = h;
  const CalRow* pointer = h >= 8 && h <= 21 ? &kHourPointer[static_cast<size_t>(h - 8)] : nullptr;
  SetPiece(kPointer, pointer);
  if (parts_)
    PlaceButton(parts_->Find<WMparts_ImageButton>(kPointerButton), pointer, kPointerButtonSx, kPointerButtonSy);
}

int CalWin::RefreshPolicyIcon() {
  if (!main_) return 0;
  int v = 0;
  if (cOya) cOya->GetPolicy(2, &v);
  const CalRow* icon = v == 3 ? &kCurfew5pm : v == 2 ? &kCurfew7pm : nullptr;
  SetPiece(kCurfew, icon);
  if (parts_)
    PlaceButton(parts_->Find<WMparts_ImageButton>(kCurfewButton), icon, icon ? icon->sx : 0, icon ? icon->sy : 0);
  return 0;
}

int CalWin::SetHourSpan(int n) {
  for (int k = 0; k < static_cast<int>(kSegment.size()); ++k)
    if (main_) SetPiece(kFirstSegment + k, nullptr);
  hl_count_ = 0;
  const int h = std::max(8, CurrentHour());
  if (h > 20) return 0;
  hl_count_ = h + n < 22 ? n : 21 - h;
  hl_start_ = h - 8;
  return 0;
}

int CalWin::Move(int x, int y) {
  term_.MoveTo(x, y);
  return StdWin::Move(x, y);
}

int CalWin::SetActive(int flag) {
  active_ = flag;
  if (main_) main_->Show(flag == 1);
  if (parts_) parts_->EnableAll(flag);
  if (flag == 1) {
    Move(0, 0);
    DrawHours();
    RefreshPolicyIcon();
  } else {
    Move(kAway, kAway);
  }
  return 0;
}

int CalWin::Main(WinInput& in) {
  StepTermFlash();
  switch (state_) {
    case kRolling: StepRoll(); break;
    case kHourRedraw:
      DrawHours();
      state_ = kWinActive;
      break;
    default: StdWin::Main(in); break;
  }
  StepHighlight();
  return 0;
}

// The active state watches the calendar: a new term, month or day starts the rolls; otherwise a new
// hour redraws the hour display in the next frame.
void CalWin::OnActive(WinInput&) {
  const Date now = ReadDate();
  bool roll = false;
  if (now.term != shown_.term) {
    flash_ = 1;
    DrawGrowth(now.term);
    roll = true;
  }
  if (now.month != shown_.month) {
    old_.month = shown_.month;
    month_c_ = 40;
    roll = true;
  }
  if (now.day != shown_.day) {
    old_.day = shown_.day;
    old_.special = shown_.special;
    old_.weekday = shown_.weekday;
    day_c_ = 56;
    weekday_c_ = 40;
    roll = true;
  }
  if (roll) {
    state_ = kRolling;
    shown_ = now;
  } else if (CurrentHour() != shown_hour_) {
    state_ = kHourRedraw;
  }
}

void CalWin::StepRoll() {
  if (month_c_ >= 1) month_c_ -= month_c_ > 7 ? 2 : 1;
  if (day_c_ > 0) day_c_ -= day_c_ >= 8 ? 4 : 1;
  if (weekday_c_ > 0) weekday_c_ -= weekday_c_ >= 8 ? 4 : 1;
  if (animate_ == 0) month_c_ = day_c_ = weekday_c_ = 0;
  DrawRolls();
  if (month_c_ < 1 && day_c_ < 1 && weekday_c_ < 1) state_ = kWinActive;
}

// The term picture of the shown term fades in and out over 800 ms.
void CalWin::StepTermFlash() {
  SprRec* rec = term_.Rec();
  if (flash_ == 1) {
    const auto& pos = kTermPos[static_cast<size_t>(std::clamp(shown_.term - 2, 0, 6))];
    term_.Piece(0) = {pos[0], pos[1], tex_, kTermSx, kTermSy, kTermW, kTermH};
    track_ = std::make_unique<ValueTrack>();
    track_->SetCount(3);
    track_->SetKey(0, 0.0, 0.0);
    track_->SetKey(1, 0.5, 1.0);
    track_->SetKey(2, 1.0, 0.0);
    track_->SetLoop(0);
    track_->SetDuration(800);
    track_->Start();
    if (rec) rec->alpha = 0;
    term_.Show(true);
    flash_ = 2;
  } else if (flash_ == 2 && track_) {
    double v = 0;
    const int done = track_->GetValue(&v);
    if (rec) rec->alpha = static_cast<int32_t>(v * 255);
    if (done) {
      track_.reset();
      term_.Show(false);
      flash_ = 0;
    }
  }
}

// 500 ms lit, 500 ms dark, timed by the window's stopwatch.
void CalWin::StepHighlight() {
  if (hl_count_ <= 0 || !main_) return;
  const uint32_t phase = cTimerMan ? cTimerMan->GetTime(stopwatch_) / 500 : 0;
  const bool lit = phase % 2 == 1;
  for (int k = hl_start_; k < hl_start_ + hl_count_; ++k)
    SetPiece(kFirstSegment + k, lit ? &kSegment[static_cast<size_t>(k)] : nullptr);
}
