// The battle windows over the sample game's own pictures (built with cvtool sample): the battle
// sheet lent by a stand-in for the battle scene and the command icons of the icon sheet load without a
// box, and every panel, button and row draws where it stands.
#include <gtest/gtest.h>

#include <memory>

#include "platform/big5.h"
#include "sample_win_fixture.h"
#include "windows/adv_textures.h"
#include "windows/btl_act_win.h"
#include "windows/btl_cmd_win.h"
#include "windows/btl_enemy_win.h"
#include "windows/btl_sub_sel_win.h"
#include "windows/win_owned_sheet.h"

namespace {

class SampleBattle : public SampleWinTest, public AdvSceneTextures {
 protected:
  void SetUp() override {
    SampleWinTest::SetUp();
    if (HasFatalFailure()) return;
    sheet_ = std::make_unique<WinOwnedSheet>();
    sheet_->Load("win_btl");
    SetAdvSceneTextures(this);
  }
  void TearDown() override {
    SetAdvSceneTextures(nullptr);
    CloseWindows();
    sheet_.reset();
    SampleWinTest::TearDown();
  }
  int32_t BattleTexture() const override { return sheet_ ? static_cast<int32_t>(*sheet_) : 0; }
  int32_t BoukenTexture() const override { return 0; }

  template <class W>
  W* Open(WinKind kind, int mode = 0, const char* text = nullptr) {
    WinOpenParam p = WinOpenBlock(WinKindNumber(kind), 0, 0, 0, 0, mode);
    p.text = text;
    return OpenAs<W>(p);
  }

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
  ExpectNoBox();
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
  ExpectNoBox();
}

}  // namespace
