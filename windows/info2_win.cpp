// Info2Win: the information label placed by its opener (or at the left edge when no x is given),
// 21 bytes wide, with an icon at its right end.
#include "windows/info_win.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"

int Info2Win::Open(WinOpenParam& p) {
  const bool placed = p.x != 0;
  return OpenLabel(p, placed ? p.x : kDefaultX, placed ? p.y : kDefaultY, 2, 21);
}

int Info2Win::SetIcon(int on) {
  if (frame_) frame_->SetDrawCount(on == 1 ? 2 : 1);
  return 0;
}

CV5_WIN_FACTORY(Info2Win)
