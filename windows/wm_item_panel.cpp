// The item row: drawing an item from the item manager and the hover, press and release.
#include "windows/wm_item_panel.h"

#include <cstdio>
#include <cstring>

#include "core/pad.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "windows/base_win.h"
#include "windows/win_man.h"

namespace {
// Shows one item as six sprite pieces. SetItem fills them from the item's record and then shows
// the row, or hides it for an unknown id. SetShowPrice and SetRate only store settings that the
// next SetItem draws with, so they belong before it. Main arms once the mouse is idle, then
// chooses the background each frame and reports the item on a release.
constexpr TpxColor kBlack{255, 0, 0, 0};
}  // namespace

void WMparts_ItemPanel::Setup() {
  w_ = 296;
  h_ = 32;
  text_.Alloc(256, 32, "WMparts_ItemPanel");
  CreateSprite(kPieces);
  TakeBackgrounds();
  sprite_.Piece(kBack) = normal_;
}

void WMparts_ItemPanel::TakeBackgrounds() {
  const int32_t tex = OwnerTexture();
  normal_ = {32, 0, tex, 40, 48, 280, 32};
  hover_ = {32, 0, tex, 40, 96, 280, 32};
  pressed_image_ = {32, 0, tex, 40, 144, 280, 32};
}

int WMparts_ItemPanel::SetItem(int id) {
  text_.Clear();
  item_ = id;
  const ItemRecord* rec = nullptr;
  if (!cItemMan || cItemMan->GetRecord(id, &rec) != 0 || !rec) {
    // A row that may not be hidden stays on screen, so the icon and count are also blanked by
    // size. The call still returns 0, and item_ keeps the unknown id.
    for (int p : {kIcon, kTens, kUnits}) sprite_.Piece(p).width = sprite_.Piece(p).height = 0;
    price_x_ = 0;
    return SetHidden(1);
  }
  const int32_t parts = cWinMan ? cWinMan->GetPartsTex() : 0;
  int ix = 0, iy = 0;
  cItemMan->GetIconCell(id, &ix, &iy);
  sprite_.Piece(kIcon) = {0, 0, cWinMan ? cWinMan->GetIconTex() : 0, ix, iy, 32, 32};
  int count = cItemMan->GetCount(id);
  if (count < 0) count = 0;
  // Digits are 8 pixels wide in the sheet: a count of 42 takes x 32 for the tens and 16 for the
  // units.
  sprite_.Piece(kTens) = {16, 16, parts, 8 * (count / 10 % 10), 240, 8, 16};
  sprite_.Piece(kUnits) = {24, 16, parts, 8 * (count % 10), 240, 8, 16};
  const bool worn = cMusume && cMusume->IsEquipped(id) == 1;
  sprite_.Piece(kEquipped) = {8, 16, parts, 80, 240, worn ? 8 : 0, worn ? 16 : 0};
  sprite_.Piece(kText) = {text_x_, 8, text_.Handle(), 0, 0, 256, 32};
  // If the owner had no sheet texture yet at Setup, the backgrounds are taken again here; Main
  // then puts them on the sprite.
  if (!normal_.texture) TakeBackgrounds();
  char name[128] = {};
  rec->GetName(name, sizeof name);
  text_.Draw(0, 0, name, font_, &kBlack);
  price_x_ = 0;
  if (show_price_) {
    char price[48];
    // The rate is a percentage and the division drops the fraction: a price of 55 at rate 50 shows
    // 27.
    std::snprintf(price, sizeof price, B5("%d元"), rec->GetPrice() * rate_ / 100);
    // Right-aligns the price at x 240, counting 7 pixels a byte. A three-digit price plus the
    // two-byte Big5 sign is 5 bytes, so it starts at 205.
    price_x_ = 240 - 7 * static_cast<int>(std::strlen(price));
    text_.Draw(price_x_, 0, price, font_, &kBlack);
  }
  return SetHidden(0);
}

int WMparts_ItemPanel::SetShowPrice(int flag) {
  show_price_ = flag == 1 ? 1 : 0;
  // The flag doubles as the font number, so name and price both change font when prices are shown.
  font_ = show_price_;
  text_x_ = show_price_ ? 44 : 48;
  return 0;
}

int WMparts_ItemPanel::SetRate(int percent) {
  rate_ = percent;
  // A positive rate also switches the price on; zero or less does not switch it off.
  if (percent > 0) SetShowPrice(1);
  return 0;
}

int WMparts_ItemPanel::SetHidden(int flag) {
  if (!hideable_) return 0;
  sprite_.Show(flag != 1);
  hidden_ = flag == 1 ? 1 : 0;
  return 0;
}

int WMparts_ItemPanel::Main(WinInput& in) {
  if (!enabled_ || hidden_) return 0;
  const PadMouse& m = *PADgetMouse();
  if (state_ == 0) {
    // Waiting for an idle mouse keeps a click begun before the row was ready from counting. The
    // row then stays armed, so later releases are reported too.
    if (m.drag_state == 0) state_ = 1;
    return 0;
  }
  SprPart back = normal_;
  if (MouseIn(in, 0, 0, 296, 32)) {
    back = (m.held & kPadMouseLeft) ? pressed_image_ : hover_;
    if (m.drag_state == 3) Report(in, kPartEvRow, item_);
  }
  sprite_.Piece(kBack) = back;
  return 0;
}

CV5_PART_FACTORY(WMparts_ItemPanel)
