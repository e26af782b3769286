// The registration panels' shared mouse and sheet helpers.
#include "windows/inp_sel_panel.h"

#include "windows/win_man.h"

bool InpSelPanel::MouseIn(int x, int y, int w, int h) {
  const PadMouse& m = Mouse();
  return m.x >= x && m.x < x + w && m.y >= y && m.y < y + h;
}

int32_t InpSelPanel::IconTex() { return cWinMan ? cWinMan->GetIconTex() : 0; }
