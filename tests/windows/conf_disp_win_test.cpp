// The display settings window under scripted input: option dots write the settings the main menu
// shows (its ticks follow), the wait row shows only with automatic progress, a new screen mode asks
// for a switch and the mode in force does not, and the settings file keeps the choice.
#include "windows/conf_disp_win.h"

#include <memory>

#include "core/app.h"
#include "core/env.h"
#include "core/gallery_man.h"
#include "core/grp_device.h"
#include "core/menu.h"
#include "kind_fixture.h"
#include "platform/menu.h"
#include "support/table_fixture.h"
#include "windows/wm_buttons.h"

namespace {

// Each test opens the window over default settings and checks it in two ways: through the global
// EnvSettings array, and through the width of an option's sprite, where 16 marks the chosen dot, 8
// another option and 0 a row that is off. Settings, request flags and the gallery pointer are
// globals, so setup and teardown put them back to keep one test from leaking into the next.
class ConfDispWinTest : public KindTest {
 protected:
  static constexpr int kX = 120, kY = 104;
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    WriteTable(*folder, "et/11.b", {"1001,\"p1\",\"L\""});
    folder->Write("win_conf.bm", TpxWriteBm(TexelImage(1024, 512)));
  }
  void SetUp() override {
    KindTest::SetUp();
    EnvSetDefaults();
    MenuCreate();
    gallery = std::make_unique<GalleryMan>();
    cGalleryMan = gallery.get();
    App.ScreenToggleRequest = 0;
  }
  void TearDown() override {
    // The base teardown runs while cGalleryMan still points to a live gallery; the pointer is then
    // cleared before its object is destroyed.
    KindTest::TearDown();
    cGalleryMan = nullptr;
    gallery.reset();
    EnvSetDefaults();
    App.SettingsChanged = 0;
    App.ScreenToggleRequest = 0;
  }
  ConfDispWin* Open() {
    WinOpenParam p = Block(WinKind::ConfDispWin);
    ConfDispWin* w = OpenKind<ConfDispWin>(p, &handle);
    Ticks(2);
    return w;
  }
  // Takes a dot's corner within the window and clicks 8 pixels inside it: (392, 40) becomes screen
  // point (520, 152).
  void ClickOption(int x, int y) { ClickTick(kX + x + 8, kY + y + 8); }
  // Gives -1 for a missing button or sprite record, so that case can't pass for the 0 of a dot
  // that is off.
  static int Width(ConfDispWin& w, int id) {
    auto* b = w.Parts()->Find<WMparts_ImageButton>(id);
    return b && b->Sprite().Rec() ? b->Sprite().Rec()->parts[0].width : -1;
  }
  static bool MenuTicked(int id) {
    const plat::MenuItem* item = plat::WindowMenu().Find(id);
    return item && item->checked;
  }

  std::unique_ptr<GalleryMan> gallery;
  int32_t handle = 0;
};

TEST_F(ConfDispWinTest, WaitRowFollowsAutomaticProgress) {
  EnvSettings[kEnvEventAuto] = 0;
  EnvSettings[kEnvScheduleAuto] = 0;
  ConfDispWin* w = Open();
  ASSERT_NE(w, nullptr);
  // The wait row is the frame's third part, absent while both automatic settings are 0.
  EXPECT_EQ(w->FrameSprite()->Rec()->part_count, 2);
  for (int id : {30, 31, 32}) EXPECT_EQ(Width(*w, id), 0) << id;
  ClickOption(320, 168);  // not taken while the row is off
  EXPECT_EQ(EnvSettings[kEnvWaitTime], 2);
  EXPECT_EQ(EnvSettings[kEnvWaitTime], EnvDefaults()[kEnvWaitTime]);

  ClickOption(392, 40);  // event progress automatic
  EXPECT_EQ(EnvSettings[kEnvEventAuto], 1);
  EXPECT_TRUE(MenuTicked(kMenuEventAuto)) << "the menu shows the same setting";
  EXPECT_EQ(w->FrameSprite()->Rec()->part_count, 3);
  EXPECT_EQ(Width(*w, 31), 16) << "the dot on the current wait";
  EXPECT_EQ(Width(*w, 32), 8);
  ClickOption(440, 168);
  EXPECT_EQ(EnvSettings[kEnvWaitTime], 3);
  EXPECT_EQ(Width(*w, 32), 16);
  EXPECT_EQ(Width(*w, 31), 8);
}

TEST_F(ConfDispWinTest, ScreenModeAsksForASwitchOnlyWhenItChanges) {
  ConfDispWin* w = Open();
  ASSERT_NE(w, nullptr);
  const int windowed = GRPisWindowed() != 0 ? 1 : 0;
  // The test works from either starting mode: the option at x 200 stores 0 and goes with windowed,
  // the one at 392 stores 1.
  const int in_force_x = windowed ? 200 : 392, other_x = windowed ? 392 : 200;
  ClickOption(in_force_x, 360);
  EXPECT_EQ(EnvSettings[kEnvScreenMode], windowed ? 0 : 1);
  EXPECT_EQ(App.ScreenToggleRequest, 0);
  ClickOption(other_x, 360);
  EXPECT_EQ(EnvSettings[kEnvScreenMode], windowed ? 1 : 0);
  EXPECT_EQ(App.ScreenToggleRequest, 1);
  EXPECT_EQ(Width(*w, windowed ? 51 : 50), 16);

  // The file written at the end keeps the choice.
  EnvRead();
  ASSERT_EQ(EnvWrite(), 0);
  // Taken before the defaults overwrite the array, so the comparison uses the value held when the
  // file was written.
  const int16_t chosen = EnvSettings[kEnvScreenMode];
  EnvSetDefaults();
  ASSERT_EQ(EnvRead(), 0);
  EXPECT_EQ(EnvSettings[kEnvScreenMode], chosen);
}

TEST_F(ConfDispWinTest, MenuChangesShowInTheNextFrame) {
  ConfDispWin* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Width(*w, 61), 8);
  EnvSettings[kEnvScheduleAnim] = 1;
  // The setting is changed behind the window's back, so this flag announces it; one tick must both
  // clear the flag and update the dots.
  App.SettingsChanged = 1;
  Tick();
  EXPECT_EQ(App.SettingsChanged, 0);
  EXPECT_EQ(Width(*w, 61), 16);
  EXPECT_EQ(Width(*w, 60), 8);
  ClickTick(kX + 8 + 40, kY + 32 + 10);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
}

}  // namespace
