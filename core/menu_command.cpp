// The menu commands of menu 104: the game's requests, the settings and the screen switch.
#include "core/app.h"
#include "core/grp_state.h"
#include "core/menu.h"
#include "platform/messages.h"

namespace {

// Turns a chosen menu item into a request flag or a changed setting. MenuCommand handles the
// request items first, then searches kSettingItems for the row that gives the setting's index and
// value; kMenuWaitFast, for example, stores 3 at kEnvWaitTime. An id found in neither place
// changes nothing and returns 1.
struct SettingItem {
  int id;
  int index;
  int16_t value;
};
constexpr SettingItem kSettingItems[] = {
    {kMenuEventManual, kEnvEventAuto, 0},
    {kMenuEventAuto, kEnvEventAuto, 1},
    {kMenuScheduleManual, kEnvScheduleAuto, 0},
    {kMenuScheduleAuto, kEnvScheduleAuto, 1},
    {kMenuWaitSlow, kEnvWaitTime, 1},
    {kMenuWaitNormal, kEnvWaitTime, 2},
    {kMenuWaitFast, kEnvWaitTime, 3},
    {kMenuScheduleAnimOn, kEnvScheduleAnim, 0},
    {kMenuScheduleAnimOff, kEnvScheduleAnim, 1},
    {kMenuFastHold, kEnvFastMode, 0},
    {kMenuFastToggle, kEnvFastMode, 1},
    {kMenuWindowed, kEnvScreenMode, 0},
    {kMenuFullScreen, kEnvScreenMode, 1},
    {kMenuVoiceOn, kEnvVoice, 1},
    {kMenuVoiceOff, kEnvVoice, 0},
};

}  // namespace

int MenuCommand(int id) {
  switch (id) {
    case kMenuSave: App.MenuSaveRequest = 1; return 1;
    case kMenuLoad: App.MenuLoadRequest = 1; return 1;
    case kMenuTitle: App.MenuTitleRequest = 1; return 1;
    case kMenuExit: App.CloseRequest = 1; return 0;
    default: break;
  }
  for (const SettingItem& item : kSettingItems) {
    if (item.id != id) continue;
    if (App.EnvSettings[item.index] != item.value) {
      App.EnvSettings[item.index] = item.value;
      App.SettingsChanged = 1;
    }
    // The screen-mode items switch only when the device is not in that mode already (Alt+Enter).
    const int windowed = GRPstate().windowed;
    // Tested apart from the stored value, so a setting that already matches still switches a
    // device that is in the other mode.
    if ((id == kMenuWindowed && windowed == 0) || (id == kMenuFullScreen && windowed == 1))
      plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);
    // Runs even when the value was unchanged, so the ticks are set from the settings after each
    // setting item.
    MenuUpdate();
    return 1;
  }
  return 1;
}
