// Mscsr, the cursor the game draws itself: a 32 x 32 sprite at layer 1 that follows the mouse and
// shows one of four shapes from the window-parts texture (the window manager asks for the shape).
#pragma once
#include <cstdint>

#include "core/spr.h"

class Mscsr {
 public:
  Mscsr();
  ~Mscsr();
  Mscsr(const Mscsr&) = delete;
  Mscsr& operator=(const Mscsr&) = delete;

  // 0, or 0xFFFF for a shape other than 1 to 4 (nothing changes).
  int SetType(int shape);
  int GetType() const { return shape_; }
  void Main();

  int32_t Sprite() const { return sprite_; }
  const SprPart& Part() const { return part_; }

 private:
  void ShowShape(int shape);
  int32_t sprite_ = 0;
  SprPart part_{};
  int32_t shape_ = 1;
};

extern Mscsr* cMscsr;  // null until created at start-up
