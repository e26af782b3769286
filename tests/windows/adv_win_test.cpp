// The adventure windows opened by kind and driven by scripted input: the stage choice over the stages
// the work area unlocks, its panels, scroll bar, one pick per arming and cancel; the adventure status
// panel with its gauges, equipment images, highlight, tooltips and button results as the adventure
// reads them; the battle values window's two pages, tabs, gauge and skill clicks, the skill frame and
// the skill tooltips; and what each draws from its sheets, including without the adventure's sheet.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/tips.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "kind_fixture.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "script/meve_sys.h"
#include "support/tips_mount.h"
#include "windows/adv_textures.h"
#include "windows/bou_sts_win.h"
#include "windows/btl_para_win.h"
#include "windows/stg_win.h"
#include "windows/wm_buttons.h"
#include "windows/wm_para_gauge.h"
#include "windows/wm_scroll.h"
#include "windows/wm_stage_panel.h"
#include "windows/wm_text.h"
#include "windows/wm_title_buttons.h"

namespace {

// The texels of the stage choice's sheet and of the adventure screen's sheet: the position, and bits
// that tell them apart from the others (the adventure sheet is 1024 wide, so its mark lies above x).
inline uint32_t StgTexel(int x, int y) { return PartsTexel(x, y) | 0x800u; }
inline uint32_t BouTexel(int x, int y) { return PartsTexel(x, y) | 0x00C00000u; }

// The adventure scene of the tests: it hands out the sheet it loaded.
struct TestSceneTextures : AdvSceneTextures {
  int32_t bouken = 0, battle = 0;
  int32_t BoukenTexture() const override { return bouken; }
  int32_t BattleTexture() const override { return battle; }
};

class AdvWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_stg.bm", TpxWriteBm(TexelImage(512, 512, StgTexel)));
    folder->Write("bou/bouken.bm", TpxWriteBm(TexelImage(1024, 1024, BouTexel)));
  }
  void SetUp() override {
    KindTest::SetUp();
    tips = std::make_unique<TipsMount>();
    cMusume = &musume;
    cMeveSys = &meve;
    ASSERT_EQ(TPXload(&scene.bouken, "bou\\bouken"), 0);
    SetAdvSceneTextures(&scene);
  }
  void TearDown() override {
    delete cWinMan;
    cWinMan = nullptr;
    SetAdvSceneTextures(nullptr);
    if (scene.bouken) TPXrelease(scene.bouken);
    cMeveSys = nullptr;
    cMusume = nullptr;
    tips.reset();
    KindTest::TearDown();
  }

  template <class W>
  W* Open(WinKind kind, int mode = 0) {
    WinOpenParam p = Block(kind, 5, 5);  // every kind places itself
    p.mode = mode;
    W* w = OpenKind<W>(p, &handle);
    Ticks(2);
    return w;
  }
  // A frame that also steps the tooltips, as the game's loop does.
  void TipTick(int x, int y, int buttons = 0) {
    Tick(x, y, buttons);
    tips->tips.Main();
  }
  void Wheel(int notches) {
    for (int i = 0; i < notches; ++i) {
      clock->Advance(16);
      Step(0, 599, 0, -1);
      Frame();
      Tick();
    }
  }
  void SetSkill(int code, int level, int exp) {
    Skill* s = nullptr;
    musume.GetSkillObj(&s);
    s->Set(code, level, exp);
  }
  // Whether the texture holds in (x, y, w, 16) exactly what the text drawn alone there in black gives.
  bool TextureShows(int32_t texture, int x, int y, const char* text, int w) {
    int32_t ref = 0;
    EXPECT_EQ(TPXcreate(&ref, 512, 256, "reference"), 0);
    const TpxColor clear{0, 0, 0, 0}, black{255, 0, 0, 0};
    TPXfillRect(ref, 0, 0, 512, 256, &clear);
    cFontSet->DrawText(ref, 0, x, y, text, &black);
    const plat::Texture* a = TPXgetTexture(texture);
    const plat::Texture* b = TPXgetTexture(ref);
    bool same = a && b;
    bool inked = false;
    for (int j = y; same && j < y + 16; ++j)
      for (int i = x; same && i < x + w; ++i) {
        same = a->Pixel(i, j) == b->Pixel(i, j);
        inked = inked || (b->Pixel(i, j) >> 24) != 0;
      }
    TPXrelease(ref);
    return same && inked;
  }
  int MaxHp() {
    int max_hp = 0;
    musume.SetParam(mp::kStamina, 8000);  // her maximum HP follows her stamina
    musume.GetParamValue(mp::kMaxHp, &max_hp, nullptr, nullptr);
    EXPECT_GT(max_hp, 400);
    return max_hp;
  }
  static bool Empty(const SprPart& p) { return p.width == 0 && p.height == 0; }
  static std::array<int, 4> RectOf(const BaseWin& w) {
    std::array<int, 4> r{};
    w.GetRect(&r[0], &r[1], &r[2], &r[3]);
    return r;
  }

  Musume musume;
  MeveSys meve;
  TestSceneTextures scene;
  std::unique_ptr<TipsMount> tips;
  int32_t handle = 0;
};

