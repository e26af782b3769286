// The image strip: one sprite showing any number of image cells (frames, gauges, icons, plates).
// It has no sprite until its cell count is set; moves and hides before that are only remembered.
#pragma once
#include "windows/wm_parts.h"

class WMparts_ImageStrip : public WMparts {
 public:
  static constexpr int kType = kPartImageStrip;

  int Main(WinInput&) override { return 0; }
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPos(int x, int y) override { return PlaceSprite(x, y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;

  int SetCellCount(int n);
  int ClearCells();
  int SetCell(int index, const SprPart& piece);
  int SetCellSize(int index, int w, int h);

  int CellCount() const { return sprite_.PieceCount(); }
  const SprPart* Cell(int index) const;

 private:
  bool hidden_ = false;
};
