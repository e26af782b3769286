// The item list windows opened by kind and driven by scripted input: the home item window listing the
// family's items by tab, a picked item used and equipped through the item manager, the dress window
// putting on a dress, the owner-filled window with its title, prices and close switch, the resize
// handle, the scroll bar, the lists cut to their arrays, and what each window draws on screen.
#include "windows/item_win.h"

#include <cstdio>
#include <string>
#include <vector>

#include "kind_fixture.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "support/table_fixture.h"
#include "support/tips_mount.h"
#include "windows/uit_win.h"
#include "windows/wm_buttons.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_item_panel.h"
#include "windows/wm_scroll.h"
#include "windows/wm_text.h"
#include "windows/wm_title_buttons.h"

namespace {

// The texels of the two sheets: the position, and a bit that tells them apart from the others.
inline uint32_t UitTexel(int x, int y) { return PartsTexel(x, y) | 0x800u; }
inline uint32_t KiseTexel(int x, int y) { return PartsTexel(x, y) | 0x400u; }

// Item ids of the catalogue by group.
constexpr int kFirstFood = 5001, kFoods = 135;   // group 1
constexpr int kSword = 3105, kHolySword = 3121;  // group 2, the weapon slot
constexpr int kArmour = 3200;                    // group 2, the armour slot
constexpr int kMap = 4000;                       // group 3
constexpr int kGift = 1100;                      // group 6
constexpr int kFirstDress = 10, kDresses = 45;   // group 4
constexpr int kUniform = 80, kDress = 81;        // group 4

std::string Item(int id, int price, int group, int type, const char* equip = nullptr, const char* dress = nullptr) {
  char line[256];
  std::snprintf(line, sizeof line, R"("I%04d","item%d","text",,%d,%d,%d,,%s%s%s,%s%s%s,,,,,,18)", id, id, price, group,
                type, equip ? "\"" : "", equip ? equip : "", equip ? "\"" : "", dress ? "\"" : "", dress ? dress : "",
                dress ? "\"" : "");
  return line;
}

std::vector<std::string> Catalogue() {
  std::vector<std::string> lines{
      R"("id","name","text1","text2",price,group,type,"own","equip","dress","t4","t5",A,B,C,season)"};
  for (int i = 0; i < kFoods; ++i) lines.push_back(Item(kFirstFood + i, 100, 1, 18));
  lines.push_back(Item(kSword, 800, 2, 14, "攻擊力+5"));
  lines.push_back(Item(kHolySword, 9000, 2, 14, "攻擊力+20"));
  lines.push_back(Item(kArmour, 1500, 2, 15, "防禦力+5"));
  lines.push_back(Item(kMap, 0, 3, 20));
  lines.push_back(Item(kGift, 500, 6, 17));
  for (int i = 0; i < kDresses; ++i) lines.push_back(Item(kFirstDress + i, 1000, 4, 1, nullptr, "魅力+1"));
  lines.push_back(Item(kUniform, 0, 4, 1, nullptr, "魅力+1"));
  lines.push_back(Item(kDress, 1200, 4, 1, nullptr, "氣質+1"));
  return lines;
}

std::vector<int> Ids(int first, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(first + i);
  return v;
}
// Ten row entries: the ids given, then empty rows (0).
std::vector<int> Rows(std::vector<int> ids) {
  ids.resize(10, 0);
  return ids;
}

class ItemWinTest : public KindTest {
 protected:
  static void SetUpTestSuite() {
    KindTest::SetUpTestSuite();
    folder->Write("win_uit.bm", TpxWriteBm(TexelImage(512, 512, UitTexel)));
    folder->Write("win_kise.bm", TpxWriteBm(TexelImage(512, 512, KiseTexel)));
    WriteTable(*folder, "et/20.b", Catalogue());
  }
  void SetUp() override {
    KindTest::SetUp();
    cMusume = &musume;
    items = std::make_unique<ItemMan>();
    cItemMan = items.get();
    ASSERT_EQ(items->RecordCount(), kFoods + 5 + kDresses + 2);
  }
  void TearDown() override {
    KindTest::TearDown();
    cItemMan = nullptr;
    items.reset();
    cMusume = nullptr;
  }

