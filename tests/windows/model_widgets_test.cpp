// The widgets that show the daughter and the items: gauges at their limits and their drag into and
// out of the custom status window, skill icons, change bars counting up and down, item rows.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>

#include "core/env.h"
#include "core/fontset.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "platform/input.h"
#include "support/table_fixture.h"
#include "win_fixture.h"
#include "windows/wm_item_panel.h"
#include "windows/wm_para_bar.h"
#include "windows/wm_para_gauge.h"

namespace {

using Rect6 = std::array<int, 6>;

Rect6 PieceOf(const WinSprite& s, int i) {
  const SprPart& p = s.Piece(i);
  return {p.x, p.y, p.src_x, p.src_y, p.width, p.height};
}

// A window of kind 2 that records what dragged gauges and icons give it and take out of it.
class DropWin : public TestWin, public CstDropTarget {
 public:
  int DropParam(int code) override { return Log("drop param", code); }
  int RemoveParam(int code) override { return Log("remove param", code); }
  int DropIcon(int code) override { return Log("drop icon", code); }
  int RemoveIcon(int code) override { return Log("remove icon", code); }
  std::vector<std::pair<std::string, int>> calls;

 private:
  int Log(const char* what, int code) {
    calls.emplace_back(what, code);
    return 0;
  }
};

class ModelWidgetTest : public WinTest {
 protected:
  static constexpr int kCstKind = WinKindNumber(WinKind::CstWin);

  static void SetUpTestSuite() {
    WinTest::SetUpTestSuite();
    WriteTable(*folder, "et/20.b",
               {R"("id","name","text1","text2",price,group,type,"own","equip","dress","t4","t5",A,B,C,season)",
                R"("I0081","便服","平常穿的衣服",,1200,1,1,,,"氣質+1",,,,,,18)",
                R"("I3105","短劍","劍",,350,3,5,,"攻擊力+5",,,,,,,18)"});
  }

  void SetUp() override {
    WinTest::SetUp();
    cMusume = &musume;
    items = std::make_unique<ItemMan>();
    cItemMan = items.get();
    WinKindSetFactoryForTest(kCstKind, [] { return std::unique_ptr<BaseWin>(new DropWin); });
    win = OpenWin(kTestKind, 100, 100, 400, 300);
    Rest(0, 599);
  }
  void TearDown() override {
    cItemMan = nullptr;
    items.reset();
    cMusume = nullptr;
    EnvSettings[kEnvFastState] = 0;
    WinTest::TearDown();
  }

  WMpartsList& Parts() { return *win->Parts(); }
  template <class T>
  T* Add(int id, int x, int y, WMpartsList* list = nullptr) {
    return (list ? *list : Parts()).Add<T>(id, x, y);
  }

  // Whether (x, y, w, h) of texture a holds the same texels as the same-sized rectangle of b.
  static bool SameTexels(int32_t a, int ax, int ay, int32_t b, int bx, int by, int w, int h) {
    const plat::Texture* ta = TPXgetTexture(a);
    const plat::Texture* tb = TPXgetTexture(b);
    if (!ta || !tb) return false;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (ta->Pixel(ax + i, ay + j) != tb->Pixel(bx + i, by + j)) return false;
    return true;
  }
  // A text drawn alone, in black with font 0, into a fresh 64 x 16 texture (the reference of a cell).
  int32_t Reference(const char* text, const TpxColor& colour = {255, 0, 0, 0}, int w = 64, int h = 16) {
    int32_t tex = 0;
    EXPECT_EQ(TPXcreate(&tex, w, h, "reference"), 0);
    const TpxColor clear{0, 0, 0, 0};
    TPXfillRect(tex, 0, 0, w, h, &clear);
    cFontSet->DrawText(tex, 0, 0, 0, text, &colour);
    refs.push_back(tex);
    return tex;
  }
  // The distinct colours of the ink (alpha above 0) in a rectangle of a texture.
  static std::set<uint32_t> InkColours(int32_t tex, int x, int y, int w, int h) {
    std::set<uint32_t> out;
    const plat::Texture* t = TPXgetTexture(tex);
    for (int j = y; t && j < y + h && j < t->Height(); ++j)
      for (int i = x; i < x + w && i < t->Width(); ++i)
        if (t->Pixel(i, j) >> 24) out.insert(t->Pixel(i, j) | 0xFF000000u);
    return out;
  }
  void SetSkill(int code, int level, int exp) {
    Skill* s = nullptr;
    musume.GetSkillObj(&s);
    s->Set(code, level, exp);
  }

