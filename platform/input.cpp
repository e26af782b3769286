// The keyboard and mouse state fed from events and the device stand-ins that read it.
#include "platform/input.h"

#include <cstring>

#include "platform/messages.h"

namespace plat {

// Keeps the keyboard and mouse state of the process and lets device-style reads poll it. FeedInput
// turns each message it is given into a change of the shared Input() state. On the reading side a
// device must be created and then acquired, and both read methods pass ReadCheck before they copy
// anything out. Failures planted in advance are handed out once and then forgotten.
void InputState::ReleaseAll() {
  std::memset(keys_, 0, sizeof keys_);
  std::memset(buttons_, 0, sizeof buttons_);
  wheel_ = 0;
}

uint32_t InputState::Create(InputDevice device) {
  const int i = Index(device);
  if (uint32_t code = create_failure_[i]) {
    create_failure_[i] = 0;
    return code;
  }
  exists_[i] = true;
  // A newly created device has to be acquired before it can be read.
  acquired_[i] = false;
  return kInputOk;
}

void InputState::Release(InputDevice device) {
  exists_[Index(device)] = false;
  acquired_[Index(device)] = false;
}

bool InputState::Exists(InputDevice device) const { return exists_[Index(device)]; }

uint32_t InputState::Acquire(InputDevice device) {
  const int i = Index(device);
  if (!exists_[i]) return kInputInvalidArgument;
  acquired_[i] = true;
  return kInputOk;
}

uint32_t InputState::ReadCheck(InputDevice device) {
  const int i = Index(device);
  if (!exists_[i]) return kInputInvalidArgument;
  // A planted failure comes before the acquired test and also drops the acquisition, so the caller
  // must Acquire again.
  if (uint32_t code = read_failure_[i]) {
    read_failure_[i] = 0;
    acquired_[i] = false;
    return code;
  }
  return acquired_[i] ? kInputOk : kInputNotAcquired;
}

uint32_t InputState::ReadKeyboard(uint8_t out[256]) {
  if (uint32_t code = ReadCheck(InputDevice::Keyboard)) return code;
  std::memcpy(out, keys_, sizeof keys_);
  return kInputOk;
}

uint32_t InputState::ReadMouse(MouseRead* out) {
  if (uint32_t code = ReadCheck(InputDevice::Mouse)) return code;
  out->wheel = wheel_;
  // Motions +1, +1, -1 read as 1 and the next read gives 0; a refused read returns earlier and
  // keeps the sum.
  wheel_ = 0;
  std::memcpy(out->buttons, buttons_, sizeof buttons_);
  return kInputOk;
}

void InputState::FailCreate(InputDevice device, uint32_t code) { create_failure_[Index(device)] = code; }

void InputState::FailNextRead(InputDevice device, uint32_t code) { read_failure_[Index(device)] = code; }

void InputState::Reset() { *this = InputState(); }

InputState& Input() {
  static InputState state;
  return state;
}

void FeedInput(const Message& m) {
  InputState& in = Input();
  switch (m.id) {
    case kMsgKeyDown:
    // The cast keeps the index inside the 256 keys: 0x11C lands on 0x1C.
    case kMsgSysKeyDown: in.KeyDown(static_cast<uint8_t>(m.wparam)); break;
    case kMsgKeyUp:
    case kMsgSysKeyUp: in.KeyUp(static_cast<uint8_t>(m.wparam)); break;
    case kMsgMouseButton: in.MouseButton(static_cast<int>(m.wparam), m.lparam != 0); break;
    // The queue's +1 is a turn away from the user, which the device reports as positive motion.
    case kMsgMouseWheel: in.Wheel(static_cast<int>(m.lparam)); break;
    case kMsgActivate:
      if (m.wparam == 0) in.ReleaseAll();
      break;
    default: break;
  }
}

}  // namespace plat