// ---- the stage choice

TEST_F(AdvWinTest, StageChoiceListsTheStagesTheWorkAreaUnlocks) {
  struct Case {
    int32_t cell;
    std::array<int, 5> stages;
    int y, h, panels;
    bool bar;
  } const cases[] = {
      {0, {1, 0, 0, 0, 0}, 184, 112, 1, false},
      {0b0001, {1, 2, 0, 0, 0}, 116, 208, 2, false},
      {0b0100, {1, 4, 0, 0, 0}, 116, 208, 2, false},
      {0b1010, {1, 3, 5, 0, 0}, 48, 304, 3, false},
      {0b1111, {1, 2, 3, 4, 5}, 48, 304, 3, true},
      {0x7FFFFFF0, {1, 0, 0, 0, 0}, 184, 112, 1, false},  // bits above the four stages open nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    meve.Poke(StgWin::kUnlockCell, c.cell);
    auto* w = Open<StgWin>(WinKind::StgWin);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Stages(), c.stages);
    EXPECT_EQ(RectOf(*w), (std::array<int, 4>{192, c.y, 408, c.h}));
    for (int k = 0; k < 3; ++k) {
      auto* panel = w->Parts()->Find<WMparts_StagePanel>(StgWin::kFirstPanelId + k);
      ASSERT_EQ(panel != nullptr, k < c.panels) << k;
      if (!panel) continue;
      EXPECT_EQ(panel->Stage(), c.stages[static_cast<size_t>(k)]);
      EXPECT_EQ(panel->X(), 8);
      EXPECT_EQ(panel->Y(), 32 + 96 * k);
    }
    auto* bar = w->Parts()->Find<WMparts_ScrollBar>(StgWin::kScrollId);
    EXPECT_EQ(bar != nullptr, c.bar);
    if (bar) {
      EXPECT_EQ(bar->X(), 384);
      EXPECT_EQ(bar->SetPos(99), 1);
      EXPECT_EQ(bar->Position(), 2) << "range 0 to count - 3";
      bar->SetPos(0);
    }
    // The frame: the top, the bottom below the rows, both edges of each row there is.
    WinSprite* f = w->Frame();
    const int rows = c.panels;
    EXPECT_EQ(f->Piece(1).y, rows * 96 + 24);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(f->Piece(2 + k).width, k < rows ? 8 : 0) << k;
      EXPECT_EQ(f->Piece(5 + k).width, k < rows ? 24 : 0) << k;
    }
    cWinMan->Delete(handle);
    Tick();
  }
}

