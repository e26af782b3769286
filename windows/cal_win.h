// CalWin, the calendar window (kind 3): the clock in the top-left corner that shows month, day and
// weekday as pictures rolling in when the date changes, the hours as ticks with a pointer, growth
// pictures per school term with a flash when a term begins, the curfew icon and a blinking hour span.
#pragma once
#include <cstdint>
#include <memory>

#include "windows/base_win.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

class ValueTrack;
class WMparts_ImageButton;
struct CalRow;

class CalWin : public StdWin, public CalHourSpan {
 public:
  // Pieces of the main sprite.
  static constexpr int kPieces = 43;
  static constexpr int kBackground = 0, kStrip = 1, kFirstTick = 2, kFirstSegment = 15, kCurfew = 28, kPointer = 29,
                       kFirstGrowth = 30, kMonthNew = 37, kMonthOld = 38, kDayNew = 39, kDayOld = 40, kWeekdayNew = 41,
                       kWeekdayOld = 42;
  // Parts: the tooltip buttons over the pointer and over the curfew icon.
  static constexpr int kPointerButton = 10, kCurfewButton = 11;
  // States of its own beside the common ones.
  static constexpr int kRolling = 4096, kHourRedraw = 4352;
  // Where hidden buttons go.
  static constexpr int kAway = 1024;

  CalWin();
  ~CalWin() override;

  int Main(WinInput& in) override;
  int Open(WinOpenParam& param) override;
  int Move(int x, int y) override;
  int SetActive(int flag) override;
  int Restore() override { return 0; }

  // Redraws date, growth, hours and curfew at once, without rolling (after a saved game was loaded).
  int Refresh();
  // 0: date changes show at once; any other value rolls them in.
  int SetAnimate(int v);
  int RefreshPolicyIcon();
  // Blinks the n hours from the current hour (held to the day's hours 8-21); the choice window's hints.
  int SetHourSpan(int n) override;

  const WinSprite& MainSprite() const { return *main_; }
  const WinSprite& TermSprite() const { return term_; }
  int TermFlash() const { return flash_; }
  int HighlightStart() const { return hl_start_; }
  int HighlightCount() const { return hl_count_; }

 protected:
  void OnActive(WinInput& in) override;

 private:
  struct Date {
    int month = 0, day = 0, weekday = 0, special = 0, term = 0;
  };
  static Date ReadDate();
  static int CurrentHour();
  SprPart& Piece(int i);
  void SetPiece(int i, const CalRow* row);  // null: not drawn
  void DrawGrowth(int term);
  void DrawRolls();
  void DrawHours();
  void StepRoll();
  void StepTermFlash();
  void StepHighlight();
  // The button over a picture of the sheet with the image (sx, sy) of its size; null row: away.
  void PlaceButton(WMparts_ImageButton* b, const CalRow* row, int sx, int sy) const;

  WinSprite* main_ = nullptr;  // owned by the base's sprite list
  WinSprite term_;
  int32_t tex_ = 0;
  Date shown_, old_;
  int shown_hour_ = -1;
  int animate_ = 1;
  int flash_ = 0;  // 0 idle, 1 requested, 2 running
  std::unique_ptr<ValueTrack> track_;
  int hl_start_ = 0, hl_count_ = 0;
  uint32_t stopwatch_ = 0;
  int month_c_ = 0, day_c_ = 0, weekday_c_ = 0;
};
