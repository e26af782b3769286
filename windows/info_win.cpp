// The information labels.
#include "windows/info_win.h"

#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/win_text_texture.h"
#include "windows/wm_text.h"

namespace {
constexpr int kW = 168, kH = 40;
constexpr TpxColor kWhite{255, 255, 255, 255};
}  // namespace

int InfoWin::OpenLabel(const WinOpenParam& p, int x, int y, int pieces, int cells) {
  SetOpenParam(p);
  state_ = kWinOpening;
  x_ = x;
  y_ = y;
  w_ = kW;
  h_ = kH;
  backmost_ = 1;
  cells_ = cells;
  const int32_t tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  frame_ = &AddSprite(pieces);
  frame_->Piece(0) = {0, 0, tex, 0, 160, kW, kH};
  if (pieces > 1) frame_->Piece(1) = {144, 12, tex, 96, 240, 16, 16};
  frame_->SetDrawCount(1);
  WMpartsList& parts = MakeParts();
  if (auto* t = parts.Add<WMparts_StaticText>(kTextId, 0, 12)) {
    t->AllocSize(cells * 8, 16);
    t->SetTextColor(kWhite);
  }
  return 0;
}

WMparts_StaticText* InfoWin::TextPart() const { return parts_ ? parts_->Find<WMparts_StaticText>(kTextId) : nullptr; }

int InfoWin::SetText(const char* text) {
  text_.assign(text ? text : "", static_cast<size_t>(WinBig5Cut(text, kMaxText)));
  Draw();
  return 0;
}

int InfoWin::Restore() {
  Draw();
  return 0;
}

// The texture is cleared first, so that a shorter text leaves nothing of the one before; a text
// wider than the label starts at its left edge and is cut at its right.
void InfoWin::Draw() {
  if (WMparts_StaticText* t = TextPart()) t->SetCentredText(cells_, text_);
}
