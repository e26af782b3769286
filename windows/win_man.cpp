// The window manager's global pointer.
#include "windows/win_man.h"

WinMan* cWinMan = nullptr;
