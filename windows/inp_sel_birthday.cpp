// The birthday panel: month and day cells, the length of the chosen month, the preview and OK.
#include "windows/inp_sel_birthday.h"

#include "model/calendar.h"

namespace {
constexpr int kCell = 32;
// The mark is 24 wide in a cell of 32, which is why Main places it 4 pixels in from the cell's
// corner.
constexpr int kMarkSx = 424, kMarkPressedSx = 448, kMarkSy = 256, kMark = 24;
constexpr int kOkX = 520, kOkY = 296, kOkW = 64, kOkH = 32;
constexpr int kPreviewX = 296, kPreviewY = 216;
constexpr int kLastRowX = 264, kLastRowY = 144;
}  // namespace

// Four months to a row: month 6 is column 1, row 1, at x 160, y 104.
void InpSelBirthday::MonthCell(int m, int* x, int* y) {
  *x = 120 + 8 + kCell * ((m - 1) % 4);
  *y = 32 + 40 + kCell * ((m - 1) / 4);
}

void InpSelBirthday::DayCell(int d, int* x, int* y) {
  // Ten days to a row would put 31 alone on a fourth row; it stands instead in an eleventh column
  // beside day 30, at x 592, y 136.
  if (d == 31) {
    *x = 264 + 328;
    *y = 32 + 104;
    return;
  }
  *x = 264 + 8 + kCell * ((d - 1) % 10);
  *y = 32 + 40 + kCell * ((d - 1) / 10);
}

void InpSelBirthday::NumberSource(int n, int* sx, int* sy) {
  // The number pictures are laid out like the day grid, with 31 again to the right of 30.
  if (n == 31) {
    *sx = 824;
    *sy = 248;
    return;
  }
  *sx = 504 + kCell * ((n - 1) % 10);
  *sy = 184 + kCell * ((n - 1) / 10);
}

// The year 2001 is no leap year, so February has 28 days and the 29th cannot be chosen.
int InpSelBirthday::LengthOf(int month) {
  if (month < 1 || month > 12) return 31;
  int length = 31;
  Calendar::GetMonthLength(2001, month, &length);
  return length;
}

// Pieces given zero size stay unseen until a choice or the pointer sizes them: the marks, the OK
// button, the zodiac and the chosen numbers.
int InpSelBirthday::Create(int32_t panel_texture) {
  panel_tex_ = panel_texture;
  const int32_t t = panel_tex_;
  picker_.Create(kLayer, 0, 0, kPickerPieces);
  picker_.Piece(kMonthPanel) = {120, 32, t, 864, 0, 144, 144};
  picker_.Piece(kDayPanel) = {264, 32, t, 496, 0, 368, 144};
  picker_.Piece(kMonthHighlight) = {0, 0, t, kMarkSx, kMarkSy, 0, 0};
  picker_.Piece(kDayHighlight) = {0, 0, t, kMarkSx, kMarkSy, 0, 0};
  picker_.Piece(kMonthCover) = {120, 32, t, 864, 144, 144, 144};
  picker_.Piece(kDayCover) = {264, 32, t, 496, 144, 328, 112};
  picker_.Piece(kLastDayRow) = {kLastRowX, kLastRowY, t, 496, 256, 368, 32};
  picker_.Piece(kOk) = {kOkX, kOkY, t, 128, 768, 0, 0};
  picker_.Piece(kOkHover) = {kOkX, kOkY, t, 0, 800, 0, 0};
  picker_.Piece(kOkLabel) = {kOkX, kOkY, t, 192, 768, 0, 0};

  preview_.Create(kLayer, kPreviewX, kPreviewY, kPreviewPieces);
  preview_.Piece(kPreviewBack) = {0, 0, t, 0, 112, 208, 112};
  preview_.Piece(kZodiac) = {152, 40, IconTex(), 0, 128, 0, 0};
  preview_.Piece(kChosenMonth) = {40, 40, t, 0, 0, 0, 0};
  preview_.Piece(kChosenDay) = {88, 40, t, 0, 0, 0, 0};
  return 0;
}

