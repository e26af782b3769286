// The main window on SDL2: creation, window <-> full screen with aspect-kept scaling, the system
// cursor, foreground, the event pump that turns SDL events into messages, and the frame presenter.
#include "platform/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "platform/window_instance.h"
#include "platform/window_sdl.h"

namespace plat {
namespace {

struct WindowState {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;
  int width = 800;
  int height = 600;
  bool fullscreen = false;
  bool cursor_shown = true;
  bool tracked_mouse = false;  // no real pointer: use the mouse-move messages
  bool stand_in = false;       // a stand-in video driver (dummy, offscreen): no screen shows the window
  uint32_t wake_event = 0;
  int foreground_requests = 0;
  int sdl_mouse_x = 400;
  int sdl_mouse_y = 300;
  std::vector<uint32_t> last;
  int last_w = 0;
  int last_h = 0;
  std::function<void()> overlay;
  std::function<bool(const SDL_Event&)> raw_hook;
  int bar_height = 0;  // the menu bar's strip above the client area (windowed only)
  std::function<void()> bar_draw;
  bool stale = false;  // the window system reported a change since the window was last drawn
  // A presented frame not yet handed to the renderer: on a stand-in video driver no screen shows the
  // window, so a frame goes to the renderer only when something next draws there or reads it back.
  bool pending = false;
};

WindowState& W() {
  static WindowState w;
  return w;
}

int Top() { return W().fullscreen ? 0 : W().bar_height; }

// The renderer's logical area is the client area plus, windowed, the menu bar's strip above it; a
// window of that size shows it 1:1, a full screen scales it with its aspect kept.
void ApplyLogicalSize() {
  WindowState& w = W();
  if (w.renderer) SDL_RenderSetLogicalSize(w.renderer, w.width, w.height + Top());
}

// Windowed: the window is the client area and the menu bar, centred on the desktop.
void SizeWindowed() {
  WindowState& w = W();
  SDL_SetWindowSize(w.window, w.width, w.height + w.bar_height);
  SDL_SetWindowPosition(w.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// True when an OpenGL renderer draws through a software rasteriser (llvmpipe, softpipe, swrast).
bool RendersInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The renderer's context is current on this thread once it exists.
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = get_string(kGlRenderer);
  if (!name) return false;
  const char* n = reinterpret_cast<const char*>(name);
  return std::strstr(n, "llvmpipe") || std::strstr(n, "softpipe") || std::strstr(n, "swrast") ||
         std::strstr(n, "Software Rasterizer");
}

// SDL scan codes of the keys the game can see, with their DirectInput numbers.
struct KeyMap {
  SDL_Scancode sdl;
  uint8_t dik;
};
constexpr KeyMap kKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},   {SDL_SCANCODE_1, 0x02},        {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},        {SDL_SCANCODE_4, 0x05},        {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},        {SDL_SCANCODE_7, 0x08},        {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},        {SDL_SCANCODE_0, 0x0B},        {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},      {SDL_SCANCODE_Q, 0x10},        {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},        {SDL_SCANCODE_R, 0x13},        {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},        {SDL_SCANCODE_U, 0x16},        {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},        {SDL_SCANCODE_P, 0x19},        {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},    {SDL_SCANCODE_A, 0x1E},        {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},        {SDL_SCANCODE_F, 0x21},        {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},        {SDL_SCANCODE_J, 0x24},        {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},        {SDL_SCANCODE_LSHIFT, 0x2A},   {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},        {SDL_SCANCODE_C, 0x2E},        {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},        {SDL_SCANCODE_N, 0x31},        {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_RSHIFT, 0x36},   {SDL_SCANCODE_LALT, 0x38},     {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_F1, 0x3B},       {SDL_SCANCODE_F2, 0x3C},       {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},       {SDL_SCANCODE_F5, 0x3F},       {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},       {SDL_SCANCODE_F8, 0x42},       {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},      {SDL_SCANCODE_F11, 0x57},      {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},    {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_HOME, 0xC7},     {SDL_SCANCODE_UP, 0xC8},       {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB},     {SDL_SCANCODE_RIGHT, 0xCD},    {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0},     {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3},
};

int ToDik(SDL_Scancode s) {
  for (const KeyMap& k : kKeys)
    if (k.sdl == s) return k.dik;
  return 0;
}

void PostMouseMove(int x, int y) {
  PostMessage(kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(x)), y);
  bool client = x >= 0 && y >= 0 && x < W().width && y < W().height;
  PostMessage(kMsgSetCursor, client ? kHitClient : kHitOther);
}

void Translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: PostMessage(kMsgSysCommand, kSysCmdClose); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: PostMessage(kMsgSysCommand, kSysCmdClose); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: PostMessage(kMsgActivate, 1); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PostMessage(kMsgActivate, 0); break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: PostMessage(kMsgPaint); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      int dik = ToDik(e.key.keysym.scancode);
      // With Alt held a key is a system key for the window procedure; the key state sees it go down
      // either way.
      if (dik) PostMessage((e.key.keysym.mod & KMOD_ALT) ? kMsgSysKeyDown : kMsgKeyDown, static_cast<uintptr_t>(dik));
      break;
    }
    case SDL_KEYUP: {
      int dik = ToDik(e.key.keysym.scancode);
      if (!dik) break;
      // With Alt held a key is a system key, as Alt+Enter (the screen switch) needs.
      PostMessage((e.key.keysym.mod & KMOD_ALT) ? kMsgSysKeyUp : kMsgKeyUp, static_cast<uintptr_t>(dik));
      break;
    }
    case SDL_MOUSEMOTION: PostMouseMove(e.motion.x, e.motion.y - Top()); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The menu bar is outside the client area: a press there opens the menu and the game never sees
      // it. Releases always go through, so a drag that ends over the bar does not leave a button held.
      if (e.button.y < Top() && e.type == SDL_MOUSEBUTTONDOWN) {
        if (e.button.button == SDL_BUTTON_LEFT)
          PostMessage(kMsgMenuBarPress, static_cast<uintptr_t>(e.button.x), e.button.y - Top());
        break;
      }
      int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                          : -1;
      if (button >= 0)
        PostMessage(kMsgMouseButton, static_cast<uintptr_t>(button), e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (e.wheel.y != 0) PostMessage(kMsgMouseWheel, 0, e.wheel.y > 0 ? 1 : -1);
      break;
    default: break;
  }
}

// The renderer lost its textures (a graphics device reset): the frame is made and filled again.
void RestoreFrameTexture() {
  WindowState& w = W();
  if (!w.renderer) return;
  if (w.frame) SDL_DestroyTexture(w.frame);
  w.frame = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w.width, w.height);
  if (w.frame && !w.last.empty() && w.last_w == w.width && w.last_h == w.height)
    SDL_UpdateTexture(w.frame, nullptr, w.last.data(), w.last_w * static_cast<int>(sizeof(uint32_t)));
}

void Handle(const SDL_Event& e) {
  WindowState& w = W();
  if (e.type == w.wake_event) return;
  if (e.type == SDL_WINDOWEVENT) w.stale = true;
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    if (e.type == SDL_RENDER_DEVICE_RESET) RestoreFrameTexture();
    RedrawWindow();
    return;
  }
  if (e.type == SDL_MOUSEMOTION) {
    // The renderer's logical size has already turned these into logical pixels.
    w.sdl_mouse_x = e.motion.x;
    w.sdl_mouse_y = e.motion.y;
  }
  if (w.raw_hook && w.raw_hook(e)) return;
  Translate(e);
}

}  // namespace

