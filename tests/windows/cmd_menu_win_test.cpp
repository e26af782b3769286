// The command menu under scripted input over frames: its frame of rows, title bar and bottom edge,
// the title images, the entries and their looks, the pick, the close button and the right press,
// and the keyboard cursor.
#include "windows/cmd_menu_win.h"

#include <gtest/gtest.h>

#include "kind_fixture.h"
#include "windows/wm_buttons.h"

namespace {

class CmdMenuWinTest : public KindTest {
 protected:
  // A menu at (100, 50) for three entries, with `n` of them added (ids 11, 12, ...).
  CmdMenuWin* OpenMenu(int n, int count = 3) {
    WinOpenParam p = Block(WinKind::CmdMenuWin, 100, 50);
    p.count = count;
    CmdMenuWin* w = OpenKind<CmdMenuWin>(p, &handle);
    if (!w) return nullptr;
    static const char* const kTexts[] = {"AB", "CD", "EF"};
    for (int i = 0; i < n; ++i) EXPECT_EQ(w->AddItem(11 + i, kTexts[i % 3]), 0);
    Tick();
    Tick();
    return w;
  }
  static int EntryY(int i) { return 50 + 32 * (i + 1); }
  // The source row entry i's left edge shows: 224 normal, 272 hover, 312 pressed.
  int LookOf(int i) {
    for (int row : {224, 272, 312})
      if (At(108 + 2, EntryY(i) + 2) == PartsTexel(186, row + 2)) return row;
    return -1;
  }
  int32_t handle = 0;
};

TEST_F(CmdMenuWinTest, FrameRowsTitleBarAndBottomEdge) {
  CmdMenuWin* w = OpenMenu(0);
  ASSERT_NE(w, nullptr);
  int x, y, ww, hh;
  w->GetRect(&x, &y, &ww, &hh);
  EXPECT_EQ((std::array{x, y, ww, hh}), (std::array{100, 50, 160, 32 * 3 + 40}));
  ASSERT_EQ(w->Frame()->PieceCount(), 5);
  EXPECT_EQ(At(100 + 150, 50 + 28), PartsTexel(176 + 150, 160 + 28));  // title bar
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At(100 + 4, 82 + 32 * i + 4), PartsTexel(180, 196));  // row i, no entry on it
  }
  EXPECT_EQ(At(100 + 5, 50 + 96 + 24 + 10), PartsTexel(181, 258));  // the bottom edge over the last row's foot
  EXPECT_EQ(At(100 + 5, 50 + 96 + 24 + 16), kBlack);
  EXPECT_EQ(At(100 + 45, 50 + 8), PartsTexel(5, 208 + 4));  // title image at open: (0, 208) 76 x 18
  EXPECT_EQ(At(100 + 40 + 78, 50 + 8), PartsTexel(176 + 118, 160 + 8));
}

TEST_F(CmdMenuWinTest, TitleTypesPickTheirImage) {
  CmdMenuWin* w = OpenMenu(0);
  ASSERT_NE(w, nullptr);
  struct Case {
    int type, sx, sy;
  };
  for (Case c : {Case{1, 80, 288}, Case{2, 80, 320}, Case{3, 80, 256}, Case{4, 80, 352}, Case{5, 80, 384},
                 Case{0, 0, 208}, Case{9, 0, 208}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(w->SetTitle(c.type), 0);
    Tick();
    EXPECT_EQ(At(140 + 3, 54 + 3), PartsTexel(c.sx + 3, c.sy + 3));
    EXPECT_EQ(At(140 + 79, 54 + 23), PartsTexel(c.sx + 79, c.sy + 23));  // 80 x 24
  }
}

TEST_F(CmdMenuWinTest, EntriesHoverAndTheClickedOneIsReported) {
  CmdMenuWin* w = OpenMenu(3);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->AddItem(99, "full"), 0xFFFF);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(LookOf(i), 224) << i;
  auto* b = w->Parts()->Find<WMparts_Sel1Button>(12);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Piece(1).x, (144 - 16) / 2);  // two bytes centred in 144
  EXPECT_EQ(b->Piece(1).y, 8);
  Tick(150, EntryY(1) + 10);
  EXPECT_EQ(LookOf(1), 272);
  EXPECT_EQ(LookOf(0), 224);
  EXPECT_EQ(Result(handle), WinResult{});
  ClickTick(150, EntryY(1) + 10);
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 12);
  Tick(0, 599);
  EXPECT_EQ(LookOf(1), 312);  // picked for good
}

TEST_F(CmdMenuWinTest, CloseButtonAndRightPressCancel) {
  OpenMenu(2);
  Tick(105, 55);  // the close button's hover image (176, 352)
  EXPECT_EQ(At(100 + 3, 50 + 3), PartsTexel(179, 355));
  Tick(0, 599);
  EXPECT_EQ(At(100 + 3, 50 + 3), PartsTexel(179, 163));
  ClickTick(105, 55);
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  ClickTick(139, 73);  // the button's far corner
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
  ClickTick(145, 60);  // beside the 40 x 24 button: nothing
  EXPECT_EQ(Result(handle), WinResult{});
  ClickTick(600, 300, kPadMouseRight);  // anywhere
  EXPECT_EQ(Result(handle)[0], kWinResCancelled);
}

TEST_F(CmdMenuWinTest, KeyboardCursorFocusesAndSpacePicks) {
  CmdMenuWin* w = OpenMenu(3);
  ASSERT_NE(w, nullptr);
  Tick(400, 400);
  KeyTick(plat::kKeyDown, 400, 400);
  Tick(400, 400);
  EXPECT_EQ(w->Keys().Cursor(), 0);
  EXPECT_EQ(LookOf(0), 272);
  for (int i = 0; i < 5; ++i) KeyTick(plat::kKeyDown, 400, 400), Tick(400, 400);
  EXPECT_EQ(w->Keys().Cursor(), 2);
  EXPECT_EQ(LookOf(2), 272);
  EXPECT_EQ(LookOf(0), 224);
  KeyTick(plat::kKeyUp, 400, 400);
  Tick(400, 400);
  EXPECT_EQ(LookOf(1), 272);
  KeyTick(plat::kKeySpace, 400, 400);
  Tick(400, 400);
  const WinResult r = Result(handle);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], 12);
  Tick(403, 400);  // the mouse ends the mode
  EXPECT_FALSE(w->Keys().Active());
}

TEST_F(CmdMenuWinTest, MoreThanSixteenEntriesAreHeldToSixteen) {
  WinOpenParam p = Block(WinKind::CmdMenuWin);
  p.count = 40;
  CmdMenuWin* w = OpenKind<CmdMenuWin>(p, &handle);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Maximum(), 16);
  int x, y, ww, hh;
  w->GetRect(&x, &y, &ww, &hh);
  EXPECT_EQ((std::array{x, y, ww, hh}), (std::array{320, 248, 160, 16 * 32 + 40}));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(w->AddItem(i + 1, "x"), 0);
  EXPECT_EQ(w->AddItem(17, "x"), 0xFFFF);
}

}  // namespace
