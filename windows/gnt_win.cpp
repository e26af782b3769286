// The notebook window: its layout, the page switching, the two people pages and the month calendar.
// The profile page is drawn in gnt_win_profile.cpp.
#include "windows/gnt_win.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/hit_area.h"
#include "core/pad.h"
#include "core/tips.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "windows/win_day_icons.h"
#include "windows/win_format.h"
#include "windows/win_kinds.h"
#include "windows/win_layout.h"
#include "windows/win_sprite.h"
#include "windows/win_text_texture.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_text.h"
#include "windows/wm_title_buttons.h"

namespace {

// Open gathers the people lists and builds the frames and parts of all pages once; after that
// ShowPage is the single way to change what is seen. It latches the tab, lets SwitchTo swap the
// frame pieces and hide the other pages' parts, and calls the page's own draw method. Clicks
// change one piece of state, such as detail_, first_ or offset_, and then call ShowPage again. The
// calendar also ties its icons to hit areas and tooltips by a shared index, so the three are reset
// together.
constexpr TpxColor kBlack{255, 0, 0, 0};
constexpr int kProfileLineBytes = 52;

// The part ids of each page, shown together and hidden together.
constexpr int kProfileParts[] = {10, 11, 12, 13, 14};
// Friends and lovers share these parts, since only one of the two lists is on screen at a time;
// DrawPeople refills them from the list of page_.
constexpr int kPeopleParts[] = {20, 21, 22, 23, 24, 25, 26};
constexpr int kCalendarParts[] = {30, 35, 31, 32, 33, 34, 36, 37};

struct Tab {
  int x, w, src_y;
};
// The tabs touch: each x is the x and width of the tab before it added up, as in 72 + 104 = 176.
// The source rows are 24 apart, the full height of a tab.
constexpr Tab kTabs[4] = {{72, 104, 512}, {176, 88, 536}, {264, 88, 560}, {352, 96, 584}};

struct PhotoRow {
  int id, x0, y0, x1, y1;  // school stage 0, stages 1 and 2
};
// Source corners in the photo sheet for each id. There is no row for 0x6609, which Open skips as
// well. Some people have the same corner for both stage groups.
constexpr PhotoRow kPhotos[] = {
    {0x6601, 320, 0, 0, 168},   {0x6602, 160, 0, 320, 112}, {0x6603, 240, 0, 400, 112}, {0x6604, 0, 56, 0, 56},
    {0x6605, 80, 56, 80, 56},   {0x6606, 160, 56, 160, 56}, {0x6607, 240, 56, 240, 56}, {0x6608, 0, 112, 80, 168},
    {0x660A, 0, 0, 160, 112},   {0x660B, 80, 0, 240, 112},  {0x660C, 400, 0, 400, 0},   {0x660D, 320, 56, 320, 56},
    {0x660E, 80, 112, 80, 112}, {0x660F, 400, 56, 400, 56},
};
constexpr int kNoPhotoX = 400, kNoPhotoY = 168;

// The icon places of a day cell, from its origin.
constexpr int kIconPlaces[4][2] = {{2, 48}, {26, 48}, {26, 24}, {2, 24}};

SprPart Piece(int x, int y, int32_t tex, int sx, int sy, int w, int h) { return {x, y, tex, sx, sy, w, h}; }

}  // namespace

// Without a tooltip group tip_ stays 0, and each later use tests for that. The position in hits_
// is also the icon number that PlaceIcon uses.
GntWin::GntWin() {
  if (cTips && cTips->Create(&tip_, kTipGroup) != 0) tip_ = 0;
  if (cHitAreaMan)
    for (int i = 0; i < kHitAreas; ++i) {
      int32_t h = 0;
      if (cHitAreaMan->Create(&h) != 0) break;  // the pool is full: fewer icons get tooltips
      hits_.push_back(h);
    }
}

// The tooltip group goes first, because its items name the hit areas deleted after it.
GntWin::~GntWin() {
  if (tip_ && cTips) cTips->Delete(&tip_);
  if (cHitAreaMan)
    for (int32_t& h : hits_) cHitAreaMan->Delete(&h);
}

