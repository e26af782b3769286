// Whether the programs have a screen for their windows. Without one (no X or Wayland display) SDL would
// fall back to its invisible offscreen driver and the program would run unseen for ever; the programs
// refuse to start instead, unless they run headless (CV5_HEADLESS).
#pragma once

namespace plat {

// True when a headless run is asked for, or SDL opens a real video driver. SDL's offscreen and dummy
// drivers count only when SDL_VIDEODRIVER names them.
bool DisplayFound();

// Tells on standard error that `program` found no display and how to run it without one.
void ReportNoDisplay(const char* program);

}  // namespace plat
