// The window manager's answers for the engine core.
#include "core/ui_queries.h"

#include "windows/win_man.h"

int32_t UiPartsTexture() { return cWinMan ? cWinMan->GetPartsTex() : 0; }

// HitTest reports a hit as 0, so the result is turned round into 1 here; the handle it writes is
// dropped.
int UiWindowAt(int x, int y) {
  int32_t handle = 0;
  return cWinMan && cWinMan->HitTest(&handle, x, y) == 0 ? 1 : 0;
}

int UiHoverKind() { return cWinMan ? cWinMan->GetHoverKind() : 0; }

int UiCommandBarActive() { return cWinMan ? cWinMan->IsActive(CmdBarWinHandle) : 0; }
