// The battle's fight menu and small list under scripted input, read back from the drawn screen: the
// timed slides (also one shorter than a frame), the buttons offered by what the daughter can do, the
// list of each mode with its texts from the daughter, her items and the work area, scrolling, the
// picks and cancels with their result blocks, and one turn of a fight through all four windows.
#include <array>
#include <string>
#include <vector>

#include "btl_win_fixture.h"
#include "core/pad.h"
#include "windows/btl_act_win.h"
#include "windows/btl_cmd_win.h"
#include "windows/btl_enemy_win.h"
#include "windows/btl_sub_sel_win.h"
#include "windows/wm_buttons.h"
#include "windows/wm_scroll.h"

namespace {

// Screen origins of the two windows. Every click and pixel read below adds window-local offsets to
// these, so a moved window needs no other change in the helpers.
constexpr int kActX = BtlActWin::kX, kActY = BtlActWin::kY;
constexpr int kSelX = BtlSubSelWin::kX, kSelY = BtlSubSelWin::kY;

// A row of a list: the name, blanks up to byte `at`, then the figure.
std::string Columns(const std::string& name, size_t at, const std::string& figure) {
  // The subtraction is unsigned, so a name longer than `at` would wrap round to a huge blank
  // count. A name of exactly `at` bytes gets no blanks. Lengths are in bytes, and a Chinese
  // character takes two: a three-character name with `at` 12 gets six blanks.
  return name + std::string(at - name.size(), ' ') + figure;
}

// Helpers shared by the menu and list tests. Opening a window leaves its handle in the fixture's
// `handle`, which the tests then pass to Result, so a test with several windows open has to copy
// it before the next one opens.
class BtlChooserTest : public BtlWinTest {
 protected:
  // A window opened and slid out to its end, active.
  template <class W>
  W* OpenOut(WinKind kind, int mode = 0) {
    W* w = Open<W>(kind, mode, nullptr, 1);
    // The slide counts from the first tick the window sees, not from its opening. Without this
    // zero-length tick the 200 ms below would only start the slide, and clicks would meet an
    // inactive window.
    TickMs(0);    // the slide starts
    TickMs(200);  // and ends
    Tick();
    return w;
  }
  BtlSubSelWin* OpenList(int mode) { return OpenOut<BtlSubSelWin>(WinKind::BtlSubSelWin, mode); }
  // Covers the whole list, including entries scrolled out of view, whereas Texts sees just the
  // rows on screen.
  static std::vector<int> Entries(const BtlSubSelWin* w) {
    std::vector<int> e;
    for (int i = 0; i < w->Count(); ++i) e.push_back(w->Entry(i));
    return e;
  }
  static std::vector<std::string> Texts(const BtlSubSelWin* w) {
    std::vector<std::string> t;
    // An empty text marks the first unused row, so the result is as long as the number of filled
    // rows, up to kRows.
    for (int i = 0; i < BtlSubSelWin::kRows && !w->RowText(i).empty(); ++i) t.push_back(w->RowText(i));
    return t;
  }
  static WMparts_TandTButton* Row(const BtlSubSelWin* w, int i) {
    return w->Parts()->Find<WMparts_TandTButton>(BtlSubSelWin::kFirstRow + i);
  }
  static WMparts_ImageButton* Button(const BtlActWin* w, int id) { return w->Parts()->Find<WMparts_ImageButton>(id); }
  // `i` is the row on screen, not the index in the list: once scrolled, row 1 at position 2 picks
  // entry 3. Rows are 24 pixels high and the click lands in the middle of one.
  void ClickRow(int i) { ClickTick(kSelX + 60, kSelY + 24 * i + 12); }
  // Ids begin at 10 and each button has a 64 pixel slot, so id 12 is clicked at 148 from the left
  // edge. This holds only after the slide, as the buttons are elsewhere while it runs.
  void ClickButton(int id) { ClickTick(kActX + 64 * (id - 10) + 20, kActY + 16); }
  void PressRight() {
    // One frame down and one frame up, so that a later call counts as a new press. The two frames
    // also move the clock on by 32 ms, which matters to tests that call this during a slide.
    Tick(300, 300, kPadMouseRight);
    Tick(300, 300, 0);
  }
};

// ---- the fight menu

TEST_F(BtlChooserTest, FightMenuSlidesOpenOver200MsAndThenTakesInput) {
  BtlActWin* w = Open<BtlActWin>(WinKind::BtlActWin, 0, nullptr, 1);
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0, wd = 0, ht = 0;
  w->GetRect(&x, &y, &wd, &ht);
  EXPECT_EQ((std::array<int, 4>{x, y, wd, ht}), (std::array<int, 4>{536, 371, 256, 32}));
  EXPECT_EQ(w->GetTexture(), Sheet());
  TickMs(0);
  EXPECT_EQ(w->GetState(), BtlActWin::kSliding);
  PressRight();  // 32 ms in: a cancel before the end does nothing, the menu is not active yet
  EXPECT_EQ(Result(handle), WinResult{});
  // The travel is 192 pixels in 200 ms, rounded down: 192 * 32 / 200 = 30. No button has reached
  // its own place yet, so all three are together.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Button(w, 11 + k)->X(), 30) << k;
  struct Step {
    int ms;  // since the slide began
    std::array<int, 3> x;
    bool active;
  };
  // Each button follows the common travel until it reaches its own stop at 64, 128 or 192. At 100
  // ms the travel is 96, so the first rests at 64 while the other two are still at 96. The 199 ms
  // step pins the last pixel and shows that the menu turns active only at the full 200.
  const Step steps[] = {{50, {48, 48, 48}, false},
                        {100, {64, 96, 96}, false},
                        {150, {64, 128, 144}, false},
                        {199, {64, 128, 191}, false},
                        {200, {64, 128, 192}, true}};
  // The two frames of PressRight have already used 32 ms, so the first step ticks just the 18 ms
  // left to reach 50.
  int at = 32;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ms);
    TickMs(static_cast<uint32_t>(s.ms - at));
    at = s.ms;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Button(w, 11 + k)->X(), s.x[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(Button(w, 10)->X(), 0);
    EXPECT_EQ(w->IsActive(), s.active ? 1 : 0);
    EXPECT_EQ(w->GetState(), s.active ? kWinActive : BtlActWin::kSliding);
  }
  Tick();
  EXPECT_EQ(At(kActX + 5, kActY + 5), BtlTexel(240 + 5, 328 + 5));
  EXPECT_EQ(SpriteX(Button(w, 13)), kActX + 192);
  PressRight();
  EXPECT_EQ(Result(handle), Block3(0xAA02));
  EXPECT_EQ(w->IsActive(), 1) << "a cancel leaves it to the owner";
}

