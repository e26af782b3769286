// The status window opened by kind: its place and frame, the money label beside it, the three tabs
// and what each shows of the daughter, the custom status window's compact mode while it is open, and
// its cancel result.
#include "windows/sts_win.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/flag_array.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/oya.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "support/table_fixture.h"
#include "win_fixture.h"
#include "windows/info_win.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_para_gauge.h"
#include "windows/wm_text.h"

namespace {

// Sets one extra bit on the position code, so the expected colour of any pixel taken from win_sts
// follows from its source coordinates alone.
inline uint32_t StsTexel(int x, int y) { return PartsTexel(x, y) | 0x00100000u; }

// A stand-in for the custom status window that records the compact mode asked of it.
class CompactWin : public TestWin, public CstCompactMode {
 public:
  // Keeps every request in order, so a test can check both the values and how often they were
  // sent: 1 on opening, then 0 on closing.
  int SetCompact(int on) override {
    calls.push_back(on);
    return 0;
  }
  std::vector<int> calls;
};

class StsWinTest : public WinTest {
 protected:
  static void SetUpTestSuite() {
    WinTest::SetUpTestSuite();
    folder->Write("win_sts.bm", TpxWriteBm(TexelImage(512, 512, StsTexel)));
    // One header row and one item. The number in its id, I3105, is what the tab test equips as
    // 3105, and its name is the text expected on the battle tab.
    WriteTable(*folder, "et/20.b",
               {R"("id","name","text1","text2",price,group,type,"own","equip","dress","t4","t5",A,B,C,season)",
                R"("I3105","短劍","劍",,350,3,5,,"攻擊力+5",,,,,,,18)"});
  }
  void SetUp() override {
    WinTest::SetUp();
    // The globals point at members of the fixture, so each test starts with a fresh daughter and
    // parent. They are set before the item manager is built and before any window opens.
    cMusume = &musume;
    cOya = &oya;
    items = std::make_unique<ItemMan>();
    cItemMan = items.get();
    oya.SetMoney(12345);
    // From here on, opening the CstWin kind builds a CompactWin. The cast in the compact mode test
    // depends on this.
    WinKindSetFactoryForTest(WinKindNumber(WinKind::CstWin), [] { return std::unique_ptr<BaseWin>(new CompactWin); });
  }
  void TearDown() override {
    // The global is cleared before its object is destroyed, so it never points at a deleted
    // manager.
    cItemMan = nullptr;
    items.reset();
    cOya = nullptr;
    cMusume = nullptr;
    WinTest::TearDown();
  }
  // Passes a zero rectangle, leaving place and size to the window itself. A failed opening is
  // recorded but does not stop here: the pointer stays null and so does the return value, which
  // callers can assert on.
  StsWin* Open() {
    WinOpenParam p = WinOpenBlock(WinKindNumber(WinKind::StsWin), 0, 0, 0, 0);
    EXPECT_EQ(cWinMan->Open(&handle, &p), 0);
    BaseWin* b = nullptr;
    cWinMan->GetWindow(handle, &b);
    Rest(0, 599);
    return dynamic_cast<StsWin*>(b);
  }
  template <class T>
  T* Part(StsWin* w, int id) {
    return w->Parts()->Find<T>(id);
  }
  // A missing part counts as not shown, so a false result alone does not prove that the part
  // exists.
  static bool Shown(const WMparts* p) { return p && p->Sprite().Shown(); }
  // Counts the pixels whose top byte, the alpha, is not zero. A missing texture gives 0, the same
  // as a blank one.
  static int Ink(int32_t texture) {
    const plat::Texture* t = TPXgetTexture(texture);
    int n = 0;
    for (int j = 0; t && j < t->Height(); ++j)
      for (int i = 0; i < t->Width(); ++i) n += t->Pixel(i, j) >> 24 ? 1 : 0;
    return n;
  }
  // Whether a static text's texture holds exactly what `text` drawn alone at (x, y) in black gives
  // in the rectangle (x, y, w, 16).
  bool ShowsAt(const WMparts_StaticText* part, int x, int y, const char* text, int w) {
    // The reference is 512 by 256, so the compared rectangle has to lie inside it. The furthest
    // one used here ends at x = 32 + 180 = 212 and y = 22 + 16 = 38.
    int32_t ref = 0;
    EXPECT_EQ(TPXcreate(&ref, 512, 256, "reference"), 0);
    const TpxColor clear{0, 0, 0, 0}, black{255, 0, 0, 0};
    TPXfillRect(ref, 0, 0, 512, 256, &clear);
    cFontSet->DrawText(ref, 0, x, y, text, &black);
    const plat::Texture* a = TPXgetTexture(part->Texture());
    const plat::Texture* b = TPXgetTexture(ref);
    // A missing texture makes the answer false and skips both loops. There is no early return, so
    // the reference is released in every case.
    bool same = a && b;
    for (int j = y; same && j < y + 16; ++j)
      for (int i = x; same && i < x + w; ++i) same = a->Pixel(i, j) == b->Pixel(i, j);
    TPXrelease(ref);
    return same;
  }
  // Writes into the daughter's own skill object; call it before Open so that the window finds the
  // skills when it fills its slots.
  void SetSkill(int code, int level, int exp) {
    Skill* s = nullptr;
    musume.GetSkillObj(&s);
    s->Set(code, level, exp);
  }