TEST_F(AdvWinTest, StageChoiceDrawsItsFramePanelsAndTexts) {
  auto* w = Open<StgWin>(WinKind::StgWin);
  ASSERT_NE(w, nullptr);
  auto* panel = w->Parts()->Find<WMparts_StagePanel>(StgWin::kFirstPanelId);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(TextureShows(panel->TextTexture(), 0, 0, B5("＜邊境的森林＞"), 120));
  EXPECT_TRUE(TextureShows(panel->TextTexture(), 0, 22, B5("在人間界的郊外"), 120));
  EXPECT_TRUE(TextureShows(panel->TextTexture(), 0, 44, B5("從草原前往森林的道路"), 170));
  Tick(0, 599);
  const int x = 192, y = 184;
  struct Spot {
    const char* what;
    int dx, dy;
    uint32_t texel;
  };
  for (Spot s : {Spot{"top", 200, 5, StgTexel(200, 5)}, Spot{"close button", 5, 5, StgTexel(328 + 5, 40 + 5)},
                 Spot{"left edge", 2, 32 + 40, StgTexel(488 + 2, 104 + 40)},
                 Spot{"right edge", 384 + 10, 32 + 40, StgTexel(488 + 10, 208 + 40)},
                 Spot{"stage picture", 8 + 50, 32 + 50, StgTexel(416 + 50, 50)},
                 Spot{"panel background", 8 + 96 + 5, 32 + 5, StgTexel(5, 40 + 5)},
                 Spot{"bottom below the window rectangle", 200, 120 + 8, StgTexel(200, 336 + 8)}})
    EXPECT_EQ(At(x + s.dx, y + s.dy), s.texel) << s.what;
  EXPECT_EQ(At(x + 200, y + 136 + 2), kBlack) << "nothing below the bottom strip";

  // Under the mouse the panel's background lights.
  Tick(x + 8 + 300, y + 32 + 80);
  EXPECT_EQ(panel->ShownBackground(), WMparts_StagePanel::kHover);
  EXPECT_EQ(At(x + 8 + 96 + 5, y + 32 + 5), StgTexel(5, 136 + 5));
  EXPECT_EQ(Result(handle), WinResult{}) << "hovering decides nothing";

  // A stage the table lacks changes nothing.
  EXPECT_EQ(panel->SetStage(0), 0xFFFF);
  EXPECT_EQ(panel->SetStage(6), 0xFFFF);
  EXPECT_EQ(panel->Stage(), 1);
  EXPECT_EQ(panel->Piece(0).src_x, 416);
}

TEST_F(AdvWinTest, StageChoiceWalkPicksOncePerArmingScrollsAndCancels) {
  meve.Poke(StgWin::kUnlockCell, 0b1111);
  auto* w = Open<StgWin>(WinKind::StgWin);
  ASSERT_NE(w, nullptr);
  const int x = 192, y = 48;
  auto panel = [&](int k) { return w->Parts()->Find<WMparts_StagePanel>(StgWin::kFirstPanelId + k); };

  // The second panel is clicked: its stage is decided, and it shows picked.
  ClickTick(x + 8 + 200, y + 32 + 96 + 40);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 2);
  EXPECT_EQ(panel(1)->State(), WMparts_StagePanel::kPicked);
  EXPECT_EQ(panel(1)->ShownBackground(), WMparts_StagePanel::kPickedLook);
  EXPECT_EQ(At(x + 8 + 96 + 5, y + 32 + 96 + 5), StgTexel(5, 232 + 5));

  // The stage command takes the window out while the adventure starts; nothing reacts meanwhile.
  cWinMan->SetActive(handle, 0);
  ClickTick(x + 8 + 200, y + 32 + 40);
  EXPECT_EQ(Result(handle), WinResult{});
  // Active again by a plain call, the picked panel stays picked; the others react.
  cWinMan->SetActive(handle, 1);
  ClickTick(x + 8 + 200, y + 32 + 96 + 40);
  EXPECT_EQ(Result(handle), WinResult{}) << "a picked panel reports once";

  // Rearmed, it reacts again; the wheel scrolls the stages up one row, and the panels follow.
  w->Rearm();
  Tick();
  Wheel(1);
  EXPECT_EQ(panel(0)->Stage(), 2);
  EXPECT_EQ(panel(1)->Stage(), 3);
  EXPECT_EQ(panel(2)->Stage(), 4);
  EXPECT_TRUE(TextureShows(panel(2)->TextTexture(), 0, 0, B5("＜地底的洞窟＞"), 120));
  EXPECT_EQ(panel(2)->Piece(0).src_x, 288);
  EXPECT_EQ(panel(2)->Piece(0).src_y, 208);
  Wheel(5);
  EXPECT_EQ(panel(2)->Stage(), 5);
  ClickTick(x + 8 + 200, y + 32 + 192 + 40);
  r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 5);

  // A right press anywhere cancels and puts the window to the back.
  Tick(700, 580, kPadMouseRight);
  Tick(700, 580);
  r = Result(handle);
  EXPECT_EQ(r[0], kWinResCancelled);
  EXPECT_EQ(w->IsBackmost(), 1);
}

