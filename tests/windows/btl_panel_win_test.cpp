// The battle's two status panels under scripted input, read back from the drawn screen: the command
// window folded and opened with the active flag, its hover and choice highlight, the talk command
// disabled, the backmost flag, its buttons kept off the screen by a move while inactive, the hidden
// battle's place, relayering and restoring; the enemy window's name and gauges; the result blocks.
#include <array>
#include <string>

#include "btl_win_fixture.h"
#include "windows/btl_cmd_win.h"
#include "windows/btl_enemy_win.h"
#include "windows/wm_buttons.h"
#include "windows/wm_para_gauge.h"
#include "windows/wm_text.h"

namespace {

constexpr int kX = BtlCmdWin::kX, kY = BtlCmdWin::kY;
// A point inside command button id (10-14) on the screen, for the window at its own place.
constexpr int ButtonX(int id) { return kX + 28 + 40 * (id - 10) + 5; }
constexpr int kButtonY = kY + 164 + 5;

class BtlCmdWinTest : public BtlWinTest {
 protected:
  BtlCmdWin* OpenCmd(int modal = 1) {
    BtlCmdWin* w = Open<BtlCmdWin>(WinKind::BtlCmdWin, 0, nullptr, modal);
    Tick();
    return w;
  }
  // What a turn start does with the window.
  void StartTurn(BtlCmdWin* w) {
    w->SetActive(1);
    w->ClearChoice();
    w->SetBackmost(0);
    Tick();
  }
  static WMparts_ImageButton* Button(BtlCmdWin* w, int id) { return w->Parts()->Find<WMparts_ImageButton>(id); }
  static bool HighlightAt(const BtlCmdWin* w, int dx, int dy) {
    const SprPart& h = w->Highlight().Piece(0);
    return h.x == dx && h.y == dy && h.width == 32 && h.height == 32 && h.src_x == 448 && h.src_y == 0;
  }
  static bool HighlightHidden(const BtlCmdWin* w) {
    const SprPart& h = w->Highlight().Piece(0);
    return h.width == 0 && h.height == 0;
  }
  // The highlight frame drawn over the button at panel offset (dx, dy) of a window at (x, y).
  bool HighlightDrawn(int x, int y, int dx, int dy) { return At(x + dx + 1, y + dy + 1) == IconTexel(449, 1); }
  bool ButtonDrawn(int id) { return At(ButtonX(id), kButtonY) == IconTexel(224 + 32 * (id - 10) + 5, 96 + 5); }
};

TEST_F(BtlCmdWinTest, OpensFoldedAtItsPlaceWithNameGaugesAndButtonsOffTheScreen) {
  BtlCmdWin* w = OpenCmd();
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{520, 176, 248, 208})) << "the block's x, y unread";
  EXPECT_EQ(w->CanFold(), 0);
  EXPECT_EQ(w->IsModal(), 1);
  EXPECT_EQ(w->IsActive(), 0);
  EXPECT_EQ(w->GetTexture(), Sheet());

  // The top of the panel and its bottom edge only.
  EXPECT_EQ(At(kX + 5, kY + 30), BtlTexel(248 + 5, 30));
  EXPECT_EQ(At(kX + 200, kY + 114 + 3), BtlTexel(248 + 200, 194 + 3));
  EXPECT_EQ(At(kX + 5, kY + 114 + 20), kBlack) << "nothing below the folded panel";
  for (int id = 10; id <= 14; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SpriteX(Button(w, id)), 1024 + 28 + 40 * (id - 10));
    EXPECT_EQ(SpriteY(Button(w, id)), 1024 + 164);
  }

  auto* name = w->Parts()->Find<WMparts_StaticText>(BtlCmdWin::kNameId);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(w->Name(), B5("小華"));
  EXPECT_TRUE(TextureShows(name->Texture(), 0, 0, B5("小華"), 128));
  EXPECT_EQ(SpriteX(name), kX + 32);
  const std::array<int, 3> codes{mp::kHp, mp::kMp, mp::kFightingSpirit};
  for (int i = 0; i < 3; ++i) {
    auto* g = w->Parts()->Find<WMparts_ParaGauge>(2 + i);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Param(), codes[static_cast<size_t>(i)]);
    EXPECT_FALSE(g->Enabled()) << "display only";
    EXPECT_EQ(SpriteY(g), kY + 44 + 22 * i);
  }
}

