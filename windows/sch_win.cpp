// The weekly planner: its grid of plan cells over a copy of the week plan, the card list of the
// current mode, the placing and erasing rules, and the money labels that follow every change.
#include "windows/sch_win.h"

#include <algorithm>
#include <cstdio>

#include "core/pad.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "windows/info_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_jl_card.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"
#include "windows/wm_title_buttons.h"

// Edits a week plan held in plan_, six days of three slots, and passes it on to the schedule
// manager after each change. An item sits in its first cell and marks the later cells it covers
// with kContinued, a rule that Fits, ClearCell and Place keep together. Picking a card or the
// eraser sets selected_ and, through RefreshCards, sel_len_ in hours; Hover and the clicks in
// OnActive turn that length into cells. After a change the cards and cells are redrawn and
// WriteAndTotal stores the plan and updates the labels.
CV5_WIN_FACTORY(SchWin)

namespace {

constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr int kCardY[SchWin::kCards] = {64, 176, 288};
constexpr int kLabelY[SchWin::kLabels] = {192, 240, 288, 336};

bool IsJob(int c) { return c >= 1000 && c <= 1899; }
bool IsLesson(int c) { return c >= 2000 && c <= 2899; }
// The 4000 range holds kEraser, so an empty cell counts as overwritable along with jobs and
// lessons.
bool Overwritable(int c) { return (c >= 4000 && c <= 4999) || IsJob(c) || IsLesson(c); }

// Hours of an item, two to a cell. An unknown code or a missing manager gives 0, which Place turns
// into zero cells and refuses.
int ItemHours(int code) {
  int h = 0;
  if (!cSchMan || cSchMan->GetItemHours(code, &h) != 0) return 0;
  return h;
}

int Money() {
  int m = 0;
  if (cOya) cOya->GetMoney(&m);
  return m;
}

}  // namespace

SchWin::SchWin() = default;

int SchWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  // A missing sheet is reported by the pool; the planner opens without its pictures.
  tex_.Load("win_sch");
  tex2_.Load("win_sch2");
  x_ = kX;
  y_ = kY;
  w_ = kW;
  h_ = kH;
  draggable_ = can_fold_ = 0;
  // Any mode other than kJobs opens the lessons, so mode_ is a valid index into the per-mode
  // memories.
  mode_ = param.mode == kJobs ? kJobs : kLessons;
  scroll_mem_.fill(0);
  sel_mem_.fill(0);
  selected_ = 0;
  sel_len_ = 2;

  frame_ = &AddSprite(1);
  frame_->Piece(0) = {0, 0, tex_, 0, 0, kW, kH};
  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kClose, 0, 0))
    c->SetImages(tex_, {360, 424, 408, 424, 408, 424, 360, 424});

  if (auto* strip = parts.Add<WMparts_ImageStrip>(kHeader, 8, 56)) {
    strip->SetCellCount(2 * kDays);
    int y = 0, m = 0, d = 0;
    if (cCalendar) cCalendar->GetDate(&y, &m, &d);
    for (int i = 0; i < kDays; ++i) {
      int yy = y, mm = m, dd = d, flags = 0;
      if (cCalendar) {
        // The date is advanced on copies, so each column counts from the same start: column 0 is
        // the day after the calendar's date, column 5 the sixth day after it.
        cCalendar->AddDays(&yy, &mm, &dd, i + 1);
        cCalendar->GetSpecialDay(yy, mm, dd, &flags);
      }
      // Later tests override earlier ones, which ranks the flags: 0x10 beats 8, 8 beats 4, and 1
      // beats them all. Flags of 5 (4 and 1) therefore give 616.
      int kx = 552;
      if (flags & 4) kx = 680;
      if (flags & 8) kx = 744;
      if (flags & 0x10) kx = 808;
      if (flags & 1) kx = 616;
      // Each day has two cells of 28 pixels, one above the other: the upper picture follows the
      // column, the lower one the date's flags.
      strip->SetCell(2 * i, {0, kCell * i, tex_, 552 + 64 * i, 0, 56, 28});
      strip->SetCell(2 * i + 1, {0, kCell * i + 28, tex_, kx, 28, 56, 28});
    }
  }

  for (int d = 1; d <= kDays; ++d)
    for (int s = 0; s < kSlots; ++s)
      if (auto* b = parts.Add<WMparts_ImageButton>(CellId(d, s), kGridX + kCell * s, kGridY * d)) {
        // The button's id is 10 * day + slot, so day 3, slot 1 is 31; Hover and OnActive take it
        // apart again by division. Hover reports drive the placing cursor and right clicks erase,
        // so both must be switched on.
        b->SetSize(kCell, kCell);
        b->SetHoverReport(1);
        b->SetRightClick(1);
      }
  ReadPlan(false);

  const SprPart sets[3] = {
      {0, 0, tex_, 816, 128, 136, 32}, {0, 0, tex_, 816, 160, 136, 32}, {0, 0, tex_, 816, 192, 136, 32}};
  const struct {
    int id, x, w;
    const char* text;
  } texts[2] = {{kEraseButton, 264, 136, B5("取消設定")}, {kBackButton, 400, 80, B5("回到上週")}};
  for (const auto& t : texts)
    if (auto* b = parts.Add<WMparts_TandTButton>(t.id, t.x, 32)) {
      b->SetSize(136, 32);
      b->SetNormalImages(1, &sets[0]);
      b->SetHoverImages(1, &sets[1]);
      b->SetPressedImages(1, &sets[2]);
      b->SetSpareImages(1, &sets[2]);
      b->SetSelected(0);
      b->AllocTextSize(t.w, 16);
      b->SetTextColor(kBlack);
      b->SetText(0, 0, t.text);
      b->SetTextOffset(28, 8);
      if (t.id == kEraseButton) b->SetRightClick(1);
    }
  // The tabs: nothing of a tab is drawn while it is hovered or pressed (the frame shows through).
  const SprPart none{0, 0, tex_, 0, 0, 0, 0};
  if (auto* b = parts.Add<WMparts_ImageButton>(kLessonTab, 256, 0)) {
    b->SetSize(144, 32);
    const SprPart img{0, 0, tex_, 200, 424, 152, 32};
    b->SetNormalImage(img);
    b->SetDisabledImage(img);
    b->SetHoverImage(none);
    b->SetPressedImage(none);
  }
  if (auto* b = parts.Add<WMparts_ImageButton>(kJobTab, 400, 0)) {
    b->SetSize(152, 32);
    const SprPart img{-8, 0, tex_, 200, 464, 152, 32};
    b->SetNormalImage(img);
    b->SetDisabledImage(img);
    b->SetHoverImage(none);
    b->SetPressedImage(none);
  }
  // The tab of the current mode starts latched; OnActive moves the latch when the mode changes.
  if (auto* b = parts.Find<WMparts_ImageButton>(mode_ == kLessons ? kLessonTab : kJobTab)) b->Latch();

  for (int i = 0; i < kCards; ++i) parts.Add<WMparts_JLListCard>(kFirstCard + i, 264, kCardY[i]);
  // The list has to be fetched before the scroll bar is built, because the bar's range comes from
  // count_.
  FetchList();
  // The bar exists for both lists, hidden while the list fits on the three cards, so that switching
  // to a longer list can always reach its items.
  if (auto* bar = parts.Add<WMparts_ScrollBar>(kScroll, 520, 64)) {
    bar->SetLength(336);
    bar->SetPage(3);
    bar->SetRange(0, count_ - 3);
  }

  cursor_.Create(depth_, x_, y_, 1);
  cursor_.Show(false);
  const int cx[3] = {816, 888, 816}, fit_y[3] = {232, 232, 296}, ref_y[3] = {360, 360, 424};
  for (int n = 0; n < 3; ++n) {
    // The images lie in pairs by length: index 2 * (n - 1) is the n-cell cursor for a place that
    // fits, the next index the one for a refused place. Two cells use 2 and 3. Hover and
    // RefreshCards rely on this layout.
    cursor_images_[static_cast<size_t>(2 * n)] = {0, 0, tex_, cx[n], fit_y[n], kCell * (n + 1), kCell};
    cursor_images_[static_cast<size_t>(2 * n + 1)] = {0, 0, tex_, cx[n], ref_y[n], kCell * (n + 1), kCell};
  }
  cursor_.Piece(0) = cursor_images_[0];

  money_at_open_ = Money();
  // The labels are windows of their own, known here by handle. That is why Close has to close them
  // and SetDepth has to pass the depth on.
  for (int i = 0; i < kLabels; ++i) {
    WinOpenParam p;
    p.kind = WinKindNumber(WinKind::Info2Win);
    p.x = 32;
    p.y = kLabelY[i];
    if (cWinMan) cWinMan->Open(&labels_[static_cast<size_t>(i)], &p);
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, B5("養育費 %7d元 "), money_at_open_);
  BaseWin* first = nullptr;
  // The first label gets its amount here; WriteAndTotal rewrites just the other three.
  if (cWinMan && cWinMan->GetWindow(labels_[0], &first) == 0 && first) first->SetText(buf);

  RefreshCards();
  RefreshCells();
  // This must follow the opening of the labels, since it reaches them through their handles.
  WriteAndTotal();
  state_ = kWinOpening;
  return 0;
}