TEST_F(AdvWinTest, StageChoiceCloseButtonCancels) {
  auto* w = Open<StgWin>(WinKind::StgWin);
  ASSERT_NE(w, nullptr);
  ClickTick(192 + 10, 184 + 10);
  Tick();
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  EXPECT_EQ(w->IsBackmost(), 0);
}

// ---- the adventure status panel

TEST_F(AdvWinTest, StatusPanelDrawsHerNameGaugesAndButtonsFromTheAdventureSheet) {
  musume.SetGivenName(B5("小華"));
  const int max_hp = MaxHp();
  musume.SetParam(mp::kHp, max_hp / 2);
  musume.SetEquipItem(1, 3200);
  auto* w = Open<BouStsWin>(WinKind::BouStsWin);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(RectOf(*w), (std::array<int, 4>{520, 352, 248, 208}));
  EXPECT_EQ(w->Sheet(), scene.bouken);
  EXPECT_EQ(w->GetTexture(), 0);
  auto* name = w->Parts()->Find<WMparts_StaticText>(BouStsWin::kNameId);
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(TextureShows(name->Texture(), 0, 0, B5("小華"), 64));
  for (int k = 0; k < 3; ++k) {
    auto* g = w->Parts()->Find<WMparts_ParaGauge>(BouStsWin::kFirstGauge + k);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Param(), (std::array<int, 3>{mp::kHp, mp::kMp, mp::kFightingSpirit})[static_cast<size_t>(k)]);
    EXPECT_EQ(g->Y(), 44 + 22 * k);
    EXPECT_FALSE(g->Enabled());
  }
  EXPECT_EQ(w->Parts()->Find<WMparts_ParaGauge>(BouStsWin::kFirstGauge)->FillWidth(), max_hp / 2 * 104 / max_hp);

  Tick();
  const int x = 520, y = 352;
  struct Spot {
    const char* what;
    int dx, dy;
    uint32_t texel;
  };
  for (Spot s : {Spot{"frame", 240, 30, BouTexel(240, 720 + 30)},
                 Spot{"empty weapon slot", 16 + 5, 120 + 5, IconTexel(96 + 5, 96 + 5)},
                 Spot{"armour worn", 52 + 5, 120 + 5, IconTexel(32 + 5, 96 + 5)},
                 Spot{"empty shield slot", 88 + 5, 120 + 5, IconTexel(96 + 5, 96 + 5)},
                 Spot{"parameters", 124 + 5, 120 + 5, IconTexel(128 + 5, 96 + 5)},
                 Spot{"skills", 160 + 5, 120 + 5, IconTexel(160 + 5, 96 + 5)},
                 Spot{"items", 196 + 5, 120 + 5, IconTexel(192 + 5, 96 + 5)},
                 Spot{"end button", 8 + 4, 168 + 4, BouTexel(4, 928 + 4)}})
    EXPECT_EQ(At(x + s.dx, y + s.dy), s.texel) << s.what;

  // Equipping a weapon and refreshing changes its image without reopening.
  musume.SetEquipItem(0, 3105);
  w->Refresh();
  Tick();
  EXPECT_EQ(At(x + 16 + 5, y + 120 + 5), IconTexel(5, 96 + 5));
}

