// Driving and reading the main window in tests on the dummy driver: mouse and key events pushed into
// SDL's queue as the window system would send them, pixels read back from the window, and the
// windowed sizes with a menu bar.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/window.h"
#include "platform/window_sdl.h"

// A mouse move (SDL_MOUSEMOTION) or a press or release of button at x, y in logical pixels.
inline void PushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(plat::NativeWindow());
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.windowID = SDL_GetWindowID(plat::NativeWindow());
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// A press and release of the key.
inline void PushKey(SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
}

// A pixel of what the window shows, in its logical pixels, opaque (0xFFRRGGBB).
inline uint32_t WindowPixel(int x, int y) {
  uint32_t px = 0;
  SDL_Rect r{x, y, 1, 1};
  SDL_RenderReadPixels(plat::NativeRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  return px | 0xFF000000u;
}

// Windowed with a menu bar of bar rows: the window is the 800 x 600 client area with the bar's strip
// above it, and the renderer's logical area the same.
inline void ExpectWindowedWithBar(int bar) {
  int w = 0, h = 0;
  plat::GetWindowSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600 + bar);
  plat::GetWindowClientSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  plat::GetLogicalSize(&w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600 + bar);
  EXPECT_EQ(plat::ClientTop(), bar);
}
