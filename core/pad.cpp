// The per-frame key and mouse records with auto-repeat, fast-forward, wheel and drag.
#include "core/pad.h"

#include <cstring>

#include "core/env.h"
#include "core/grp_state.h"
#include "core/message.h"
#include "platform/big5.h"
#include "platform/device_trace.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

using plat::InputDevice;

// Holds the input state in one static record that PADmain refreshes and that callers read through
// the pointers from PADgetKeys and PADgetMouse. PADinit clears it and creates the devices, the
// system object first. Each PADmain then reads the keys through PADkeyRepeat, derives the
// fast-forward bit from them, takes the cursor position, reads the buttons and finally works out
// the drag, which needs both position and buttons. The repeat counters and the drag carry over
// from frame to frame, so PADmain should run exactly once in each.
struct PadState {
  PadKeys keys;
  PadMouse mouse;
  uint8_t key_state[256];
  plat::MouseRead mouse_state;
};
PadState pad;

// Counted in frames, for keys and mouse buttons alike. One held down triggers in frame 1, then in
// frame 34, when the counter passes 33 and goes back to 30, and from there every 4 frames: 38, 42
// and so on.
constexpr int kRepeatFirst = 1;
constexpr int kRepeatAfter = 33;  // a counter beyond this is set back to kRepeatBack and triggers
constexpr int kRepeatBack = 30;

// In every row index is the bit's own position, which gives each key a separate counter: kPadUp is
// 0x1000, bit 12, counter 12.
struct KeyRow {
  uint8_t scan;
  uint16_t bit;
  int index;
};
// In the order the frame reads them.
constexpr KeyRow kKeys[] = {
    {plat::kKeyUp, kPadUp, 12},        {plat::kKeyDown, kPadDown, 14},  {plat::kKeyLeft, kPadLeft, 15},
    {plat::kKeyRight, kPadRight, 13},  {plat::kKeySpace, kPadSpace, 5}, {plat::kKeyEsc, kPadEsc, 6},
    {plat::kKeyTab, kPadTab, 4},       {plat::kKeyF12, kPadF12, 7},     {plat::kKeyReturn, kPadReturn, 11},
    {plat::kKeyPageUp, kPadPageUp, 8}, {plat::kKeyF1, kPadF1, 2},       {plat::kKeyF2, kPadF2, 3},
    {plat::kKeyLCtrl, kPadLCtrl, 0},   {plat::kKeyRCtrl, kPadRCtrl, 1},
};

// Each text must keep its single %X, which FailureBox fills with the code.
const char* SystemFailureText(uint32_t code) {
  switch (code) {
    case plat::kInputOutOfMemory: return B5("記憶體不足.(%X)");
    case plat::kInputGenericFailure: return B5("DirectInput系統內檢測到未知的錯誤.(%X)");
    case plat::kInputInvalidArgument: return B5("無效的參數回傳給了函數，或是目標呈現無法呼叫函數的狀態.(%X)");
    case plat::kInputOldVersion: return B5("此應用程式需要更新的DirectInput版本.(%X)");
    case plat::kInputBetaVersion: return B5("此應用程式乃是由不支援DirectInput的舊版本製作而成.(%X)");
    default: return B5("不明的錯誤.(%X)");
  }
}

void FailureBox(const char* format, uint32_t code) {
  // The boxes have no owner and show whatever the popup switch says.
  FormatMessage(format, code);
  ShowMessage(B5("PADinit"), MessageBuffer);
}

// The reverse of the order of creation. PADinit also calls it when only some of the devices were
// made.
void ReleaseAll() {
  plat::Input().Release(InputDevice::Mouse);
  plat::Input().Release(InputDevice::Keyboard);
  plat::Input().Release(InputDevice::System);
}

// The limits of 800 and 600 keep the returned coordinate within int16: 799 passes, 800 becomes
// 5000.
int16_t Clamp(int v, int limit) {
  if (v < 0) return -5000;
  if (v >= limit) return 5000;
  return static_cast<int16_t>(v);
}

}  // namespace

int PADinit() {
  std::memset(&pad, 0, sizeof pad);
  // The middle of the 800 x 600 picture, until the first PADmain reads the cursor.
  pad.mouse.x = 400;
  pad.mouse.y = 300;
  plat::InputState& in = plat::Input();
  // Create gives 0 on success, so a nonzero code enters the branch. Nothing needs releasing yet at
  // this point.
  if (uint32_t code = in.Create(InputDevice::System)) {
    FailureBox(SystemFailureText(code), code);
    return 0xFFFF;
  }
  if (uint32_t code = in.Create(InputDevice::Keyboard)) {
    FailureBox(B5("DirectInput硬體(鍵盤)的做成失敗了.(%X)"), code);
    ReleaseAll();
    return 0xFFFF;
  }
  in.Acquire(InputDevice::Keyboard);
  if (uint32_t code = in.Create(InputDevice::Mouse)) {
    FailureBox(B5("DirectInput硬體(滑鼠)的做成失敗了.(%X)"), code);
    ReleaseAll();
    return 0xFFFF;
  }
  in.Acquire(InputDevice::Mouse);
  return 0;
}

void PADrelease() { ReleaseAll(); }