TEST_F(BtlCmdWinTest, ActiveItOpensAndReportsTheClickedCommandWhichStaysHighlighted) {
  BtlCmdWin* w = OpenCmd();
  StartTurn(w);
  EXPECT_EQ(w->IsActive(), 1);
  EXPECT_EQ(At(kX + 5, kY + 114 + 20), BtlTexel(248 + 5, 114 + 20)) << "the open panel";
  for (int id = 10; id <= 14; ++id) EXPECT_TRUE(ButtonDrawn(id)) << id;
  EXPECT_TRUE(HighlightHidden(w));

  // Hovering a command frames it; leaving it takes the frame away.
  Tick(ButtonX(11), kButtonY);
  EXPECT_TRUE(HighlightAt(w, 68, 164));
  EXPECT_TRUE(HighlightDrawn(kX, kY, 68, 164));
  Tick();
  EXPECT_TRUE(HighlightHidden(w));
  EXPECT_TRUE(ButtonDrawn(11));

  // The click reports the command and remembers it, so that it stays framed wherever the mouse goes.
  ClickTick(ButtonX(14), kButtonY);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 14));
  EXPECT_EQ(Result(handle), WinResult{}) << "handed out once";
  EXPECT_EQ(w->Choice(), 14);
  Tick(ButtonX(10), kButtonY);
  EXPECT_TRUE(HighlightAt(w, 188, 164)) << "the choice wins over the hover";
  Tick();
  EXPECT_TRUE(HighlightDrawn(kX, kY, 188, 164));

  // Cleared, the frame goes from the next step on; deactivated, the panel folds and forgets.
  w->ClearChoice();
  EXPECT_TRUE(HighlightAt(w, 188, 164));
  Tick();
  EXPECT_TRUE(HighlightHidden(w));
  ClickTick(ButtonX(10), kButtonY);
  EXPECT_EQ(w->Choice(), 10);
  w->SetActive(0);
  Tick();
  EXPECT_EQ(w->Choice(), 0);
  EXPECT_TRUE(HighlightHidden(w));
  EXPECT_EQ(SpriteX(Button(w, 10)), 1024 + 28);
  EXPECT_EQ(At(kX + 5, kY + 114 + 20), kBlack);
}

TEST_F(BtlCmdWinTest, EveryCommandReportsItsIdAndTheDisabledTalkNone) {
  BtlCmdWin* w = OpenCmd();
  StartTurn(w);
  for (int id = 10; id <= 14; ++id) {
    SCOPED_TRACE(id);
    ClickTick(ButtonX(id), kButtonY);
    EXPECT_EQ(Result(handle), Block3(0xAA01, id));
    EXPECT_EQ(w->Choice(), id);
  }
  w->DisableTalk();
  w->SetActive(0);
  StartTurn(w);  // activation does not enable it again
  ClickTick(ButtonX(12), kButtonY);
  EXPECT_EQ(Result(handle), WinResult{});
  EXPECT_EQ(w->Choice(), 0);
  ClickTick(ButtonX(13), kButtonY);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 13));
}

TEST_F(BtlCmdWinTest, BackmostItTakesNoInputAndKeepsShowingTheChoice) {
  BtlCmdWin* w = OpenCmd();
  StartTurn(w);
  ClickTick(ButtonX(11), kButtonY);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 11));
  w->SetBackmost(1);
  EXPECT_EQ(w->IsBackmost(), 1);
  ClickTick(ButtonX(10), kButtonY);
  Tick(ButtonX(13), kButtonY);
  EXPECT_EQ(Result(handle), WinResult{});
  EXPECT_TRUE(HighlightAt(w, 68, 164)) << "the decided command stays framed while the turn plays";
  EXPECT_TRUE(HighlightDrawn(kX, kY, 68, 164));
  StartTurn(w);
  EXPECT_EQ(w->Choice(), 0);
  ClickTick(ButtonX(10), kButtonY);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 10));
}