  void Own(const std::vector<int>& ids, int count = 1) {
    for (int id : ids) items->AddItem(id, count);
  }
  template <class W>
  W* Open(WinKind kind, int x = 0, int y = 0, int mode = 0) {
    WinOpenParam p = Block(kind, x, y);
    p.mode = mode;
    W* w = OpenKind<W>(p, &handle);
    Ticks(2);
    return w;
  }
  // What the ten rows show: each visible row's item, 0 for a hidden one.
  static std::vector<int> Shown(const ItemListWin& w) {
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i) {
      auto* r = w.Parts()->Find<WMparts_ItemPanel>(w.FirstRowId() + i);
      ids.push_back(r && !r->Hidden() && r->Sprite().Shown() ? r->Item() : 0);
    }
    return ids;
  }
  static WMparts_ItemPanel* Row(const ItemListWin& w, int i) {
    return w.Parts()->Find<WMparts_ItemPanel>(w.FirstRowId() + i);
  }
  static bool Worn(const ItemListWin& w, int i) {
    return Row(w, i)->Sprite().Piece(WMparts_ItemPanel::kEquipped).width == 8;
  }
  static void WinPos(const BaseWin& w, int* x, int* y) { w.GetRect(x, y, nullptr, nullptr); }
  // A click on row i of a window, after a frame with the buttons up (a row newly shown waits for one).
  void ClickRow(const ItemListWin& w, int i) {
    int x = 0, y = 0;
    WinPos(w, &x, &y);
    Tick();
    ClickTick(x + 8 + 150, y + 32 + 32 * i + 16);
    Tick();
  }
  void ClickAt(const BaseWin& w, int dx, int dy) {
    int x = 0, y = 0;
    WinPos(w, &x, &y);
    ClickTick(x + dx, y + dy);
    Tick();
  }
  void Wheel(int notches) {
    for (int i = 0; i < notches; ++i) {
      clock->Advance(16);
      Step(0, 599, 0, -1);
      Frame();
      Tick();
    }
  }
  void PressRight(int x, int y) {
    Tick(x, y, kPadMouseRight);
    Tick(x, y, 0);
  }
  // Drags the resize handle to screen row y and lets go there.
  void DragHandle(const ItemListWin& w, int to_y) {
    int x = 0, y = 0;
    WinPos(w, &x, &y);
    const int hx = x + ItemListWin::kHandleX + 4, hy = y + w.HandleY() + 4;
    Tick(hx, hy, kPadMouseLeft);
    Tick(hx, to_y, kPadMouseLeft);
    Tick(hx, to_y, 0);
  }

  Musume musume;
  std::unique_ptr<ItemMan> items;
  int32_t handle = 0;
};

// ---- the home item window

TEST_F(ItemWinTest, ItemWindowOpensOnTheConsumablesWithEightRowsOfTheOwnedOnes) {
  Own(Ids(kFirstFood, 12));
  Own({kSword, kGift});
  ItemWin* w = Open<ItemWin>(WinKind::ItemWin, 10, 10);
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{232, 64, 328, 320})) << "the block's x, y unread";
  EXPECT_EQ(w->GetTab(), 0);
  EXPECT_EQ(w->Count(), 12);
  EXPECT_EQ(w->Rows(), 8);
  EXPECT_EQ(Shown(*w), Rows(Ids(kFirstFood, 8)));
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(w->GetTexture(),
            w->Parts()->Find<WMparts_ItemPanel>(100)->Sprite().Piece(WMparts_ItemPanel::kBack).texture);

  // The frame: the top, eight middle strips and the bottom below them.
  WinSprite* f = w->Frame();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->PieceCount(), 12);
  EXPECT_EQ(f->Piece(1).y, 9 * 32);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(f->Piece(2 + k).width, k < 8 ? 328 : 0) << k;

  // On screen: the sheet's top, middle and bottom strips, the close button, the selected tab's title
  // and its button in the selected look, the others normal, the first row's icon and background.
  Tick();
  struct Spot {
    const char* what;
    int dx, dy;
    uint32_t texel;
  };
  int ix = 0, iy = 0;
  items->GetIconCell(kFirstFood, &ix, &iy);
  for (Spot s : {Spot{"top", 310, 5, UitTexel(310, 5)}, Spot{"middle", 2, 40, UitTexel(2, 48 + 8)},
                 Spot{"bottom", 2, 9 * 32 + 2, UitTexel(2, 192 + 2)}, Spot{"close", 2, 2, UitTexel(336 + 2, 2)},
                 Spot{"tab title", 40 + 2, 8 + 2, UitTexel(416 + 2, 160 + 2)},
                 Spot{"selected tab", 144 + 2, 2, UitTexel(336 + 2, 128 + 2)},
                 Spot{"other tab", 224 + 2, 2, UitTexel(432 + 2, 64 + 2)},
                 Spot{"row icon", 8 + 2, 32 + 2, IconTexel(ix + 2, iy + 2)},
                 Spot{"row background", 8 + 32 + 200, 32 + 2, UitTexel(40 + 200, 48 + 2)}})
    EXPECT_EQ(At(232 + s.dx, 64 + s.dy), s.texel) << s.what;
  EXPECT_EQ(At(232 + 2, 64 + 320 + 2), kBlack) << "nothing below the bottom";

  // The wheel scrolls the list one row a notch, as far as the last eight.
  Wheel(1);
  EXPECT_EQ(w->ScrollPos(), 1);
  EXPECT_EQ(Shown(*w), Rows(Ids(kFirstFood + 1, 8)));
  Wheel(10);
  EXPECT_EQ(w->ScrollPos(), 4);
  EXPECT_EQ(Shown(*w), Rows(Ids(kFirstFood + 4, 8)));
  EXPECT_EQ(Result(handle), WinResult{}) << "scrolling reports nothing";
}

