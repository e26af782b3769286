// The scene backdrop's picture, sprite and fade.
#include "scenes/scene_backdrop.h"

#include <algorithm>

#include "core/tpx.h"
#include "core/tpx_load.h"

// Shows one picture as a sprite that starts black; Shade then brightens or darkens it a step per
// call, and the destructor releases the sprite before the texture it draws from.
SceneBackdrop::SceneBackdrop(const char* picture) {
  TPXload(&texture_, picture);
  part_ = SprPart{0, 0, texture_, 0, 0, 800, 600};
  SprRec desc = SPRdesc(128, 0, 0, &part_);
  desc.red = desc.green = desc.blue = 0;  // starts black
  SPRcreate(&sprite_, &desc);
}

SceneBackdrop::~SceneBackdrop() {
  SPRrelease(&sprite_);
  TPXrelease(texture_);
}

bool SceneBackdrop::Shade(int delta) {
  SprRec* s = nullptr;
  if (SPRgetPtr(sprite_, &s) != 0 || !s) return true;
  // Blue stands for all three colours, since they are set together: 250 plus 16 stops at 255.
  const int level = std::clamp(s->blue + delta, 0, 255);
  s->red = s->green = s->blue = level;
  return level == 0 || level == 255;
}
