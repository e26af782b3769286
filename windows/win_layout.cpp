// Building a window's parts from its layout table.
#include "windows/win_layout.h"

#include "windows/win_man.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"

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
    WMparts* part = list.At(list.Count() - 1);
    if (!part) continue;
    ++added;
    const int32_t tex = WinSheetTexture(s.sheet, own_texture);
    const int w = s.w ? s.w : part->Width(), h = s.h ? s.h : part->Height();
    const bool hover = s.hx >= 0, pressed = s.px >= 0;
    if (auto* b = dynamic_cast<WMparts_ImageButton*>(part)) {
      b->SetSize(w, h);
      if (s.nx >= 0) b->SetNormalImage({0, 0, tex, s.nx, s.ny, w, h});
      if (hover) b->SetHoverImage({0, 0, tex, s.hx, s.hy, w, h});
      b->SetPressedImage({0, 0, tex, pressed ? s.px : s.nx, pressed ? s.py : s.ny, w, h});
      if (s.dx >= 0) b->SetDisabledImage({0, 0, tex, s.dx, s.dy, w, h});
      b->Unlatch();  // shows the normal image
    } else if (auto* b1 = dynamic_cast<WMparts_Sel1Button*>(part)) {
      b1->SetImages(tex, s.nx, s.ny, hover ? s.hx : s.nx, hover ? s.hy : s.ny, pressed ? s.px : s.nx,
                    pressed ? s.py : s.ny, w, h);
    } else {
      part->SetSize(w, h);
      if (auto* t = dynamic_cast<WMparts_TandTButton*>(part)) t->BuildFrame();
    }
    if (s.tip) part->SetTip(s.tip_group, s.tip);
  }
  return added;
}