TEST_F(ItemWinTest, TabsListTheirGroupsAndStartAtTheTop) {
  Own(Ids(kFirstFood, 12));
  Own({kSword, kArmour, kMap, kGift});
  ItemWin* w = Open<ItemWin>(WinKind::ItemWin);
  ASSERT_NE(w, nullptr);
  struct Case {
    int button_x, tab;
    std::vector<int> shown;
  } const cases[] = {{224, 1, {kSword, kArmour}}, {184, 3, {kGift}}, {264, 2, {kMap}}, {144, 0, Ids(kFirstFood, 8)}};
  int before = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    Wheel(1);  // a scroll keeps the tab
    EXPECT_EQ(w->GetTab(), before);
    before = c.tab;
    ClickAt(*w, c.button_x + 10, 10);
    WinResult r = Result(handle);
    EXPECT_EQ(r[0], kWinResTab);
    EXPECT_EQ(r[1], c.tab);
    EXPECT_EQ(w->GetTab(), c.tab);
    EXPECT_EQ(w->ScrollPos(), 0);
    EXPECT_EQ(Shown(*w), Rows(c.shown));
    EXPECT_EQ(w->Parts()->Find<WMparts_ImageStrip>(ItemWin::kTitleId)->Cell(c.tab)->width, 96);
    for (int t = 0; t < 4; ++t)
      EXPECT_EQ(w->Parts()->Find<WMparts_ImageButton>(ItemWin::kFirstTabId + t)->Enabled(), t != c.tab) << t;
  }
  // The current tab's button is disabled: a click on it does nothing.
  ClickAt(*w, 144 + 10, 10);
  EXPECT_EQ(Result(handle), WinResult{});
  EXPECT_EQ(w->GetTab(), 0);
}

TEST_F(ItemWinTest, TabButtonsCarryTheirTooltips) {
  TipsMount mount;
  ItemWin* w = Open<ItemWin>(WinKind::ItemWin);
  ASSERT_NE(w, nullptr);
  struct Case {
    int id, group;
    const char* text;
  } const cases[] = {{4, 13, "消費道具"}, {5, 14, "冒險裝備"}, {6, 15, "事件道具"}, {7, 16, "持有道具"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    WMparts* b = nullptr;
    ASSERT_EQ(w->Parts()->FindPart(c.id, &b), 0);
    const TipsGroup* g = mount.tips.Group(b->TipGroup());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->owner, c.group);
    ASSERT_EQ(g->count, 1);
    EXPECT_STREQ(g->items[0].text, B5(c.text));
  }
  cWinMan->Delete(handle);
}