// The blank photo's corner is set first and stays for an id that has no row, so the caller always
// gets a usable source.
void GntWin::PhotoSource(int id, int stage, int* x, int* y) {
  *x = kNoPhotoX;
  *y = kNoPhotoY;
  for (const PhotoRow& r : kPhotos)
    if (r.id == id) {
      *x = stage < 1 ? r.x0 : r.x1;
      *y = stage < 1 ? r.y0 : r.y1;
    }
}

int GntWin::Open(WinOpenParam& p) {
  SetOpenParam(p);
  for (auto& list : people_) list.clear();
  first_ = {0, 0};
  if (cCharaMan)
    for (int id = 0x6601; id <= 0x660F; ++id) {
      Tomodachi* f = nullptr;
      if (id == 0x6609 || cCharaMan->GetFriend(id, &f) != 0 || !f) continue;
      // A person goes into one list at most. GetLf() == 1 decides for the lovers' list without
      // asking IsMet; the rest must have been met to count as friends. The lists keep id order,
      // and people beyond kListSize are left out.
      if (f->GetLf() == 1) {
        if (people_[1].size() < kListSize) people_[1].push_back(id);
      } else if (f->IsMet() == 1 && people_[0].size() < kListSize) {
        people_[0].push_back(id);
      }
    }
  tex_.Load("win_gnt");
  photo_.Load("photo");
  OpenFixed(kX, kY, kW, kH);
  page_ = kProfile;
  detail_ = 0;
  SetMovePolicy(MovePolicy::PartsOnly);
  // The frame starts without pieces; SwitchTo points it at the table of the page shown.
  frame_ = &AddSprite(0);

  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kCloseId, 32, 0)) {
    c->SetSize(40, 24);
    c->SetImages(tex_, {832, 608, 872, 608, 872, 608, 832, 608});
  }
  for (int t = 0; t < 4; ++t)
    if (auto* b = parts.Add<WMparts_ImageButton>(kFirstTab + t, kTabs[t].x, 0)) {
      const Tab& tab = kTabs[t];
      b->SetSize(tab.w, 24);
      b->SetNormalImage(Piece(0, 4, tex_, 832, tab.src_y, tab.w, 20));
      b->SetDisabledImage(Piece(0, 4, tex_, 832, tab.src_y, tab.w, 20));
      b->SetHoverImage(Piece(0, 0, tex_, 832, tab.src_y, tab.w, 24));
      b->SetPressedImage(Piece(0, 0, tex_, 832, tab.src_y, tab.w, 24));
      b->SetSticky(1);
      if (t == 0) b->Latch();
    }
  BuildProfile();

  // The people pages: their frames and parts.
  for (int l = 0; l < 2; ++l) {
    const int dy = 240 * l;
    std::vector<SprPart>& table = tables_[static_cast<size_t>(kFriends + l)];
    // From top to bottom the pieces meet: a 16-pixel head from y 24, three entry rows of 152 from
    // y 40, then a foot at y 496. The entry texts and photos use the same step of 152, so these
    // have to change together.
    table = {Piece(32, 24, tex_, 480, dy, 416, 16),        Piece(32, 40, tex_, 480, 24 + dy, 416, 152),
             Piece(32, 192, tex_, 480, 24 + dy, 416, 152), Piece(32, 344, tex_, 480, 24 + dy, 416, 152),
             Piece(32, 496, tex_, 480, 184 + dy, 416, 32), Piece(448, 24, tex_, 904 + 16 * l, 0, 8, 512),
             Piece(32, 528, tex_, 472, 224 + dy, 424, 8)};
  }
  static const WinPartSpec kPeopleLayout[] = {
      {kPrevPeopleId, kPartImageButton, 360, 496, 24, 24, WinSheet::Own, 936, 448, 960, 448, 960, 448, 984, 448},
      {kNextPeopleId, kPartImageButton, 392, 496, 24, 24, WinSheet::Own, 936, 480, 960, 480, 960, 480, 984, 480},
      {kMonthTitleId, kPartImageButton, 104, 32, 176, 40, WinSheet::Own},
      {kMonthNumberId, kPartImageButton, 56, 24, 48, 48, WinSheet::Own},
      {kPrevMonthId, kPartImageButton, 368, 40, 24, 24, WinSheet::Own, 936, 512, 960, 512, 960, 512, 984, 512},
      {kNextMonthId, kPartImageButton, 400, 40, 24, 24, WinSheet::Own, 936, 544, 960, 544, 960, 544, 984, 544},
  };
  // The first two rows of the layout are the people arrows; the other four belong to the calendar
  // and are built further down. The month title and number have no source here because
  // DrawCalendar picks their pictures.
  WinBuildParts(parts, std::span(kPeopleLayout).first(2), tex_);
  if (auto* t = parts.Add<WMparts_StaticText>(kCounterId, 336, 500)) {
    t->AllocSize(64, 24);
    t->SetTextColor(kBlack);
  }
  for (int k = 0; k < 3; ++k)
    if (auto* t = parts.Add<WMparts_StaticText>(kFirstEntryId + k, 76, 60 + 152 * k)) {
      t->AllocSize(384, 128);
      t->SetFont(2);
      t->SetTextColor(kBlack);
    }
  if (auto* s = parts.Add<WMparts_ImageStrip>(kPhotosId, 100, 56)) s->SetCellCount(3);

  // The calendar page.
  tables_[kCalendar] = {Piece(32, 24, tex_, 48, 512, 424, 512)};
  if (cCalendar) {
    int d = 0;
    cCalendar->GetDate(&base_year_, &base_month_, &d);
  }
  offset_ = 0;
  max_offset_ = 3;
  // Near the end of the calendar there are fewer months left to look ahead. A count of 94 still
  // allows 3, 95 allows 2, 96 allows 1, and from 97 on only the current month can be shown.
  if (cCalendar && cCalendar->GetMonthCount() > 94) max_offset_ = 97 - cCalendar->GetMonthCount();
  if (max_offset_ < 0) max_offset_ = 0;
  WinBuildParts(parts, std::span(kPeopleLayout).subspan(2), tex_);
  const int cells[] = {kDayCells, kIconCells, 1, kHighlights};
  // The last two strips skip one id. All four share the origin 54, 90, so cell positions in
  // DrawCalendar count from there, and PlaceIcon has to add the same offset for its hit areas.
  for (int i = 0; i < 4; ++i)
    if (auto* s = parts.Add<WMparts_ImageStrip>(kDaysId + (i < 2 ? i : i + 1), 54, 90)) s->SetCellCount(cells[i]);
  if (auto* b = parts.Add<WMparts_ImageStrip>(kBindingId, 0, 0)) {
    b->SetCellCount(1);
    b->SetCell(0, Piece(0, 0, tex_, 0, 0, 48, 536));
  }
  ShowPage(page_);
  return 0;
}

