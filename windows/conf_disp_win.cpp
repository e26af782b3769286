// The display settings window: each option button writes its group's setting, the dots and the
// main menu's ticks are redrawn, and a new screen mode asks the frame step to switch.
#include "windows/conf_disp_win.h"

#include "core/app.h"
#include "core/env.h"
#include "core/grp_device.h"
#include "core/menu.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "windows/conf_win_parts.h"
#include "windows/win_kinds.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"

CV5_WIN_FACTORY(ConfDispWin)

namespace {
// Each group: its first button, its setting, the value of the first button, its buttons and places.
struct Group {
  int first, setting, base, count, y;
  int x[3];
};
constexpr Group kGroups[] = {
    {ConfDispWin::kEventAuto, kEnvEventAuto, 0, 2, 40, {200, 392, 0}},
    {ConfDispWin::kScheduleAuto, kEnvScheduleAuto, 0, 2, 104, {200, 392, 0}},
    {ConfDispWin::kWait, kEnvWaitTime, 1, 3, 168, {200, 320, 440}},
    {ConfDispWin::kScheduleAnim, kEnvScheduleAnim, 0, 2, 232, {200, 392, 0}},
    {ConfDispWin::kFastMode, kEnvFastMode, 0, 2, 296, {200, 392, 0}},
    {ConfDispWin::kScreen, kEnvScreenMode, 0, 2, 360, {200, 392, 0}},
};
}  // namespace

int ConfDispWin::Open(WinOpenParam& param) {
  OpenSheet(param);
  frame_ = &AddSprite(3);
  frame_->Piece(0) = {160, 0, tex_, 568, 0, 408, 392};
  frame_->Piece(1) = {0, 0, tex_, 0, 0, 160, 72};
  frame_->Piece(2) = {160, 128, tex_, 568, 392, 416, 72};
  WMpartsList& parts = MakeParts();
  conf_win::AddBackButton(parts, tex_);
  for (const Group& g : kGroups)
    for (int i = 0; i < g.count; ++i)
      if (auto* b = parts.Add<WMparts_ImageButton>(g.first + i, g.x[i], g.y)) b->SetSize(16, 16);
  DrawDots();
  state_ = kWinOpening;
  return 0;
}

// The wait row shows only while some progress runs by itself.
void ConfDispWin::DrawDots() {
  if (!parts_) return;
  const bool manual = EnvSettings[kEnvEventAuto] == 0 && EnvSettings[kEnvScheduleAuto] == 0;
  for (const Group& g : kGroups) {
    const int v = EnvSettings[g.setting];
    int chosen = g.first + (v != 0 ? 1 : 0);
    if (g.first == kWait) chosen = v == 2 ? kWait + 1 : v == 3 ? kWait + 2 : kWait;
    for (int i = 0; i < g.count; ++i) {
      const int id = g.first + i;
      const bool wait = g.first == kWait;
      conf_win::SetDot(*parts_, id, wait ? !manual && id == chosen : id == chosen, wait);
      if (wait)
        if (auto* b = parts_->Find<WMparts_ImageButton>(id)) b->SetEnable(manual ? 0 : 1);
    }
  }
  if (frame_) frame_->SetDrawCount(manual ? 2 : 3);
  MenuUpdate();
}

int ConfDispWin::Restore() {
  if (parts_) parts_->RedrawAll();
  DrawDots();
  return 0;
}

bool ConfDispWin::OnBeforeParts(WinInput&) {
  if (App.SettingsChanged == 1) {
    App.SettingsChanged = 0;
    DrawDots();
  }
  return true;
}

void ConfDispWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose || (in.event == kPartEvClick && in.value == conf_win::kBackButton)) {
    Cancel();
    return;
  }
  if (in.event != kPartEvClick) return;
  for (const Group& g : kGroups) {
    const int i = in.value - g.first;
    if (i < 0 || i >= g.count) continue;
    const int v = g.base + i;
    EnvSettings[g.setting] = static_cast<int16_t>(v);
    // Only a mode other than the one in force asks for a switch.
    if (g.first == kScreen && (v == 1) == (GRPisWindowed() != 0)) App.ScreenToggleRequest = 1;
    DrawDots();
    return;
  }
}
