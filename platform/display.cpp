// The display check at start-up: SDL's video subsystem is opened once to see which driver it takes.
#include "platform/display.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/test_settings.h"

namespace plat {

bool DisplayFound() {
  if (GetTestSettings().headless) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool stand_in = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  bool found = driver && (!stand_in || (asked && *asked));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return found;
}

void ReportNoDisplay(const char* program) {
  std::fprintf(stderr,
               "%s: no display found (DISPLAY and WAYLAND_DISPLAY name none that can be opened).\n"
               "Run it on a desktop, or without a window with CV5_HEADLESS=1.\n",
               program);
  std::fflush(stderr);
}

}  // namespace plat