// Closes the label windows along with the planner. Each handle is zeroed once closed, so a second
// call does not close it again.
int SchWin::Close() {
  for (int32_t& h : labels_)
    if (h && cWinMan) {
      cWinMan->Close(h);
      h = 0;
    }
  return BaseWin::Close();
}

int SchWin::SetActive(int flag) {
  BaseWin::SetActive(flag);
  if (flag == 1) {
    RefreshCards();
    RefreshCells();
  }
  return 0;
}

int SchWin::SetDepth(int depth) {
  if (depth == depth_) return 0;
  for (int32_t h : labels_)
    if (h && cWinMan) cWinMan->SetDepth(h, depth);
  StdWin::SetDepth(depth);
  // The cursor is a separate sprite outside the window's own list, so it has to be given the new
  // layer by hand.
  cursor_.SetLayer(depth);
  return 0;
}

int SchWin::Restore() {
  if (parts_) parts_->RedrawAll();
  RefreshCards();
  RefreshCells();
  return 0;
}

// Fills plan_ from the manager, from one of two sources: the plan being edited when Open calls it,
// or the plan by day offset for the back button. Days start out as kEraser, so without a manager
// the grid is empty.
void SchWin::ReadPlan(bool with_appointments) {
  for (int d = 1; d <= kDays; ++d) {
    int c[3] = {kEraser, kEraser, kEraser};
    if (cSchMan) {
      if (with_appointments)
        cSchMan->GetPlanOfOffset(d, &c[0], &c[1], &c[2]);
      else
        cSchMan->GetPlanInfo(d, &c[0], &c[1], &c[2]);
    }
    // Days count from 1 in the manager's calls and in Cell, but from 0 in the array.
    for (int s = 0; s < kSlots; ++s) plan_[static_cast<size_t>(d - 1)][static_cast<size_t>(s)] = c[s];
  }
}

void SchWin::WritePlan() const {
  if (!cSchMan) return;
  for (int d = 1; d <= kDays; ++d) {
    const auto& r = plan_[static_cast<size_t>(d - 1)];
    cSchMan->SetPlanDay(d, r[0], r[1], r[2]);
  }
}

// The labels show this month's income and the week's job pay and lesson fees of the plan as it is;
// the last one warns when the money would not cover the week.
void SchWin::WriteAndTotal() {
  WritePlan();
  int pay = 0, fees = 0;
  for (const auto& row : plan_)
    for (int c : row) {
      CvxSchedule* item = nullptr;
      // Rest, events and empty cells carry no pay here, and an item the manager cannot find is
      // left out of the sums.
      if (!cSchMan || (!IsJob(c) && !IsLesson(c)) || cSchMan->GetItem(c, &item) != 0 || !item) continue;
      (IsJob(c) ? pay : fees) += item->GetPay();
    }
  const int income = cOya ? cOya->GetKyuuyo() + cOya->GetBonus() : 0;
  const struct {
    const char* format;
    int value;
  } rows[3] = {{B5("月收入 %7d元 "), income}, {B5("週收入 %7d元 "), pay}, {B5("週支出 %7d元 "), fees}};
  for (int i = 0; i < 3; ++i) {
    BaseWin* w = nullptr;
    if (!cWinMan || cWinMan->GetWindow(labels_[static_cast<size_t>(i + 1)], &w) != 0 || !w) continue;
    char buf[64];
    std::snprintf(buf, sizeof buf, rows[i].format, rows[i].value);
    w->SetText(buf);
  }
  BaseWin* last = nullptr;
  // The monthly income is not counted, as it is no part of the week's balance: with 500 in hand,
  // 300 pay and 900 fees the result is -100 and the icon is set.
  if (cWinMan && cWinMan->GetWindow(labels_[3], &last) == 0)
    if (auto* label = dynamic_cast<Info2Win*>(last)) label->SetIcon(Money() + pay - fees < 0 ? 1 : 0);
}

