// The window layer's links: the scripted input records, picture loading and text drawing through the
// texture pool and the glyph renderer, the display-reset flag, the cursor shape, tooltip and hit-area
// links, and the trace sink.
#include "windows/win_links.h"

#include <array>
#include <memory>
#include <string>

#include "core/fontset_render.h"
#include "core/message.h"
#include "core/pkgf.h"
#include "core/tpx.h"
#include "core/tpx_load_format.h"
#include "platform/big5.h"
#include "platform/device_trace.h"
#include "platform/glyph.h"
#include "platform/image.h"
#include "platform/texture.h"

namespace {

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
  g_key_counts.fill(0);
}

void WinFeedInput(const WinRawInput& raw) {
  WinPadMouse& m = g_mouse;
  m.x = static_cast<int16_t>(raw.x < 0 ? -5000 : raw.x >= 800 ? 5000 : raw.x);
  m.y = static_cast<int16_t>(raw.y < 0 ? -5000 : raw.y >= 600 ? 5000 : raw.y);
  const int16_t before = m.prev_held;
  int16_t held = 0, repeat = 0;
  for (int b = 0; b < 3; ++b) {
    if (raw.buttons & (1 << b)) {
      held |= static_cast<int16_t>(1 << b);
      int16_t& n = m.repeat_count[b];
      ++n;
      if (n == 1) repeat |= static_cast<int16_t>(1 << b);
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

int WinLoadTexture(int32_t* handle, const char* name) {
  if (handle) *handle = 0;
  if (!handle || !name) return kTpxFileFailed;
  const std::string file = TpxPictureName(name);
  uint8_t* block = nullptr;
  int32_t size = 0;
  if (PKGFload(file.c_str(), &block, &size) != 0) {
    ReportMessage(B5("TPXload"), FormatMessage(B5("'%s'的讀取失敗了"), name));
    return kTpxFileFailed;
  }
  plat::Image image;
  const bool ok = TpxDecodePicture(file, block, static_cast<size_t>(size), &image);
  PKGFfree(block);
  if (!ok) {
    ReportMessage(B5("TPXload"), FormatMessage(B5("'%s'的讀取失敗了"), name));
    return kTpxDeviceFailed;
  }
  int r = TPXcreate(handle, image.width, image.height, name);
  if (r != kTpxOk) return r;
  plat::Texture* tex = TPXgetTexture(*handle);
  plat::LockedRect lr;
  if (!tex || !tex->Lock(&lr)) return kTpxDeviceFailed;
  for (int y = 0; y < image.height && y < tex->Height(); ++y)
    for (int x = 0; x < image.width && x < tex->Width(); ++x)
      lr.pixels[static_cast<size_t>(y) * lr.pitch + x] = image.At(x, y);
  tex->Unlock();
  return kTpxOk;
}

int WinDrawText(int32_t texture, int font, int x, int y, const char* text, const TpxColor* colour) {
  static constexpr int kCells[4] = {16, 14, 12, 24};
  // Kept for the program's life: the glyph library's own teardown may run first at exit.
  static auto& fonts = *new std::array<std::unique_ptr<plat::GlyphFont>, 4>;
  if (font < 0 || font > 3) return 0xFFFF;
  plat::Texture* tex = TPXgetTexture(texture);
  if (!tex) return 0xFFFF;
  if (!fonts[font]) fonts[font] = plat::GlyphFont::Open(B5("標楷體"), kCells[font]);
  if (!fonts[font]) return 0xFFFF;
  plat::LockedRect lr;
  if (!tex->Lock(&lr)) return 0xFFFF;
  GlyphSurface s{lr.pixels, lr.pitch, tex->Width(), tex->Height()};
  uint32_t rgb = 0xFFFFFF;
  if (colour)
    rgb = static_cast<uint32_t>(colour->red & 0xFF) << 16 | static_cast<uint32_t>(colour->green & 0xFF) << 8 |
          static_cast<uint32_t>(colour->blue & 0xFF);
  int r = FontRenderText(*fonts[font], s, x, y, text, rgb);
  tex->Unlock();
  return r;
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
