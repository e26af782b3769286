// The month-end report: a frame picture with the daughter's values of the month written into a text
// texture, each beside its change since the month's snapshot; after its first second a mouse release
// or Space closes it.
#pragma once
#include <array>
#include <cstdint>

#include "core/spr.h"
#include "scenes/scene_task.h"

class Tsks_sc_M_Seisan : public SceneTask {
 public:
  static constexpr int kX = 136, kY = 72, kLayer = 4;
  static constexpr int kTextSize = 512;
  static constexpr uint32_t kMinimumMs = 1000;

  ~Tsks_sc_M_Seisan() override;
  int GetCode() override { return 0x1F01; }
  int Main(Tsks* scheduler) override;
  // Draws the report into the text texture.
  int MakeText();

  int32_t TextTexture() const { return text_; }
  int32_t Sprite() const { return sprite_; }

 private:
  int32_t frame_ = 0;
  int32_t text_ = 0;
  int32_t sprite_ = 0;
  std::array<SprPart, 3> parts_{};
  uint32_t since_ = 0;
};