// With detail_ set, the profile page uses only the first piece of its table. HideById takes 1 to
// hide and 0 to show, so each set gets 0 only on its own page. Tooltips work on the calendar
// alone, as the icons they describe exist nowhere else.
void GntWin::SwitchTo(int page) {
  std::vector<SprPart>& table = tables_[static_cast<size_t>(page)];
  const int n = page == kProfile && detail_ ? 1 : static_cast<int>(table.size());
  if (frame_) frame_->Point(table.empty() ? nullptr : table.data(), n);
  if (parts_) {
    const int list = page == kProfile ? 0 : page == kCalendar ? 2 : 1;
    auto show = [this](std::span<const int> ids, int flag) {
      for (int id : ids) parts_->HideById(id, flag);
    };
    show(kProfileParts, list == 0 ? 0 : 1);
    show(kPeopleParts, list == 1 ? 0 : 1);
    show(kCalendarParts, list == 2 ? 0 : 1);
  }
  if (tip_ && cTips) cTips->SetEnable(tip_, page == kCalendar ? 1 : 0);
}

// A page outside the four unlatches every tab and draws nothing, while page_ keeps its value, so a
// later Restore brings back the last real page.
int GntWin::ShowPage(int page) {
  const bool known = page >= kProfile && page <= kCalendar;
  if (known) page_ = page;
  for (int t = 0; t < 4 && parts_; ++t)
    if (auto* b = parts_->Find<WMparts_ImageButton>(kFirstTab + t)) {
      if (known && t == page) {
        b->Latch();
      } else {
        b->Unlatch();
      }
    }
  if (!known) return 0;
  SwitchTo(page);
  if (page == kProfile) {
    DrawProfile();
  } else if (page == kCalendar) {
    DrawCalendar();
  } else {
    DrawPeople();
  }
  return 0;
}

