// The SDL side of the main window, for the other platform pieces that draw into it (the GUI host).
// Not for the game: core/ talks to window.h only.
#pragma once
#include <functional>

struct SDL_Window;
struct SDL_Renderer;
typedef union SDL_Event SDL_Event;

namespace plat {

SDL_Window* NativeWindow();  // null while no window is open
// Its renderer, drawing in logical pixels: the client area (800 x 600) with, windowed, the menu bar's
// strip above it (ClientTop rows).
SDL_Renderer* NativeRenderer();
// The client area's first row in logical pixels: the menu bar's height windowed, 0 in full screen.
int ClientTop();
// The renderer's logical size: 800 x (600 + ClientTop()).
void GetLogicalSize(int* width, int* height);

// Sees every SDL event before it becomes a message; returning true consumes it (a modal box takes the
// input this way while it is up). Empty: none. Returns the hook it replaces, so nested loops restore it.
std::function<bool(const SDL_Event&)> SetRawEventHook(std::function<bool(const SDL_Event&)> hook);

// Turns waiting SDL events into messages; blocks up to wait_ms for the first one (0: only polls).
void PumpWindowEvents(int wait_ms);

// The mouse position in logical pixels (client pixels offset by ClientTop) as SDL last reported it in
// a motion event over the window: where the GUI layer sees the pointer.
void LastSdlMousePos(int* x, int* y);

}  // namespace plat