void SchWin::FetchList() {
  list_.fill(0);
  count_ = 0;
  if (!cSchMan) return;
  if (mode_ == kLessons)
    cSchMan->GetLessonList(list_.data(), &count_, SchMan::kLessonListSize);
  else
    cSchMan->GetJobList(list_.data(), &count_, SchMan::kJobListSize);
  // ListItem trusts count_ as the bound for list_, so a count outside the list's size is cut here.
  count_ = std::clamp(count_, 0, mode_ == kLessons ? SchMan::kLessonListSize : SchMan::kJobListSize);
}

int SchWin::ScrollPos() const {
  int p = 0;
  if (parts_)
    if (auto* bar = parts_->Find<WMparts_ScrollBar>(kScroll)) bar->GetPos(&p);
  // A list that fits on the three cards is shown from its start, whatever position the hidden bar
  // still holds.
  return count_ > 3 ? p : 0;
}

// Shows the three list items at the scroll position and marks the picked one. sel_len_ is taken
// from the picked card while it is in view; once it is scrolled away the last length stays, so
// placing still works with the right size.
void SchWin::RefreshCards() {
  cursor_.Piece(0) = cursor_images_[0];
  if (!parts_) return;
  const int p = ScrollPos();
  if (selected_ == kEraser) sel_len_ = 2;
  for (int i = 0; i < kCards; ++i) {
    auto* card = parts_->Find<WMparts_JLListCard>(kFirstCard + i);
    if (!card) continue;
    const int id = ListItem(p + i);
    card->SetItem(id);
    if (id != 0 && id == selected_) {
      card->SetState(WMparts_JLListCard::kSelected);
      sel_len_ = card->Hours() >= 2 ? card->Hours() : 2;
      // An item of 4 hours gives index 2, the two-cell cursor in its fitting form. Lengths under 2
      // were raised above, which keeps the index from going negative.
      cursor_.Piece(0) = cursor_images_[static_cast<size_t>(2 * (sel_len_ / 2 - 1))];
    } else {
      card->SetState(WMparts_JLListCard::kActive);
    }
  }
  if (auto* erase = parts_->Find<WMparts_TandTButton>(kEraseButton)) {
    if (selected_ == kEraser) {
      erase->SetState(255);
      erase->SetSelected(1);
    } else {
      erase->SetState(1);
      erase->SetSelected(0);
    }
  }
}

void SchWin::RefreshCells() {
  if (!parts_) return;
  for (int d = 1; d <= kDays; ++d)
    for (int s = 0; s < kSlots; ++s) {
      auto* b = parts_->Find<WMparts_ImageButton>(CellId(d, s));
      if (!b) continue;
      const int code = Cell(d, s);
      int u = 0, v = 0;
      SprPart img{0, 0, tex2_, 0, 0, 0, 0};
      // The item's first cell draws the picture across all its cells: 4 hours make 56 * 4 / 2 =
      // 112 pixels. A continuation cell gets the empty image, or it would draw over that picture.
      if (code != SchMan::kContinued && cSchMan && cSchMan->GetItemPicturePos(code, &u, &v) == 0)
        img = {0, 0, tex2_, u, v, kCell * ItemHours(code) / 2, kCell};
      b->SetNormalImage(img);
      b->SetHoverImage(img);
      b->SetPressedImage(img);
      b->SetDisabledImage(img);
      b->Unlatch();
    }
}

