// The custom status window opened by kind: the new-game layout, rows and slots dropped in and taken
// out (the panel growing and shrinking), folding, compact mode, the remembered place, and its 68-byte
// block through the window manager's save and load.
#include "windows/cst_win.h"

#include <gtest/gtest.h>

#include "core/save_transfer.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "win_fixture.h"
#include "windows/wm_para_gauge.h"

namespace {

// Each test starts from a window opened through the window manager, shown, and with the mouse
// moved by Rest to (0, 599), away from the panel. The tests then drive it by direct calls on w, by
// calls on cWinMan with the handle, and by Step, which places the mouse for the cases that depend
// on it.
class CstWinTest : public WinTest {
 protected:
  static void SetUpTestSuite() {
    WinTest::SetUpTestSuite();
    folder->Write("win_cst.bm", TpxWriteBm(TexelImage(256, 256)));
  }
  void SetUp() override {
    WinTest::SetUp();
    // The global points at the fixture's own member, so TearDown has to clear it before that
    // member is destroyed.
    cMusume = &musume;
    WinOpenParam p = WinOpenBlock(WinKindNumber(WinKind::CstWin), 0, 0, 0, 0);
    EXPECT_EQ(cWinMan->Open(&handle, &p), 0);
    BaseWin* b = nullptr;
    cWinMan->GetWindow(handle, &b);
    // The cast gives null when the handle leads to no window or to one of another type; the first
    // test asserts on that, the others use w directly.
    w = dynamic_cast<CstWin*>(b);
    cWinMan->ShowCstWin();
    Rest(0, 599);
  }
  void TearDown() override {
    cMusume = nullptr;
    WinTest::TearDown();
  }
  int Height() const {
    int h = 0;
    w->GetRect(nullptr, nullptr, nullptr, &h);
    return h;
  }
  // Reads the code from the gauge part itself and not from Rows(), so a test can tell whether the
  // displayed gauges agree with the list. i is a row index from 0 to 4.
  int GaugeCode(int i) const { return w->Parts()->Find<WMparts_ParaGauge>(CstWin::kFirstRow + i)->Param(); }
  void SetSkill(int code, int level) {
    Skill* s = nullptr;
    musume.GetSkillObj(&s);
    s->Set(code, level, 0);
  }
  Musume musume;
  int32_t handle = 0;
  CstWin* w = nullptr;
};

TEST_F(CstWinTest, OpensWithTheNewGameRowsAtItsHome) {
  ASSERT_NE(w, nullptr);
  int x = 0, y = 0;
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 40);
  // The height is 22 for each row plus 90: five rows give 110 + 90 = 200.
  EXPECT_EQ(Height(), 200);
  EXPECT_EQ(w->Rows(), (std::array<int, 5>{0x100, 0x101, 0x200, 0x301, 0x302}));  // laid out in code order
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GaugeCode(i), w->Rows()[static_cast<size_t>(i)]);
  // The stretched middle piece is 22 * 5 + 12 = 122 high. The piece below it starts at 32 + 122 =
  // 154, so the two values must change together or the frame shows a gap.
  EXPECT_EQ(w->Frame()->Piece(4).height, 122);
  EXPECT_EQ(w->Frame()->Piece(5).y, 154);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(CstWinTest, RowsDropAndGoAndThePanelFollows) {
  EXPECT_EQ(w->DropParam(0x100), 0xFFFF);  // already shown
  ASSERT_EQ(w->RemoveParam(0x101), 0);
  ASSERT_EQ(w->RemoveParam(0x200), 0);
  // Two rows of 22 are gone, which leaves 156.
  EXPECT_EQ(Height(), 200 - 44);
  EXPECT_EQ(w->Frame()->Piece(4).height, 22 * 3 + 12);
  EXPECT_EQ(w->Frame()->Piece(5).y, 22 * 3 + 44);
  int sx = 0, sy = 0;
  // The skill slots move up with the bottom of the panel. They stand 34 apart from x = 10, so the
  // third is at 78, and with three rows their y is 66 + 46 = 112.
  w->Parts()->GetPartPos(CstWin::kFirstSlot + 2, &sx, &sy);
  EXPECT_EQ(sx, 10 + 34 * 2);
  EXPECT_EQ(sy, 22 * 3 + 46);
  // Three codes are left in rows 0 to 2, so the gauge of row 3 must hold the empty mark 0xFFFF and
  // not its old code.
  EXPECT_EQ(GaugeCode(3), 0xFFFF);
  ASSERT_EQ(w->DropParam(0x106), 0);
  ASSERT_EQ(w->DropParam(0x103), 0);
  // 0x106 was dropped before 0x103 but stands after it: the list is kept sorted by code, not by
  // order of arrival.
  EXPECT_EQ(w->Rows(), (std::array<int, 5>{0x100, 0x103, 0x106, 0x301, 0x302}));
  // Full: a sixth replaces the row under the mouse, or nothing over the title.
  Step(512 + 50, 40 + 44 + 22 * 2 + 5);
  // The mouse is 93 below the window's top, and (93 - 44) / 22 gives row 2, so 0x106 is the one
  // replaced.
  ASSERT_EQ(w->DropParam(0x104), 0);
  EXPECT_EQ(w->Rows(), (std::array<int, 5>{0x100, 0x103, 0x104, 0x301, 0x302}));
  Step(512 + 50, 40 + 10);
  // A full list with no row under the mouse still returns 0, so the return value alone does not
  // tell whether the row was taken.
  ASSERT_EQ(w->DropParam(0x105), 0);
  EXPECT_EQ(w->Rows(), (std::array<int, 5>{0x100, 0x103, 0x104, 0x301, 0x302}));
}

