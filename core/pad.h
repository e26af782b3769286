// PAD, the input layer: once per frame it turns the keyboard and mouse state into PadKeys (held and
// auto-repeated key bits of the 14 keys the game reads, and the fast-forward bit) and PadMouse
// (client position, buttons, wheel and the left button's drag), which every interactive part reads.
#pragma once
#include <cstdint>

struct PadKeys {
  uint16_t held;
  uint16_t triggered;  // the first frame a key is down, then by auto-repeat
  int32_t counters[16];
};

struct PadMouse {
  int16_t x, y;  // client pixels; -5000 left of / above, 5000 at or beyond 800 / 600
  int16_t held;  // bit 0 left, 1 right, 2 middle; 0x100 wheel toward the user, 0x200 away
  int16_t previous_held;
  int16_t pressed;   // newly set bits of held
  int16_t released;  // 1 in the frame the left button went up after a drag
  int16_t repeat;    // bits 0-2 with auto-repeat
  int16_t counters[3];
  int16_t drag_state;  // 0 none, 1 went down, 2 still down, 3 went up
  int16_t dragging;
  int16_t drag_start_x, drag_start_y;
  int16_t drag_x, drag_y;
};

constexpr uint16_t kPadLCtrl = 0x0001;
constexpr uint16_t kPadRCtrl = 0x0002;
constexpr uint16_t kPadF1 = 0x0004;
constexpr uint16_t kPadF2 = 0x0008;
constexpr uint16_t kPadTab = 0x0010;
constexpr uint16_t kPadSpace = 0x0020;
constexpr uint16_t kPadEsc = 0x0040;
constexpr uint16_t kPadF12 = 0x0080;
constexpr uint16_t kPadPageUp = 0x0100;
constexpr uint16_t kPadFast = 0x0200;
constexpr uint16_t kPadReturn = 0x0800;
constexpr uint16_t kPadUp = 0x1000;
constexpr uint16_t kPadRight = 0x2000;
constexpr uint16_t kPadDown = 0x4000;
constexpr uint16_t kPadLeft = 0x8000;
constexpr int16_t kPadMouseLeft = 0x1;  // PadMouse button bits
constexpr int16_t kPadMouseRight = 0x2;
constexpr int16_t kPadMouseMiddle = 0x4;
constexpr int16_t kPadWheelToward = 0x100;
constexpr int16_t kPadWheelAway = 0x200;

// 0, or 0xFFFF after its box (captioned "PADinit") when a device could not be made.
int PADinit();
void PADrelease();
// 1 when the keyboard could not be read this frame, else 0.
int PADmain();
void PADkeyRepeat(int scan, uint16_t bit, int index);
PadKeys* PADgetKeys();
PadMouse* PADgetMouse();