  Musume musume;
  Oya oya;
  std::unique_ptr<ItemMan> items;
  int32_t handle = 0;
};

TEST_F(StsWinTest, OpensAtItsPlaceWithTheAbilityTabAndTheMoneyLabel) {
  musume.SetParam(mp::kStamina, 30000);  // a maximum HP above the floor
  // HP starts low before the opening, and the raised stamina keeps the maximum above it, so the
  // equality checked below shows that opening the window refilled her.
  musume.SetParam(mp::kHp, 100);
  StsWin* w = Open();
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{8, 104, 504, 276}));
  EXPECT_EQ(w->CanFold(), 0);
  EXPECT_EQ(w->IsDraggable(), 0);
  // Her HP is full again.
  int hp = 0, max_hp = 0;
  musume.GetParamValue(mp::kHp, &hp, nullptr, nullptr);
  musume.GetParamValue(mp::kMaxHp, &max_hp, nullptr, nullptr);
  EXPECT_EQ(hp, max_hp);

  // The frame: tab 0's strips of "win_sts", drawn on screen.
  EXPECT_EQ(w->Frame()->Piece(0).src_y, 0);
  EXPECT_EQ(w->Frame()->Piece(1).src_y, 64);
  EXPECT_EQ(w->Frame()->Piece(2).src_y, 32);
  EXPECT_EQ(w->Frame()->Piece(8).y, 32 + 32 * 6);
  Frame();
  // Piece 8 starts at 224 and is 32 high, so the bottom strip begins at 256. Row 260 is 4 rows
  // into it, and its source starts at row 64, which gives 68.
  EXPECT_EQ(At(8 + 300, 104 + 260), StsTexel(300, 64 + 4));

  // Ability gauges in two columns of six, the twelfth empty.
  const int codes[] = {0x100, 0x101, 0x102, 0x103, 0x300, 0x301, 0x104, 0x105, 0x106, 0x200, 0x302};
  // The gauges run down the first column, then the second: j = 7 stands at x = 12 + 240 = 252 and
  // y = 44 + 22 = 66. The table has eleven codes, so j = 11 must not index it.
  for (int j = 0; j < 12; ++j) {
    auto* g = Part<WMparts_ParaGauge>(w, StsWin::kFirstGauge + j);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->X(), 12 + 240 * (j / 6));
    EXPECT_EQ(g->Y(), 44 + 22 * (j % 6));
    EXPECT_EQ(g->Param(), j < 11 ? codes[j] : WMparts_ParaGauge::kNone);
    EXPECT_EQ(Shown(g), j < 11) << j;
  }
  for (int l = 0; l < 8; ++l) EXPECT_FALSE(Shown(Part<WMparts_ParaGauge>(w, StsWin::kFirstBattleGauge + l)));
  EXPECT_FALSE(Shown(Part<WMparts_StaticText>(w, StsWin::kProfileId)));
  // The title strip shows only the current tab's cell; its button is disabled.
  auto* title = Part<WMparts_ImageStrip>(w, StsWin::kTitleId);
  EXPECT_EQ(title->Cell(0)->width, 112);
  EXPECT_EQ(title->Cell(1)->width, 0);
  EXPECT_FALSE(Part<WMparts_ImageButton>(w, 3)->Enabled());
  EXPECT_TRUE(Part<WMparts_ImageButton>(w, 4)->Enabled());

  // No skill yet: the notice.
  auto* none = Part<WMparts_StaticText>(w, StsWin::kNoSkillId);
  EXPECT_TRUE(Shown(none));
  // Ten full-width characters of 16 pixels make the 160 compared.
  EXPECT_TRUE(ShowsAt(none, 0, 0, B5("沒有得到任何一種技能"), 160));

  // The money label beside it.
  BaseWin* label = nullptr;
  ASSERT_EQ(cWinMan->GetWindow(w->MoneyLabel(), &label), 0);
  EXPECT_EQ(label->GetKind(), WinKindNumber(WinKind::Info1Win));
  EXPECT_EQ(static_cast<InfoWin*>(label)->Label(), std::string(B5("養育費   12345元")));
}

