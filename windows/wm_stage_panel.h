// WMparts_StagePanel, one adventure stage of the stage choice: the stage's picture and frame from the
// owner window's sheet (normal, under the mouse, picked) and its title with two lines of description;
// a left release over it reports the stage once, until the panel is rearmed.
#pragma once
#include <array>

#include "windows/win_text_texture.h"
#include "windows/wm_parts.h"

class WMparts_StagePanel : public WMparts {
 public:
  static constexpr int kType = kPartStagePanel;
  static constexpr int kWidth = 376, kHeight = 96;
  static constexpr int kStages = 5;
  // States: waiting for all buttons up, active, picked (until rearmed).
  static constexpr int kWaiting = 0, kActive = 1, kPicked = 2;
  enum Background { kNormal, kHover, kPickedLook };

  void Setup() override;
  int Main(WinInput& in) override;
  // The panel stays where it was made when its window moves, and on its layer.
  int Move(int, int) override { return 0; }
  int SetPriority(int) override { return 0; }
  int SetHidden(int flag) override;

  // Shows stage 1-5 (its picture and texts); 0xFFFF and nothing changed for any other number.
  int SetStage(int stage);
  // Lets the panel be picked again.
  int Rearm();

  int Stage() const { return stage_; }
  int State() const { return state_; }
  bool Hidden() const { return hidden_ != 0; }
  Background ShownBackground() const { return bg_; }
  int32_t TextTexture() const { return text_.Handle(); }
  const SprPart& Piece(int i) const { return pieces_[static_cast<size_t>(i)]; }
  // A stage's three texts (Big5): title and two lines; null outside 1-5.
  static const char* StageText(int stage, int line);

 private:
  void ShowBackground(Background b);
  WinTextTexture text_;
  std::array<SprPart, 3> pieces_{};  // picture, background, text
  Background bg_ = kNormal;
  int state_ = kWaiting;
  int stage_ = 0;
  int hidden_ = 0;
};