  Musume musume;
  std::unique_ptr<ItemMan> items;
  TestWin* win = nullptr;
  std::vector<int32_t> refs;
};

// ---- parameter gauge

TEST_F(ModelWidgetTest, GaugeStartsEmptyAndTakesItsPiecesFromTheParameter) {
  auto* g = Add<WMparts_ParaGauge>(20, 16, 40);
  EXPECT_EQ(g->Width(), 224);
  EXPECT_EQ(g->Height(), 16);
  EXPECT_FALSE(g->Sprite().Shown());  // no parameter yet
  EXPECT_EQ(g->Sprite().Layer(), cWinMan->GetDepth(HandleOf(win)));
  EXPECT_EQ(g->Sprite().X(), 116);
  EXPECT_EQ(g->Sprite().Y(), 140);

  musume.SetParam(mp::kCharm, 5234);
  ASSERT_EQ(g->SetParam(mp::kCharm), 0);
  EXPECT_TRUE(g->Sprite().Shown());
  int lx = 0, ly = 0;
  ASSERT_EQ(WinMan::GetLabelPos(mp::kCharm, &lx, &ly), 0);
  const int32_t label = cWinMan->GetLabelTex();
  EXPECT_EQ(g->Sprite().Piece(0).texture, label);
  EXPECT_EQ(PieceOf(g->Sprite(), 0), (Rect6{0, 0, lx, ly, 64, 16}));
  EXPECT_EQ(PieceOf(g->Sprite(), 1)[4], 0);  // below 0x600 with a range from 0: no background
  int v = 0, lo = 0, hi = 0;
  musume.GetParamValue(mp::kCharm, &v, &lo, &hi);
  EXPECT_EQ(PieceOf(g->Sprite(), 2), (Rect6{64, 0, 0, 472, (5234 - lo) * 128 / (hi - lo), 16}));
  EXPECT_EQ(PieceOf(g->Sprite(), 3), (Rect6{168, 0, lx + 128, ly, 64, 16}));
  // The value, right-aligned in seven characters, in the atlas beside the label.
  EXPECT_TRUE(SameTexels(label, lx + 128, ly, Reference("     52"), 0, 0, 64, 16));

  EXPECT_EQ(g->SetParam(WMparts_ParaGauge::kNone), 0);
  EXPECT_FALSE(g->Sprite().Shown());
  EXPECT_EQ(g->SetHidden(0), 0);
  EXPECT_FALSE(g->Sprite().Shown());  // shown only with a parameter
}

TEST_F(ModelWidgetTest, GaugeFillsAtTheLimitsOfEachRangeKind) {
  struct Case {
    int code, value;
    Rect6 back, fill;
    const char* text;
  };
  const std::vector<Case> cases{
      // a relation from -10000 to 10000: the background shows, the middle fills half
      {mp::kLove, 0, {64, 0, 288, 488, 128, 16}, {64, 0, 288, 472, 64, 16}, "      0"},
      {mp::kLove, -10000, {64, 0, 288, 488, 128, 16}, {64, 0, 288, 472, 0, 16}, "   -100"},
      {mp::kLove, 10000, {64, 0, 288, 488, 128, 16}, {64, 0, 288, 472, 128, 16}, "    100"},
      // battle values out of a fixed 100
      {mp::kAttack, 3050, {56, 0, 0, 488, 104, 16}, {56, 0, 0, 472, 31, 16}, " 30/100"},
      {mp::kAttack, 10000, {56, 0, 0, 488, 104, 16}, {56, 0, 0, 472, 104, 16}, "100/100"},
      {mp::kAttack, 20000, {56, 0, 0, 488, 104, 16}, {56, 0, 0, 472, 104, 16}, "200/100"},  // held to the bar
      {mp::kAttack, 0, {56, 0, 0, 488, 104, 16}, {56, 0, 0, 472, 0, 16}, "  0/100"},
  };
  auto* g = Add<WMparts_ParaGauge>(20, 0, 40);
  for (const Case& c : cases) {
    musume.SetParam(c.code, c.value);
    ASSERT_EQ(g->SetParam(c.code), 0);
    EXPECT_EQ(PieceOf(g->Sprite(), 1), c.back) << std::hex << c.code << std::dec << " " << c.value;
    EXPECT_EQ(PieceOf(g->Sprite(), 2), c.fill) << std::hex << c.code << std::dec << " " << c.value;
    int lx = 0, ly = 0;
    WinMan::GetLabelPos(c.code, &lx, &ly);
    EXPECT_TRUE(SameTexels(cWinMan->GetLabelTex(), lx + 128, ly, Reference(c.text), 0, 0, 64, 16)) << c.text;
  }
  // HP out of the maximum HP, whatever that is now.
  int max_hp = 0, lo = 0, hi = 0;
  musume.SetParam(mp::kStamina, 20000);  // the maximum HP follows the stamina
  musume.GetParamValue(mp::kMaxHp, &max_hp, &lo, &hi);
  ASSERT_GT(max_hp, 100);
  musume.SetParam(mp::kHp, max_hp / 2);
  ASSERT_EQ(g->SetParam(mp::kHp), 0);
  EXPECT_EQ(PieceOf(g->Sprite(), 2), (Rect6{56, 0, 0, 472, max_hp / 2 * 104 / max_hp, 16}));
  char text[32];
  std::snprintf(text, sizeof text, "%3d/%3d", max_hp / 200, max_hp / 100);
  int lx = 0, ly = 0;
  WinMan::GetLabelPos(mp::kHp, &lx, &ly);
  EXPECT_TRUE(SameTexels(cWinMan->GetLabelTex(), lx + 128, ly, Reference(text), 0, 0, 64, 16)) << text;
  // The frame after the maximum HP changes, the gauge shows the new maximum.
  musume.SetParam(mp::kStamina, 40000);
  Rest(0, 599, 1);
  musume.GetParamValue(mp::kMaxHp, &hi, nullptr, nullptr);
  ASSERT_NE(hi, max_hp);
  EXPECT_EQ(g->FillWidth(), max_hp / 2 * 104 / hi);
  // A parameter without a label draws nothing.
  ASSERT_EQ(g->SetParam(mp::kHealth), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PieceOf(g->Sprite(), i)[4], 0) << i;
}

TEST_F(ModelWidgetTest, GaugeFollowsTheValueEveryFrameButNotWhileFolded) {
  auto* g = Add<WMparts_ParaGauge>(20, 0, 40);
  musume.SetParam(mp::kLove, 0);
  g->SetParam(mp::kLove);
  musume.SetParam(mp::kLove, 5000);
  Rest(0, 599, 1);
  EXPECT_EQ(g->FillWidth(), 96);
  // The screen shows the fill from "winparts" (every texel its own position) up to its width.
  Frame();
  EXPECT_EQ(At(100 + 64 + 95, 140 + 8), PartsTexel(288 + 95, 472 + 8));
  EXPECT_EQ(At(100 + 64 + 96, 140 + 8), PartsTexel(288 + 96, 488 + 8));

  cWinMan->ToggleFold(HandleOf(win));
  Rest(0, 599, 3);
  musume.SetParam(mp::kLove, -10000);
  Rest(0, 599, 1);
  EXPECT_EQ(g->FillWidth(), 96);
  cWinMan->ToggleFold(HandleOf(win));
  Rest(0, 599, 3);
  EXPECT_EQ(g->FillWidth(), 0);
}

TEST_F(ModelWidgetTest, DisabledGaugeReportsAClickWithItsCode) {
  auto* g = Add<WMparts_ParaGauge>(20, 0, 40);
  g->SetParam(mp::kCharm);
  g->SetEnable(0);
  Click(110, 148);
  ASSERT_EQ(win->events.size(), 1u);
  EXPECT_EQ(win->events[0].event, kPartEvParam);
  EXPECT_EQ(win->events[0].value, mp::kCharm);
  EXPECT_EQ(win->events[0].detail, 20);
  // A press outside that ends inside is no click.
  win->events.clear();
  Step(50, 50, kPadMouseLeft);
  Step(110, 148, kPadMouseLeft);
  Step(110, 148, 0);
  EXPECT_TRUE(win->events.empty());
}

TEST_F(ModelWidgetTest, GaugeDragsIntoAndOutOfTheCustomStatusWindow) {
  int32_t cst_handle = 0;
  auto* cst = static_cast<DropWin*>(OpenWin(kCstKind, 600, 100, 180, 200, 0, &cst_handle));
  ASSERT_NE(cst, nullptr);
  Rest(0, 599);
  auto* g = Add<WMparts_ParaGauge>(20, 0, 40);
  g->SetParam(mp::kCharm);
  auto* in_cst = Add<WMparts_ParaGauge>(20, 0, 40, cst->Parts());
  in_cst->SetParam(mp::kStress);

  // From the test window onto the custom status window: dropped there; the sprite follows the drag
  // at half alpha and comes home at full alpha.
  cWinMan->SetTopPrw(HandleOf(win));
  Rest(0, 599, 1);
  Step(110, 148, kPadMouseLeft);
  Step(210, 178, kPadMouseLeft);
  EXPECT_EQ(g->Sprite().X(), 200);
  EXPECT_EQ(g->Sprite().Y(), 170);
  EXPECT_EQ(g->Sprite().Rec()->alpha, 128);
  Step(650, 150, kPadMouseLeft);
  Step(650, 150, 0);
  EXPECT_EQ(g->Sprite().X(), 100);
  EXPECT_EQ(g->Sprite().Rec()->alpha, 255);
  ASSERT_EQ(cst->calls.size(), 1u);
  EXPECT_EQ(cst->calls[0], (std::pair<std::string, int>{"drop param", mp::kCharm}));

  // Released over its own window: nothing.
  cst->calls.clear();
  Rest(0, 599, 1);
  Step(110, 148, kPadMouseLeft);
  Step(300, 300, kPadMouseLeft);
  Step(300, 300, 0);
  EXPECT_TRUE(cst->calls.empty());

  // Out of the custom status window onto empty screen: taken out; released on it: kept.
  cWinMan->SetTopPrw(cst_handle);
  Rest(0, 599, 1);
  Step(610, 148, kPadMouseLeft);
  Step(700, 150, kPadMouseLeft);
  Step(700, 150, 0);
  EXPECT_TRUE(cst->calls.empty());
  Step(610, 148, kPadMouseLeft);
  Step(20, 580, kPadMouseLeft);
  Step(20, 580, 0);
  ASSERT_EQ(cst->calls.size(), 1u);
  EXPECT_EQ(cst->calls[0], (std::pair<std::string, int>{"remove param", mp::kStress}));
}

// ---- skill icon

TEST_F(ModelWidgetTest, SkillIconShowsLevelDigitsAndExperience) {
  auto* s = Add<WMparts_SkillIcon>(70, 40, 40);
  EXPECT_EQ(s->Width(), 32);
  EXPECT_EQ(s->Height(), 34);
  SetSkill(mp::kMagic, 12, 5000);
  ASSERT_EQ(s->SetSlot(mp::kMagic), 0);
  EXPECT_TRUE(s->Sprite().Shown());
  EXPECT_EQ(s->Sprite().Piece(0).texture, cWinMan->GetIconTex());
  EXPECT_EQ(PieceOf(s->Sprite(), 0), (Rect6{0, 0, 96, 0, 32, 32}));
  EXPECT_EQ(PieceOf(s->Sprite(), 1), (Rect6{0, 32, 0, 400, 32, 2}));
  EXPECT_EQ(PieceOf(s->Sprite(), 2), (Rect6{0, 32, 0, 402, 16, 2}));
  EXPECT_EQ(PieceOf(s->Sprite(), 3), (Rect6{16, 16, 8, 240, 8, 16}));
  EXPECT_EQ(PieceOf(s->Sprite(), 4), (Rect6{24, 16, 16, 240, 8, 16}));

  // Redrawn in the frame after the skill grows.
  SetSkill(mp::kMagic, 13, 9999);
  Rest(0, 599, 1);
  EXPECT_EQ(PieceOf(s->Sprite(), 2)[4], 31);
  EXPECT_EQ(PieceOf(s->Sprite(), 4)[2], 24);

  // No skill, or one never trained: hidden.
  SetSkill(mp::kSwimming, 0, 0);
  EXPECT_EQ(s->SetSlot(mp::kSwimming), 0);
  EXPECT_FALSE(s->Sprite().Shown());
  EXPECT_EQ(s->Skill(), 0);
  EXPECT_EQ(s->SetSlot(0), 0);
  EXPECT_FALSE(s->Sprite().Shown());
}

TEST_F(ModelWidgetTest, SkillIconSourcesRunAlongTheSheet) {
  for (int code = 0xA01; code <= 0xA0E; ++code) EXPECT_EQ(WMparts_SkillIcon::IconX(code), (code - 0xA01) * 32);
  for (int code : {0, 0xA00, 0xA0F, 0x100}) EXPECT_EQ(WMparts_SkillIcon::IconX(code), 0);
}

TEST_F(ModelWidgetTest, SkillIconDropsOnlyIntoAnUnfoldedCustomStatusWindow) {
  int32_t cst_handle = 0;
  auto* cst = static_cast<DropWin*>(OpenWin(kCstKind, 600, 100, 180, 200, 0, &cst_handle));
  Rest(0, 599);
  SetSkill(mp::kSwordplay, 3, 100);
  auto* s = Add<WMparts_SkillIcon>(70, 40, 40);
  s->SetSlot(mp::kSwordplay);
  cWinMan->SetTopPrw(HandleOf(win));
  Rest(0, 599, 1);
  Step(150, 150, kPadMouseLeft);
  Step(650, 110, kPadMouseLeft);
  Step(650, 110, 0);
  ASSERT_EQ(cst->calls.size(), 1u);
  EXPECT_EQ(cst->calls[0], (std::pair<std::string, int>{"drop icon", mp::kSwordplay}));

  cst->calls.clear();
  cWinMan->ToggleFold(cst_handle);
  cWinMan->SetTopPrw(HandleOf(win));
  Rest(0, 599, 3);
  Step(150, 150, kPadMouseLeft);
  Step(650, 110, kPadMouseLeft);
  Step(650, 110, 0);
  EXPECT_TRUE(cst->calls.empty());

  s->SetEnable(0);
  win->events.clear();
  Click(150, 150);
  ASSERT_EQ(win->events.size(), 1u);
  EXPECT_EQ(win->events[0].event, kPartEvSkill);
  EXPECT_EQ(win->events[0].value, mp::kSwordplay);
  EXPECT_EQ(win->events[0].detail, 70);
}

// ---- parameter-change bar

TEST_F(ModelWidgetTest, ChangeBarCountsUpFastThenSlowToExactlyTheTarget) {
  auto* b = Add<WMparts_ParaBar>(30, 0, 40);
  EXPECT_EQ(b->Start(), 0xFFFF);  // no parameter yet
  ASSERT_EQ(b->SetParam(mp::kCharm, 4000, 5500), 0);
  EXPECT_EQ(PieceOf(b->Sprite(), 0), (Rect6{0, 0, 0, 448, 376, 24}));
  EXPECT_EQ(PieceOf(b->Sprite(), 1), (Rect6{8, 4, 0, 0, 112, 24}));
  EXPECT_EQ(PieceOf(b->Sprite(), 2), (Rect6{238, 4, 112, 0, 144, 24}));
  EXPECT_EQ(PieceOf(b->Sprite(), 3), (Rect6{99, 4, 0, 488, 136, 16}));
  int v = 0, lo = 0, hi = 0;
  musume.GetParamValue(mp::kCharm, &v, &lo, &hi);
  EXPECT_EQ(b->FillWidth(), (4000 - lo) * 136 / (hi - lo));
  // The difference in blue for a rise.
  EXPECT_EQ(InkColours(b->TextureHandle(), 176, 0, 80, 24), (std::set<uint32_t>{0xFF0000FFu}));

  Rest(0, 599, 2);
  EXPECT_EQ(b->Shown(), 4000);  // idle until started
  ASSERT_EQ(b->Start(), 0);
  std::vector<int> shown{b->Shown()};
  for (int i = 0; i < 200 && !b->IsDone(); ++i) {
    Rest(0, 599, 1);
    shown.push_back(b->Shown());
  }
  ASSERT_TRUE(b->IsDone());
  EXPECT_EQ(shown.back(), 5500);
  const std::vector<int> expect_start{4000, 4777, 4854, 4931};
  EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), expect_start);
  // Steps of 777, 77, 7 and 1 in that order, never past the target.
  std::vector<int> steps;
  for (size_t i = 1; i < shown.size(); ++i) {
    const int d = shown[i] - shown[i - 1];
    if (steps.empty() || steps.back() != d) steps.push_back(d);
    EXPECT_LE(shown[i], 5500);
  }
  EXPECT_EQ(steps, (std::vector<int>{777, 77, 7, 1}));
  EXPECT_EQ(b->FillWidth(), (5500 - lo) * 136 / (hi - lo));
  EXPECT_TRUE(SameTexels(b->TextureHandle(), 112, 0, Reference(" 55.00"), 0, 0, 64, 16));
}