TEST_F(StsWinTest, SkillsFillTheSlotsInCodeOrder) {
  // The skills are set out of code order on purpose: magic comes first here but lands in the
  // second slot. Swordplay at level 0 with some experience still takes a slot.
  SetSkill(mp::kMagic, 2, 0);
  SetSkill(mp::kSwordplay, 0, 300);
  SetSkill(0xA0E, 5, 5000);
  StsWin* w = Open();
  EXPECT_EQ(Part<WMparts_SkillIcon>(w, 100)->Skill(), mp::kSwordplay);
  EXPECT_EQ(Part<WMparts_SkillIcon>(w, 101)->Skill(), mp::kMagic);
  EXPECT_EQ(Part<WMparts_SkillIcon>(w, 102)->Skill(), 0xA0E);
  EXPECT_EQ(Part<WMparts_SkillIcon>(w, 103)->Skill(), 0);
  EXPECT_EQ(Part<WMparts_SkillIcon>(w, 101)->X(), 28 + 32);
  EXPECT_EQ(Part<WMparts_SkillIcon>(w, 101)->Y(), 228);
  EXPECT_FALSE(Shown(Part<WMparts_StaticText>(w, StsWin::kNoSkillId)));
}

TEST_F(StsWinTest, TabButtonsSwitchTheSheet) {
  musume.SetEquipItem(0, 3105);
  StsWin* w = Open();
  Click(8 + 400 + 10, 104 + 10);  // the battle tab
  EXPECT_EQ(w->CurrentTab(), StsWin::kBattle);
  // Each tab's strips lie 96 rows below those of the tab before: 0 and 64 become 96 and 160 here,
  // and piece 2 of the body tab moves from 32 to 32 + 2 * 96 = 224.
  EXPECT_EQ(w->Frame()->Piece(0).src_y, 96);
  EXPECT_EQ(w->Frame()->Piece(1).src_y, 160);
  EXPECT_FALSE(Shown(Part<WMparts_ParaGauge>(w, StsWin::kFirstGauge)));
  for (int l = 0; l < 8; ++l) {
    auto* g = Part<WMparts_ParaGauge>(w, StsWin::kFirstBattleGauge + l);
    EXPECT_TRUE(Shown(g)) << l;
    EXPECT_FALSE(g->Enabled());  // a clickable gauge, no drag source
    EXPECT_EQ(g->X(), 12 + 240 * (l / 4));
  }
  EXPECT_TRUE(ShowsAt(Part<WMparts_StaticText>(w, 210), 0, 0, B5("短劍"), 64));
  EXPECT_TRUE(ShowsAt(Part<WMparts_StaticText>(w, 212), 0, 0, B5("沒有裝備"), 64));
  EXPECT_EQ(Part<WMparts_ImageButton>(w, 213)->X(), 80);
  EXPECT_EQ(Part<WMparts_ImageButton>(w, 213)->Y(), 176);
  EXPECT_EQ(w->PeekResult()[0], 0);  // tab changes stay inside the window

  Click(8 + 440 + 10, 104 + 10);  // the body tab
  EXPECT_EQ(w->CurrentTab(), StsWin::kBody);
  EXPECT_EQ(w->Frame()->Piece(2).src_y, 224);
  EXPECT_TRUE(Shown(Part<WMparts_StaticText>(w, StsWin::kProfileId)));
  EXPECT_FALSE(Shown(Part<WMparts_StaticText>(w, 210)));
}