TEST_F(BtlChooserTest, FightMenuSlideShorterThanAFrameEndsAtOnce) {
  BtlActWin* w = Open<BtlActWin>(WinKind::BtlActWin);
  TickMs(0);
  // Unclamped, 500 ms would carry the last button to 480. It must stop at 192, and the menu must
  // become active in this same tick.
  TickMs(500);
  EXPECT_EQ(w->IsActive(), 1);
  EXPECT_EQ(w->GetState(), kWinActive);
  EXPECT_EQ(Button(w, 13)->X(), 192);
}

TEST_F(BtlChooserTest, FightMenuOffersWhatTheDaughterCanDo) {
  struct Case {
    const char* what;
    int magic, mp, music, dance, acting, items;
    std::array<bool, 3> enabled;  // magic, skill, item
  };
  // MP is held in hundredths, and the cheapest spell costs 10: 1000 is just enough and 900 is one
  // point short. Any one of music, dance and acting is enough to enable the skill button.
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0, 0, 0, {false, false, false}},
      {"a spell", 1, 1000, 0, 0, 0, 0, {true, false, false}},
      {"a spell without the MP", 1, 900, 0, 0, 0, 0, {false, false, false}},
      {"music", 0, 0, 1, 0, 0, 0, {false, true, false}},
      {"dance", 0, 0, 0, 2, 0, 0, {false, true, false}},
      {"acting", 0, 0, 0, 0, 1, 0, {false, true, false}},
      {"a battle item", 0, 0, 0, 0, 0, 1, {false, false, true}},
      {"everything", 3, 9000, 1, 1, 1, 2, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh daughter and an emptied bag for each case, or skills and items from the case before
    // would enable buttons.
    musume = Musume();
    musume.SetParam(mp::kIntelligence, 99900);
    items->Clear();
    items->AddItem(kPlainItem, 1);  // never offered
    MakeMage(c.magic, c.mp);
    SetSkill(mp::kMusic, c.music);
    SetSkill(mp::kDance, c.dance);
    SetSkill(mp::kActing, c.acting);
    OwnBattleItems(c.items);
    BtlActWin* w = OpenOut<BtlActWin>(WinKind::BtlActWin);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Button(w, 10)->Enabled());
    EXPECT_EQ(At(kActX + 5, kActY + 5), BtlTexel(240 + 5, 328 + 5)) << "fight";
    for (int k = 0; k < 3; ++k) {
      // The sheet has the buttons side by side, 64 pixels apart from x 240, with the usual
      // pictures at y 328 and the disabled ones at y 424. Button 12 is therefore read from x 368.
      const int id = 11 + k, sx = 240 + 64 * (k + 1);
      EXPECT_EQ(Button(w, id)->Enabled(), c.enabled[static_cast<size_t>(k)]) << id;
      EXPECT_EQ(At(kActX + 64 * (k + 1) + 5, kActY + 5),
                BtlTexel(sx + 5, (c.enabled[static_cast<size_t>(k)] ? 328 : 424) + 5))
          << id;
    }
    // A disabled button must also stay silent: the click on magic gives a result only where the
    // case enables it.
    ClickButton(11);
    EXPECT_EQ(Result(handle), c.enabled[0] ? Block3(0xAA01, 11) : WinResult{});
    cWinMan->Delete(handle);
  }
}

