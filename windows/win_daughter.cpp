// The daughter readers shared by the window kinds.
#include "windows/win_daughter.h"

#include "model/musume.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"

void DrawDaughterGivenName(WMpartsList* parts, int id) {
  auto* name = parts ? parts->Find<WMparts_StaticText>(id) : nullptr;
  if (!name) return;
  name->Fill(nullptr);
  char given[64] = {};
  if (cMusume) cMusume->GetGivenName(given);
  name->SetText(0, 0, given);
}