// Flag 0 latches the current tab and disables the others. OnActive follows tab clicks only while
// the stored flag is exactly 1.
int GntWin::SetTabsEnabled(int flag) {
  tabs_enabled_ = flag;
  if (flag == 0 && parts_)
    for (int t = 0; t < 4; ++t)
      if (auto* b = parts_->Find<WMparts_ImageButton>(kFirstTab + t)) {
        if (t == page_) {
          b->Latch();
        } else {
          b->SetEnable(0);
        }
      }
  return 0;
}

// Stores the range to frame and turns to its month if that is among the current one and the next
// four. The sum wraps at the year's end: from base month 11, January is found at k = 2, since (10
// + 2) % 12 + 1 = 1. Without a match offset_ stays as it was. Nothing is drawn until the next
// ShowPage, and a year of 0 means no highlight.
int GntWin::SetDate(int year, int month, int day, int count) {
  hl_year_ = year;
  hl_month_ = month;
  hl_day_ = day;
  hl_count_ = count;
  for (int k = 0; k <= 4; ++k)
    if ((base_month_ - 1 + k) % 12 + 1 == month) {
      offset_ = k;
      break;
    }
  return 0;
}

int GntWin::Restore() {
  if (parts_) parts_->RedrawAll();
  return ShowPage(page_);
}

// Null or empty text gives no lines. Every round moves on by at least one byte, so the loop ends
// even on broken text.
std::vector<std::string> GntWin::ProfileLines(const char* text) {
  std::vector<std::string> lines;
  for (const char* rest = text; rest && *rest;) {
    int len = WinBig5Cut(rest, kProfileLineBytes);
    if (len <= 0) len = 1;  // a stray lead byte stands alone rather than ending the text
    lines.emplace_back(rest, static_cast<size_t>(len));
    rest += len;
  }
  return lines;
}

void GntWin::DrawPeople() {
  if (!parts_) return;
  const int l = page_ == kLovers ? 1 : 0;
  const std::vector<int>& list = people_[static_cast<size_t>(l)];
  const int first = first_[static_cast<size_t>(l)];
  const int count = static_cast<int>(list.size());
  const int stage = DaughterParamValue(mp::kSchoolStage);
  auto* photos = parts_->Find<WMparts_ImageStrip>(kPhotosId);
  for (int k = 0; k < 3; ++k) {
    const int index = first + k;
    const int id = index < count ? list[static_cast<size_t>(index)] : 0;
    // The blank photo and an empty text come first, so a place without a person shows nothing left
    // over from the previous page.
    if (photos) photos->SetCell(k, Piece(0, 152 * k, photo_, kNoPhotoX, kNoPhotoY, 80, 56));
    auto* t = parts_->Find<WMparts_StaticText>(kFirstEntryId + k);
    if (t) t->Fill(nullptr);
    Tomodachi* f = nullptr;
    if (id == 0 || !cCharaMan || cCharaMan->GetFriend(id, &f) != 0 || !f || !t) continue;
    int sx = 0, sy = 0;
    PhotoSource(id, stage, &sx, &sy);
    if (photos) photos->SetCell(k, Piece(0, 152 * k, photo_, sx, sy, 80, 56));
    int age = 0, month = 0, day = 0;
    char blood[16] = {}, seiza[32] = {};
    f->GetAge(&age);
    f->GetBirthday(&month, &day);
    f->GetBloodName(blood);
    f->GetSeizaName(seiza);
    t->SetText(176, 0, WinFormat("%s %s", f->FamilyName(), f->GivenName()).c_str());
    t->SetText(312, 0, WinFormat(B5("%d歲"), age).c_str());
    t->SetText(l == 0 ? 216 : 224, 22, WinFormat(B5("%2d月%2d日"), month, day).c_str());
    t->SetText(212, 44, WinFormat(B5("%s型"), blood).c_str());
    t->SetText(288, 44, WinFormat(B5("%s座"), seiza).c_str());
    char text[512] = {};
    f->GetProfileText(text, sizeof text);
    int n = 0;
    for (const std::string& piece : ProfileLines(text)) t->SetText(16, 66 + 22 * n++, piece.c_str());
  }
  if (auto* c = parts_->Find<WMparts_StaticText>(kCounterId)) {
    c->Fill(nullptr);
    // Rounds up to whole pages of three: 7 people give 3 pages. For an empty list (0 - 1) / 3
    // truncates to 0, so the counter reads 1/1.
    c->SetText(0, 0, WinFormat("%d/%d", first / 3 + 1, (count - 1) / 3 + 1).c_str());
  }
  if (auto* b = parts_->Find<WMparts_ImageButton>(kPrevPeopleId)) b->SetEnable(first - 3 >= 0 ? 1 : 0);
  if (auto* b = parts_->Find<WMparts_ImageButton>(kNextPeopleId)) b->SetEnable(first + 3 < count ? 1 : 0);
}