TEST_F(BtlChooserTest, FightMenuReportsOneChoiceAndGoesInactive) {
  BtlActWin* w = OpenOut<BtlActWin>(WinKind::BtlActWin);
  // The pointer rests on the button without a press, which swaps in the hover picture from y 360
  // of the sheet.
  Tick(kActX + 20, kActY + 16);
  EXPECT_EQ(Button(w, 10)->ShownImage(), WMparts_ImageButton::kHover);
  EXPECT_EQ(At(kActX + 5, kActY + 5), BtlTexel(240 + 5, 360 + 5));
  ClickButton(10);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 10));
  EXPECT_EQ(w->IsActive(), 0);
  // The first choice has already been read, so an empty result after these two inputs means that
  // neither a click nor a cancel was reported.
  ClickButton(10);
  PressRight();
  EXPECT_EQ(Result(handle), WinResult{}) << "inactive, it takes nothing more";
  // Activated again (as the battle does when it shows the menu anew), it offers the choice once more.
  w->SetActive(1);
  Tick();
  ClickButton(10);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 10));
}

// ---- the small list

TEST_F(BtlChooserTest, ListSlidesItsRowsDownOver200Ms) {
  OwnBattleItems(4);
  BtlSubSelWin* w = Open<BtlSubSelWin>(WinKind::BtlSubSelWin, BtlSubSelWin::kItems, nullptr, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetTexture(), Sheet());
  TickMs(0);
  // With four rows the travel is 96 pixels in 200 ms, and each row stops at 24 times its index. At
  // 150 ms the travel is 72, so every row is already in place, yet the list takes no input until
  // the full 200 ms are over.
  const std::array<std::pair<int, std::array<int, 3>>, 4> steps{
      {{50, {24, 24, 24}}, {100, {24, 48, 48}}, {150, {24, 48, 72}}, {200, {24, 48, 72}}}};
  int at = 0;
  for (const auto& [ms, ys] : steps) {
    SCOPED_TRACE(ms);
    TickMs(static_cast<uint32_t>(ms - at));
    at = ms;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Row(w, k + 1)->Y(), ys[static_cast<size_t>(k)]) << k;
    EXPECT_EQ(Row(w, 0)->Y(), 0);
    EXPECT_EQ(w->IsActive(), ms == 200 ? 1 : 0);
  }
  Tick();
  // All rows share one background picture, so the same sheet pixel is expected in each.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(At(kSelX + 5, kSelY + 24 * i + 2), BtlTexel(248 + 5, 208 + 2)) << i;
}