TEST_F(StsWinTest, ProfileNameTakesTwoLinesWhenLong) {
  struct Case {
    const char *family, *given;
    bool two_lines;
  };
  // The two cases sit on either side of the limit: 4 + 4 = 8 characters share one line, 5 + 4 = 9
  // need two.
  for (const Case& c : {Case{"大道寺大", "愛愛愛愛", false}, Case{"大道寺大道", "愛愛愛愛", true}}) {
    SCOPED_TRACE(c.family);
    musume.SetFamilyName(B5(c.family));
    musume.SetGivenName(B5(c.given));
    StsWin* w = Open();
    w->SelectTab(StsWin::kBody);
    auto* p = Part<WMparts_StaticText>(w, StsWin::kProfileId);
    char line[96];
    if (c.two_lines) {
      std::snprintf(line, sizeof line, B5("名字　%s"), B5(c.family));
      // Label and family name fill 8 * 16 = 128 pixels. The comparison runs on to 180, so a given
      // name following on the same line would fail it.
      EXPECT_TRUE(ShowsAt(p, 32, 22, line, 180));
    } else {
      std::snprintf(line, sizeof line, B5("名字　%s　%s"), B5(c.family), B5(c.given));
      EXPECT_TRUE(ShowsAt(p, 32, 22, line, 180));
      // Two blank textures would also compare equal, so this confirms that something was drawn.
      EXPECT_FALSE(Ink(p->Texture()) == 0);
    }
    cWinMan->Close(handle);
    Rest(0, 599, 3);
  }
}

TEST_F(StsWinTest, CompactModeWhileOpenAndCancelOnCloseOrRightPress) {
  int32_t cst_handle = 0;
  WinOpenParam cp = WinOpenBlock(WinKindNumber(WinKind::CstWin), 520, 40, 200, 120);
  // The custom status window has to be open before the status window, which sends its compact
  // request while opening.
  ASSERT_EQ(cWinMan->Open(&cst_handle, &cp), 0);
  BaseWin* b = nullptr;
  cWinMan->GetWindow(cst_handle, &b);
  auto* cst = static_cast<CompactWin*>(b);
  StsWin* w = Open();
  EXPECT_EQ(cst->calls, (std::vector<int>{1}));

  Step(200, 300, kPadMouseRight);
  EXPECT_EQ(w->PeekResult()[0], kWinResCancelled);
  WinResult r{};
  // Takes the first cancel result away, since PeekResult leaves it in place. Otherwise the check
  // after the close button would pass on the old result.
  cWinMan->GetResult(handle, &r);
  Step(200, 300, 0);
  Click(8 + 5, 104 + 5);  // the close button
  EXPECT_EQ(w->PeekResult()[0], kWinResCancelled);

  // The label's handle is read while the window still exists, because it is needed after the
  // closing.
  const int32_t label = w->MoneyLabel();
  cWinMan->Close(handle);
  // Compact mode ends within the Close call itself, before another frame runs, while the label is
  // checked only after four more frames.
  EXPECT_EQ(cst->calls, (std::vector<int>{1, 0}));
  Rest(0, 599, 4);
  EXPECT_EQ(cWinMan->GetWindow(label, &b), kWinBadHandle);
}

}  // namespace
