// The sound settings window: the voice dots and the volume sliders over the program settings; a
// released effect or voice slider plays a test sound at the new volume.
#include "windows/conf_snd_win.h"

#include "core/app.h"
#include "core/env.h"
#include "core/snd_man.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "windows/conf_win_parts.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"
#include "windows/wm_scroll.h"

CV5_WIN_FACTORY(ConfSndWin)

namespace {
// Indexed by slider number from the top. The cases of ApplyVolume and the test sounds in OnActive
// count the same way, so all three must change together.
constexpr int kVolume[ConfSndWin::kSliders] = {kEnvMasterVolume, kEnvMusicVolume, kEnvEffectVolume, kEnvVoiceVolume};

// The sound manager's scale for a volume in percent.
int ToSnd(int percent) { return percent * 128 / 100; }

// Slider 3, the voice, is the default case; the caller has already held the number to 0-3. Without
// a sound manager the volume is only kept in the settings.
void ApplyVolume(int slider, int percent) {
  if (!lpcSndMan) return;
  const int v = ToSnd(percent);
  switch (slider) {
    case 0: lpcSndMan->SetMasterVolume(v); break;
    case 1: lpcSndMan->SetMusicVolume(v); break;
    case 2: lpcSndMan->SetSeVolume(v); break;
    default: lpcSndMan->SetVoiceVolume(v); break;
  }
}
}  // namespace

int ConfSndWin::Open(WinOpenParam& param) {
  // Comes first because the frame and the back button below take their pictures from the sheet it
  // loads.
  OpenSheet(param);
  WinSprite& frame = AddSprite(2);
  frame.Piece(0) = {160, 0, tex_, 160, 0, 408, 328};
  frame.Piece(1) = {0, 0, tex_, 0, 72, 160, 72};

  WMpartsList& parts = MakeParts();
  conf_win::AddBackButton(parts, tex_);
  for (const auto& [id, x] : {std::pair{kVoiceOn, 200}, std::pair{kVoiceOff, 392}})
    if (auto* b = parts.Add<WMparts_ImageButton>(id, x, 40)) b->SetSize(16, 16);
  for (int i = 0; i < kSliders; ++i)
    if (auto* s = parts.Add<WMparts_Slider>(kFirstSlider + i, 220, 104 + 64 * i)) {
      s->SetRange(0, 100);
      // The slider works in percent, as the setting does; only the sound manager gets the
      // converted scale.
      s->SetPos(EnvSettings[kVolume[i]]);
    }
  DrawDots();
  // The test sounds are loaded now, so that releasing a slider only has to start them.
  if (lpcSndMan) {
    lpcSndMan->LoadSe(kTestChannel, "snd\\se001.wav");
    lpcSndMan->LoadVoice("q000001");
  }
  state_ = kWinOpening;
  return 0;
}

void ConfSndWin::DrawDots() {
  if (!parts_) return;
  conf_win::SetDot(*parts_, kVoiceOn, EnvSettings[kEnvVoice] == 1);
  conf_win::SetDot(*parts_, kVoiceOff, EnvSettings[kEnvVoice] == 0);
}

int ConfSndWin::Restore() {
  if (parts_) parts_->RedrawAll();
  DrawDots();
  return 0;
}

// A setting the main menu changed shows here in the next frame.
bool ConfSndWin::OnBeforeParts(WinInput&) {
  // Clearing the mark makes the redraw happen once per change and not in every frame.
  if (App.SettingsChanged == 1) {
    App.SettingsChanged = 0;
    DrawDots();
    if (parts_)
      for (int i = 0; i < kSliders; ++i)
        if (auto* s = parts_->Find<WMparts_Slider>(kFirstSlider + i)) s->SetPos(EnvSettings[kVolume[i]]);
  }
  return true;
}

// Handles leaving first, then the voice dots, then the sliders. A click value that belongs to none
// of them is ignored.
void ConfSndWin::OnActive(WinInput& in) {
  if (in.event == kPartEvClose || (in.event == kPartEvClick && in.value == conf_win::kBackButton)) {
    Cancel();
    return;
  }
  if (in.event != kPartEvClick) return;
  if (in.value == kVoiceOn || in.value == kVoiceOff) {
    // The ids are laid out for this: 11 - 10 stores 1 for on, 10 - 10 stores 0 for off.
    EnvSettings[kEnvVoice] = static_cast<int16_t>(in.value - kVoiceOff);
    DrawDots();
    return;
  }
  // Ids 20 to 23 become sliders 0 to 3; the range check guards the index into kVolume.
  const int i = in.value - kFirstSlider;
  if (i < 0 || i >= kSliders || !parts_) return;
  auto* s = parts_->Find<WMparts_Slider>(in.value);
  if (!s) return;
  EnvSettings[kVolume[i]] = static_cast<int16_t>(s->Position());
  // Must come before the test sound, which is meant to be heard at the new volume.
  ApplyVolume(i, s->Position());
  // Volumes follow each slider event, but the sound waits for the release (detail 3), so dragging
  // does not start it over and over. Master and music have no test sound.
  if (in.detail == 3 && lpcSndMan) {
    if (i == 2) lpcSndMan->Play(kTestChannel, 128, 0);
    if (i == 3) lpcSndMan->PlayVoice();
  }
}
