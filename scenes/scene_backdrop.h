// SceneBackdrop: a scene's full-screen picture (800x600 from the top left of its texture) as one sprite
// on layer 128, starting black, and its fade by colour steps to full colour and back to black.
#pragma once
#include <cstdint>

#include "core/spr.h"

class SceneBackdrop {
 public:
  explicit SceneBackdrop(const char* picture);
  ~SceneBackdrop();
  SceneBackdrop(const SceneBackdrop&) = delete;
  SceneBackdrop& operator=(const SceneBackdrop&) = delete;

  // Moves red, green and blue by delta (clamped to 0-255); true once they stand at 0 or 255, and at once
  // when there is no sprite.
  bool Shade(int delta);
  int32_t Texture() const { return texture_; }

 private:
  int32_t texture_ = 0;
  int32_t sprite_ = 0;
  SprPart part_{};
};
