// The window layer's links: the scripted input records, picture loading and text drawing through the
// texture pool and the font set, the display-reset flag, the cursor shape, tooltip and hit-area
// links, and the trace sink.
#include "windows/win_links.h"

#include <array>

#include "core/fontset.h"
#include "core/tpx_load.h"
#include "platform/device_trace.h"

namespace {

// Holds the state behind the window layer's input and service calls. WinFeedInput turns one raw
// sample into the mouse and key records, using the previous feed's held bits and the repeat
// counts, so each call is one step of the repeat timing. The rest forwards to the texture, font
// and trace calls or keeps a value or link for others to read.
WinPadMouse g_mouse;
WinPadKeys g_keys;
std::array<int, 16> g_key_counts{};
int g_screen_changed = 0;
int g_cursor = 1;
WinTipsLink* g_tips = nullptr;
WinHitLink* g_hits = nullptr;

}  // namespace

const WinPadMouse& WinMouse() { return g_mouse; }
const WinPadKeys& WinKeys() { return g_keys; }

void WinResetInput() {
  g_mouse = WinPadMouse{};
  g_keys = WinPadKeys{};
  // With the counts at 0, a key still down is reported as triggered again by the next feed.
  g_key_counts.fill(0);
}

void WinFeedInput(const WinRawInput& raw) {
  WinPadMouse& m = g_mouse;
  // Off the 800 x 600 screen a coordinate jumps far away: x 799 stays 799, but 800 becomes 5000
  // and -1 becomes -5000.
  m.x = static_cast<int16_t>(raw.x < 0 ? -5000 : raw.x >= 800 ? 5000 : raw.x);
  m.y = static_cast<int16_t>(raw.y < 0 ? -5000 : raw.y >= 600 ? 5000 : raw.y);
  // Taken before prev_held is overwritten below, as pressed needs the last feed's bits.
  const int16_t before = m.prev_held;
  int16_t held = 0, repeat = 0;
  for (int b = 0; b < 3; ++b) {
    if (raw.buttons & (1 << b)) {
      held |= static_cast<int16_t>(1 << b);
      int16_t& n = m.repeat_count[b];
      ++n;
      if (n == 1) repeat |= static_cast<int16_t>(1 << b);
      // A held button repeats on feeds 1, 34, 38, 42 and so on: going back to 30 leaves four feeds
      // to the next 34.
      if (n >= 34) {
        n = 30;
        repeat |= static_cast<int16_t>(1 << b);
      }
    } else {
      m.repeat_count[b] = 0;
    }
  }
  if (raw.wheel < 0) held |= kMouseWheelDown;
  if (raw.wheel > 0) held |= kMouseWheelUp;
  m.held = held;
  m.repeat = repeat;
  m.prev_held = held;
  m.pressed = static_cast<int16_t>(held & ~before);
  m.released = 0;
  const bool left = held & kMouseLeft;
  // The drag value is 1 on the press, 2 while held, 3 on release, then 0; drag_x and drag_y keep
  // the last held position on release.
  if (left && !m.dragging) {
    m.drag_start_x = m.drag_x = m.x;
    m.drag_start_y = m.drag_y = m.y;
    m.dragging = 1;
    m.drag = 1;
  } else if (left) {
    m.drag_x = m.x;
    m.drag_y = m.y;
    m.drag = 2;
  } else if (m.dragging) {
    m.dragging = 0;
    m.released = 1;
    m.drag = 3;
  } else {
    m.drag = 0;
  }

  g_keys.held = g_keys.triggered = 0;
  for (int bit = 0; bit < 16; ++bit) {
    const uint16_t mask = static_cast<uint16_t>(1u << bit);
    if (raw.keys & mask) {
      g_keys.held |= mask;
      int& n = g_key_counts[bit];
      ++n;
      if (n == 1) g_keys.triggered |= mask;
      if (n > 33) {
        n = 30;
        g_keys.triggered |= mask;
      }
    } else {
      g_key_counts[bit] = 0;
    }
  }
}

int WinLoadTexture(int32_t* handle, const char* name) { return TPXload(handle, name); }

int WinDrawText(int32_t texture, int font, int x, int y, const char* text, const TpxColor* colour) {
  return cFontSet ? cFontSet->DrawText(texture, font, x, y, text, colour) : 0xFFFF;
}

int WinScreenChanged() { return g_screen_changed; }
void WinSetScreenChanged(int flag) { g_screen_changed = flag; }

int WinCursorType() { return g_cursor; }
void WinSetCursorType(int shape) {
  if (shape >= 1 && shape <= 4) g_cursor = shape;
}

WinTipsLink* WinTips() { return g_tips; }
WinHitLink* WinHitAreas() { return g_hits; }
WinTipsLink* WinSetTips(WinTipsLink* link) {
  // The old link is handed back so that a caller can restore it; nothing here deletes either one.
  WinTipsLink* old = g_tips;
  g_tips = link;
  return old;
}
WinHitLink* WinSetHitAreas(WinHitLink* link) {
  WinHitLink* old = g_hits;
  g_hits = link;
  return old;
}

void WinTrace(const char* big5_text) {
  if (big5_text) plat::DebugTrace(big5_text);
}
