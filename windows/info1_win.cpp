// Info1Win: the information label at the fixed place above the money corner, 23 bytes wide.
#include "windows/info_win.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"

int Info1Win::Open(WinOpenParam& p) { return OpenLabel(p, kX, kY, 1, 23); }

CV5_WIN_FACTORY(Info1Win)
