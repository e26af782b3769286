// The text test: the texture, its text and the sprite that the keys move.
#include "scenes/tsks_c_test.h"

#include "core/fontset.h"
#include "core/task_registry.h"
#include "core/tpx.h"
#include "platform/big5.h"

// The constructor draws the text once into a texture shown by a single sprite; after that Main
// only shifts the sprite's record, 16 units a frame for each direction held.
CV5_TASK_FACTORY(Tsks_c_test)

Tsks_c_test::Tsks_c_test() {
  TPXcreate(&texture_, 256, 256, "Tsks_c_test");
  // The sprite's descriptor takes the address of part_, which as a member lives as long as the
  // task.
  part_ = SprPart{0, 0, texture_, 0, 0, 256, 256};
  const SprRec desc = SPRdesc(0, 0, 0, &part_);
  SPRcreate(&sprite_, &desc);
  if (cFontSet) {
    const char* text = B5("ABCㄅㄆㄇ實踐012");
    cFontSet->DrawText(texture_, 0, 0, 0, text);
    cFontSet->DrawText(texture_, 0, 0, 32, text);
  }
}

Tsks_c_test::~Tsks_c_test() {
  SPRrelease(&sprite_);
  TPXrelease(texture_);
}

int Tsks_c_test::Main(Tsks*) {
  ReadInput();
  SprRec* s = nullptr;
  if (SPRgetPtr(sprite_, &s) != 0 || !s || !keys_ || !mouse_) return 0;
  const uint16_t held = keys_->held;
  if (held & kPadLeft) s->x -= kMove;
  if (held & kPadRight) s->x += kMove;
  // Key and wheel together still move one step; opposite directions cancel out.
  if ((held & kPadUp) || (mouse_->held & kPadWheelAway)) s->y -= kMove;
  if ((held & kPadDown) || (mouse_->held & kPadWheelToward)) s->y += kMove;
  return 0;
}