// Exchanges the card list and brings back the pick and scroll position last used in the new mode.
// Choosing the current mode again changes nothing.
void SchWin::SwitchMode(int m) {
  if (m == mode_) return;
  sel_mem_[static_cast<size_t>(mode_)] = selected_;
  // Has to be saved before FetchList runs: ScrollPos looks at count_, which must still belong to
  // the old list.
  scroll_mem_[static_cast<size_t>(mode_)] = ScrollPos();
  mode_ = m;
  selected_ = sel_mem_[static_cast<size_t>(m)];
  FetchList();
  if (parts_)
    if (auto* bar = parts_->Find<WMparts_ScrollBar>(kScroll)) {
      // The range is set for the new list first, so that the remembered position is applied to the
      // range it was saved under.
      bar->SetRange(0, count_ - 3);
      bar->SetPos(scroll_mem_[static_cast<size_t>(m)]);
    }
  RefreshCards();
}

// A cell of the plan may be overwritten when it, or the item whose later slot it is, is empty, a
// job or a lesson; rest, school events and holidays stay.
bool SchWin::Fits(int day, int slot, int n) const {
  // An item may not run past the end of the day: two cells from slot 2 are refused, as 2 + 2 > 3.
  if (day < 1 || day > kDays || slot < 0 || n < 1 || slot + n > kSlots) return false;
  for (int s = slot; s < slot + n; ++s) {
    // Walks back from a continuation to the item that owns it, at most two cells because an item
    // covers three at most. In a day of lesson, continued, continued, slot 2 is judged by the
    // lesson in slot 0.
    int k = s, c = Cell(day, k);
    while (c == SchMan::kContinued && k > 0 && s - k < 2) c = Cell(day, --k);
    if (!Overwritable(c)) return false;
  }
  return true;
}

// Clearing any cell removes the whole item that covers it: its start cell and every following
// continuation cell of that day, so that no continuation is left behind for another item.
void SchWin::ClearCell(int day, int slot) {
  auto& row = plan_[static_cast<size_t>(day - 1)];
  int start = slot;
  while (start > 0 && row[static_cast<size_t>(start)] == SchMan::kContinued && slot - start < 2) --start;
  row[static_cast<size_t>(start)] = kEraser;
  // Starts after the first cell and stops at the next item, so a neighbour that begins later in
  // the day is untouched.
  for (int s = start + 1; s < kSlots && row[static_cast<size_t>(s)] == SchMan::kContinued; ++s)
    row[static_cast<size_t>(s)] = kEraser;
}

// Puts an item into the plan copy without storing or redrawing; the caller does both after a 0.
// All checks come before the first change, so a refused call leaves the plan as it was.
int SchWin::Place(int item, int day, int slot) {
  if (item == 0 || day < 1 || day > kDays || slot < 0 || slot >= kSlots) return 0xFFFF;
  const int n = item == kEraser ? 1 : ItemHours(item) / 2;
  if (n < 1 || !Fits(day, slot, n)) return 0xFFFF;
  // Each target cell is cleared as a whole item, since the new one may cut into two old ones. Two
  // cells placed at slot 1 over lesson, continued, job also empty slot 0, leaving empty, item,
  // continued.
  for (int s = slot; s < slot + n; ++s) ClearCell(day, s);
  if (item == kEraser) return 0;
  auto& row = plan_[static_cast<size_t>(day - 1)];
  const int hours = ItemHours(item);
  row[static_cast<size_t>(slot)] = item;
  // These limits agree with hours / 2 above: 4 or 5 hours fill two cells, 6 or 7 fill three. Fits
  // has already made sure that the later slots exist.
  if (hours > 3) row[static_cast<size_t>(slot + 1)] = SchMan::kContinued;
  if (hours > 5) row[static_cast<size_t>(slot + 2)] = SchMan::kContinued;
  return 0;
}

void SchWin::HideCursor() { cursor_.Show(false); }

// Moves the placing cursor to the hovered cell, or hides it when nothing is picked.
void SchWin::Hover(int id) {
  const int day = id / 10, slot0 = id % 10;
  if (selected_ == 0 || day < 1 || day > kDays || slot0 >= kSlots) {
    HideCursor();
    return;
  }
  const int n = std::clamp(sel_len_ / 2, 1, 3);
  // A long item is moved left until it fits in the day: two cells hovered at slot 2 are shown from
  // slot 1.
  const int slot = FitSlot(slot0, n);
  cursor_.MoveTo(x_ + kGridX + kCell * slot, y_ + kGridY * day);
  // The odd image of the pair tells the player that a click here would be refused.
  cursor_.Piece(0) = cursor_images_[static_cast<size_t>(2 * (n - 1) + (Fits(day, slot, n) ? 0 : 1))];
  cursor_.Show(true);
}