void PADkeyRepeat(int scan, uint16_t bit, int index) {
  // Keeps scan inside key_state and index inside the 16 counters.
  if (scan < 0 || scan > 255 || index < 0 || index > 15) return;
  int32_t& counter = pad.keys.counters[index];
  if (pad.key_state[scan] & 0x80) {
    pad.keys.held |= bit;
    ++counter;
    if (counter == kRepeatFirst) pad.keys.triggered |= bit;
    if (counter > kRepeatAfter) {
      counter = kRepeatBack;
      pad.keys.triggered |= bit;
    }
  } else {
    // Letting go starts the count over, so the next press triggers at once.
    counter = 0;
  }
}

int PADmain() {
  plat::InputState& in = plat::Input();
  int result = 0;
  PadKeys& keys = pad.keys;
  // Built anew every frame; only the counters remember earlier ones.
  keys.held = keys.triggered = 0;

  // Keys are read only while the window is active; a missing keyboard (a failed PADinit) reads nothing.
  if (GRPstate().active && in.Exists(InputDevice::Keyboard)) {
    if (uint32_t code = in.ReadKeyboard(pad.key_state)) {
      FormatMessage("PADmain()->keyboard error %08Xh, (%d,%d)-(%d,%d)\n", code, 0, 0, 800, 600);
      plat::DebugTrace(MessageBuffer);
      in.Acquire(InputDevice::Keyboard);
      // Cleared so that a PADkeyRepeat call after the failed read finds no key down. The keyboard
      // is tried again next frame.
      std::memset(pad.key_state, 0, sizeof pad.key_state);
      result = 1;
    } else {
      for (const KeyRow& k : kKeys) PADkeyRepeat(k.scan, k.bit, k.index);
    }
  }

  // Mode 0 is fast while a Ctrl key is down. In mode 1 a Ctrl trigger flips the state between 0
  // and 1, and the bit is then set in every frame the state is 1, with no key held. This has to
  // follow the key reading above.
  if (EnvSettings[kEnvFastMode] == 0) {
    if (keys.held & (kPadLCtrl | kPadRCtrl)) keys.held |= kPadFast, keys.triggered |= kPadFast;
  } else if (EnvSettings[kEnvFastMode] == 1) {
    if (keys.triggered & (kPadLCtrl | kPadRCtrl))
      EnvSettings[kEnvFastState] = static_cast<int16_t>(1 - EnvSettings[kEnvFastState]);
    if (EnvSettings[kEnvFastState] == 1) keys.held |= kPadFast, keys.triggered |= kPadFast;
  }

  PadMouse& m = pad.mouse;
  int cx, cy;
  // The position comes from the window, not the mouse device, so it is updated even when that
  // device is missing.
  plat::GetCursorClientPos(&cx, &cy);
  m.x = Clamp(cx, 800);
  m.y = Clamp(cy, 600);

  if (in.Exists(InputDevice::Mouse)) {
    // When the read fails, held keeps its last value, so a single lost read does not end a drag.
    const uint32_t code = in.ReadMouse(&pad.mouse_state);
    if (code == 0) {
      const int16_t before = m.held;
      int16_t held = 0, repeat = 0;
      for (int b = 0; b < 3; ++b) {
        int16_t& counter = m.counters[b];
        if (pad.mouse_state.buttons[b] & 0x80) {
          held = static_cast<int16_t>(held | 1 << b);
          ++counter;
          if (counter == kRepeatFirst) repeat = static_cast<int16_t>(repeat | 1 << b);
          if (counter > kRepeatAfter) {
            counter = kRepeatBack;
            repeat = static_cast<int16_t>(repeat | 1 << b);
          }
        } else {
          counter = 0;
        }
      }
      // The wheel has no counter and never enters repeat; its bits show up in held and pressed
      // only.
      if (pad.mouse_state.wheel < 0) held |= kPadWheelToward;
      if (pad.mouse_state.wheel > 0) held |= kPadWheelAway;
      // The press edge against the previous frame's buttons, taken before they are replaced.
      m.pressed = static_cast<int16_t>(held & ~before);
      m.previous_held = before;
      m.held = held;
      m.repeat = repeat;
    } else if (code == plat::kInputLost || code == plat::kInputNotAcquired) {
      in.Acquire(InputDevice::Mouse);
    }
  }

  m.released = 0;
  // A press of three frames gives drag_state 1, 2, 2, then 3 with released set, then 0. In the
  // release frame drag_x and drag_y keep the last position at which the button was down.
  const bool left = m.held & 1;
  if (left && !m.dragging) {
    m.drag_start_x = m.drag_x = m.x;
    m.drag_start_y = m.drag_y = m.y;
    m.dragging = 1;
    m.drag_state = 1;
  } else if (left) {
    m.drag_x = m.x;
    m.drag_y = m.y;
    m.drag_state = 2;
  } else if (m.dragging) {
    m.dragging = 0;
    m.released = 1;
    m.drag_state = 3;
  } else {
    m.drag_state = 0;
  }
  return result;
}

PadKeys* PADgetKeys() { return &pad.keys; }
PadMouse* PADgetMouse() { return &pad.mouse; }