// Puts one icon into the day cell and, if a hit area is left for its number, hangs the tooltip
// text on it. place indexes the four rows of kIconPlaces, so it must stay below 4. The caller
// passes its running count both as place and as the counter to raise, which sends each further
// icon of the day to the next place. If the strip is full, neither count moves.
void GntWin::PlaceIcon(int cell_x, int cell_y, int place, int source_x, const char* text, int* placed_in_cell) {
  // The strip holds 93 icons and the window 96 hit areas: past either, icons (or their tooltips) stop.
  auto* icons = parts_->Find<WMparts_ImageStrip>(kIconsId);
  if (!icons || icons_ >= icons->CellCount()) return;
  const int px = kIconPlaces[place][0], py = kIconPlaces[place][1];
  icons->SetCell(icons_, Piece(cell_x + px, cell_y + py, tex_, source_x, kDayIconY, kDayIconSize, kDayIconSize));
  if (icons_ < HitAreasMade() && cHitAreaMan) {
    const int32_t hit = hits_[static_cast<size_t>(icons_)];
    // The strip's cells count from its own corner, while the hit area also needs the window's
    // position and the strip's offset within it.
    cHitAreaMan->AddRect(hit, kX + 54 + cell_x + px, kY + 90 + cell_y + py, kDayIconSize, kDayIconSize);
    if (tip_ && cTips) cTips->AddItem(tip_, hit, text);
  }
  ++icons_;
  ++*placed_in_cell;
}

