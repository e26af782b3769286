// The item row: an item's icon, owned count, equipped sign, name and (optionally) price over a
// background from the owner window's sheet that lights on hover and press; a release on it reports
// the item.
#pragma once
#include "windows/win_text_texture.h"
#include "windows/wm_parts.h"

class WMparts_ItemPanel : public WMparts {
 public:
  static constexpr int kType = kPartItemPanel;
  enum Piece : int { kIcon = 0, kTens, kUnits, kBack, kText, kEquipped, kPieces };

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPos(int x, int y) override { return PlaceSprite(x, y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;

  int SetItem(int id);
  int SetShowPrice(int flag);
  int SetRate(int percent);

  int Item() const { return item_; }
  bool Hidden() const { return hidden_ != 0; }
  int32_t TextureHandle() const { return text_.Handle(); }
  // The x at which the price text was drawn (0 without a price).
  int PriceX() const { return price_x_; }

 private:
  void TakeBackgrounds();

  WinTextTexture text_;
  int state_ = 0;
  int item_ = 0;
  int rate_ = 100;
  int text_x_ = 48;
  int font_ = 0;
  int show_price_ = 0;
  int hidden_ = 0;
  int price_x_ = 0;
  SprPart normal_{}, hover_{}, pressed_image_{};
};
