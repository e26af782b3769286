// The battle status panels' shared frame, name label and gauges.
#include "windows/btl_panel_win.h"

#include "windows/adv_textures.h"
#include "windows/win_sprite.h"
#include "windows/wm_para_gauge.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"

namespace {
// Builds the common parts of a panel, then keeps them current. OpenPanel stores the name before it
// is drawn, because DrawName reads the stored copy, which Restore later draws from again. DrawName
// and StepGauges find their parts by id and do nothing while no parts exist.
constexpr TpxColor kBlack{255, 0, 0, 0};
}

void BtlPanelWin::OpenPanel(const WinOpenParam& p, int x, int y, int w, int h, int pieces, int label_w,
                            const std::string& name, const std::array<int, kGauges>& codes) {
  SetOpenParam(p);
  OpenFixed(x, y, w, h);
  tex_ = AdvBattleTexture();
  name_ = name;
  frame_ = &AddSprite(pieces);
  WMpartsList& parts = MakeParts();
  if (auto* t = parts.Add<WMparts_StaticText>(kNameId, 32, 8)) {
    t->SetHideable(0);
    t->AllocSize(label_w, 16);
    t->SetTextColor(kBlack);
  }
  DrawName();
  // The gauges get ids 2, 3 and 4 and stand 22 pixels apart, at y 44, 66 and 88.
  for (int i = 0; i < kGauges; ++i)
    if (auto* g = parts.Add<WMparts_ParaGauge>(kFirstGauge + i, 12, 44 + 22 * i)) {
      // The codes go to the gauges from top to bottom.
      g->SetParam(codes[static_cast<size_t>(i)]);
      g->SetEnable(0);
    }
}

// Cleared first, so that nothing of an earlier drawing stays.
void BtlPanelWin::DrawName() {
  auto* t = parts_ ? parts_->Find<WMparts_StaticText>(kNameId) : nullptr;
  if (!t) return;
  t->Fill(nullptr);
  t->SetText(0, 0, name_.c_str());
}

int BtlPanelWin::Restore() {
  DrawName();
  return BaseWin::Restore();
}

void BtlPanelWin::StepGauges(WinInput& in) {
  for (int i = 0; i < kGauges; ++i)
    if (auto* g = parts_ ? parts_->Find<WMparts_ParaGauge>(kFirstGauge + i) : nullptr) g->Main(in);
}