void GntWin::DrawCalendar() {
  if (!parts_) return;
  int m = base_month_ + offset_, y = base_year_;
  // One wrap is enough because the offset is far below 12: base month 11 with offset 3 gives 14,
  // which is month 2 of the next year.
  if (m > 12) {
    m -= 12;
    ++y;
  }
  const int f = m - 1;
  if (auto* b = parts_->Find<WMparts_ImageButton>(kMonthTitleId)) {
    // The month titles lie two to a row in the sheet: for April f is 3, so the source is x 656, y
    // 520. The same picture serves all four button states, so the title doesn't change under the
    // mouse.
    const SprPart title = Piece(0, 0, tex_, f % 2 ? 656 : 480, 480 + 40 * (f / 2), 176, 40);
    b->SetNormalImage(title), b->SetHoverImage(title), b->SetPressedImage(title), b->SetDisabledImage(title);
    b->Unlatch();
  }
  if (auto* b = parts_->Find<WMparts_ImageButton>(kMonthNumberId)) {
    // The month numbers lie seven to a row: October has f = 9, which is column 2 of the second
    // row, at x 576, y 768.
    const SprPart number = Piece(0, 0, tex_, 480 + 48 * (f % 7), 720 + 48 * (f / 7), 48, 48);
    b->SetNormalImage(number), b->SetHoverImage(number), b->SetPressedImage(number), b->SetDisabledImage(number);
    b->Unlatch();
  }
  if (auto* b = parts_->Find<WMparts_ImageButton>(kPrevMonthId)) b->SetEnable(offset_ > 0 ? 1 : 0);
  if (auto* b = parts_->Find<WMparts_ImageButton>(kNextMonthId)) b->SetEnable(offset_ < max_offset_ ? 1 : 0);

  auto* days = parts_->Find<WMparts_ImageStrip>(kDaysId);
  auto* icons = parts_->Find<WMparts_ImageStrip>(kIconsId);
  auto* today = parts_->Find<WMparts_ImageStrip>(kTodayId);
  auto* marks = parts_->Find<WMparts_ImageStrip>(kHighlightId);
  if (!days || !icons || !today || !marks) return;
  icons->ClearCells();
  days->ClearCells();
  // The icon count, the tooltip items and the hit areas start over together. As they share one
  // index, leaving any of them would attach the last month's texts or rectangles to new icons.
  icons_ = 0;
  if (tip_ && cTips) cTips->Clear(tip_);
  if (cHitAreaMan)
    for (int32_t h : hits_) cHitAreaMan->Clear(h);
  // Size 0 hides the today frame and the highlight frames; SetCell gives a size back only to those
  // this month needs.
  today->SetCellSize(0, 0, 0);
  for (int i = 0; i < kHighlights; ++i) marks->SetCellSize(i, 0, 0);

  const int start = hl_year_ != 0 ? Calendar::GetDayIndex(hl_year_, hl_month_, hl_day_) : 0;
  int ty = 2001, tm = 4, td = 8;
  if (cCalendar) cCalendar->GetDate(&ty, &tm, &td);
  int weekday = 0, length = 0;
  if (cCalendar) cCalendar->GetMonthInfo(y, m, &weekday, &length);
  // The remainder turns a weekday of 7 into column 0, the column whose digits are drawn like those
  // of holidays.
  const int w0 = weekday % 7;
  const int first_index = Calendar::GetDayIndex(y, m, 1);
  int r = 0, cell = 0, marked = 0;
  for (int d = 1; d <= length; ++d) {
    // With w0 = 3, day 1 stands in column 3 and day 5 in column 0. The row goes up only after
    // column 6 is done, at the end of the loop.
    const int c = (d + w0 - 1) % 7;
    const int ox = 56 * c, oy = 72 * r;
    int flags = 0;
    if (cCalendar) cCalendar->GetSpecialDay(y, m, d, &flags);
    const int digit_y = c == 0 || (flags & (kDayHoliday | kDaySubstitute)) ? 976 : 992;
    // Every day uses two cells, so day 5 is written 05, with its digits taken from x 480 and x
    // 560.
    days->SetCell(cell++, Piece(ox + 2, oy + 6, tex_, 480 + 16 * (d / 10), digit_y, 16, 16));
    days->SetCell(cell++, Piece(ox + 10, oy + 6, tex_, 480 + 16 * (d % 10), digit_y, 16, 16));

    int placed = 0;
    YoteiEntry first{};
    if (cSchMan) cSchMan->Yotei().GetEntry(y, m, d, &first);
    const bool contest = std::strncmp(first.name, "ee130", 5) == 0;
    // In the current month, days before today get no job or lesson icon, and neither does a day
    // whose first entry is the contest. Appointments, birthdays and the other types below are not
    // bound by this test.
    if ((offset_ > 0 || d >= td) && !contest) {
      bool has_job = false, has_lesson = false;
      int lesson_code = 0;
      std::string job = DayAppointmentText(4, y, m, d, nullptr, &has_job);
      std::string lesson = DayAppointmentText(3, y, m, d, &lesson_code, &has_lesson);
      int plan[3] = {};
      if (cSchMan) cSchMan->GetPlanOfDate(y, m, d, &plan[0], &plan[1], &plan[2]);
      // An appointed job keeps its own text and also suppresses the lesson icon. Lesson codes 2910
      // to 2919 work the other way: 2915 / 10 is 291, so no planned lessons are added, and with
      // such an appointment the job icon is left out.
      if (!has_job) DayAppendPlanNames(job, plan, 3, 1000);
      if (lesson_code / 10 != 291) DayAppendPlanNames(lesson, plan, 3, 2000);
      const bool job_shown = !(has_lesson && lesson_code >= 2910 && lesson_code <= 2919) && !job.empty();
      const bool lesson_shown = !has_job && !lesson.empty();
      if (job_shown) PlaceIcon(ox, oy, placed, kDayIconJob, job.c_str(), &placed);
      if (lesson_shown) PlaceIcon(ox, oy, placed, kDayIconLesson, lesson.c_str(), &placed);
    }
    bool has_date = false;
    const std::string date = DayAppointmentText(1, y, m, d, nullptr, &has_date);
    if (has_date) PlaceIcon(ox, oy, placed, kDayIconDate, date.c_str(), &placed);
    const std::string birthdays = DayBirthdayText(m, d);
    if (!birthdays.empty()) PlaceIcon(ox, oy, placed, kDayIconBirthday, birthdays.c_str(), &placed);
    // At most four icons can be placed before this point, one each for job, lesson, date and
    // birthday, so the test keeps place inside kIconPlaces. The remaining types share one icon,
    // and the first one found takes it.
    if (placed < 4)
      for (int type : {2, 5, 6}) {
        bool has = false;
        const std::string other = DayAppointmentText(type, y, m, d, nullptr, &has);
        if (!has) continue;
        PlaceIcon(ox, oy, placed, kDayIconOther, other.c_str(), &placed);
        break;
      }

    // Month and day are enough without the year, because the months that can be shown span less
    // than a year.
    if (m == tm && d == td) today->SetCell(0, Piece(ox - 2, oy - 2, tex_, 816, 824, 56, 72));
    // Day indexes run on across months, so the range test is plain arithmetic. The end is
    // exclusive: a count of 1 frames the start day alone.
    const int index = first_index + d - 1;
    // Only days of the highlight's own month are framed: a range that runs on into the next month
    // frames nothing there.
    if (hl_year_ != 0 && m == hl_month_ && marked < kHighlights && index >= start && index < start + hl_count_)
      marks->SetCell(marked++, Piece(ox - 2, oy - 2, tex_, 816, 896, 56, 72));
    if (c == 6) ++r;
  }
  // Blank cells after the last day, up to the end of the sixth row.
  for (int n = length; n < length + 14; ++n) {
    // n counts days from 0, so the first blank follows straight after the last day: with w0 = 3
    // and 30 days it falls in column 5. Fourteen blanks are the most ever needed, when a 28-day
    // month starts in column 0 and fills exactly four rows.
    const int c = (w0 + n) % 7;
    const int oy = 72 * r;
    // Column 0 has its own blank picture, and the two corners of the sixth row, at y 360, have
    // theirs.
    int sx = c == 0 ? 538 : 706;
    if (oy == 360 && c == 0) sx = 594;
    if (oy == 360 && c == 6) sx = 762;
    days->SetCell(cell++, Piece(56 * c, oy, tex_, sx, 898, 56, 72));
    if (c == 6) {
      ++r;
      if (oy >= 360) break;
    }
  }
  // Blank cells before day 1.
  for (int c = 0; c < w0; ++c) days->SetCell(cell++, Piece(56 * c, 0, tex_, c == 0 ? 482 : 538, 898, 56, 72));
}

void GntWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClick) {
    const int v = in.value;
    // The people arrows act only on a people page. On other pages l is 0, which keeps the count
    // below valid without meaning anything.
    const bool people = page_ == kFriends || page_ == kLovers;
    const size_t l = page_ == kLovers ? 1 : 0;
    const int count = static_cast<int>(people_[l].size());
    if (v >= kFirstTab && v < kFirstTab + 4) {
      if (tabs_enabled_ == 1) {
        ShowPage(v - kFirstTab);
        return;
      }
    } else if (v == kDetailId) {
      detail_ = !detail_;
      ShowPage(page_);
      return;
    } else if (v == kNextPeopleId || v == kPrevPeopleId) {
      const int step = v == kNextPeopleId ? 3 : -3;
      // Steps by whole pages of three and refuses to leave the list: with 7 people first_ can be
      // 0, 3 or 6. Each list remembers its own position.
      if (people && first_[l] + step >= 0 && first_[l] + step < count) {
        first_[l] += step;
        ShowPage(page_);
      }
      return;
    } else if (v == kNextMonthId || v == kPrevMonthId) {
      const int step = v == kNextMonthId ? 1 : -1;
      if (offset_ + step >= 0 && offset_ + step <= max_offset_) {
        offset_ += step;
        ShowPage(page_);
      }
      return;
    }
  }
  // Handled clicks have returned by now, so a right press in the same call as one of them does not
  // cancel the window.
  if (in.event == kPartEvClose || (PADgetMouse()->pressed & kPadMouseRight)) Cancel();
}

CV5_WIN_FACTORY(GntWin)
