// The battle windows over the sample game's own pictures (built with cvtool sample): the battle
// sheet lent by a stand-in for the battle scene and the command icons of the icon sheet load without a
// box, and every panel, button and row draws where it stands.
#include <gtest/gtest.h>

#include <memory>

#include "core/fontset.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "support/input_script.h"
#include "support/plain_win.h"
#include "support/sample_game_fixture.h"
#include "support/test_clock.h"
#include "windows/adv_textures.h"
#include "windows/btl_act_win.h"
#include "windows/btl_cmd_win.h"
#include "windows/btl_enemy_win.h"
#include "windows/btl_sub_sel_win.h"
#include "windows/win_man.h"
#include "windows/win_owned_sheet.h"

namespace {

class SampleBattle : public SampleGameTest, public AdvSceneTextures {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    input_ = std::make_unique<InputScript>();
    fonts_ = std::make_unique<FontSet>();
    cFontSet = fonts_.get();
    cMusume = &musume_;
    musume_.SetGivenName(B5("小華"));
    clock_ = std::make_unique<TestClock>();
    cWinMan = new WinMan;
    sheet_ = std::make_unique<WinOwnedSheet>();
    sheet_->Load("win_btl");
    SetAdvSceneTextures(this);
  }
  void TearDown() override {
    SetAdvSceneTextures(nullptr);
    delete cWinMan;
    cWinMan = nullptr;
    sheet_.reset();
    clock_.reset();
    cMusume = nullptr;
    cFontSet = nullptr;
    fonts_.reset();
    input_.reset();
    SampleGameTest::TearDown();
  }
  int32_t BattleTexture() const override { return sheet_ ? static_cast<int32_t>(*sheet_) : 0; }
  int32_t BoukenTexture() const override { return 0; }

  template <class W>
  W* Open(WinKind kind, int mode = 0, const char* text = nullptr) {
    WinOpenParam p = WinOpenBlock(WinKindNumber(kind), 0, 0, 0, 0, mode);
    p.text = text;
    int32_t h = 0;
    EXPECT_EQ(cWinMan->Open(&h, &p), 0);
    BaseWin* w = nullptr;
    cWinMan->GetWindow(h, &w);
    return dynamic_cast<W*>(w);
  }
  void Tick(int x, int y) {
    clock_->Advance(16);
    input_->Step({x, y, 0, 0, {}});
    cWinMan->Main();
    Frame();
  }
  bool Drawn(int x, int y) { return At(x, y) != 0xFF000000u; }

  std::unique_ptr<InputScript> input_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<TestClock> clock_;
  Musume musume_;
  std::unique_ptr<WinOwnedSheet> sheet_;
};

TEST_F(SampleBattle, EveryBattleWindowDrawsFromTheSamplePictures) {
  ASSERT_NE(BattleTexture(), 0) << "win_btl is in the sample";
  auto* enemy = Open<BtlEnemyWin>(WinKind::BtlEnemyWin, 0, B5("史萊姆"));
  auto* cmd = Open<BtlCmdWin>(WinKind::BtlCmdWin);
  ASSERT_TRUE(enemy && cmd);
  cmd->SetActive(1);
  auto* menu = Open<BtlActWin>(WinKind::BtlActWin);
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < 20; ++i) Tick(0, 599);  // long enough for the slide
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.size() << " boxes, the first: " << boxes.boxes[0].TextUtf8();
  EXPECT_EQ(menu->IsActive(), 1);
  struct Spot {
    const char* what;
    int x, y;
  };
  for (Spot s : {Spot{"enemy panel", 48 + 4, 160 + 60}, Spot{"command panel top", 520 + 4, 176 + 60},
                 Spot{"command panel open", 520 + 4, 176 + 150}, Spot{"fight command", 520 + 28 + 16, 176 + 164 + 16},
                 Spot{"flee command", 520 + 188 + 16, 176 + 164 + 16}, Spot{"fight button", 536 + 32, 371 + 4},
                 Spot{"item button", 536 + 192 + 32, 371 + 4}}) {
    EXPECT_TRUE(Drawn(s.x, s.y)) << s.what;
  }
  cWinMan->Delete(menu->GetHandle());
  auto* list = Open<BtlSubSelWin>(WinKind::BtlSubSelWin, BtlSubSelWin::kTalk);
  ASSERT_NE(list, nullptr);
  for (int i = 0; i < 20; ++i) Tick(0, 599);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_TRUE(Drawn(536 + 4, 395 + 12)) << "the list's row";
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
