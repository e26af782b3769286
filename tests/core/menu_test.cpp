// Menu 104: its items and texts, the resource's greyed items, and MenuUpdate's ticks and greys.
#include "core/menu.h"

#include <gtest/gtest.h>

#include <set>

#include "core/env.h"
#include "platform/menu.h"
#include "support/plain_win.h"

namespace {

// The tests build the window menu from default settings, change the global settings or the window
// manager, call MenuUpdate and read the items back through plat::WindowMenu(). Ticks and greys are
// checked after a MenuUpdate, because changing EnvSettings alone is not what the tests rely on.
// The menu and EnvSettings outlive a test, so the fixture resets both on each side of it. cWinMan
// and CmdBarWinHandle are not covered by that, and the test that sets them puts them back itself.
class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    EnvSetDefaults();
    MenuCreate();
  }
  void TearDown() override {
    plat::WindowMenu().Clear();
    EnvSetDefaults();
  }
  // A missing id fails the expectation but still yields a blank item, so the test goes on instead
  // of dereferencing null. The blank is static because a reference to it is returned.
  static const plat::MenuItem& Item(int id) {
    const plat::MenuItem* m = plat::WindowMenu().Find(id);
    EXPECT_NE(m, nullptr) << id;
    static plat::MenuItem none;
    return m ? *m : none;
  }
  // Gives the complete set of ticked ids, so comparing it also catches a tick that should have
  // gone away.
  std::set<int> Ticked() {
    std::set<int> out;
    for (int id = 40001; id <= 40019; ++id)
      if (Item(id).checked) out.insert(id);
    return out;
  }
};

TEST_F(MenuTest, ItemsTextsAndTheirPlaces) {
  const struct {
    int id;
    const char* text;
  } items[] = {{40015, "記錄"},       {40016, "讀取"},       {40019, "回到標題"},       {40001, "結束遊戲(&X)"},
               {40002, "手動"},       {40003, "自動"},       {40004, "手動"},           {40005, "自動"},
               {40006, "緩慢"},       {40007, "普通"},       {40008, "快速"},           {40017, "ON"},
               {40018, "OFF"},        {40009, "壓著按鈕時"}, {40010, "每按一次就切換"}, {40011, "視窗表示"},
               {40012, "全畫面表示"}, {40013, "ＯＮ"},       {40014, "ＯＦＦ"}};
  for (const auto& i : items) EXPECT_EQ(Item(i.id).text_utf8, i.text) << i.id;
  const auto& bar = plat::WindowMenu().Bar();
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[0].text_utf8, "檔案(&F)");
  EXPECT_EQ(bar[1].text_utf8, "表示(&V)");
  EXPECT_EQ(bar[2].text_utf8, "音樂(&S)");
  ASSERT_EQ(bar[0].children.size(), 6u);
  EXPECT_EQ(bar[0].children[2].kind, plat::MenuItem::Separator);
  EXPECT_EQ(bar[0].children[4].kind, plat::MenuItem::Separator);
  // Separators become "-", so one comparison covers texts, order and separator places.
  std::vector<std::string> view;
  for (const auto& c : bar[1].children) view.push_back(c.kind == plat::MenuItem::Separator ? "-" : c.text_utf8);
  EXPECT_EQ(view, (std::vector<std::string>{"事件進行模式", "行程表進行模式", "「自動」的等待時間", "行程表動畫", "-",
                                            "快轉模式", "-", "畫面模式"}));
  EXPECT_EQ(bar[2].children.at(0).text_utf8, "語音ＯＮ／ＯＦＦ");
  // The resource starts with the three game commands greyed.
  EXPECT_FALSE(Item(40015).enabled);
  EXPECT_FALSE(Item(40016).enabled);
  EXPECT_FALSE(Item(40019).enabled);
  EXPECT_TRUE(Item(40001).enabled);
}

