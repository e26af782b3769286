// The message window: its fixed rectangle, written back into the open block, and its open mode.
#include "windows/msg_win.h"

#include "windows/win_kinds.h"
#include "windows/win_man.h"

int MsgWin::Open(WinOpenParam& p) {
  p.x = kX;
  p.y = kY;
  p.width = kW;
  p.height = kH;
  mode_ = p.mode;
  const int32_t parts = cWinMan ? cWinMan->GetPartsTex() : 0;
  return OpenTalk(p, {kX, kY, kW, kH, parts, 0, 32, 344, 8, 16}, p.mode == 1);
}

CV5_WIN_FACTORY(MsgWin)