TEST_F(ModelWidgetTest, ChangeBarCountsDownAndJumpsWithFastForward) {
  auto* b = Add<WMparts_ParaBar>(30, 0, 40);
  ASSERT_EQ(b->SetParam(mp::kCharm, 5500, 4000), 0);
  EXPECT_EQ(InkColours(b->TextureHandle(), 176, 0, 80, 24), (std::set<uint32_t>{0xFFFF0000u}));  // a fall: red
  b->Start();
  Rest(0, 599, 1);
  EXPECT_EQ(b->Shown(), 5500 - 777);
  for (int i = 0; i < 200 && !b->IsDone(); ++i) Rest(0, 599, 1);
  EXPECT_EQ(b->Shown(), 4000);

  // Ctrl held at the start: at the target at once.
  ASSERT_EQ(b->SetParam(mp::kCharm, 4000, 5500), 0);
  Step(0, 599, 0, 0, {plat::kKeyLCtrl});
  b->Start();
  EXPECT_TRUE(b->IsDone());
  EXPECT_EQ(b->Shown(), 5500);
  Step(0, 599);

  // The fast-forward toggle on: the next frame finishes the count.
  ASSERT_EQ(b->SetParam(mp::kCharm, 4000, 5500), 0);
  b->Start();
  EnvSettings[kEnvFastMode] = 1;
  EnvSettings[kEnvFastState] = 1;
  Rest(0, 599, 1);
  EXPECT_TRUE(b->IsDone());
  EXPECT_EQ(b->Shown(), 5500);
  EnvSettings[kEnvFastMode] = 0;
}

