// Building a window's parts from its layout table.
#include "windows/win_layout.h"

#include "windows/win_man.h"
#include "windows/wm_parts.h"

// Turns a layout table into live parts, with WinSheetTexture choosing each part's image source;
// the Own sheet is answered first and so needs no window manager.
int32_t WinSheetTexture(WinSheet sheet, int32_t own_texture) {
  if (sheet == WinSheet::Own) return own_texture;
  if (!cWinMan) return 0;
  switch (sheet) {
    case WinSheet::Parts: return cWinMan->GetPartsTex();
    case WinSheet::Icon: return cWinMan->GetIconTex();
    case WinSheet::Cal: return cWinMan->GetCalTex();
    case WinSheet::Label: return cWinMan->GetLabelTex();
    default: return 0;
  }
}

int WinBuildParts(WMpartsList& list, std::span<const WinPartSpec> specs, int32_t own_texture) {
  int added = 0;
  for (const WinPartSpec& s : specs) {
    if (list.AddPart(s.id, s.x, s.y, s.type) != 0) continue;
    // Relies on AddPart appending, so the part just added is the last one; its own width and
    // height stand in for a 0 in the table.
    WMparts* part = list.At(list.Count() - 1);
    if (!part) continue;
    ++added;
    part->ApplyLayout(s, WinSheetTexture(s.sheet, own_texture), s.w ? s.w : part->Width(), s.h ? s.h : part->Height());
    if (s.tip) part->SetTip(s.tip_group, s.tip);
  }
  return added;
}