TEST_F(BtlChooserTest, ListEntriesAndTextsByMode) {
  struct Case {
    const char* what;
    int mode;
    int analysis, word, music, dance, acting;
    int cell0, spirit, enemy_spirit;
    std::vector<int> entries;
    std::vector<std::string> texts;
    std::vector<int> text_x;
  };
  // The cases sit on the thresholds. Word 4 gives talk alone and 5 adds negotiate; any analysis
  // replaces observe instead of joining it. Letting go needs three times the enemy's spirit: 2999
  // against 1000 still flees, 3000 does not. With 100 in cell 0 even 9000 against 1000 flees. A
  // mode that is not known gives an empty list, not a failed opening.
  const Case cases[] = {
      {"performances", 2, 0, 0, 1, 0, 3, 0, 0, 0, {0xA07, 0xA09}, {B5("音樂"), B5("演技")}, {72, 72}},
      {"all performances",
       2,
       0,
       0,
       1,
       1,
       1,
       0,
       0,
       0,
       {0xA07, 0xA08, 0xA09},
       {B5("音樂"), B5("舞蹈"), B5("演技")},
       {72, 72, 72}},
      {"no performance", 2, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}},
      {"observe", 16, 0, 0, 0, 0, 0, 0, 0, 0, {1}, {B5("觀察")}, {48}},
      {"analyse", 16, 1, 0, 0, 0, 0, 0, 0, 0, {2}, {B5("分析")}, {56}},
      {"talk", 32, 0, 4, 0, 0, 0, 0, 0, 0, {1}, {B5("交談")}, {48}},
      {"talk or negotiate", 32, 0, 5, 0, 0, 0, 0, 0, 0, {1, 2}, {B5("交談"), B5("交涉")}, {48, 56}},
      {"flee when weaker", 64, 0, 0, 0, 0, 0, 0, 2999, 1000, {1}, {B5("逃跑")}, {64}},
      {"let go when far stronger", 64, 0, 0, 0, 0, 0, 0, 3000, 1000, {2}, {B5("放過牠")}, {64}},
      {"always flee when the script says so", 64, 0, 0, 0, 0, 0, 100, 9000, 1000, {1}, {B5("逃跑")}, {64}},
      {"an unknown mode", 5, 1, 5, 1, 1, 1, 0, 0, 0, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every value a case depends on is written each time, zeros included, so nothing carries over
    // from the case before.
    SetSkill(mp::kAnalysis, c.analysis);
    SetSkill(mp::kSpokenSpells, c.word);
    SetSkill(mp::kMusic, c.music);
    SetSkill(mp::kDance, c.dance);
    SetSkill(mp::kActing, c.acting);
    meve.Poke(0, c.cell0);
    musume.SetParam(mp::kFightingSpirit, c.spirit);
    musume.SetParam(mp::kEnemyMaxFightingSpirit, 10000);
    musume.SetParam(mp::kEnemyFightingSpirit, c.enemy_spirit);
    BtlSubSelWin* w = OpenList(c.mode);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Mode(), c.mode);
    EXPECT_EQ(Entries(w), c.entries);
    EXPECT_EQ(Texts(w), c.texts);
    const int n = static_cast<int>(c.entries.size());
    int h = 0;
    w->GetRect(nullptr, nullptr, nullptr, &h);
    // The window is only as high as its filled rows, and has height 0 for an empty list.
    EXPECT_EQ(h, 24 * n);
    for (int i = 0; i < BtlSubSelWin::kRows; ++i) {
      // All kRows row parts exist whatever the count; the unused ones are hidden, not removed.
      EXPECT_EQ(Row(w, i)->Sprite().Shown(), i < n) << i;
      if (i < n) {
        // The indent belongs to the text and is not worked out from its width: two texts of two
        // characters each start at 48 and 56.
        EXPECT_EQ(Row(w, i)->Piece(4).x, c.text_x[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(Row(w, i)->Piece(4).y, 4);
        EXPECT_TRUE(TextureShows(Row(w, i)->Piece(4).texture, 0, 0, c.texts[static_cast<size_t>(i)].c_str(), 176)) << i;
      }
    }
    EXPECT_FALSE(w->Parts()->Find<WMparts_ScrollBar>(BtlSubSelWin::kScrollId)->Sprite().Shown());
    // The last row reports itself and its entry.
    if (n > 0) {
      ClickRow(n - 1);
      // The block carries the row's id, counted from 10, and then the entry. The entry is what
      // tells the owner the choice, since the same row can stand for different things.
      EXPECT_EQ(Result(handle), Block3(0xAA01, 10 + n - 1, c.entries.back()));
      EXPECT_EQ(w->IsActive(), 0);
    }
    cWinMan->Delete(handle);
  }
}

TEST_F(BtlChooserTest, SpellListShowsNamesAndCostsOfWhatSheCanCastNow) {
  MakeMage(8, 6500);  // 65 MP: the 80 MP spell is out of reach
  BtlSubSelWin* w = OpenList(BtlSubSelWin::kSpells);
  // The order is not that of the ids: 0x4D20 at cost 30 comes before 0x4D1F at cost 60. A row's
  // spell must be taken from its entry, never computed from the row number.
  EXPECT_EQ(Entries(w), (std::vector<int>{0x4D1E, 0x4D20, 0x4D1F}));
  EXPECT_EQ(Texts(w), (std::vector<std::string>{Columns(B5("真空刃"), 12, " 10"), Columns(B5("風的安眠曲"), 12, " 30"),
                                                Columns(B5("龍卷之牙"), 12, " 60")}));
  EXPECT_EQ(Row(w, 0)->Piece(4).x, 24);
  musume.SetParam(mp::kMp, 9000);
  cWinMan->Delete(handle);
  // The list is opened anew after the MP change to 90, which now covers the spell costing 80.
  w = OpenList(BtlSubSelWin::kSpells);
  ASSERT_EQ(w->Count(), 4);
  // Twelve bytes fill the name column, so no blanks are added and only the leading space of the
  // two-digit figure keeps name and cost apart.
  EXPECT_EQ(w->RowText(3), Columns(B5("風的治癒之手"), 12, " 80")) << "a name of twelve bytes meets its cost";
  ClickRow(2);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 12, 0x4D1F));
}