TEST_F(ModelWidgetTest, ChangeBarColoursStressTheOtherWayAndClampsTheTarget) {
  auto* b = Add<WMparts_ParaBar>(30, 0, 40);
  ASSERT_EQ(b->SetParam(mp::kStress, 1000, 2000), 0);
  EXPECT_EQ(InkColours(b->TextureHandle(), 176, 0, 80, 24), (std::set<uint32_t>{0xFFFF0000u}));
  ASSERT_EQ(b->SetParam(mp::kStress, 2000, 1000), 0);
  EXPECT_EQ(InkColours(b->TextureHandle(), 176, 0, 80, 24), (std::set<uint32_t>{0xFF0000FFu}));
  // A relation: its own bar sources, the target held to its range, the sign of small values kept.
  ASSERT_EQ(b->SetParam(mp::kLove, -50, -20000), 0);
  EXPECT_EQ(b->Target(), -10000);
  EXPECT_EQ(PieceOf(b->Sprite(), 3)[2], 284);
  EXPECT_EQ(PieceOf(b->Sprite(), 4)[2], 284);
  EXPECT_TRUE(SameTexels(b->TextureHandle(), 112, 0, Reference(" -0.50"), 0, 0, 64, 16));
  EXPECT_EQ(b->FillWidth(), (-50 + 10000) * 136 / 20000);
  // No name: refused, nothing changed.
  EXPECT_NE(b->SetParam(0x7777, 0, 100), 0);
  EXPECT_EQ(b->Target(), -10000);
  // No change: zeros, in the colour of a fall.
  ASSERT_EQ(b->SetParam(mp::kCharm, 3000, 3000), 0);
  EXPECT_TRUE(SameTexels(b->TextureHandle(), 176, 0, Reference("    0.00", {255, 255, 0, 0}), 0, 0, 64, 16));
}