TEST_F(AdvWinTest, StatusPanelWalkReportsEachButtonAsTheAdventureReadsIt) {
  auto* w = Open<BouStsWin>(WinKind::BouStsWin);
  ASSERT_NE(w, nullptr);
  const int x = 520, y = 352;
  struct Button {
    int id, dx, dy;
  } const buttons[] = {{10, 16, 120},  {11, 52, 120},  {12, 88, 120},     {20, 124, 120},
                       {21, 160, 120}, {22, 196, 120}, {30, 8 + 100, 168}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.id);
    // Over the button: the highlight frames it.
    Tick(x + b.dx + 10, y + b.dy + 10);
    const SprPart& h = w->Highlight()->Piece(0);
    EXPECT_EQ((std::array<int, 4>{h.x, h.y, h.width, h.height}),
              (std::array<int, 4>{b.id == 30 ? 8 : b.dx, b.dy, 32, 32}));
    EXPECT_EQ(Result(handle), WinResult{});
    // Clicked: the adventure reads the button, then takes the panel out while it acts, and back.
    ClickTick(x + b.dx + 10, y + b.dy + 10);
    WinResult r = Result(handle);
    EXPECT_EQ(r[0], kWinResDecided);
    EXPECT_EQ(r[1], b.id);
    EXPECT_EQ(Result(handle), WinResult{}) << "read once";
    cWinMan->SetActive(handle, 0);
    Tick(x + b.dx + 10, y + b.dy + 10);
    cWinMan->SetActive(handle, 1);
    // Away from the buttons the highlight goes.
    Tick(0, 599);
    EXPECT_TRUE(Empty(w->Highlight()->Piece(0)));
  }

  // The end button stays pressed after its click until the panel is made active again.
  auto* end = w->Parts()->Find<WMparts_TandTButton>(BouStsWin::kEndButton);
  ClickTick(x + 100, y + 180);
  EXPECT_EQ(Result(handle)[1], 30);
  Tick(0, 599);
  EXPECT_EQ(end->ShownSet(), WMparts_TandTButton::kPressed);
  ClickTick(x + 100, y + 180);
  EXPECT_EQ(Result(handle), WinResult{});
  w->SetActive(1);
  Ticks(2);
  EXPECT_EQ(end->ShownSet(), WMparts_TandTButton::kNormal);

  // No cancel: a right press does nothing, and the panel has no close button.
  Tick(300, 300, kPadMouseRight);
  Tick(300, 300);
  EXPECT_EQ(Result(handle), WinResult{});
  EXPECT_EQ(w->IsBackmost(), 0);
}

TEST_F(AdvWinTest, InactiveStatusPanelKeepsItsGaugesUpToDateButDecidesNothing) {
  const int max_hp = MaxHp();
  musume.SetParam(mp::kHp, max_hp);
  auto* w = Open<BouStsWin>(WinKind::BouStsWin);
  ASSERT_NE(w, nullptr);
  auto* hp = w->Parts()->Find<WMparts_ParaGauge>(BouStsWin::kFirstGauge);
  EXPECT_EQ(hp->FillWidth(), 104);
  cWinMan->SetActive(handle, 0);
  musume.SetParam(mp::kHp, max_hp / 4);
  Tick();
  EXPECT_EQ(hp->FillWidth(), max_hp / 4 * 104 / max_hp) << "the fight goes on while the panel is inactive";
  ClickTick(520 + 124 + 10, 352 + 130);
  EXPECT_EQ(Result(handle), WinResult{});
  EXPECT_TRUE(Empty(w->Highlight()->Piece(0)));
}

TEST_F(AdvWinTest, StatusPanelButtonsCarryTheirTooltips) {
  auto* w = Open<BouStsWin>(WinKind::BouStsWin);
  ASSERT_NE(w, nullptr);
  struct Tip {
    int id, dx, group;
  } const tipped[] = {{10, 16, 20}, {11, 52, 21}, {12, 88, 22}, {20, 124, 23}, {21, 160, 24}, {22, 196, 25}};
  for (const Tip& t : tipped) {
    SCOPED_TRACE(t.id);
    auto* b = w->Parts()->Find<WMparts_ImageButton>(t.id);
    const TipsGroup* g = tips->tips.Group(b->TipGroup());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->owner, t.group);
    for (int i = 0; i < Tips::kRestFrames + 1; ++i) TipTick(520 + t.dx + 10, 352 + 130);
    EXPECT_EQ(tips->tips.Shown(), 1);
    EXPECT_EQ(tips->tips.Group(b->TipGroup()), g);
    EXPECT_EQ(tips->tips.ShownSlot(), b->TipGroup() & 0xFFFF);
    // Moving the panel takes the tip away.
    cWinMan->Move(handle, 520, 352);
    EXPECT_EQ(tips->tips.Shown(), 0);
  }
  EXPECT_STREQ(tips->tips.Group(w->Parts()->Find<WMparts_ImageButton>(11)->TipGroup())->items[0].text, B5("防具"));
}