TEST_F(BtlChooserTest, ItemListScrollsOverSixItemsAndReportsTheEntryAtThePosition) {
  OwnBattleItems(6);              // counts 1..6
  items->AddItem(kPlainItem, 1);  // not for battles
  BtlSubSelWin* w = OpenList(BtlSubSelWin::kItems);
  ASSERT_EQ(w->Count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w->Entry(i), kFirstBattleItem + i);
  // Item i is owned i + 1 times. A single digit gets a leading space, so that it lines up with
  // two-digit counts.
  auto row = [](int i) { return Columns(BattleItemName(i), 16, " " + std::to_string(i + 1)); };
  EXPECT_EQ(Texts(w), (std::vector<std::string>{row(0), row(1), row(2), row(3)}));
  EXPECT_EQ(Row(w, 0)->Piece(4).x, 16);
  auto* bar = w->Parts()->Find<WMparts_ScrollBar>(BtlSubSelWin::kScrollId);
  EXPECT_TRUE(bar->Sprite().Shown());
  // Four rows of 24 pixels: the bar is as high as the visible part of the list, not as all six
  // items.
  EXPECT_EQ(bar->Height(), 96);
  EXPECT_EQ(SpriteX(bar), kSelX + 176);

  // The wheel scrolls to the end (two steps), and the rows follow.
  for (int i = 0; i < 4; ++i) {
    clock->Advance(16);
    Step(0, 599, 0, -1);
    Frame();
    Tick();
  }
  EXPECT_EQ(w->ScrollPos(), 2);
  EXPECT_EQ(Texts(w), (std::vector<std::string>{row(2), row(3), row(4), row(5)}));
  EXPECT_TRUE(TextureShows(Row(w, 0)->Piece(4).texture, 0, 0, row(2).c_str(), 176));
  ClickRow(1);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 11, kFirstBattleItem + 3)) << "row 11 at position 2: the fourth item";
  EXPECT_EQ(w->IsActive(), 0);
}