TEST_F(BtlCmdWinTest, InactiveOnlyTheGaugesFollowTheDaughter) {
  musume.SetParam(mp::kStamina, 30000);
  musume.SetParam(mp::kHp, 100000);
  BtlCmdWin* w = OpenCmd();
  auto* hp = w->Parts()->Find<WMparts_ParaGauge>(2);
  const int full = hp->FillWidth();
  EXPECT_GT(full, 0);
  int v = 0, lo = 0, hi = 0;
  musume.SetParam(mp::kHp, 1000);
  musume.GetParamValue(mp::kHp, &v, &lo, &hi);
  Tick();
  EXPECT_EQ(hp->FillWidth(), v * 104 / hi);
  EXPECT_LT(hp->FillWidth(), full);
  ClickTick(kX + 28 + 5, kY + 164 + 5);  // where the first button stands when open
  EXPECT_EQ(Result(handle), WinResult{});
}

TEST_F(BtlCmdWinTest, MovedWhileInactiveItsButtonsStayOffTheScreen) {
  BtlCmdWin* w = OpenCmd();
  ASSERT_EQ(cWinMan->Move(handle, 100, 50), 0);
  Tick();
  EXPECT_EQ(At(100 + 5, 50 + 30), BtlTexel(248 + 5, 30)) << "the panel moved";
  EXPECT_EQ(w->Frame()->X(), 100);
  EXPECT_EQ(SpriteX(w->Parts()->Find<WMparts_StaticText>(1)), 100 + 32);
  EXPECT_EQ(w->Highlight().X(), 100);
  for (int id = 10; id <= 14; ++id) EXPECT_EQ(SpriteX(Button(w, id)), 1024 + 28 + 40 * (id - 10)) << id;
  EXPECT_NE(At(100 + 28 + 5, 50 + 164 + 5), IconTexel(224 + 5, 96 + 5)) << "no button under the folded panel";

  // Active, a move takes every part along.
  w->SetActive(1);
  ASSERT_EQ(cWinMan->Move(handle, 200, 60), 0);
  EXPECT_EQ(SpriteX(Button(w, 10)), 200 + 28);
  EXPECT_EQ(SpriteY(Button(w, 10)), 60 + 164);
  // Inactive again, a move leaves them off the screen.
  w->SetActive(0);
  ASSERT_EQ(cWinMan->Move(handle, 300, 70), 0);
  EXPECT_EQ(SpriteX(Button(w, 10)), 1024 + 28);
}

TEST_F(BtlCmdWinTest, HiddenBattleKeepsThePanelOffTheScreenAndTheCommandsAtTheWindowsPlace) {
  BtlCmdWin* w = OpenCmd();
  ASSERT_EQ(cWinMan->Move(handle, 1024, 1024), 0);
  Tick();
  EXPECT_EQ(w->Frame()->X(), 1024);
  EXPECT_EQ(w->Highlight().Y(), 1024);
  EXPECT_EQ(SpriteY(w->Parts()->Find<WMparts_ParaGauge>(4)), 1024 + 88);
  EXPECT_EQ(At(kX + 5, kY + 30), kBlack) << "no panel on the screen";
  // A turn of a hidden battle: the commands come to the window's own place, so that the parent can
  // still command.
  StartTurn(w);
  for (int id = 10; id <= 14; ++id) EXPECT_TRUE(ButtonDrawn(id)) << id;
  EXPECT_EQ(At(kX + 5, kY + 30), kBlack);
  ClickTick(ButtonX(13), kButtonY);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 13));
}

TEST_F(BtlCmdWinTest, RelayeredTheHighlightStaysOverTheButtons) {
  BtlCmdWin* w = OpenCmd();
  StartTurn(w);
  ClickTick(ButtonX(12), kButtonY);
  const int depth = w->GetDepth();
  ASSERT_EQ(w->SetDepth(depth + 3), 0);
  EXPECT_EQ(w->Highlight().Layer(), depth + 3);
  EXPECT_EQ(w->Frame()->Layer(), depth + 3);
  EXPECT_EQ(Button(w, 12)->Sprite().Layer(), depth + 3);
  Frame();
  EXPECT_TRUE(HighlightDrawn(kX, kY, 108, 164));
}

TEST_F(BtlCmdWinTest, RestoreDrawsTheNameAgain) {
  BtlCmdWin* w = OpenCmd();
  auto* name = w->Parts()->Find<WMparts_StaticText>(1);
  const TpxColor red{255, 255, 0, 0};
  name->Fill(&red);  // what a lost texture might hold
  EXPECT_FALSE(TextureShows(name->Texture(), 0, 0, B5("小華"), 128));
  ASSERT_EQ(w->Restore(), 0);
  EXPECT_TRUE(TextureShows(name->Texture(), 0, 0, B5("小華"), 128));
}

