// The image strip.
#include "windows/wm_image_strip.h"

// Keeps its cells as the pieces of one sprite, which SetCellCount creates; the other cell methods
// check their index against its piece count and fail with 0xFFFF or a null pointer.
int WMparts_ImageStrip::SetHidden(int flag) {
  if (!hideable_) return 0;
  hidden_ = flag == 1;
  sprite_.Show(!hidden_);
  return 0;
}

int WMparts_ImageStrip::SetCellCount(int n) {
  if (n < 1) return 0xFFFF;
  const int r = CreateSprite(n);
  // A hide asked for earlier is applied again to the newly created sprite.
  if (hidden_) sprite_.Show(false);
  return r == 0 ? 0 : 0xFFFF;
}

int WMparts_ImageStrip::ClearCells() {
  if (CellCount() == 0) return 0xFFFF;
  for (int i = 0; i < CellCount(); ++i) sprite_.Piece(i) = SprPart{};
  return 0;
}

int WMparts_ImageStrip::SetCell(int index, const SprPart& piece) {
  if (index < 0 || index >= CellCount()) return 0xFFFF;
  sprite_.Piece(index) = piece;
  return 0;
}

int WMparts_ImageStrip::SetCellSize(int index, int w, int h) {
  if (index < 0 || index >= CellCount()) return 0xFFFF;
  SprPart& p = sprite_.Piece(index);
  // A negative size leaves that side as it is: (-1, 20) changes only the height.
  if (w >= 0) p.width = w;
  if (h >= 0) p.height = h;
  return 0;
}

const SprPart* WMparts_ImageStrip::Cell(int index) const {
  if (index < 0 || index >= CellCount()) return nullptr;
  return &sprite_.Piece(index);
}

CV5_PART_FACTORY(WMparts_ImageStrip)
