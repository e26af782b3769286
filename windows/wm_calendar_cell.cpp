// The calendar cell: the day's pictures from the calendar sheet and its icons, rebuilt from the
// appointments, the week plan and the birthdays at each refresh.
#include "windows/wm_calendar_cell.h"

#include "core/hit_area.h"
#include "core/pad.h"
#include "core/tips.h"
#include "model/calendar.h"
#include "model/sch_man.h"
#include "windows/win_day_icons.h"

// Draws one day as a single sprite over the cell's own piece array: background, two digits, then
// the icons in use. Setup makes the tooltip and hit area handles; Refresh empties all icon places,
// reads the day again and refills them through AddIcon. SetDate and SetTexture only store their
// values, so a Refresh has to follow before they show.
CV5_PART_FACTORY(WMparts_CalendarCell)

namespace {
// Places are taken in order of arrival, not by kind: on a day without a job the lesson icon gets
// the first place, {4, 50}.
constexpr int kPlaces[WMparts_CalendarCell::kIcons][2] = {{4, 50}, {28, 50}, {28, 26}, {4, 26}};
constexpr int kVacationBits = kDaySummer | kDayWinter | kDaySpring;
}  // namespace

void WMparts_CalendarCell::Setup() {
  w_ = kWidth;
  h_ = kHeight;
  for (int i = 0; i < kIcons; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Handle 0 means none. The other methods test for it, so an icon whose handles failed is still
    // drawn, only without a tooltip.
    if (cTips && cTips->Create(&tips_[k], kFirstTipGroup + i) != 0) tips_[k] = 0;
    if (cHitAreaMan && cHitAreaMan->Create(&hits_[k]) != 0) hits_[k] = 0;
  }
  CreateSprite(0);
  sprite_.Point(pieces_.data(), 3);
}

WMparts_CalendarCell::~WMparts_CalendarCell() {
  for (int i = 0; i < kIcons; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (tips_[k] && cTips) cTips->Delete(&tips_[k]);
    if (hits_[k] && cHitAreaMan) cHitAreaMan->Delete(&hits_[k]);
  }
}

int WMparts_CalendarCell::SetTexture(int32_t texture) {
  tex_ = texture;
  return 0;
}

int WMparts_CalendarCell::SetDate(int year, int month, int day) {
  year_ = year;
  month_ = month;
  day_ = day;
  return 0;
}

int WMparts_CalendarCell::SetHidden(int flag) {
  hidden_ = flag == 1;
  sprite_.Show(!hidden_);
  return Refresh();
}

void WMparts_CalendarCell::AddIcon(int source_x, const std::string& text) {
  // An empty text means the day has nothing of this kind; it uses up no place, so the next icon
  // moves forward.
  if (text.empty() || icons_ >= kIcons) return;
  const size_t k = static_cast<size_t>(icons_);
  const int px = kPlaces[k][0], py = kPlaces[k][1];
  pieces_[3 + k] = {px, py, tex_, source_x, kDayIconY, kDayIconSize, kDayIconSize};
  texts_[k] = text;
  if (tips_[k] && hits_[k] && cTips && cHitAreaMan) {
    int wx = 0, wy = 0;
    OwnerPos(&wx, &wy);
    // The area needs the owner's position added to the cell's and the icon's: owner at 20, cell at
    // 100 and the second place give x 20 + 100 + 28 = 148.
    cHitAreaMan->AddRect(hits_[k], wx + x_ + px, wy + y_ + py, kDayIconSize, kDayIconSize);
    cTips->AddItem(tips_[k], hits_[k], text.c_str());
  }
  ++icons_;
}

int WMparts_CalendarCell::Refresh() {
  for (int i = 0; i < kIcons; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (tips_[k] && cTips) cTips->Clear(tips_[k]);
    if (hits_[k] && cHitAreaMan) cHitAreaMan->Clear(hits_[k]);
    pieces_[3 + k] = SprPart{};
    texts_[k].clear();
  }
  icons_ = 0;
  // The tips and areas are already cleared here, so a hidden cell leaves no tooltip behind.
  if (hidden_) {
    sprite_.Point(pieces_.data(), 3);
    return 0;
  }
  int flags = 0;
  if (cCalendar) cCalendar->GetSpecialDay(year_, month_, day_, &flags);
  // Vacation bits alone keep the ordinary background; one other bit is enough to turn it red.
  const bool red = (flags & ~kVacationBits) != 0;
  pieces_[0] = {0, 0, tex_, red ? 536 : 704, 824, kWidth, kHeight};
  // Both digits are always drawn: day 7 shows as 07, with source x 480 for the 0 and 592 for the
  // 7.
  const int tens = day_ / 10 % 10, units = day_ % 10;
  pieces_[1] = {4, 8, tex_, (30 + tens) * 16, 992, 16, 16};
  pieces_[2] = {12, 8, tex_, (30 + units) * 16, 992, 16, 16};

  int code = 0;
  bool has_job = false;
  std::string job = DayAppointmentText(4, year_, month_, day_, nullptr, &has_job);
  std::string lesson = DayAppointmentText(3, year_, month_, day_, &code);
  int cells[3] = {};
  if (cSchMan) cSchMan->GetPlanInfo(Calendar::GetWeekdayOf(year_, month_, day_), &cells[0], &cells[1], &cells[2]);
  // A job appointment takes the place of the planned jobs, which are added only when has_job
  // stayed false.
  if (!has_job) DayAppendPlanNames(job, cells, 3, 1000);
  // Appointment codes 2910 to 2919 keep the planned lessons out of the lesson text.
  if (code / 10 != 291) DayAppendPlanNames(lesson, cells, 3, 2000);
  AddIcon(kDayIconJob, job);
  AddIcon(kDayIconLesson, lesson);
  AddIcon(kDayIconDate, DayAppointmentText(1, year_, month_, day_));
  AddIcon(kDayIconBirthday, DayBirthdayText(month_, day_));
  // A place is left only if at least one of the four kinds above was empty. The first of types 2,
  // 5 and 6 with a text takes it, and the rest are not shown.
  if (icons_ < kIcons)
    for (int type : {2, 5, 6}) {
      const std::string other = DayAppointmentText(type, year_, month_, day_);
      if (other.empty()) continue;
      AddIcon(kDayIconOther, other);
      break;
    }
  // Only the filled places count, for example 5 pieces on a day with two icons.
  sprite_.Point(pieces_.data(), 3 + icons_);
  return 0;
}

int WMparts_CalendarCell::Main(WinInput& in) {
  if (!enabled_ || hidden_) return 0;
  if (PADgetMouse()->drag_state == 3 && MouseIn(in)) Report(in, kPartEvClick, id_, 1);
  return 0;
}