TEST_F(BtlChooserTest, ItemNamesGiveWayToTheCountOnACharacterBoundary) {
  items->AddItem(5200, 7);
  items->AddItem(5201, 12);
  BtlSubSelWin* w = OpenList(BtlSubSelWin::kItems);
  ASSERT_EQ(w->Count(), 2);
  // The name column holds 16 bytes and this name fills it, so the count follows directly with its
  // own leading space.
  EXPECT_EQ(w->RowText(0), "XABCDEFGHIJKLMNO 7");
  // "X" and seven two-byte characters make 15 bytes. Another character would be cut in half by the
  // 16-byte limit, so the last byte is a blank and the count still starts in its column.
  EXPECT_EQ(w->RowText(1), Columns("X" + std::string(B5("一二三四五六七")), 16, "12"));
}

TEST_F(BtlChooserTest, ItemListKeepsAtMostThirtyTwoItems) {
  BtlSubSelWin* w = OpenList(BtlSubSelWin::kItems);
  // With nothing to offer the list still opens, with a count of 0.
  EXPECT_EQ(w->Count(), 0);
  cWinMan->Delete(handle);
  for (int i = 0; i < kManyItems; ++i) items->AddItem(kFirstManyItem + i, 1);
  w = OpenList(BtlSubSelWin::kItems);
  ASSERT_EQ(w->Count(), 32);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(w->Entry(i), kFirstManyItem + i) << i;
  // Asking for an entry past the end gives 0.
  EXPECT_EQ(w->Entry(32), 0);
  // The last position is 32 - 4 = 28, so thirty turns go past the end and the position has to stop
  // there.
  for (int i = 0; i < 30; ++i) {
    clock->Advance(16);
    Step(0, 599, 0, -1);
    Tick();
  }
  EXPECT_EQ(w->ScrollPos(), 28);
  ClickRow(3);
  // Row 3 at position 28 is entry 31, the last one kept.
  EXPECT_EQ(Result(handle), Block3(0xAA01, 13, kFirstManyItem + 31));
}

TEST_F(BtlChooserTest, ListCancelsByTheRightButtonOnlyOnceOut) {
  SetSkill(mp::kMusic, 1);
  BtlSubSelWin* w = Open<BtlSubSelWin>(WinKind::BtlSubSelWin, BtlSubSelWin::kSkills, nullptr, 1);
  TickMs(0);
  // The press and release end 32 ms into the slide, so the list is not active yet and the cancel
  // is dropped. It is not kept for later either: the result below comes from a second press.
  PressRight();
  EXPECT_EQ(Result(handle), WinResult{});
  TickMs(200);
  EXPECT_EQ(w->IsActive(), 1);
  PressRight();
  EXPECT_EQ(Result(handle), Block3(0xAA02));
}

TEST_F(BtlChooserTest, WithoutTheBattleSceneTheChoosersOpenWithoutAPicture) {
  // Without the sheet both windows get texture 0, but their parts are still laid out and
  // clickable, so the choices must come back as usual.
  sheet.reset();
  BtlActWin* act = OpenOut<BtlActWin>(WinKind::BtlActWin);
  ASSERT_NE(act, nullptr);
  EXPECT_EQ(act->GetTexture(), 0);
  ClickButton(10);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 10));
  cWinMan->Delete(handle);
  BtlSubSelWin* list = OpenList(BtlSubSelWin::kObserve);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetTexture(), 0);
  ClickRow(0);
  EXPECT_EQ(Result(handle), Block3(0xAA01, 10, 1));
}

// ---- one turn of a fight

