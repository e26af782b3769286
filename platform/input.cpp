// The keyboard and mouse state fed from events, the device stand-ins that read it, and the key names.
#include "platform/input.h"

#include <SDL.h>

#include <cstring>

namespace plat {

namespace {

struct NamedKey {
  const char* name;
  uint8_t scan;
};
constexpr NamedKey kNames[] = {
    {"up", kScanUp},       {"down", kScanDown},   {"left", kScanLeft},     {"right", kScanRight},
    {"space", kScanSpace}, {"esc", kScanEsc},     {"tab", kScanTab},       {"f1", kScanF1},
    {"f2", kScanF2},       {"f12", kScanF12},     {"return", kScanReturn}, {"pageup", kScanPageUp},
    {"lctrl", kScanLCtrl}, {"rctrl", kScanRCtrl}, {"end", kScanEnd},       {"home", kScanHome},
};

bool EqualFolded(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

uint8_t ScanFromName(std::string_view name) {
  for (const NamedKey& k : kNames)
    if (EqualFolded(name, k.name)) return k.scan;
  return 0;
}

uint8_t ScanFromSdl(int sdl_scancode) {
  switch (sdl_scancode) {
    case SDL_SCANCODE_ESCAPE: return kScanEsc;
    case SDL_SCANCODE_TAB: return kScanTab;
    case SDL_SCANCODE_RETURN: return kScanReturn;
    case SDL_SCANCODE_KP_ENTER: return 0x9C;  // keypad Enter has its own code; the game does not read it
    case SDL_SCANCODE_LCTRL: return kScanLCtrl;
    case SDL_SCANCODE_RCTRL: return kScanRCtrl;
    case SDL_SCANCODE_SPACE: return kScanSpace;
    case SDL_SCANCODE_F1: return kScanF1;
    case SDL_SCANCODE_F2: return kScanF2;
    case SDL_SCANCODE_F12: return kScanF12;
    case SDL_SCANCODE_HOME: return kScanHome;
    case SDL_SCANCODE_END: return kScanEnd;
    case SDL_SCANCODE_UP: return kScanUp;
    case SDL_SCANCODE_DOWN: return kScanDown;
    case SDL_SCANCODE_LEFT: return kScanLeft;
    case SDL_SCANCODE_RIGHT: return kScanRight;
    case SDL_SCANCODE_PAGEUP: return kScanPageUp;
    default: return 0;
  }
}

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

uint32_t InputState::ReadKeyboard(uint8_t out[256]) {
  const int i = Index(InputDevice::Keyboard);
  if (!exists_[i]) return kInputInvalidArgument;
  if (uint32_t code = read_failure_[i]) {
    read_failure_[i] = 0;
    acquired_[i] = false;
    return code;
  }
  if (!acquired_[i]) return kInputNotAcquired;
  std::memcpy(out, keys_, sizeof keys_);
  return kInputOk;
}

uint32_t InputState::ReadMouse(MouseRead* out) {
  const int i = Index(InputDevice::Mouse);
  if (!exists_[i]) return kInputInvalidArgument;
  if (uint32_t code = read_failure_[i]) {
    read_failure_[i] = 0;
    acquired_[i] = false;
    return code;
  }
  if (!acquired_[i]) return kInputNotAcquired;
  out->wheel = wheel_;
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

}  // namespace plat
