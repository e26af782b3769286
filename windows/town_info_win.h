// TownInfoWin, the town information window (kind 11): the current issue's list of features and
// articles, each opening a tall picture scrolled with the bar, and the date box with its calendar
// cell for an entry that announces a date. The town scene reads the results and the selection's texts.
#pragma once
#include <memory>
#include <string>

#include "windows/base_win.h"
#include "windows/town_info.h"
#include "windows/win_owned_sheet.h"

class WinSprite;
class WMparts_CalendarCell;

class TownInfoWin : public StdWin {
 public:
  static constexpr int kX = 208, kY = 24, kW = 376, kH = 432;
  static constexpr int kCloseId = 1, kScrollId = 7, kCalendarId = 8;
  static constexpr int kWaitRelease = 33;

  int Main(WinInput& in) override;
  int Open(WinOpenParam& param) override;
  int SetDepth(int depth) override;
  int32_t GetTexture() const override { return tex_; }
  int Restore() override;

  int RefreshCalendar();
  // The selection's text B and text A (empty when absent), each cut to cap - 1 bytes.
  int GetSelection(char* text_b, char* text_a, size_t cap) const;

  TownInfo* Info() const { return info_.get(); }
  const TownInfoEntry& Selection() const { return selection_; }
  bool DateShown() const { return date_shown_ != 0; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void ShowDate(int flag);
  int ScrollPos() const;
  WMparts_CalendarCell* Cell() const;

  WinOwnedSheet tex_, gnt_;
  WinSprite* frame_ = nullptr;
  std::unique_ptr<TownInfo> info_;
  TownInfoEntry selection_;
  int date_shown_ = 0;
};
