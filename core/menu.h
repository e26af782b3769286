// Menu 104, the main window's menu: its items (ids 40001-40019), MenuUpdate, which keeps the ticks and
// greyed items in step with the settings, and MenuCommand, the window procedure's handling of a chosen
// item.
#pragma once

enum MenuItemId : int {
  kMenuExit = 40001,
  kMenuEventManual = 40002,
  kMenuEventAuto = 40003,
  kMenuScheduleManual = 40004,
  kMenuScheduleAuto = 40005,
  kMenuWaitSlow = 40006,
  kMenuWaitNormal = 40007,
  kMenuWaitFast = 40008,
  kMenuFastHold = 40009,
  kMenuFastToggle = 40010,
  kMenuWindowed = 40011,
  kMenuFullScreen = 40012,
  kMenuVoiceOn = 40013,
  kMenuVoiceOff = 40014,
  kMenuSave = 40015,
  kMenuLoad = 40016,
  kMenuScheduleAnimOn = 40017,
  kMenuScheduleAnimOff = 40018,
  kMenuTitle = 40019,
};

// Builds the menu into the window's menu (the resource's state: 記錄, 讀取 and 回到標題 greyed).
void MenuCreate();
// Applies the settings to the menu; 0.
int MenuUpdate();

// A chosen menu item (the window's command message): sets the request flags or the setting of the
// menu table, with SettingsChanged when a value actually changes, and switches the screen for the
// screen-mode items. 1 when the default processing is to follow, 0 for 結束遊戲.
int MenuCommand(int id);
