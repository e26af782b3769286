// The main window stand-in on SDL2: one window with an 800 x 600 client area, window or full screen,
// the system cursor, foreground, and the presenter that shows a finished back buffer.
// Promises: full screen uses the desktop mode and scales the frame with its aspect kept (black bars);
// leaving it sets the client size back exactly. Windowed, a menu bar (SetWindowMenuBar) sits in a strip
// above the client area, outside it, and the frame is shown below it 1:1. Mouse positions reach the
// game in client pixels, also in full screen; over the strip they have a negative y. The last presented frame is kept,
// so a modal loop or a paint can show it again without the game drawing. Window-system events become messages of
// messages.h when the queue is pumped. Everything runs on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

struct WindowDesc {
  std::string title_utf8;
  int client_width = 800;
  int client_height = 600;
  bool fullscreen = false;
  // A borderless window over the desktop's usable area, the client area its whole size (the sizes
  // above are ignored); it is never switched to full screen.
  bool cover_screen = false;
};

// Opens the main window (SDL video is started here). False with a reason when it cannot.
bool OpenWindow(const WindowDesc& desc, std::string* error = nullptr);
// Closes it; harmless when none is open.
void CloseWindow();
bool WindowIsOpen();

// Window <-> full screen. Entering keeps the frame's aspect; leaving restores the client size and
// centres the window on the desktop.
void SetWindowFullscreen(bool fullscreen);
bool WindowIsFullscreen();
// The current client size in window-system pixels (the desktop size in full screen).
void GetWindowClientSize(int* width, int* height);
// The whole window's size: the client area and, windowed, the menu bar's strip above it.
void GetWindowSize(int* width, int* height);

// Gives the window a menu bar of height rows (0: none). Windowed, the window grows by that much above
// the client area, which keeps its size, and draw() shows the bar in the strip on every present; a left
// press there posts kMsgMenuBarPress instead of a button message. Full screen has no strip (the GUI
// layer shows the bar over the frame when it is wanted); leaving full screen brings it back.
void SetWindowMenuBar(int height, std::function<void()> draw);
int WindowMenuBarHeight();

// The system arrow cursor over the window: shown (the standard arrow) or hidden.
void ShowSystemCursor(bool shown);
bool SystemCursorVisible();

// Detaches the input method: key presses never become composed text.
void DetachInputMethod();

// Brings the window to the front and gives it the keyboard focus.
void SetForegroundWindow();
// How many times the window was brought to the front (by SetForegroundWindow or another instance).
int ForegroundRequestCount();

// The cursor position in client pixels: negative or past the size when it is outside the client area.
// Without a window system that reports it (headless), the position of the last mouse-move message.
void GetCursorClientPos(int* x, int* y);

// Shows a finished frame of A8R8G8B8 pixels (pitch in pixels) and keeps it as the last frame.
void PresentFrame(const uint32_t* argb, int width, int height, int pitch_px);
// Shows the last frame again, with the overlay (menu bar, boxes) drawn over it.
void RedrawWindow();
// Shows the last frame again only when the window system reported a change to the window (exposed,
// resized, moved, ...) since it was last drawn; otherwise nothing (the screen still shows it).
void RefreshWindow();
// The last presented frame (empty before the first present), 0xAARRGGBB per pixel, rows packed.
const std::vector<uint32_t>& LastFrame(int* width, int* height);

// Drawn over the frame on every present and redraw (the GUI layer's menu bar and boxes); empty: none.
void SetWindowOverlay(std::function<void()> draw);

}  // namespace plat
