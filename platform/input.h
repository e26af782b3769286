// The keyboard and mouse stand-in: our own 256-byte keyboard state indexed by the classic scan codes
// (bit 7 = down) and our own button and wheel state, fed one call per message as the message queue
// hands its messages out (SDL's events and the scripted CV5_INPUT events take the same path, since
// pushed events never reach SDL's state). The cursor position is the window's (window.h).
// Promises: reads return exactly what the messages set; buttons are read as a poll (the state now),
// wheel motion summed since the last read; nothing is read from SDL here.
#pragma once
#include <cstdint>

namespace plat {

// Scan codes of the keys the game reads.
enum ScanCode : uint8_t {
  kKeyEsc = 0x01,
  kKeyTab = 0x0F,
  kKeyReturn = 0x1C,
  kKeyLCtrl = 0x1D,
  kKeySpace = 0x39,
  kKeyF1 = 0x3B,
  kKeyF2 = 0x3C,
  kKeyF12 = 0x58,
  kKeyRCtrl = 0x9D,
  kKeyHome = 0xC7,
  kKeyUp = 0xC8,
  kKeyPageUp = 0xC9,
  kKeyLeft = 0xCB,
  kKeyRight = 0xCD,
  kKeyEnd = 0xCF,
  kKeyDown = 0xD0,
};

// Result codes of the input devices (the classic numeric values, shown in the creation boxes).
constexpr uint32_t kInputOk = 0;
constexpr uint32_t kInputOutOfMemory = 0x8007000E;
constexpr uint32_t kInputGenericFailure = 0x80004005;
constexpr uint32_t kInputInvalidArgument = 0x80070057;
constexpr uint32_t kInputOldVersion = 0x8007047E;
constexpr uint32_t kInputBetaVersion = 0x80070481;
constexpr uint32_t kInputLost = 0x8007001E;
constexpr uint32_t kInputNotAcquired = 0x8007000C;

enum class InputDevice { System, Keyboard, Mouse };

struct MouseRead {
  int32_t wheel;       // motion since the last read: below 0 toward the user, above 0 away
  uint8_t buttons[8];  // bit 7 = down; 0 left, 1 right, 2 middle
};

class InputState {
 public:
  // Event side, one call per event.
  void KeyDown(uint8_t scan) { keys_[scan] = 0x80; }
  void KeyUp(uint8_t scan) { keys_[scan] = 0; }
  void MouseButton(int button, bool down) {
    if (button >= 0 && button < 8) buttons_[button] = down ? 0x80 : 0;
  }
  void Wheel(int motion) { wheel_ += motion; }
  // Focus lost: keys and buttons let go while the window cannot see them would stay down.
  void ReleaseAll();

  // Device side.
  uint32_t Create(InputDevice device);  // kInputOk, or the failure a test asked for
  void Release(InputDevice device);
  bool Exists(InputDevice device) const;
  uint32_t ReadKeyboard(uint8_t out[256]);
  uint32_t ReadMouse(MouseRead* out);
  uint32_t Acquire(InputDevice device);

  // Test hooks: the next Create of a device fails with code; the next read fails with code (the device
  // is then unacquired until Acquire).
  void FailCreate(InputDevice device, uint32_t code);
  void FailNextRead(InputDevice device, uint32_t code);
  // Back to the start: nothing down, no devices, no failures pending.
  void Reset();

 private:
  static int Index(InputDevice d) { return static_cast<int>(d); }
  // Whether a read of the device may go ahead: kInputOk, or why not (a pending failure is used up).
  uint32_t ReadCheck(InputDevice device);
  uint8_t keys_[256] = {};
  uint8_t buttons_[8] = {};
  int32_t wheel_ = 0;
  bool exists_[3] = {};
  bool acquired_[3] = {};
  uint32_t create_failure_[3] = {};
  uint32_t read_failure_[3] = {};
};

// The one input state of the process.
InputState& Input();

struct Message;
// Applies one taken message to the input state: key down and up (system keys too), mouse buttons,
// the wheel, and a deactivation, which lets go of everything. Other messages change nothing.
void FeedInput(const Message& m);

}  // namespace plat