TEST_F(CstWinTest, SkillSlotsSortWithEmptiesLastAndReplaceUnderTheMouse) {
  for (int c = 0xA01; c <= 0xA08; ++c) SetSkill(c, 1);
  ASSERT_EQ(w->DropIcon(0xA05), 0);
  ASSERT_EQ(w->DropIcon(0xA02), 0);
  EXPECT_EQ(w->Slots(), (std::array<int, 7>{0xA02, 0xA05, 0, 0, 0, 0, 0}));
  // A skill already in a slot is refused with 0xFFFF, as a repeated row is.
  EXPECT_EQ(w->DropIcon(0xA02), 0xFFFF);
  // These five fill the seven slots, which then hold 0xA01 to 0xA07 in order.
  for (int c : {0xA01, 0xA03, 0xA04, 0xA06, 0xA07}) w->DropIcon(c);
  // The mouse is over slot 3, counted from 0, which holds 0xA04. After the replacement the list is
  // sorted again, so 0xA08 ends up last and not in slot 3.
  Step(512 + 10 + 34 * 3 + 5, 40 + 22 * 5 + 46 + 5);
  ASSERT_EQ(w->DropIcon(0xA08), 0);
  EXPECT_EQ(w->Slots(), (std::array<int, 7>{0xA01, 0xA02, 0xA03, 0xA05, 0xA06, 0xA07, 0xA08}));
  ASSERT_EQ(w->RemoveIcon(0xA03), 0);
  // Removal closes the gap: the later codes move forward and the free slot, marked 0, is the last.
  EXPECT_EQ(w->Slots()[6], 0);
}

TEST_F(CstWinTest, FoldsToItsTitleKeepingTheName) {
  ASSERT_EQ(cWinMan->ToggleFold(handle), kWinOk);
  EXPECT_EQ(w->IsFolded(), 1);
  // Folded, just the 32 pixels above the middle piece remain.
  EXPECT_EQ(Height(), 32);
  EXPECT_EQ(w->Frame()->Piece(0).src_y, 200);
  EXPECT_FALSE(w->Parts()->Find<WMparts_ParaGauge>(CstWin::kFirstRow)->Sprite().Shown());
  WMparts* name = nullptr;
  w->Parts()->FindPart(CstWin::kNameId, &name);
  EXPECT_TRUE(name->Sprite().Shown());
  cWinMan->ToggleFold(handle);
  EXPECT_EQ(Height(), 200);
  EXPECT_TRUE(w->Parts()->Find<WMparts_ParaGauge>(CstWin::kFirstRow)->Sprite().Shown());
}

TEST_F(CstWinTest, CompactModeUnfoldsAndReturnsToTheEarlierPlace) {
  cWinMan->Move(handle, 300, 200);
  cWinMan->ToggleFold(handle);
  // The window is folded at (300, 200) here, so the call has to unfold it as well as move it.
  ASSERT_EQ(w->SetCompact(1), 0);
  int x = 0, y = 0;
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ((std::pair{x, y}), (std::pair{512, 104}));
  EXPECT_EQ(w->IsFolded(), 0);
  EXPECT_EQ(w->CanFold(), 0);
  EXPECT_EQ(w->IsDraggable(), 0);
  // The remembered place follows the window into compact mode, so the way back to (300, 200)
  // depends on a separately kept position.
  EXPECT_EQ(w->RememberedX(), 512);
  w->SetCompact(0);
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ((std::pair{x, y}), (std::pair{300, 200}));
  // The earlier place comes back but the earlier fold does not.
  EXPECT_EQ(w->IsFolded(), 0);
  EXPECT_EQ(w->CanFold(), 1);
  EXPECT_EQ(w->RememberedY(), 200);
  // Out of sight and back.
  cWinMan->HideCstWin();
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 800);
  // Hiding moves the window to x = 800 without touching the remembered place; if 800 were
  // remembered, showing it again would leave it there.
  EXPECT_EQ(w->RememberedX(), 300);
  cWinMan->ShowCstWin();
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ((std::pair{x, y}), (std::pair{300, 200}));
}

TEST_F(CstWinTest, SavesAndLoadsItsBlockThroughTheWindowManager) {
  SetSkill(0xA03, 2);
  w->RemoveParam(0x200);
  w->DropIcon(0xA03);
  cWinMan->Move(handle, 100, 120);
  cWinMan->ToggleFold(handle);
  ByteWriter out;
  ASSERT_EQ(cWinMan->SaveCstWin(out), 0);
  ASSERT_EQ(out.Size(), 68u);

  cWinMan->ResetCstWin();  // a new game: the new-game rows, unfolded (which lays them out in code order)
  EXPECT_EQ(w->IsFolded(), 0);
  EXPECT_EQ(w->Rows(), (std::array<int, 5>{0x100, 0x101, 0x200, 0x301, 0x302}));
  EXPECT_EQ(w->Slots()[0], 0);

  ByteReader in(out.Bytes());
  ASSERT_EQ(cWinMan->LoadCstWin(in), 0);
  // The load must consume exactly the 68 bytes that were saved, or whatever follows the block in a
  // stream would be read from the wrong offset.
  EXPECT_EQ(in.Position(), 68u);
  // Four rows were saved, so the fifth entry comes back as the empty mark.
  EXPECT_EQ(w->Rows(), (std::array<int, 5>{0x100, 0x101, 0x301, 0x302, 0xFFFF}));
  EXPECT_EQ(w->Slots()[0], 0xA03);
  EXPECT_EQ(w->IsFolded(), 1);
  EXPECT_EQ(w->RememberedX(), 100);
  cWinMan->ShowCstWin();
  int x = 0, y = 0;
  w->GetRect(&x, &y, nullptr, nullptr);
  EXPECT_EQ((std::pair{x, y}), (std::pair{100, 120}));
}

}  // namespace