TEST_F(ItemWinTest, APickedItemIsReportedAndUsedUpThroughTheItemManager) {
  Own({kFirstFood}, 12);
  Own({kFirstFood + 1});
  ItemWin* w = Open<ItemWin>(WinKind::ItemWin);
  ASSERT_NE(w, nullptr);
  auto digits = [&](int i) {
    const WinSprite& s = Row(*w, i)->Sprite();
    return std::array<int, 2>{s.Piece(WMparts_ItemPanel::kTens).src_x / 8,
                              s.Piece(WMparts_ItemPanel::kUnits).src_x / 8};
  };
  EXPECT_EQ(digits(0), (std::array<int, 2>{1, 2}));

  // The owner of the window uses what is picked: one fewer, drawn again by Refresh; the window stays
  // active after reporting.
  for (int left = 11; left >= 0; --left) {
    ClickRow(*w, 0);
    WinResult r = Result(handle);
    ASSERT_EQ(r[0], kWinResDecided) << left;
    ASSERT_EQ(r[1], kFirstFood);
    EXPECT_EQ(w->GetState(), kWinActive);
    items->SubItem(kFirstFood, 1);
    w->Refresh();
    EXPECT_EQ(items->GetCount(kFirstFood), left);
    if (left > 0) {
      EXPECT_EQ(digits(0), (std::array<int, 2>{left / 10, left % 10}));
    }
  }
  // The last one used: the item leaves the list.
  EXPECT_EQ(Shown(*w), Rows({kFirstFood + 1}));
  EXPECT_EQ(w->Count(), 1);
}

TEST_F(ItemWinTest, APickedWeaponIsEquippedThroughTheItemManager) {
  Own({kSword, kHolySword, kArmour});
  ItemWin* w = Open<ItemWin>(WinKind::ItemWin);
  ASSERT_NE(w, nullptr);
  ClickAt(*w, 224 + 10, 10);
  ASSERT_EQ(Result(handle)[1], 1);
  ASSERT_EQ(Shown(*w), Rows({kSword, kHolySword, kArmour}));

  for (int row : {0, 1, 2}) {
    SCOPED_TRACE(row);
    ClickRow(*w, row);
    WinResult r = Result(handle);
    ASSERT_EQ(r[0], kWinResDecided);
    const int id = w->ListAt(row);
    ASSERT_EQ(r[1], id);
    EXPECT_EQ(items->Equip(id), 0);
    w->Refresh();
  }
  // The weapon slot holds the second sword (the first came off), the armour slot the armour; the
  // rows show what she wears, on screen too.
  EXPECT_EQ(musume.GetEquipItem(0), kHolySword);
  EXPECT_EQ(musume.GetEquipItem(1), kArmour);
  EXPECT_FALSE(Worn(*w, 0));
  EXPECT_TRUE(Worn(*w, 1));
  EXPECT_TRUE(Worn(*w, 2));
  Tick();
  EXPECT_EQ(At(232 + 8 + 8 + 2, 64 + 64 + 16 + 2), PartsTexel(80 + 2, 240 + 2)) << "the worn sign of row 1";
  EXPECT_NE(At(232 + 8 + 8 + 2, 64 + 32 + 16 + 2), PartsTexel(80 + 2, 240 + 2)) << "none on row 0";
}

TEST_F(ItemWinTest, TheHandleSetsTheRowsBetweenTwoAndTen) {
  Own(Ids(kFirstFood, 12));
  ItemWin* w = Open<ItemWin>(WinKind::ItemWin);
  ASSERT_NE(w, nullptr);
  struct Case {
    int to_y, rows;
  } const cases[] = {{64 + 32 + 5 * 32 + 10, 5}, {10, 2}, {590, 10}, {64 + 32 + 2 * 32 + 31, 2}, {64 + 32 + 96, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to_y);
    DragHandle(*w, c.to_y);
    EXPECT_FALSE(w->Resizing());
    EXPECT_EQ(w->Rows(), c.rows);
    int ht = 0;
    w->GetRect(nullptr, nullptr, nullptr, &ht);
    EXPECT_EQ(ht, (c.rows + 2) * 32);
    EXPECT_EQ(w->HandleY(), c.rows * 32 + 37);
    EXPECT_EQ(w->Frame()->Piece(1).y, (c.rows + 1) * 32);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(w->Frame()->Piece(2 + k).height, k < c.rows ? 32 : 0) << k;
    // The scroll range is the count less the rows: the wheel brings up the last ones.
    Wheel(12);
    EXPECT_EQ(w->ScrollPos(), 12 - c.rows);
    EXPECT_EQ(Shown(*w), Rows(Ids(kFirstFood + 12 - c.rows, c.rows)));
  }
  // Once let go, the mouse no longer resizes; a press beside the handle does not start a resize.
  Tick(300, 500, 0);
  EXPECT_EQ(w->Rows(), 3);
  Tick(232 + ItemListWin::kHandleX - 2, 64 + w->HandleY() + 4, kPadMouseLeft);
  Tick(232 + ItemListWin::kHandleX - 2, 500, kPadMouseLeft);
  Tick(232 + ItemListWin::kHandleX - 2, 500, 0);
  EXPECT_EQ(w->Rows(), 3);
  // The handle moved with the bottom: there it starts a resize again.
  DragHandle(*w, 500);
  EXPECT_EQ(w->Rows(), 10);
}

