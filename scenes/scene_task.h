// SceneTask: what every scene and sub-task shares on top of the task base. Each frame's Main first
// takes the frame's mouse and key records; a state the machine does not list (0xFFFF by convention)
// finishes the task, chaining a top-level scene to its successor.
#pragma once
#include <cstdint>

#include "core/pad.h"
#include "core/tsks_task.h"

class SceneTask : public Tsks_task {
 public:
  static constexpr int32_t kFinishing = 0xFFFF;

 protected:
  // Reads this frame's input records; call first in Main.
  void ReadInput();
  // The left button's press edge.
  bool Clicked() const { return mouse_ && (mouse_->pressed & kPadMouseLeft); }
  bool RightClicked() const { return mouse_ && (mouse_->pressed & kPadMouseRight); }
  // The left button went up this frame.
  bool Released() const { return mouse_ && mouse_->released; }
  // A key of the mask is held down (the fast-forward key kPadFast, ...).
  bool KeyHeld(uint16_t mask) const { return keys_ && (keys_->held & mask); }
  // A key of the mask was triggered this frame (Return kPadReturn, Space kPadSpace, ...).
  bool KeyHit(uint16_t mask) const { return keys_ && (keys_->triggered & mask); }
  // Chains to `next` (when not 0) and finishes: the scheduler deletes this task and creates the next
  // one in the following frame.
  int FinishTo(Tsks* scheduler, int next);
  // The frame clock in milliseconds.
  static uint32_t Now();

  PadMouse* mouse_ = nullptr;
  PadKeys* keys_ = nullptr;
};
