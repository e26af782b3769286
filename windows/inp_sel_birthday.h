// InpSelBirthday, the registration's birthday panel: a month grid and a day grid (days limited by
// the month's length in 2001), a preview of the chosen month, day and zodiac sign, and an OK button
// shown once both are chosen.
#pragma once
#include <cstdint>

#include "windows/inp_sel_panel.h"
#include "windows/win_sprite.h"

class InpSelBirthday : public InpSelPanel {
 public:
  // Picker pieces.
  enum {
    kMonthPanel,
    kDayPanel,
    kMonthHighlight,
    kDayHighlight,
    kMonthCover,
    kDayCover,
    kLastDayRow,
    kOk,
    kOkHover,
    kOkLabel,
    kPickerPieces
  };
  // Preview pieces.
  enum { kPreviewBack, kZodiac, kChosenMonth, kChosenDay, kPreviewPieces };

  int Create(int32_t panel_texture);
  int Main(int* month, int* day);

  int State() const { return state_; }
  int Month() const { return month_; }
  int Day() const { return day_; }
  const WinSprite& Picker() const { return picker_; }
  const WinSprite& Preview() const { return preview_; }

  // Screen cells: month m (1-12), day d (1-31); the number picture of n (1-31) in the panel texture.
  static void MonthCell(int m, int* x, int* y);
  static void DayCell(int d, int* x, int* y);
  static void NumberSource(int n, int* sx, int* sy);

 private:
  static int LengthOf(int month);  // days of the month in 2001; 31 while none is chosen
  void ChooseMonth(int m);
  void ChooseDay(int d);
  void UpdateZodiac();
  void ShowOkWhenReady();

  int state_ = 0;
  int month_ = 0, day_ = 0;
  WinSprite picker_;
  WinSprite preview_;
};