// ---- the battle values window

TEST_F(AdvWinTest, BattleValuesOpenOnThePageTheModeNames) {
  struct Case {
    int mode, page, frame_x;
  } const cases[] = {{0, 0, 496}, {1, 1, 760}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    auto* w = Open<BtlParaWin>(WinKind::BtlParaWin, c.mode);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(RectOf(*w), (std::array<int, 4>{240, 104, 264, 264}));
    EXPECT_EQ(w->CurrentPage(), c.page);
    EXPECT_EQ(w->Frame()->Piece(0).src_x, c.frame_x);
    EXPECT_EQ(w->Frame()->Piece(0).src_y, 600);
    EXPECT_EQ(w->Parts()->Find<WMparts_ImageButton>(BtlParaWin::kParamsTab)->Enabled(), c.page != 0);
    EXPECT_EQ(w->Parts()->Find<WMparts_ImageButton>(BtlParaWin::kSkillsTab)->Enabled(), c.page != 1);
    for (int k = 0; k < BtlParaWin::kGauges; ++k)
      EXPECT_EQ(w->Parts()->Find<WMparts_ParaGauge>(BtlParaWin::kFirstGauge + k)->Sprite().Shown(), c.page == 0) << k;
    EXPECT_EQ(w->Parts()->Find<WMparts_StaticText>(BtlParaWin::kCaptionId)->Sprite().Shown(), c.page == 1);
    Tick();
    EXPECT_EQ(At(240 + 100, 104 + 20), BouTexel(c.frame_x + 100, 600 + 20)) << "frame";
    EXPECT_EQ(At(240 + 156 + 5, 104 + 5), c.page == 0 ? BouTexel(888 + 5, 256 + 5) : BouTexel(808 + 5, 256 + 5));
    EXPECT_EQ(At(240 + 196 + 5, 104 + 5), c.page == 1 ? BouTexel(928 + 5, 256 + 5) : BouTexel(848 + 5, 256 + 5));
    cWinMan->Delete(handle);
    Tick();
  }
}

