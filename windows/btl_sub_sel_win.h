// BtlSubSelWin, the small list of a battle (kind 36): up to four rows with a scroll bar, filled by a
// mode: 1 the spells the daughter can cast now, 2 her performance skills, 3 her items for the battle,
// 16 observe or analyse, 32 talk or negotiate, 64 flee or let the enemy go. The rows slide open
// downwards; a click reports the row and its entry.
#pragma once
#include <array>
#include <string>

#include "windows/btl_slide_win.h"

class BtlSubSelWin : public BtlSlideWin {
 public:
  static constexpr int kX = 536, kY = 395, kW = 176, kRowH = 24;
  static constexpr int kRows = 4, kFirstRow = 10, kScrollId = 20;
  static constexpr int kMaxEntries = 32;
  enum Mode { kSpells = 1, kSkills = 2, kItems = 3, kObserve = 16, kTalk = 32, kEscape = 64 };

  // The block's mode fills the list.
  int Open(WinOpenParam& param) override;

  // Fills the entries for a mode, sizes the window and its scroll bar to them and draws the rows.
  int SetMode(int mode);
  // Draws the four rows from the scroll bar's position.
  int DrawRows();

  int Mode() const { return mode_; }
  int Count() const { return count_; }
  int Entry(int i) const { return i >= 0 && i < kMaxEntries ? entries_[static_cast<size_t>(i)] : 0; }
  int ScrollPos() const;
  // A row's text as drawn last (empty for a row that got none).
  std::string RowText(int row) const { return row >= 0 && row < kRows ? texts_[static_cast<size_t>(row)] : ""; }

 protected:
  int SlideLength() const override { return kRows * kRowH; }
  void PlaceAt(int a) override;
  void OnPick(WinInput& in) override;

 private:
  int mode_ = kSpells;
  int count_ = 0;
  std::array<int, kMaxEntries> entries_{};
  std::array<std::string, kRows> texts_;
};
