// Scripted input for tests: each frame's raw input (cursor position, buttons, wheel, keys down) goes
// the way the game's input goes, as messages taken from the queue into the platform input state, and
// then through the input layer's frame step (PADmain), so that code under test reads the real
// PadMouse and PadKeys records.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/grp_state.h"
#include "core/pad.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "support/button_edges.h"

// One frame of input as a device gives it.
struct RawInput {
  int x = 400, y = 300;
  int buttons = 0;            // kPadMouseLeft | kPadMouseRight | kPadMouseMiddle
  int wheel = 0;              // < 0 toward the user, > 0 away
  std::vector<uint8_t> keys;  // scan codes down (plat::kKeySpace, plat::kKeyLCtrl, ...)
};

class InputScript {
 public:
  // Fresh devices with nothing down and the cursor at (400, 300); the window counts as active, so
  // the keyboard is read.
  InputScript() {
    plat::Input().Reset();
    plat::ClearMessages();
    was_active_ = GRPstate().active;
    GRPstate().active = 1;
    EXPECT_EQ(PADinit(), 0);
    plat::PostMessage(plat::kMsgMouseMove, 400, 300);
    TakeMessages();
  }
  ~InputScript() {
    PADrelease();
    plat::Input().Reset();
    plat::ClearMessages();
    GRPstate().active = was_active_;
  }
  InputScript(const InputScript&) = delete;
  InputScript& operator=(const InputScript&) = delete;

  // One frame: the messages that turn the previous frame's input into this one, taken from the
  // queue, then PADmain.
  void Step(const RawInput& raw) {
    plat::PostMessage(plat::kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(raw.x)), raw.y);
    for (const ButtonEdge& e : ButtonEdges(buttons_, raw.buttons))
      plat::PostMessage(plat::kMsgMouseButton, e.button, e.down ? 1 : 0);
    buttons_ = raw.buttons;
    if (raw.wheel) plat::PostMessage(plat::kMsgMouseWheel, 0, raw.wheel < 0 ? -1 : 1);
    for (uint8_t k : keys_)
      if (std::find(raw.keys.begin(), raw.keys.end(), k) == raw.keys.end()) plat::PostMessage(plat::kMsgKeyUp, k);
    for (uint8_t k : raw.keys)
      if (std::find(keys_.begin(), keys_.end(), k) == keys_.end()) plat::PostMessage(plat::kMsgKeyDown, k);
    keys_ = raw.keys;
    TakeMessages();
    PADmain();
  }

 private:
  static void TakeMessages() {
    plat::Message m;
    while (plat::PeekMessage(&m)) {
    }
  }
  int buttons_ = 0;
  std::vector<uint8_t> keys_;
  int32_t was_active_ = 0;
};