TEST_F(AdvWinTest, BattleValuesWalkSwitchesPagesAndReportsValuesAndSkills) {
  SetSkill(mp::kSwordplay, 3, 5000);
  SetSkill(mp::kMagic, 1, 0);
  SetSkill(mp::kActing, 2, 100);
  auto* w = Open<BtlParaWin>(WinKind::BtlParaWin);
  ASSERT_NE(w, nullptr);
  const int x = 240, y = 104;
  const int codes[] = {0x600, 0x601, 0x605, 0x606, 0x607, 0x608, 0x609, 0x60A, 0x60C};
  for (int k = 0; k < 9; ++k) {
    auto* g = w->Parts()->Find<WMparts_ParaGauge>(BtlParaWin::kFirstGauge + k);
    EXPECT_EQ(g->Param(), codes[k]);
    EXPECT_EQ((std::array<int, 2>{g->X(), g->Y()}), (std::array<int, 2>{16, 40 + 24 * k}));
  }
  // A gauge clicked reports its value's code; the page stays.
  ClickTick(x + 16 + 20, y + 40 + 48 + 8);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 0x605);
  // The current page's tab is disabled: clicking it does nothing.
  ClickTick(x + 156 + 10, y + 10);
  EXPECT_EQ(Result(handle), WinResult{});

  // The skills tab: the page changes and the tab is reported.
  ClickTick(x + 196 + 10, y + 10);
  r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 4);
  EXPECT_EQ(w->CurrentPage(), 1);
  EXPECT_EQ(w->Frame()->Piece(0).src_x, 760);
  EXPECT_FALSE(w->Parts()->Find<WMparts_ParaGauge>(BtlParaWin::kFirstGauge)->Sprite().Shown());
  auto* caption = w->Parts()->Find<WMparts_StaticText>(BtlParaWin::kCaptionId);
  EXPECT_TRUE(caption->Sprite().Shown());
  EXPECT_TRUE(TextureShows(caption->Texture(), 0, 0, B5("戰鬥中可使用的技能一覽表"), 192));

  // The icons at their places; those of skills she lacks stay hidden.
  for (int k = 0; k < BtlParaWin::kSkillIcons; ++k) {
    const auto& s = BtlParaWin::kSkillTable[static_cast<size_t>(k)];
    auto* icon = w->Parts()->Find<WMparts_SkillIcon>(BtlParaWin::kFirstSkill + k);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ((std::array<int, 2>{icon->X(), icon->Y()}), (std::array<int, 2>{s.x, s.y}));
    const bool has = s.code == mp::kSwordplay || s.code == mp::kMagic || s.code == mp::kActing;
    EXPECT_EQ(icon->Sprite().Shown(), has) << k;
    EXPECT_FALSE(icon->Enabled());
  }
  Tick();
  EXPECT_EQ(At(x + 40 + 5, y + 96 + 5), IconTexel(5, 5)) << "swordplay icon";
  EXPECT_EQ(At(x + 120 + 5, y + 96 + 5), IconTexel(96 + 5, 5)) << "magic icon";

  // A skill clicked: reported and framed; another moves the frame.
  ClickTick(x + 120 + 10, y + 96 + 10);
  r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], mp::kMagic);
  const SprPart& h = w->HighlightSprite()->Piece(0);
  EXPECT_EQ((std::array<int, 4>{h.x, h.y, h.width, h.height}), (std::array<int, 4>{120, 96, 32, 32}));
  Tick(0, 599);
  EXPECT_EQ(At(x + 120, y + 96 + 10), IconTexel(448, 10)) << "the highlight frame over the icon";
  ClickTick(x + 160 + 10, y + 176 + 10);
  EXPECT_EQ(Result(handle)[1], mp::kActing);
  EXPECT_EQ(w->HighlightSprite()->Piece(0).x, 160);
  EXPECT_EQ(w->HighlightSprite()->Piece(0).y, 176);
  // A hidden icon (no skill) reports nothing.
  ClickTick(x + 80 + 10, y + 96 + 10);
  EXPECT_EQ(Result(handle), WinResult{});
  EXPECT_EQ(w->Highlight(0xA03), 0xFFFF);
  EXPECT_TRUE(Empty(w->HighlightSprite()->Piece(0)));

  // Back to the values: the frame goes with the page.
  ClickTick(x + 156 + 10, y + 10);
  r = Result(handle);
  EXPECT_EQ(r[1], 3);
  EXPECT_EQ(w->CurrentPage(), 0);
  EXPECT_TRUE(Empty(w->HighlightSprite()->Piece(0)));
  EXPECT_FALSE(w->Parts()->Find<WMparts_SkillIcon>(BtlParaWin::kFirstSkill)->Sprite().Shown());

  // Inactive, nothing reacts; a right press anywhere cancels an active one.
  cWinMan->SetActive(handle, 0);
  Tick(700, 580, kPadMouseRight);
  Tick(700, 580);
  EXPECT_EQ(Result(handle), WinResult{});
  cWinMan->SetActive(handle, 1);
  Tick(700, 580, kPadMouseRight);
  Tick(700, 580);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  ClickTick(x + 10, y + 10);
  Tick();
  EXPECT_EQ(Result(handle)[0], kWinResCancelled) << "the close button";
}

