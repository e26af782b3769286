// WMparts_JLListCard, one lesson or job card of the weekly planner: its frame from the owner window's
// sheet (normal, under the mouse, picked), its texts (name, detail lines, hours and fee, kind) and an
// icon; a left release over it reports the card's schedule item.
#pragma once
#include <array>

#include "windows/win_text_texture.h"
#include "windows/wm_parts.h"

class WMparts_JLListCard : public WMparts {
 public:
  static constexpr int kType = kPartJLListCard;
  static constexpr int kWidth = 240, kHeight = 112;
  // States: waiting for all buttons up, active, just picked; any other value shows it picked.
  static constexpr int kWaiting = 0, kActive = 1, kJustPicked = 2, kSelected = 255;
  enum Background { kNormal, kHover, kPicked };

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int) override { return 0; }

  // Shows the schedule item; 0 (or an id the schedule manager does not know) leaves the card blank.
  int SetItem(int id);
  int SetState(int state);

  int Item() const { return item_; }
  int Hours() const { return hours_; }
  int State() const { return state_; }
  Background ShownBackground() const { return bg_; }
  int32_t TextTexture() const { return text_.Handle(); }
  const SprPart& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }

 private:
  void ShowBackground(Background b);
  WinTextTexture text_;
  std::array<SprPart, 4> pieces_{};
  Background bg_ = kNormal;
  int state_ = kWaiting;
  int item_ = 0;
  int hours_ = 0;
};