SDL_Window* NativeWindow() { return W().window; }
SDL_Renderer* NativeRenderer() {
  WindowState& w = W();
  if (w.pending && w.renderer && !SDL_GetRenderTarget(w.renderer)) RedrawWindow();
  return w.renderer;
}
std::function<bool(const SDL_Event&)> SetRawEventHook(std::function<bool(const SDL_Event&)> hook) {
  std::function<bool(const SDL_Event&)> old = std::move(W().raw_hook);
  W().raw_hook = std::move(hook);
  return old;
}

void LastSdlMousePos(int* x, int* y) {
  *x = W().sdl_mouse_x;
  *y = W().sdl_mouse_y;
}

int ClientTop() { return Top(); }

void GetLogicalSize(int* width, int* height) {
  *width = W().width;
  *height = W().height + Top();
}

void PumpWindowEvents(int wait_ms) {
  if (!W().window) return;
  ServeInstanceRequests();
  SDL_Event e;
  bool got = wait_ms > 0 ? SDL_WaitEventTimeout(&e, wait_ms) != 0 : SDL_PollEvent(&e) != 0;
  while (got) {
    Handle(e);
    got = SDL_PollEvent(&e) != 0;
  }
}

bool OpenWindow(const WindowDesc& desc, std::string* error) {
  WindowState& w = W();
  if (w.window) return true;
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    CloseWindow();
    return false;
  };
  // A terminating signal ends the program as it would any other; it is not a close request.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  w.width = desc.client_width;
  w.height = desc.client_height;
  w.fullscreen = desc.fullscreen && !desc.cover_screen;
  Uint32 flags = SDL_WINDOW_SHOWN | (w.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (desc.cover_screen) {
    SDL_Rect bounds{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &bounds);
    x = bounds.x;
    y = bounds.y;
    w.width = bounds.w;
    w.height = bounds.h;
    flags |= SDL_WINDOW_BORDERLESS;
  }
  w.window = SDL_CreateWindow(desc.title_utf8.c_str(), x, y, w.width, w.height, flags);
  if (!w.window) return fail("SDL_CreateWindow");
  // The window system may have given another size: the client area is what the window got.
  if (desc.cover_screen) SDL_GetWindowSize(w.window, &w.width, &w.height);
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  // An accelerated renderer on a software rasteriser costs far more than SDL's own software one.
  if (w.renderer && RendersInSoftware(w.renderer)) {
    SDL_DestroyRenderer(w.renderer);
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  }
  if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  if (!w.renderer) return fail("SDL_CreateRenderer");
  ApplyLogicalSize();
  w.frame = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w.width, w.height);
  if (!w.frame) return fail("SDL_CreateTexture");
  const char* driver = SDL_GetCurrentVideoDriver();
  w.stand_in = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
  w.tracked_mouse = w.stand_in;
  if (!w.wake_event) w.wake_event = SDL_RegisterEvents(1);
  uint32_t wake = w.wake_event;
  // Without a display (dummy, offscreen) SDL would poll every millisecond to wait for an event.
  SetEventPump([](int wait_ms) { PumpWindowEvents(wait_ms); },
               [wake] {
                 SDL_Event e{};
                 e.type = wake;
                 SDL_PushEvent(&e);
               },
               !w.tracked_mouse);
  w.cursor_shown = true;
  SDL_ShowCursor(SDL_ENABLE);
  w.last.clear();
  w.last_w = w.last_h = 0;
  RedrawWindow();
  return true;
}