TEST_F(ItemWinTest, WithFewerItemsThanRowsNothingScrolls) {
  Own({kFirstFood, kFirstFood + 1});
  ItemWin* w = Open<ItemWin>(WinKind::ItemWin);
  ASSERT_NE(w, nullptr);
  auto* bar = w->Parts()->Find<WMparts_ScrollBar>(ItemWin::kScrollId);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->Sprite().Shown());
  Wheel(3);
  EXPECT_EQ(w->ScrollPos(), 0);
  EXPECT_EQ(Shown(*w), Rows({kFirstFood, kFirstFood + 1}));
}

// The right button cancels the home windows wherever the mouse is, unless the window is inactive;
// then its rows do not report either.
TEST_F(ItemWinTest, TheRightButtonCancelsAnActiveHomeWindowAnywhere) {
  Own({kFirstFood, kDress});
  for (WinKind kind : {WinKind::ItemWin, WinKind::KiseWin}) {
    SCOPED_TRACE(WinKindNumber(kind));
    auto* w = Open<ItemListWin>(kind);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(Shown(*w)[0], 0);
    cWinMan->SetActive(handle, 0);
    PressRight(20, 580);
    ClickRow(*w, 0);
    EXPECT_EQ(Result(handle), WinResult{});
    cWinMan->SetActive(handle, 1);
    Tick();
    PressRight(20, 580);
    EXPECT_EQ(Result(handle)[0], kWinResCancelled);
    // The close button cancels too.
    ClickAt(*w, 10, 10);
    EXPECT_EQ(Result(handle)[0], kWinResCancelled);
    cWinMan->Delete(handle);
  }
}

// ---- the dress window

TEST_F(ItemWinTest, DressWindowListsTheClothesAndTheOwnerPutsOneOn) {
  Own({kUniform, kDress, kSword, kFirstFood});
  KiseWin* w = Open<KiseWin>(WinKind::KiseWin, 10, 10);
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{424, 64, 328, 320}));
  EXPECT_EQ(Shown(*w), Rows({kUniform, kDress}));
  EXPECT_EQ(w->Parts()->Find<WMparts_ImageButton>(ItemWin::kFirstTabId), nullptr) << "no tabs";
  Tick();
  EXPECT_EQ(At(424 + 310, 64 + 5), KiseTexel(310, 5));
  EXPECT_EQ(At(424 + 2, 64 + 9 * 32 + 2), KiseTexel(2, 192 + 2));

  ClickRow(*w, 1);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], kDress);
  EXPECT_EQ(items->SlipOnItem(kDress), 0);
  w->Refresh();
  EXPECT_EQ(musume.GetDress(), kDress);
  EXPECT_FALSE(Worn(*w, 0));
  EXPECT_TRUE(Worn(*w, 1));
  // A dress bought while the window is open shows after the next refresh.
  Own({kFirstDress});
  w->Refresh();
  EXPECT_EQ(Shown(*w), Rows({kFirstDress, kUniform, kDress}));
}