void SchWin::OnActive(WinInput& in) {
  const int ev = in.event, id = in.value;
  // The bounds on id alone would let numbers such as 17 through; the remainder test drops those
  // that name no slot.
  const bool cell = id >= 10 && id <= 65 && id % 10 < kSlots && id / 10 >= 1 && id / 10 <= kDays;
  if (ev == kPartEvHover && cell)
    Hover(id);
  else
    HideCursor();

  if (ev == kPartEvScroll) RefreshCards();
  if (ev == kPartEvCard) {
    Decide(id);
    // Here value is an item code, not a part id: RefreshCards compares it with the list entries.
    selected_ = id;
    RefreshCards();
    return;
  }
  if (ev == kPartEvClick && cell) {
    const int day = id / 10;
    const int n = std::clamp(sel_len_ / 2, 1, 3);
    // Length and slot are worked out as in Hover, so the item lands where the cursor showed it.
    const int slot = FitSlot(id % 10, n);
    if (in.detail == 1) {
      if (selected_ != 0 && Place(selected_, day, slot) == 0) {
        RefreshCards();
        RefreshCells();
        WriteAndTotal();
      }
    } else if (in.detail == 2) {
      // Erases cell by cell over the picked length, so one refused cell does not protect the
      // others. Place stands before "|| any" on purpose: the other way round, a first success
      // would skip the later cells.
      bool any = Place(kEraser, day, slot) == 0;
      if (sel_len_ >= 4 && slot + 1 < kSlots) any = Place(kEraser, day, slot + 1) == 0 || any;
      if (sel_len_ >= 6 && slot + 2 < kSlots) any = Place(kEraser, day, slot + 2) == 0 || any;
      if (any) {
        RefreshCards();
        RefreshCells();
        WriteAndTotal();
        return;
      }
    }
  }
  if (ev == kPartEvClick && id == kEraseButton) {
    if (in.detail == 1) {
      Decide(kEraser);
      selected_ = kEraser;
      RefreshCards();
      RefreshCells();
    } else if (in.detail == 2) {
      selected_ = 0;
      RefreshCards();
    }
  }
  if (ev == kPartEvClick && id == kBackButton) {
    // Replaces the whole grid, and the WriteAndTotal below stores it at once; edits made so far
    // are lost.
    ReadPlan(true);
    RefreshCards();
    RefreshCells();
    WriteAndTotal();
    if (parts_)
      if (auto* b = parts_->Find<WMparts_TandTButton>(kBackButton)) b->SetState(1);
  }
  if (ev == kPartEvClick && (id == kLessonTab || id == kJobTab)) {
    const int m = id == kLessonTab ? kLessons : kJobs;
    // SwitchMode has not run yet, so the current mode's pick is still in selected_ and just the
    // other mode's is in sel_mem_. With no pick, 1 is reported in its place.
    const int remembered = m == mode_ ? selected_ : sel_mem_[static_cast<size_t>(m)];
    Decide(m, remembered ? remembered : 1);
    // Set after Decide, so that the result carries the extra code whatever Decide left there.
    result_[0] = kWinResExtra;
    SwitchMode(m);
    if (parts_) {
      if (auto* b = parts_->Find<WMparts_ImageButton>(kLessonTab)) m == kLessons ? b->Latch() : b->Unlatch();
      if (auto* b = parts_->Find<WMparts_ImageButton>(kJobTab)) m == kJobs ? b->Latch() : b->Unlatch();
    }
    return;
  }
  if (ev == kPartEvClose) {
    Cancel();
    return;
  }
  // A right click inside the 168 x 336 grid means erasing, so it cancels the planner only outside
  // it.
  const bool in_grid = WinMan::IsMouseIn(x_ + kGridX, y_ + kGridY, kSlots * kCell, kDays * kCell) != 0;
  if (!in_grid && (PADgetMouse()->pressed & kPadMouseRight)) Cancel();
}

// The plan is written once more when the window goes, so that the manager holds what the grid shows.
bool SchWin::OnClosing() {
  WritePlan();
  return true;
}