TEST_F(MenuTest, TicksFollowTheSettings) {
  MenuUpdate();
  EXPECT_EQ(Ticked(), (std::set<int>{40003, 40005, 40007, 40017, 40009, 40011, 40013}));
  EnvSettings[kEnvEventAuto] = 0;
  EnvSettings[kEnvScheduleAuto] = 0;
  EnvSettings[kEnvWaitTime] = 3;
  // The two ON/OFF settings run in opposite senses: 1 here ticks 40018 "OFF", while the voice
  // setting ticks 40014 "ＯＦＦ" at 0.
  EnvSettings[kEnvScheduleAnim] = 1;
  EnvSettings[kEnvFastMode] = 1;
  EnvSettings[kEnvScreenMode] = 1;
  EnvSettings[kEnvVoice] = 0;
  MenuUpdate();
  // No id is shared with the first set, so each old tick must have been removed.
  EXPECT_EQ(Ticked(), (std::set<int>{40002, 40004, 40008, 40018, 40010, 40012, 40014}));
  EnvSettings[kEnvWaitTime] = 1;
  EnvSettings[kEnvEventAuto] = 7;  // a value of neither item ticks neither
  MenuUpdate();
  EXPECT_TRUE(Item(40006).checked);
  EXPECT_FALSE(Item(40002).checked);
  EXPECT_FALSE(Item(40003).checked);
}

TEST_F(MenuTest, WaitTimeGreyedWhileBothProgressModesAreManual) {
  const struct {
    int event, schedule;
    bool enabled;
  } cases[] = {{1, 1, true}, {0, 1, true}, {1, 0, true}, {0, 0, false}};
  for (const auto& c : cases) {
    EnvSettings[kEnvEventAuto] = static_cast<int16_t>(c.event);
    EnvSettings[kEnvScheduleAuto] = static_cast<int16_t>(c.schedule);
    MenuUpdate();
    // The failure text runs the three numbers together: 0, 0 and 40006 print as 0040006.
    for (int id : {40006, 40007, 40008}) EXPECT_EQ(Item(id).enabled, c.enabled) << c.event << c.schedule << id;
    EXPECT_TRUE(Item(40002).enabled);
  }
}

TEST_F(MenuTest, GameCommandsOnlyWhileTheCommandBarIsActive) {
  // Updates before counting, so each call sees the current state. Only 0 and 3 are expected, which
  // means the three commands change together.
  auto enabled = [] {
    MenuUpdate();
    int n = 0;
    for (int id : {40015, 40016, 40019}) n += Item(id).enabled;
    return n;
  };
  EXPECT_EQ(enabled(), 0) << "no window manager";
  struct BareWinMan : WinMan {
    BareWinMan() : WinMan(0) {}  // no textures
  } man;
  cWinMan = &man;
  // Clears the globals even when an ASSERT returns early. Declared after man, it is destroyed
  // first, so cWinMan does not outlive the object it points to.
  struct Unset {
    ~Unset() { cWinMan = nullptr, CmdBarWinHandle = 0; }
  } unset;
  EXPECT_EQ(enabled(), 0) << "no command bar";
  OpenPlainWin(3, 0, 0, 100, 100);  // another window, active
  EXPECT_EQ(enabled(), 0);
  CmdBarWinHandle = OpenPlainWin(4, 0, 500, 800, 100);
  ASSERT_NE(CmdBarWinHandle, 0);
  EXPECT_EQ(enabled(), 3);
  // The handle stays set here, so only the active flag can grey the commands.
  cWinMan->SetActive(CmdBarWinHandle, 0);
  EXPECT_EQ(enabled(), 0);
  cWinMan->SetActive(CmdBarWinHandle, 1);
  EXPECT_EQ(enabled(), 3);
}

// Uses a local menu, so the window's menu needs no set-up or clean-up.
TEST(PlatformMenuTest, UnknownIdsChangeNothing) {
  plat::Menu menu;
  plat::MenuItem item;
  item.id = 5;
  menu.SetBar({item});
  EXPECT_FALSE(menu.Check(6, true));
  EXPECT_FALSE(menu.Enable(6, false));
  EXPECT_TRUE(menu.Check(5, true));
  EXPECT_TRUE(menu.Find(5)->checked);
  EXPECT_EQ(menu.Find(6), nullptr);
}

}  // namespace
