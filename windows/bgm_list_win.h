// BgmListWin, the music room's list (kind 34): 12 title rows and a scroll bar over the music entries
// of the open album; a click on a title plays it through the album and ends the list.
#pragma once
#include <cstdint>

#include "windows/base_win.h"

class GalWin;
class WinSprite;

class BgmListWin : public StdWin {
 public:
  static constexpr int kX = 200, kY = 80, kW = 400, kH = 424;
  static constexpr int kRows = 12, kCloseId = 1, kScrollId = 10, kFirstRow = 100;

  int Open(WinOpenParam& param) override;
  int Move(int x, int y) override;
  int Restore() override { return Refresh(); }

  int Refresh();
  // The row texts as drawn (empty past the last entry).
  const char* RowText(int row) const;
  int32_t Texture() const { return tex_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  // The open album, or null when none is open (the list then shows empty rows and plays nothing).
  GalWin* Album() const;
  int ScrollPos() const;

  int32_t tex_ = 0;  // the album's sheet, borrowed
  WinSprite* sprite_ = nullptr;
  char rows_[kRows][48] = {};
};