// A list longer than its array is cut to it: 130 ids in the item windows, 40 clothes.
TEST_F(ItemWinTest, ListsAreCutToTheirArrays) {
  Own(Ids(kFirstFood, kFoods));
  Own(Ids(kFirstDress, kDresses));
  struct Case {
    WinKind kind;
    int first, count;
  } const cases[] = {{WinKind::ItemWin, kFirstFood, 130}, {WinKind::KiseWin, kFirstDress, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WinKindNumber(c.kind));
    auto* w = Open<ItemListWin>(c.kind);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Count(), c.count);
    Wheel(c.count + 5);
    EXPECT_EQ(w->ScrollPos(), c.count - 8);
    EXPECT_EQ(Shown(*w), Rows(Ids(c.first + c.count - 8, 8)));
    cWinMan->Delete(handle);
  }
}

// ---- the owner-filled window

TEST_F(ItemWinTest, OwnerFilledWindowOpensAtTheBlocksPlaceOrItsOwn) {
  struct Case {
    int x, y, at_x, at_y;
  } const cases[] = {{0, 0, 232, 64}, {100, 40, 100, 40}, {0, 50, 0, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    UitWin* w = Open<UitWin>(WinKind::UitWin, c.x, c.y);
    ASSERT_NE(w, nullptr);
    int x = 0, y = 0, wd = 0, ht = 0;
    w->GetRect(&x, &y, &wd, &ht);
    EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{c.at_x, c.at_y, 328, 320}));
    EXPECT_EQ(w->Count(), 0);
    EXPECT_EQ(Shown(*w), Rows({}));
    Tick();
    EXPECT_EQ(At(c.at_x + 310, c.at_y + 5), UitTexel(310, 228 + 5)) << "its own top strip";
    cWinMan->Delete(handle);
  }
}

TEST_F(ItemWinTest, OwnerFilledWindowShowsTheIdsItIsGivenUnderItsTitle) {
  Own({kSword});  // the rows show what is given, owned or not
  UitWin* w = Open<UitWin>(WinKind::UitWin, 0, 0, 80);
  ASSERT_NE(w, nullptr);
  const int ids[] = {kSword, kFirstFood, 9999, kMap};
  EXPECT_EQ(w->AddIds(4, ids, 0), 0);
  EXPECT_EQ(w->Count(), 4);
  EXPECT_EQ(Shown(*w), Rows({})) << "not drawn before the refresh";
  EXPECT_EQ(w->AddIds(0, nullptr, 1), 0);
  EXPECT_EQ(Shown(*w), Rows({kSword, kFirstFood, 0, kMap})) << "an id without a record hides its row";
  EXPECT_EQ(w->PriceRate(), 80);
  EXPECT_EQ(Row(*w, 0)->PriceX(), 240 - 7 * 5) << "800 at 80 percent: 640元";

  w->SetTitle(B5("要買什麼？"));
  EXPECT_STREQ(w->Title(), B5("要買什麼？"));
  auto* title = w->Parts()->Find<WMparts_StaticText>(UitWin::kTitleId);
  ASSERT_NE(title, nullptr);
  int32_t ref = 0;
  ASSERT_EQ(TPXcreate(&ref, 128, 32, "reference"), 0);
  const TpxColor clear{0, 0, 0, 0}, black{255, 0, 0, 0};
  TPXfillRect(ref, 0, 0, 128, 32, &clear);
  cFontSet->DrawText(ref, 0, 0, 0, B5("要買什麼？"), &black);
  const plat::Texture* a = TPXgetTexture(title->Texture());
  const plat::Texture* b = TPXgetTexture(ref);
  ASSERT_TRUE(a && b);
  int ink = 0;
  for (int j = 0; j < 32; ++j)
    for (int i = 0; i < 128; ++i) {
      ASSERT_EQ(a->Pixel(i, j), b->Pixel(i, j)) << i << "," << j;
      ink += a->Pixel(i, j) >> 24 ? 1 : 0;
    }
  EXPECT_GT(ink, 0);
  TPXrelease(ref);

  // A title is kept to 62 bytes.
  const std::string long_title(80, 'a');
  w->SetTitle(long_title.c_str());
  EXPECT_EQ(std::string(w->Title()), long_title.substr(0, 62));

  ClickRow(*w, 3);
  WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], kMap);
  // The owner deactivates the window after a choice: it takes no more.
  cWinMan->SetActive(handle, 0);
  ClickRow(*w, 0);
  EXPECT_EQ(Result(handle), WinResult{});
}

