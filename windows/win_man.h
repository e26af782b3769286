// WinMan, the window manager (one instance, cWinMan). So far only what the engine core reads from it:
// the window-parts texture "winparts". The window manager's own code completes this class.
#pragma once
#include <cstdint>

class WinMan {
 public:
  int32_t GetPartsTex() const { return parts_tex_; }

 protected:
  int32_t parts_tex_ = 0;  // texture handle of "winparts"; 0 while not loaded
};

extern WinMan* cWinMan;  // null until created at start-up
