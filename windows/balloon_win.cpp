// The speech balloon: its own frame picture and the variant's layout.
#include "windows/balloon_win.h"

#include "core/tpx.h"
#include "core/tpx_load.h"
#include "windows/win_kinds.h"

int BalloonWin::Open(WinOpenParam& p) {
  tex_.Load("fkds");  // the pool has reported it; the balloon goes without a frame
  const bool plain = p.variant == 1;
  return OpenTalk(p, {kX, kY, kW, kH, tex_, 0, plain ? 120 : 0, plain ? 344 : 360, plain ? 8 : 32, 16}, false);
}

CV5_WIN_FACTORY(BalloonWin)
