// Menu 104: the items as the resource holds them, and their ticks and greys from the settings.
#include "core/menu.h"

#include "core/env.h"
#include "core/ui_queries.h"
#include "platform/big5.h"
#include "platform/menu.h"

namespace {

using plat::MenuItem;

MenuItem Command(const char* utf8, int id, bool enabled = true) {
  MenuItem m;
  m.kind = MenuItem::Command;
  // The system's texts are Big5; the menu takes them in UTF-8 at the platform boundary.
  m.text_utf8 = plat::Big5ToUtf8(B5(utf8));
  m.id = id;
  m.enabled = enabled;
  return m;
}

MenuItem Separator() {
  MenuItem m;
  m.kind = MenuItem::Separator;
  return m;
}

MenuItem Popup(const char* utf8, std::vector<MenuItem> children) {
  MenuItem m;
  m.kind = MenuItem::Popup;
  m.text_utf8 = plat::Big5ToUtf8(B5(utf8));
  m.children = std::move(children);
  return m;
}

void Tick(int id, bool on) { plat::WindowMenu().Check(id, on); }

}  // namespace

void MenuCreate() {
  plat::WindowMenu().SetBar({
      Popup("檔案(&F)", {Command("記錄", kMenuSave, false), Command("讀取", kMenuLoad, false), Separator(),
                         Command("回到標題", kMenuTitle, false), Separator(), Command("結束遊戲(&X)", kMenuExit)}),
      Popup(
          "表示(&V)",
          {Popup("事件進行模式", {Command("手動", kMenuEventManual), Command("自動", kMenuEventAuto)}),
           Popup("行程表進行模式", {Command("手動", kMenuScheduleManual), Command("自動", kMenuScheduleAuto)}),
           Popup("「自動」的等待時間",
                 {Command("緩慢", kMenuWaitSlow), Command("普通", kMenuWaitNormal), Command("快速", kMenuWaitFast)}),
           Popup("行程表動畫", {Command("ON", kMenuScheduleAnimOn), Command("OFF", kMenuScheduleAnimOff)}), Separator(),
           Popup("快轉模式", {Command("壓著按鈕時", kMenuFastHold), Command("每按一次就切換", kMenuFastToggle)}),
           Separator(),
           Popup("畫面模式", {Command("視窗表示", kMenuWindowed), Command("全畫面表示", kMenuFullScreen)})}),
      Popup("音樂(&S)", {Popup("語音ＯＮ／ＯＦＦ", {Command("ＯＮ", kMenuVoiceOn), Command("ＯＦＦ", kMenuVoiceOff)})}),
  });
}

int MenuUpdate() {
  plat::Menu& menu = plat::WindowMenu();
  // Saving, loading and going back to the title only make sense while the command bar takes commands.
  const bool bar = UiCommandBarActive() != 0;
  for (int id : {kMenuSave, kMenuLoad, kMenuTitle}) menu.Enable(id, bar);

  const EnvSettingsBlock& s = EnvSettings;
  Tick(kMenuEventManual, s[kEnvEventAuto] == 0);
  Tick(kMenuEventAuto, s[kEnvEventAuto] == 1);
  Tick(kMenuScheduleManual, s[kEnvScheduleAuto] == 0);
  Tick(kMenuScheduleAuto, s[kEnvScheduleAuto] == 1);
  Tick(kMenuWaitSlow, s[kEnvWaitTime] == 1);
  Tick(kMenuWaitNormal, s[kEnvWaitTime] == 2);
  Tick(kMenuWaitFast, s[kEnvWaitTime] == 3);
  Tick(kMenuScheduleAnimOn, s[kEnvScheduleAnim] == 0);
  Tick(kMenuScheduleAnimOff, s[kEnvScheduleAnim] == 1);
  Tick(kMenuFastHold, s[kEnvFastMode] == 0);
  Tick(kMenuFastToggle, s[kEnvFastMode] == 1);
  Tick(kMenuWindowed, s[kEnvScreenMode] == 0);
  Tick(kMenuFullScreen, s[kEnvScreenMode] == 1);
  Tick(kMenuVoiceOn, s[kEnvVoice] == 1);
  Tick(kMenuVoiceOff, s[kEnvVoice] == 0);
  // The wait time only matters while one of the two progress modes is automatic.
  const bool waits = s[kEnvEventAuto] != 0 || s[kEnvScheduleAuto] != 0;
  for (int id : {kMenuWaitSlow, kMenuWaitNormal, kMenuWaitFast}) menu.Enable(id, waits);
  return 0;
}