// The skills page's icons take tooltip groups inside the tooltip table, none shared, so each shows
// its skill's name when the pointer rests on it.
TEST_F(AdvWinTest, BattleSkillIconsShowTheirTooltipsFromFreeGroups) {
  for (const auto& s : BtlParaWin::kSkillTable) SetSkill(s.code, 1, 0);
  auto* w = Open<BtlParaWin>(WinKind::BtlParaWin, 1);
  ASSERT_NE(w, nullptr);
  std::set<int> owners;
  for (int k = 0; k < BtlParaWin::kSkillIcons; ++k) {
    const auto& s = BtlParaWin::kSkillTable[static_cast<size_t>(k)];
    SCOPED_TRACE(s.code);
    auto* icon = w->Parts()->Find<WMparts_SkillIcon>(BtlParaWin::kFirstSkill + k);
    const TipsGroup* g = tips->tips.Group(icon->TipGroup());
    ASSERT_NE(g, nullptr) << "no tooltip group";
    EXPECT_GE(g->owner, 0);
    EXPECT_LT(g->owner, Tips::kSlots);
    EXPECT_NE(g->owner, 55);
    EXPECT_NE(g->owner, 56);
    owners.insert(g->owner);
    char name[64] = {};
    Musume::GetParamName(s.code, name, sizeof name);
    EXPECT_STREQ(g->items[0].text, name);
    for (int i = 0; i < Tips::kRestFrames + 1; ++i) TipTick(240 + s.x + 10, 104 + s.y + 10);
    EXPECT_EQ(tips->tips.Shown(), 1);
    EXPECT_EQ(tips->tips.ShownSlot(), icon->TipGroup() & 0xFFFF);
    Tick(0, 599);
    tips->tips.Main();
  }
  EXPECT_EQ(owners.size(), 8u);
  // On the values page the icons' tips are off.
  ClickTick(240 + 156 + 10, 104 + 10);
  for (int i = 0; i < Tips::kRestFrames + 1; ++i) TipTick(240 + 40 + 10, 104 + 96 + 10);
  EXPECT_EQ(tips->tips.Shown(), 0);
}

TEST_F(AdvWinTest, MovedBattleValuesTakeTheirFrameAndHighlightAlong) {
  SetSkill(mp::kSwordplay, 1, 0);
  auto* w = Open<BtlParaWin>(WinKind::BtlParaWin, 1);
  ASSERT_NE(w, nullptr);
  ClickTick(240 + 40 + 10, 104 + 96 + 10);
  EXPECT_EQ(Result(handle)[1], mp::kSwordplay);
  ASSERT_EQ(cWinMan->Move(handle, 100, 50), 0);
  EXPECT_EQ(w->Frame()->X(), 100);
  EXPECT_EQ(w->Frame()->Y(), 50);
  EXPECT_EQ(w->HighlightSprite()->X(), 100);
  EXPECT_EQ(w->HighlightSprite()->Y(), 50);
  EXPECT_EQ(w->Parts()->Find<WMparts_SkillIcon>(BtlParaWin::kFirstSkill)->Sprite().X(), 140);
  Frame();
  EXPECT_EQ(At(100 + 100, 50 + 20), BouTexel(760 + 100, 600 + 20)) << "the frame at the new place";
  EXPECT_EQ(At(100 + 40, 50 + 96 + 10), IconTexel(448, 10)) << "the highlight over the moved icon";
}

// ---- without the adventure's sheet

TEST_F(AdvWinTest, WithoutTheAdventureSheetTheWindowsOpenBareAndStillWork) {
  SetAdvSceneTextures(nullptr);
  auto* sts = Open<BouStsWin>(WinKind::BouStsWin);
  ASSERT_NE(sts, nullptr);
  const int32_t sts_handle = handle;
  EXPECT_EQ(sts->Sheet(), 0);
  EXPECT_EQ(sts->Frame()->Piece(0).texture, 0);
  ClickTick(520 + 124 + 10, 352 + 130);
  EXPECT_EQ(Result(sts_handle)[1], BouStsWin::kParams);
  cWinMan->SetActive(sts_handle, 0);

  auto* para = Open<BtlParaWin>(WinKind::BtlParaWin);
  ASSERT_NE(para, nullptr);
  EXPECT_EQ(para->Sheet(), 0);
  Tick();
  EXPECT_EQ(At(240 + 250, 104 + 20), kBlack) << "no frame drawn";
  ClickTick(240 + 196 + 10, 104 + 10);
  EXPECT_EQ(Result(handle)[1], BtlParaWin::kSkillsTab);
}

}  // namespace
