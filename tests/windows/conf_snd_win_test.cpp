// The sound settings window under scripted input: a dragged slider sets the volume in the settings and
// in the sound manager at once and reaches the settings file; the voice dots follow clicks and the
// main menu's changes; the back button's result.
#include "windows/conf_snd_win.h"

#include <memory>

#include "core/app.h"
#include "core/env.h"
#include "core/gallery_man.h"
#include "core/snd_man.h"
#include "kind_fixture.h"
#include "support/table_fixture.h"
#include "windows/wm_buttons.h"

namespace {

class ConfSndWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    WriteTable(*folder, "et/11.b", {"1001,\"p1\",\"L\""});
    folder->Write("win_conf.bm", TpxWriteBm(TexelImage(1024, 512)));
  }
  void SetUp() override {
    KindTest::SetUp();
    EnvSetDefaults();
    snd = std::make_unique<SndMan>();
    ASSERT_EQ(snd->Init(nullptr, folder->path().c_str()), 0);
    lpcSndMan = snd.get();
    gallery = std::make_unique<GalleryMan>();
    cGalleryMan = gallery.get();
  }
  void TearDown() override {
    KindTest::TearDown();
    cGalleryMan = nullptr;
    gallery.reset();
    lpcSndMan = nullptr;
    snd.reset();
    EnvSetDefaults();
    App.SettingsChanged = 0;
  }
  ConfSndWin* Open() {
    WinOpenParam p = Block(WinKind::ConfSndWin);
    ConfSndWin* w = OpenKind<ConfSndWin>(p, &handle);
    Ticks(2);
    return w;
  }
  // The screen point of position v on slider i (288 pixels for 0-100).
  static int SliderX(int v) { return ConfSndWin::kX + 220 + v * 288 / 100 + 1; }
  static int SliderY(int i) { return ConfSndWin::kY + 104 + 64 * i + 8; }
  bool DotChosen(ConfSndWin& w, int id) {
    auto* b = w.Parts()->Find<WMparts_ImageButton>(id);
    return b && b->Sprite().Rec() && b->Sprite().Rec()->parts[0].width == 16;
  }

  std::unique_ptr<SndMan> snd;
  std::unique_ptr<GalleryMan> gallery;
  int32_t handle = 0;
};

TEST_F(ConfSndWinTest, DraggingTheMusicSliderSetsTheVolumeAndTheSettingsFile) {
  ConfSndWin* w = Open();
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0;
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ(x, ConfSndWin::kX);
  EXPECT_EQ(y, ConfSndWin::kY);
  Tick(SliderX(10), SliderY(1));
  Tick(SliderX(10), SliderY(1), kPadMouseLeft);
  Tick(SliderX(50), SliderY(1), kPadMouseLeft);
  EXPECT_EQ(EnvSettings[kEnvMusicVolume], 50);
  EXPECT_EQ(snd->GetMusicVolume(), 64) << "applied at once, 50 * 128 / 100";
  Tick(SliderX(50), SliderY(1), 0);
  Tick(0, 599);
  EXPECT_EQ(EnvSettings[kEnvMasterVolume], EnvDefaults()[kEnvMasterVolume]) << "the other sliders unchanged";

  // The file written at the end holds the new volume.
  EnvRead();
  ASSERT_EQ(EnvWrite(), 0);
  EnvSetDefaults();
  ASSERT_EQ(EnvRead(), 0);
  EXPECT_EQ(EnvSettings[kEnvMusicVolume], 50);
}

TEST_F(ConfSndWinTest, VoiceDotsFollowClicksAndTheMenu) {
  ConfSndWin* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(EnvSettings[kEnvVoice], 1);
  EXPECT_TRUE(DotChosen(*w, ConfSndWin::kVoiceOn));
  EXPECT_FALSE(DotChosen(*w, ConfSndWin::kVoiceOff));
  ClickTick(ConfSndWin::kX + 392 + 8, ConfSndWin::kY + 40 + 8);
  EXPECT_EQ(EnvSettings[kEnvVoice], 0);
  EXPECT_TRUE(DotChosen(*w, ConfSndWin::kVoiceOff));
  EXPECT_FALSE(DotChosen(*w, ConfSndWin::kVoiceOn));
  Tick();
  EXPECT_EQ(At(ConfSndWin::kX + 392 + 5, ConfSndWin::kY + 40 + 5), PartsTexel(208 + 5, 368 + 5));

  // The main menu turns the voice back on: the dots follow in the next frame.
  EnvSettings[kEnvVoice] = 1;
  App.SettingsChanged = 1;
  Tick();
  EXPECT_EQ(App.SettingsChanged, 0);
  EXPECT_TRUE(DotChosen(*w, ConfSndWin::kVoiceOn));

  ClickTick(ConfSndWin::kX + 8 + 40, ConfSndWin::kY + 32 + 10);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
}

}  // namespace
