// SchWin, the weekly planner (kind 7): Monday to Saturday by three time slots, filled by picking a
// lesson or job card and clicking a cell; an eraser, a reset to the current plan, tabs for lessons
// and jobs, and four money labels beside it. Every change goes straight to the schedule manager.
#pragma once
#include <array>
#include <cstdint>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"
#include "windows/win_sprite.h"

class WMparts_JLListCard;

class SchWin : public StdWin {
 public:
  static constexpr int kX = 208, kY = 16, kW = 544, kH = 416;
  static constexpr int kDays = 6, kSlots = 3, kCell = 56;
  static constexpr int kGridX = 72, kGridY = 56;
  static constexpr int kLessons = 1, kJobs = 2;
  static constexpr int kEraser = 4000;
  // Parts.
  static constexpr int kClose = 1, kEraseButton = 102, kBackButton = 103, kLessonTab = 104, kJobTab = 105,
                       kHeader = 109, kFirstCard = 200, kCards = 3, kScroll = 299;
  static constexpr int kMaxList = 22;
  static constexpr int kLabels = 4;

  SchWin();

  int Open(WinOpenParam& param) override;
  int Close() override;
  int SetActive(int flag) override;
  int SetDepth(int depth) override;
  int32_t GetTexture() const override { return tex_; }
  int Restore() override;

  // Places an item (4000 erases) at day 1-6, slot 0-2 of the plan copy; 0xffff when refused.
  int Place(int item, int day, int slot);
  // 1 when every one of the n cells from (day, slot) may be overwritten.
  bool Fits(int day, int slot, int n) const;

  static int CellId(int day, int slot) { return 10 * day + slot; }
  int Cell(int day, int slot) const { return plan_[static_cast<size_t>(day - 1)][static_cast<size_t>(slot)]; }
  int Mode() const { return mode_; }
  int Selected() const { return selected_; }
  int SelectedLength() const { return sel_len_; }
  int ListCount() const { return count_; }
  int ListItem(int i) const { return i >= 0 && i < count_ ? list_[static_cast<size_t>(i)] : 0; }
  int32_t Label(int i) const { return labels_[static_cast<size_t>(i)]; }
  const WinSprite& Cursor() const { return cursor_; }

 protected:
  void OnActive(WinInput& in) override;
  bool OnClosing() override;

 private:
  void ReadPlan(bool with_appointments);
  void WritePlan() const;
  void WriteAndTotal();
  void RefreshCards();
  void RefreshCells();
  void FetchList();
  void SwitchMode(int m);
  int ScrollPos() const;
  void ClearCell(int day, int slot);
  // The slot moved left so that n cells from it stay within the day.
  static int FitSlot(int slot, int n) { return slot + n > kSlots ? kSlots - n : slot; }
  void Hover(int id);
  void HideCursor();

  WinOwnedSheet tex_, tex2_;
  WinSprite* frame_ = nullptr;
  std::array<int32_t, kLabels> labels_{};
  int money_at_open_ = 0;
  std::array<int, kMaxList> list_{};
  int count_ = 0;
  std::array<int, 3> scroll_mem_{};  // by mode
  std::array<int, 3> sel_mem_{};     // by mode
  std::array<std::array<int, kSlots>, kDays> plan_{};
  int selected_ = 0;
  int sel_len_ = 2;
  WinSprite cursor_;
  std::array<SprPart, 6> cursor_images_{};
};
