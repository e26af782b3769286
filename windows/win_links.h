// The window layer's links to the engine services it stands on: the per-frame mouse and key records,
// picture loading and text drawing into textures, the display-reset flag, the drawn cursor, tooltips
// and hit areas. Every window and part reaches these services only through this file, so each link
// can follow its service as the service changes; a service that does not exist gives its "absent"
// answer (no tooltip, the default cursor).
#pragma once
#include <cstdint>

struct TpxColor;

// The mouse as the windows read it each frame: the fields of the input layer's mouse record.
struct WinPadMouse {
  int16_t x = 400, y = 300;
  int16_t held = 0;       // bit 0 left, 1 right, 2 middle; 0x100 wheel toward the user, 0x200 away
  int16_t prev_held = 0;  // held of the previous frame
  int16_t pressed = 0;    // held & ~previous held
  int16_t released = 0;   // 1 in the frame the left button went up after a drag
  int16_t repeat = 0;     // bits 0-2: first frame down, then auto-repeat
  int16_t repeat_count[3] = {};
  int16_t drag = 0;  // 0 no left button, 1 just pressed, 2 held, 3 just released
  int16_t dragging = 0;
  int16_t drag_start_x = 0, drag_start_y = 0;
  int16_t drag_x = 0, drag_y = 0;
};

constexpr int16_t kMouseLeft = 0x1;
constexpr int16_t kMouseRight = 0x2;
constexpr int16_t kMouseMiddle = 0x4;
constexpr int16_t kMouseWheelDown = 0x100;  // toward the user
constexpr int16_t kMouseWheelUp = 0x200;

struct WinPadKeys {
  uint16_t held = 0;
  uint16_t triggered = 0;
};
constexpr uint16_t kKeySpace = 0x20;
constexpr uint16_t kKeyFastForward = 0x200;

const WinPadMouse& WinMouse();
const WinPadKeys& WinKeys();

// One frame of input in the raw form a device gives it (position, buttons down, wheel motion, keys
// down); the held, pressed, repeat and drag fields are derived as the input layer derives them.
struct WinRawInput {
  int x = 400, y = 300;
  int buttons = 0;  // kMouseLeft | kMouseRight | kMouseMiddle
  int wheel = 0;    // < 0 toward the user, > 0 away
  uint16_t keys = 0;
};
// Steps the window layer's input records by one frame (the scripted source of headless runs and
// tests); key triggers follow the keyboard repeat (first frame, then frame 34 and every 4th).
void WinFeedInput(const WinRawInput& raw);
// Back to no buttons at (400, 300), all counters cleared.
void WinResetInput();

// Pictures and text: TPXload, and FontSet::DrawText at (x, y) in font 0 (16 px), 1 (14), 2 (12) or
// 3 (24), the colour's red/green/blue (null: white); 0xFFFF while there is no font set.
int WinLoadTexture(int32_t* handle, const char* name);
int WinDrawText(int32_t texture, int font, int x, int y, const char* text, const TpxColor* colour);

// 1 in a frame in which the display was reset (windows redraw their text).
int WinScreenChanged();
void WinSetScreenChanged(int flag);

// The drawn cursor's shape (1 the arrow).
int WinCursorType();
void WinSetCursorType(int shape);

// Tooltip groups and hit areas, as the tooltip and hit-area managers give them.
class WinTipsLink {
 public:
  virtual ~WinTipsLink() = default;
  virtual int Create(int32_t* handle, int owner_index) = 0;
  virtual int Delete(int32_t* handle) = 0;
  virtual int Clear(int32_t handle) = 0;
  virtual int AddItem(int32_t handle, int32_t hit_area, const char* text) = 0;
  virtual int SetEnable(int32_t handle, int flag) = 0;
  virtual int SetUpper(int32_t handle, int flag) = 0;
  virtual int Hide() = 0;
};
class WinHitLink {
 public:
  virtual ~WinHitLink() = default;
  virtual int Create(int32_t* handle) = 0;
  virtual int Delete(int32_t* handle) = 0;
  virtual int Clear(int32_t handle) = 0;
  virtual int AddRect(int32_t handle, int x, int y, int w, int h) = 0;
};
// Null while the manager does not exist. Set* return the previous link.
WinTipsLink* WinTips();
WinHitLink* WinHitAreas();
WinTipsLink* WinSetTips(WinTipsLink* link);
WinHitLink* WinSetHitAreas(WinHitLink* link);

// The trace sink (debug output only).
void WinTrace(const char* big5_text);