void CloseWindow() {
  WindowState& w = W();
  bool had_video = w.window || w.renderer;
  SetEventPump({}, {});
  if (w.frame) SDL_DestroyTexture(w.frame);
  if (w.renderer) SDL_DestroyRenderer(w.renderer);
  if (w.window) SDL_DestroyWindow(w.window);
  w.frame = nullptr;
  w.renderer = nullptr;
  w.window = nullptr;
  w.fullscreen = false;
  w.bar_height = 0;
  w.bar_draw = nullptr;
  w.pending = false;
  if (had_video || SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowIsOpen() { return W().window != nullptr; }

void SetWindowFullscreen(bool fullscreen) {
  WindowState& w = W();
  if (!w.window) return;
  if (fullscreen) {
    SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(w.window, 0);
    // The desktop mode never changed, so the size has to be put back by hand.
    SizeWindowed();
  }
  w.fullscreen = fullscreen;
  ApplyLogicalSize();
  RedrawWindow();
}

bool WindowIsFullscreen() { return W().fullscreen; }

void GetWindowClientSize(int* width, int* height) {
  GetWindowSize(width, height);
  if (W().window && !W().fullscreen) *height -= W().bar_height;
}

void GetWindowSize(int* width, int* height) {
  *width = *height = 0;
  if (W().window) SDL_GetWindowSize(W().window, width, height);
}

void SetWindowMenuBar(int height, std::function<void()> draw) {
  WindowState& w = W();
  if (!w.window) return;
  height = height < 0 ? 0 : height;
  const bool resize = height != w.bar_height;
  w.bar_height = height;
  w.bar_draw = height ? std::move(draw) : nullptr;
  if (resize && !w.fullscreen) SizeWindowed();
  ApplyLogicalSize();
  RedrawWindow();
}

int WindowMenuBarHeight() { return W().bar_height; }

void ShowSystemCursor(bool shown) {
  WindowState& w = W();
  w.cursor_shown = shown;
  if (!w.window) return;
  if (shown) SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

bool SystemCursorVisible() { return W().cursor_shown; }

void DetachInputMethod() {
  if (W().window) SDL_StopTextInput();
}

void SetForegroundWindow() {
  WindowState& w = W();
  ++w.foreground_requests;
  if (!w.window) return;
  SDL_ShowWindow(w.window);
  SDL_RestoreWindow(w.window);
  SDL_RaiseWindow(w.window);
}

int ForegroundRequestCount() { return W().foreground_requests; }

void GetCursorClientPos(int* x, int* y) {
  WindowState& w = W();
  if (!w.window || w.tracked_mouse) {
    TrackedMousePos(x, y);
    return;
  }
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(w.window, &wx, &wy);
  float lx = 0, ly = 0;
  SDL_RenderWindowToLogical(w.renderer, gx - wx, gy - wy, &lx, &ly);
  ly -= static_cast<float>(Top());  // the menu bar's rows lie above the client area
  *x = static_cast<int>(lx < 0 ? lx - 1 : lx);
  *y = static_cast<int>(ly < 0 ? ly - 1 : ly);
}

void PresentFrame(const uint32_t* argb, int width, int height, int pitch_px) {
  WindowState& w = W();
  if (!argb || width <= 0 || height <= 0) return;
  w.last.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(&w.last[static_cast<size_t>(y) * width], argb + static_cast<size_t>(y) * pitch_px,
                sizeof(uint32_t) * width);
  w.last_w = width;
  w.last_h = height;
  w.pending = true;
  if (!w.stand_in) RedrawWindow();
}

void RefreshWindow() {
  if (W().stale) RedrawWindow();
}

void RedrawWindow() {
  WindowState& w = W();
  if (!w.renderer) return;
  w.stale = false;
  if (w.pending) {
    w.pending = false;
    if (w.frame && w.last_w == w.width && w.last_h == w.height)
      SDL_UpdateTexture(w.frame, nullptr, w.last.data(), w.last_w * static_cast<int>(sizeof(uint32_t)));
  }
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  const SDL_Rect client{0, Top(), w.width, w.height};
  if (!w.last.empty()) SDL_RenderCopy(w.renderer, w.frame, nullptr, &client);
  if (Top() && w.bar_draw) w.bar_draw();
  if (w.overlay) w.overlay();
  SDL_RenderPresent(w.renderer);
}

const std::vector<uint32_t>& LastFrame(int* width, int* height) {
  *width = W().last_w;
  *height = W().last_h;
  return W().last;
}

void SetWindowOverlay(std::function<void()> draw) { W().overlay = std::move(draw); }

}  // namespace plat