TEST(ParaBarText, HundredthsKeepTheSignAndWidth) {
  for (auto [v, s] : std::vector<std::pair<int, std::string>>{
           {0, "  0.00"}, {5500, " 55.00"}, {-50, " -0.50"}, {-1234, "-12.34"}, {99900, "999.00"}, {-10000, "-100.00"}})
    EXPECT_EQ(WMparts_ParaBar::Hundredths(v), s) << v;
}

// ---- item row

TEST_F(ModelWidgetTest, ItemRowShowsIconCountNameAndPrice) {
  auto* r = Add<WMparts_ItemPanel>(40, 0, 40);
  EXPECT_EQ(r->Width(), 296);
  items->AddItem(3105, 12);
  ASSERT_EQ(r->SetItem(3105), 0);
  EXPECT_TRUE(r->Sprite().Shown());
  int ix = 0, iy = 0;
  items->GetIconCell(3105, &ix, &iy);
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kIcon), (Rect6{0, 0, ix, iy, 32, 32}));
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kTens), (Rect6{16, 16, 8, 240, 8, 16}));
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kUnits), (Rect6{24, 16, 16, 240, 8, 16}));
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kText), (Rect6{48, 8, 0, 0, 256, 32}));
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kEquipped)[4], 0);  // not worn
  EXPECT_EQ(r->PriceX(), 0);
  EXPECT_TRUE(SameTexels(r->TextureHandle(), 0, 0, Reference(B5("短劍")), 0, 0, 64, 16));

  // At 80 percent: the price "280元" right-aligned before x 240, the text moved to x 44.
  r->SetRate(80);
  ASSERT_EQ(r->SetItem(3105), 0);
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kText)[0], 44);
  EXPECT_EQ(r->PriceX(), 240 - 7 * 5);

  // An unknown id hides the row.
  EXPECT_EQ(r->SetItem(9999), 0);
  EXPECT_TRUE(r->Hidden());
  EXPECT_FALSE(r->Sprite().Shown());
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kIcon)[4], 0);
}

TEST_F(ModelWidgetTest, ItemRowReportsAReleaseOnItEvenAfterAPressElsewhere) {
  auto* r = Add<WMparts_ItemPanel>(40, 0, 40);
  ASSERT_EQ(r->SetItem(81), 0);
  Rest(0, 599, 1);  // the row waits for the buttons to be up once
  Step(50, 50, kPadMouseLeft);
  Step(150, 150, kPadMouseLeft);
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kBack), (Rect6{32, 0, 40, 144, 280, 32}));
  Step(150, 150, 0);
  ASSERT_EQ(win->events.size(), 1u);
  EXPECT_EQ(win->events[0].event, kPartEvRow);
  EXPECT_EQ(win->events[0].value, 81);
  Rest(150, 150, 1);
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kBack), (Rect6{32, 0, 40, 96, 280, 32}));
  Rest(0, 599, 1);
  EXPECT_EQ(PieceOf(r->Sprite(), WMparts_ItemPanel::kBack), (Rect6{32, 0, 40, 48, 280, 32}));
  // A hidden row ignores the mouse.
  win->events.clear();
  r->SetHidden(1);
  Click(150, 150);
  EXPECT_TRUE(win->events.empty());
}

}  // namespace