// State 0 clears the choice, 1 takes input and 2 reports. A click on OK only sets state 2, so the
// caller gets the date from the following call, and from each one after it.
int InpSelBirthday::Main(int* month, int* day) {
  if (state_ == 0) {
    month_ = day_ = 0;
    state_ = 1;
  } else if (state_ == 2) {
    if (month) *month = month_;
    if (day) *day = day_;
    return kInpSelDecided;
  }
  if (!picker_.Exists() || !preview_.Exists()) return 0;

  SprPart& month_mark = picker_.Piece(kMonthHighlight);
  SprPart& day_mark = picker_.Piece(kDayHighlight);
  // Both marks are rebuilt in each call, so one vanishes once the pointer leaves its cell.
  Hide(month_mark);
  Hide(day_mark);
  const int mark_sx = Held() ? kMarkPressedSx : kMarkSx;
  int over_month = 0, over_day = 0;
  for (int m = 1; m <= 12 && !over_month; ++m) {
    int x, y;
    MonthCell(m, &x, &y);
    if (!MouseIn(x, y, kCell, kCell)) continue;
    over_month = m;
    month_mark = {x + 4, y + 4, panel_tex_, mark_sx, kMarkSy, kMark, kMark};
  }
  // Days past the month's end get neither mark nor click: in February the loop stops at 28.
  const int length = LengthOf(month_);
  for (int d = 1; d <= length && !over_day; ++d) {
    int x, y;
    DayCell(d, &x, &y);
    if (!MouseIn(x, y, kCell, kCell)) continue;
    over_day = d;
    day_mark = {x + 4, y + 4, panel_tex_, mark_sx, kMarkSy, kMark, kMark};
  }

  // The button's width doubles as the flag that it is shown; before that its area does not react.
  const bool ok_shown = picker_.Piece(kOk).width != 0;
  const bool over_ok = ok_shown && MouseIn(kOkX, kOkY, kOkW, kOkH);
  SprPart& hover = picker_.Piece(kOkHover);
  hover.width = over_ok ? kOkW : 0;
  hover.height = over_ok ? kOkH : 0;

  if (!Released()) return 0;
  if (over_ok) {
    if (month_ && day_) state_ = 2;
  } else if (over_month) {
    ChooseMonth(over_month);
  } else if (over_day) {
    ChooseDay(over_day);
  }
  return 0;
}

void InpSelBirthday::ChooseMonth(int m) {
  month_ = m;
  const int length = LengthOf(m);
  // The row is cut after the last day: 28 days give 264 pixels, 30 give 328 and 31 give 360.
  picker_.Piece(kLastDayRow).width = 8 + kCell * (length - 20);
  SprPart& chosen = preview_.Piece(kChosenMonth);
  NumberSource(m, &chosen.src_x, &chosen.src_y);
  chosen.width = chosen.height = kCell;
  // With day 31 chosen, a change to February picks the 28th. month_ is already set, so ChooseDay
  // accepts it, and it also refreshes the zodiac and OK, hence the return.
  if (day_ > length) {
    ChooseDay(length);  // the day clamped to the new month
    return;
  }
  UpdateZodiac();
  ShowOkWhenReady();
}

void InpSelBirthday::ChooseDay(int d) {
  // A day may be chosen before any month; ChooseMonth then clamps it if needed.
  if (month_ && d > LengthOf(month_)) return;
  day_ = d;
  SprPart& chosen = preview_.Piece(kChosenDay);
  NumberSource(d, &chosen.src_x, &chosen.src_y);
  chosen.width = chosen.height = kCell;
  UpdateZodiac();
  ShowOkWhenReady();
}

void InpSelBirthday::UpdateZodiac() {
  if (!month_ || !day_) return;
  int sign = 1;
  Calendar::GetZodiac(month_, day_, &sign);
  SprPart& z = preview_.Piece(kZodiac);
  // Signs count from 1, so sign 3 is taken from x 64 of the icon sheet.
  z = {152, 40, IconTex(), kCell * (sign - 1), 128, kCell, kCell};
}

void InpSelBirthday::ShowOkWhenReady() {
  // Needs both choices, and does nothing once the button has its size.
  if (!month_ || !day_ || picker_.Piece(kOk).width != 0) return;
  picker_.Piece(kOk).width = picker_.Piece(kOkLabel).width = kOkW;
  picker_.Piece(kOk).height = picker_.Piece(kOkLabel).height = kOkH;
}