TEST_F(BtlChooserTest, OneTurnThroughTheCommandWindowTheFightMenuAndTheSpellList) {
  // 50 MP covers the spells costing 10 and 30, the two expected in the list further down.
  MakeMage(3, 5000);
  musume.SetParam(mp::kEnemyMaxHp, 4000);
  musume.SetParam(mp::kEnemyHp, 4000);
  // Set-up: the enemy window with the battle's name and the modal command window.
  int32_t enemy = 0, cmd = 0;
  // Each opening overwrites `handle`, so the handles of the enemy and command windows are copied
  // at once for the checks at the end of the turn.
  Open<BtlEnemyWin>(WinKind::BtlEnemyWin, 0, B5("史萊姆"));
  enemy = handle;
  auto* command = Open<BtlCmdWin>(WinKind::BtlCmdWin, 0, nullptr, 1);
  cmd = handle;
  ASSERT_NE(command, nullptr);
  Tick();
  EXPECT_EQ(At(48 + 5, 160 + 30), BtlTexel(5, 30)) << "the enemy";
  EXPECT_EQ(At(520 + 5, 176 + 30), BtlTexel(248 + 5, 30)) << "the daughter";

  // Turn start; the parent starts the fight.
  command->SetActive(1);
  command->ClearChoice();
  command->SetBackmost(0);
  Tick();
  ClickTick(520 + 28 + 5, 176 + 164 + 5);
  EXPECT_EQ(Result(cmd), Block3(0xAA01, BtlCmdWin::kFightId));
  // From here on the command window stays open behind the others, keeping its choice while the
  // clicks go to the windows opened over it.
  command->SetBackmost(1);

  // The fight menu: magic.
  auto* menu = OpenOut<BtlActWin>(WinKind::BtlActWin);
  const int32_t menu_handle = handle;
  EXPECT_TRUE(Button(menu, BtlActWin::kMagicId)->Enabled());
  EXPECT_FALSE(Button(menu, BtlActWin::kSkillId)->Enabled());
  // The choice makes the menu inactive but leaves it open. That is why the right press below
  // cancels the spell list alone and the menu does not report a cancel too.
  ClickButton(BtlActWin::kMagicId);
  EXPECT_EQ(Result(menu_handle), Block3(0xAA01, BtlActWin::kMagicId));
  EXPECT_EQ(Result(cmd), WinResult{}) << "the command window, backmost, took nothing";
  EXPECT_EQ(command->Choice(), BtlCmdWin::kFightId);
  EXPECT_EQ(At(520 + 28 + 1, 176 + 164 + 1), IconTexel(449, 1)) << "the fight command stays framed";

  // The spell list; its cancel goes back to the fight menu, which the battle shows anew.
  auto* spells = OpenList(BtlSubSelWin::kSpells);
  int32_t list = handle;
  EXPECT_EQ(Texts(spells),
            (std::vector<std::string>{Columns(B5("真空刃"), 12, " 10"), Columns(B5("風的安眠曲"), 12, " 30")}));
  PressRight();
  EXPECT_EQ(Result(list), Block3(0xAA02));
  cWinMan->Close(list);
  // Closing is followed by two frames before the handle is expected to be gone.
  Ticks(2);
  EXPECT_FALSE(IsOpen(list));
  // The menu is the same window, already slid out, so it needs only to be made active and can be
  // clicked one frame later.
  menu->SetActive(1);
  Tick();
  ClickButton(BtlActWin::kMagicId);
  EXPECT_EQ(Result(menu_handle), Block3(0xAA01, BtlActWin::kMagicId));
  spells = OpenList(BtlSubSelWin::kSpells);
  list = handle;
  ClickRow(1);
  EXPECT_EQ(Result(list), Block3(0xAA01, 11, 0x4D20));

  // Turn end: the sub-windows close, the command window folds again.
  cWinMan->Close(list);
  cWinMan->Close(menu_handle);
  // Making the command window inactive is also what clears its choice and folds it, so the area
  // below its folded part must be black again.
  command->SetActive(0);
  Ticks(2);
  EXPECT_FALSE(IsOpen(list));
  EXPECT_FALSE(IsOpen(menu_handle));
  EXPECT_EQ(command->Choice(), 0);
  EXPECT_EQ(At(520 + 5, 176 + 114 + 20), kBlack);
  // The enemy window lasts beyond the turn and has reported nothing through all the clicks.
  EXPECT_TRUE(IsOpen(enemy));
  EXPECT_EQ(Result(enemy), WinResult{});
}

}  // namespace