TEST_F(BtlCmdWinTest, CommandButtonsCarryTheirTooltips) {
  TipsMount tips;
  BtlCmdWin* w = OpenCmd();
  const std::array<const char*, 5> texts{"戰鬥開始", "觀察", "交談", "交給女兒", "逃跑"};
  for (int id = 10; id <= 14; ++id) {
    SCOPED_TRACE(id);
    const TipsGroup* g = tips.tips.Group(Button(w, id)->TipGroup());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->owner, 13 + id - 10);
    ASSERT_EQ(g->count, 1);
    EXPECT_STREQ(g->items[0].text, B5(texts[static_cast<size_t>(id - 10)]));
  }
  cWinMan->Delete(handle);  // the parts give their groups back while the tooltips are still there
}

TEST_F(BtlCmdWinTest, WithoutTheBattleSceneItOpensWithoutAPicture) {
  sheet.reset();
  BtlCmdWin* w = OpenCmd();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTexture(), 0);
  EXPECT_EQ(w->Frame()->Piece(0).texture, 0);
  StartTurn(w);
  ClickTick(ButtonX(10), kButtonY);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 10));
}

// ---- the enemy window

TEST_F(BtlWinTest, EnemyWindowShowsTheNameAndTheEnemysGauges) {
  musume.SetParam(mp::kEnemyMaxHp, 5000);
  musume.SetParam(mp::kEnemyHp, 5000);
  BtlEnemyWin* w = Open<BtlEnemyWin>(WinKind::BtlEnemyWin, 0, B5("史萊姆"));
  ASSERT_NE(w, nullptr);
  Tick();
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{48, 160, 248, 120}));
  EXPECT_EQ(w->GetTexture(), Sheet());
  EXPECT_EQ(At(48 + 5, 160 + 30), BtlTexel(5, 30));
  EXPECT_EQ(At(48 + 200, 160 + 115), BtlTexel(200, 115));
  EXPECT_EQ(w->Name(), B5("史萊姆"));
  auto* name = w->Parts()->Find<WMparts_StaticText>(1);
  EXPECT_TRUE(TextureShows(name->Texture(), 0, 0, B5("史萊姆"), 256));
  const std::array<int, 3> codes{mp::kEnemyHp, mp::kEnemyMp, mp::kEnemyFightingSpirit};
  for (int i = 0; i < 3; ++i) {
    auto* g = w->Parts()->Find<WMparts_ParaGauge>(2 + i);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Param(), codes[static_cast<size_t>(i)]);
    EXPECT_FALSE(g->Enabled());
  }

  // The gauges follow the battle's values; the window takes no command and ignores activation.
  auto* hp = w->Parts()->Find<WMparts_ParaGauge>(2);
  const int full = hp->FillWidth();
  musume.SetParam(mp::kEnemyHp, 1250);
  int v = 0, lo = 0, hi = 0;
  musume.GetParamValue(mp::kEnemyHp, &v, &lo, &hi);
  Tick();
  EXPECT_EQ(hp->FillWidth(), v * 104 / hi);
  EXPECT_LT(hp->FillWidth(), full);
  EXPECT_EQ(w->SetActive(0), 0);
  EXPECT_EQ(w->IsActive(), 1);
  ClickTick(48 + 100, 160 + 50);
  EXPECT_EQ(Result(handle), WinResult{});
}

TEST_F(BtlWinTest, EnemyWindowNamesAnEnemyWithoutANameAndCutsALongOne) {
  struct Case {
    const char* text;
    std::string name;
  };
  const std::string sixteen = B5("一二三四五六七八九十一二三四五六");  // 32 bytes
  const std::string odd = "A" + sixteen;                               // 33 bytes, a character ending on byte 31
  const Case cases[] = {
      {nullptr, B5("（不明）")},
      {"", B5("（不明）")},
      {sixteen.c_str(), sixteen.substr(0, 30)},
      {odd.c_str(), odd.substr(0, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BtlEnemyWin* w = Open<BtlEnemyWin>(WinKind::BtlEnemyWin, 0, c.text);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Name(), c.name);
    EXPECT_TRUE(TextureShows(w->Parts()->Find<WMparts_StaticText>(1)->Texture(), 0, 0, c.name.c_str(), 256));
    cWinMan->Delete(handle);
  }
}

}  // namespace
