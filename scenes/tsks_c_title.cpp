// The title screen's states: music and fade-in, idling, the menu, fade-out.
#include "scenes/tsks_c_title.h"

#include "core/app.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "core/tsks.h"
#include "platform/big5.h"
#include "windows/win_man.h"

// Main runs a small state machine: fade in, idle, menu, fade out. Both the idle timeout and a menu
// choice store the following scene in next_ and meet in state 32, so music and picture fade the
// same way for each exit. Cancelling the menu leads back to idling instead.
CV5_TASK_FACTORY(Tsks_c_title)

namespace {
constexpr int kStep = 8;  // colour change a frame: 32 frames from black to full
constexpr int kCancel = 15;
}  // namespace

Tsks_c_title::Tsks_c_title() : backdrop_("title") {}

Tsks_c_title::~Tsks_c_title() { menu_.Close(); }

// The conditions must match those in OpenMenu, which sizes and places the menu by this count
// before adding the entries. With only the new-game flag set it gives 2, and the top is 440 - 24 =
// 416.
int Tsks_c_title::MenuEntries() {
  return 1 + ((EnvSettings.progress & kProgressNewGame) ? 1 : 0) + ((EnvSettings.progress & kProgressEnding) ? 1 : 0) +
         (App.DebugMode ? 1 : 0);
}

void Tsks_c_title::OpenMenu() {
  const int n = MenuEntries();
  if (!menu_.OpenChoices(312, MenuTop(n), 144, n)) return;
  menu_.Add(10, B5("重新開始"));
  if (EnvSettings.progress & kProgressNewGame) menu_.Add(11, B5("中途開始"));
  if (EnvSettings.progress & kProgressEnding) menu_.Add(12, B5("畫廊"));
  if (App.DebugMode) menu_.Add(14, "MEVTEST");
  menu_.SetCancel(kCancel);
}

int Tsks_c_title::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0:
      if (lpcSndMan) lpcSndMan->LoadPlayMusic(1, 1);
      state = 1;
      [[fallthrough]];
    case 1:
      if (backdrop_.Shade(kStep)) state = 16;
      return 0;
    case 16:
      idle_start_ = Now();
      state = 17;
      [[fallthrough]];
    case 17:
      // The timeout is tested before the input, so a click in that same frame no longer opens the
      // menu.
      if (Now() - idle_start_ > kIdleMs) {
        if (lpcSndMan) lpcSndMan->StopMusic();
        next_ = 0x18;
        state = 32;
        return 0;
      }
      if (Clicked() || KeyHit(kPadReturn | kPadSpace)) state = 256;
      return 0;
    case 256:
      OpenMenu();
      state = 257;
      return 0;
    case 257: {
      // A menu that failed to open counts as cancelled, so the screen returns to idling rather
      // than waiting for a choice; a negative value means none has been made yet.
      const int value = menu_.IsOpen() ? menu_.Poll() : kCancel;
      if (value < 0) return 0;
      switch (value) {
        case 10: next_ = 0x1C; break;
        case 11: next_ = 0x24; break;
        case 12: next_ = 0x20; break;
        case 14: next_ = 0x11; break;
        default:  // the cancel choice: idle again, the idle time counted afresh
          menu_.Close();
          state = 16;
          return 0;
      }
      menu_.Close();
      state = 258;
      return 0;
    }
    // The closing menu must be finished with before the picture starts to darken.
    case 258:
      if (cWinMan && cWinMan->IsBusy()) return 0;
      state = 32;
      return 0;
    case 32:
      if (lpcSndMan) lpcSndMan->FadeOutMusic(500);
      state = 33;
      [[fallthrough]];
    case 33:
      if (!backdrop_.Shade(-kStep)) return 0;
      state = kFinishing;
      return 0;
    default: return FinishTo(scheduler, next_);
  }
}
