// GntWin (kind 12): the daughter's notebook, a fixed page with four tabs: her profile (with the
// parent's data as a second view), the friends and the lovers she has met three to a page, and a month
// calendar with icons and tooltips that looks up to three months ahead and can frame a range of days.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/spr.h"
#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class WinSprite;

class GntWin : public StdWin {
 public:
  static constexpr int kX = 168, kY = 32, kW = 472, kH = 536;
  enum Page : int { kProfile = 0, kFriends = 1, kLovers = 2, kCalendar = 3 };
  static constexpr int kCloseId = 1, kBindingId = 4, kFirstTab = 5;
  static constexpr int kPhotoPatchId = 10, kDataId = 11, kLinesId = 12, kDetailId = 13, kPhotoId = 14;
  static constexpr int kPrevPeopleId = 20, kNextPeopleId = 21, kCounterId = 22, kFirstEntryId = 23, kPhotosId = 26;
  static constexpr int kMonthTitleId = 30, kPrevMonthId = 31, kNextMonthId = 32, kDaysId = 33, kIconsId = 34;
  static constexpr int kMonthNumberId = 35, kTodayId = 36, kHighlightId = 37;
  static constexpr int kListSize = 16;
  static constexpr int kDayCells = 76, kIconCells = 93, kHighlights = 6, kHitAreas = 96;
  static constexpr int kTipGroup = 13;

  GntWin();
  ~GntWin() override;
  int Open(WinOpenParam& p) override;
  int Restore() override;

  // Makes the page current, latches its tab and draws it; another number only frees the tabs.
  int ShowPage(int page);
  int SetTabsEnabled(int flag);
  // The range of days to frame; a month from the base month to four after it becomes the shown one.
  int SetDate(int year, int month, int day, int count);

  int CurrentPage() const { return page_; }
  int Detail() const { return detail_; }
  int MonthOffset() const { return offset_; }
  int MaxOffset() const { return max_offset_; }
  const std::vector<int>& Friends() const { return people_[0]; }
  const std::vector<int>& Lovers() const { return people_[1]; }
  int FirstShown(int page) const { return page == kLovers ? first_[1] : first_[0]; }
  WinSprite* Frame() const { return frame_; }
  int32_t GetTexture() const override { return tex_; }
  int32_t PhotoTexture() const { return photo_; }
  int32_t DaughterPhoto() const { return daughter_photo_; }
  int32_t TipGroup() const { return tip_; }
  int IconsPlaced() const { return icons_; }
  int HitAreasMade() const { return static_cast<int>(hits_.size()); }
  // Where a friend's 80 x 56 photo lies in "photo" for the daughter's school stage.
  static void PhotoSource(int id, int stage, int* x, int* y);
  // A friend's profile text in lines of at most 52 bytes, each cut between two characters.
  static std::vector<std::string> ProfileLines(const char* text);

 protected:
  void OnActive(WinInput& in) override;

 private:
  void SwitchTo(int page);
  void DrawPeople();
  void DrawCalendar();
  void BuildProfile();
  void DrawProfile();
  void DrawDaughter();
  void DrawLines();
  void DrawParent();
  void PlaceIcon(int cell_x, int cell_y, int place, int source_x, const char* text, int* placed_in_cell);

  WinOwnedSheet tex_;
  WinOwnedSheet photo_;
  WinOwnedSheet daughter_photo_;
  WinSprite* frame_ = nullptr;
  std::array<std::vector<SprPart>, 4> tables_;
  int page_ = kProfile;
  int detail_ = 0;
  int tabs_enabled_ = 1;
  int base_year_ = 2001, base_month_ = 4;
  int offset_ = 0, max_offset_ = 3;
  int32_t tip_ = 0;
  std::vector<int32_t> hits_;
  std::array<std::vector<int>, 2> people_;  // friends, lovers
  std::array<int, 2> first_{};
  int hl_year_ = 0, hl_month_ = 0, hl_day_ = 0, hl_count_ = 0;
  int icons_ = 0;
};
