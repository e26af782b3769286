// WMparts_CalendarCell, one day of the calendar: its date digits over an ordinary or a red (holiday,
// Sunday) background, and up to four icons for the day's jobs, lessons, appointment, birthdays and other
// events, each with a tooltip; a left release over it reports the part.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "windows/wm_parts.h"

class WMparts_CalendarCell : public WMparts {
 public:
  static constexpr int kType = kPartCalendarCell;
  static constexpr int kWidth = 56, kHeight = 72;
  static constexpr int kIcons = 4;
  // The fixed tooltip groups of the four icon places (so one cell exists at a time).
  static constexpr int kFirstTipGroup = 12;

  ~WMparts_CalendarCell() override;
  void Setup() override;
  int Main(WinInput& in) override;
  // The sprite follows the window; the tooltip areas keep the place of the last refresh.
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;

  int SetTexture(int32_t texture);
  int SetDate(int year, int month, int day);
  // Rebuilds the background, digits, icons and tooltips for the date.
  int Refresh();

  int IconCount() const { return icons_; }
  const std::string& IconText(int i) const { return texts_[static_cast<size_t>(i)]; }
  const SprPart& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }
  int32_t IconTipGroup(int i) const { return tips_[static_cast<size_t>(i)]; }
  int32_t IconHitArea(int i) const { return hits_[static_cast<size_t>(i)]; }

 private:
  void AddIcon(int source_x, const std::string& text);

  std::array<SprPart, 3 + kIcons> pieces_{};
  std::array<std::string, kIcons> texts_;
  std::array<int32_t, kIcons> tips_{};
  std::array<int32_t, kIcons> hits_{};
  int32_t tex_ = 0;
  int year_ = 2001, month_ = 1, day_ = 1;
  int icons_ = 0;
  bool hidden_ = false;
};