TEST_F(ItemWinTest, OwnerFilledWindowWithoutAPriceRateShowsNoPrice) {
  UitWin* w = Open<UitWin>(WinKind::UitWin);
  ASSERT_NE(w, nullptr);
  const int ids[] = {kSword, kGift};
  w->AddIds(2, ids, 1);
  EXPECT_EQ(Shown(*w), Rows({kSword, kGift}));
  EXPECT_EQ(Row(*w, 0)->PriceX(), 0);
  EXPECT_EQ(Row(*w, 1)->PriceX(), 0);
}

TEST_F(ItemWinTest, OwnerFilledWindowTakesAtMost130Ids) {
  UitWin* w = Open<UitWin>(WinKind::UitWin);
  ASSERT_NE(w, nullptr);
  const std::vector<int> ids = Ids(kFirstFood, kFoods);
  w->AddIds(100, ids.data(), 0);
  w->AddIds(35, ids.data() + 100, 1);
  EXPECT_EQ(w->Count(), 130);
  const int more = kSword;
  w->AddIds(1, &more, 1);
  EXPECT_EQ(w->Count(), 130);
  EXPECT_EQ(w->ListAt(129), kFirstFood + 129);
}

// A click on the scroll bar's track below the thumb moves a page: the visible rows in the
// owner-filled window, one row in the home window.
TEST_F(ItemWinTest, TrackClicksPageByTheRowsOnlyInTheOwnerFilledWindow) {
  Own(Ids(kFirstFood, 20));
  const std::vector<int> ids = Ids(kFirstFood, 20);
  struct Case {
    WinKind kind;
    int page;
  } const cases[] = {{WinKind::UitWin, 8}, {WinKind::ItemWin, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(WinKindNumber(c.kind));
    auto* w = Open<ItemListWin>(c.kind);
    ASSERT_NE(w, nullptr);
    if (auto* u = dynamic_cast<UitWin*>(w)) u->AddIds(20, ids.data(), 1);
    ClickAt(*w, ItemListWin::kScrollX + 8, 32 + 200);
    EXPECT_EQ(w->ScrollPos(), c.page);
    EXPECT_EQ(Shown(*w), Rows(Ids(kFirstFood + c.page, 8)));
    cWinMan->Delete(handle);
  }
}

TEST_F(ItemWinTest, OwnerFilledWindowsCloseSwitch) {
  UitWin* w = Open<UitWin>(WinKind::UitWin);
  ASSERT_NE(w, nullptr);
  auto* close = w->Parts()->Find<WMparts_CloseButton>(ItemListWin::kCloseId);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(w->CloseEnabled(), 1);

  // Disabled: neither the close button nor the right button cancels.
  w->EnableClose(0);
  EXPECT_FALSE(close->Enabled());
  ClickAt(*w, 10, 10);
  PressRight(20, 580);
  EXPECT_EQ(Result(handle), WinResult{});
  // Another value is only kept: the button stays as it was.
  w->EnableClose(2);
  EXPECT_EQ(w->CloseEnabled(), 2);
  EXPECT_FALSE(close->Enabled());
  // Enabled again: both cancel.
  w->EnableClose(1);
  EXPECT_TRUE(close->Enabled());
  PressRight(20, 580);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  ClickAt(*w, 10, 10);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
}

TEST_F(ItemWinTest, RestoreDrawsTheTitleAndRowsAgain) {
  UitWin* w = Open<UitWin>(WinKind::UitWin);
  ASSERT_NE(w, nullptr);
  const int ids[] = {kSword, kGift};
  w->AddIds(2, ids, 1);
  w->SetTitle(B5("道具"));
  auto* title = w->Parts()->Find<WMparts_StaticText>(UitWin::kTitleId);
  const TpxColor clear{0, 0, 0, 0};
  TPXfillRect(title->Texture(), 0, 0, 128, 32, &clear);  // as a lost device leaves it
  Row(*w, 0)->SetHidden(1);
  EXPECT_EQ(w->Restore(), 0);
  EXPECT_EQ(Shown(*w), Rows({kSword, kGift}));
  const plat::Texture* t = TPXgetTexture(title->Texture());
  int ink = 0;
  for (int j = 0; t && j < 16; ++j)
    for (int i = 0; i < 64; ++i) ink += t->Pixel(i, j) >> 24 ? 1 : 0;
  EXPECT_GT(ink, 0);
}

}  // namespace
