// The window manager: opening by kind and its refusals, order and depth, hover, raising, dragging,
// folding, stepping, result blocks, lookups and the custom status save block.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "win_fixture.h"

namespace {

TEST_F(WinTest, OpenedWindowDrawsAtItsPosition) {
  TestWin* w = OpenWin(kTestKind, 120, 80);
  ASSERT_NE(w, nullptr);
  Rest(0, 599);
  Frame();
  // The title bar shows "winparts" from (0, 0), the body from (0, 100), at the window's position.
  EXPECT_EQ(At(120 + 5, 80 + 3), PartsTexel(5, 3));
  // The body starts 32 rows below the window's top, so window row 40 is body row 8 and comes from
  // sheet row 108.
  EXPECT_EQ(At(120 + 7, 80 + 40), PartsTexel(7, 100 + 8));
  // The close button's normal image (176, 384) in the top-right corner.
  EXPECT_EQ(At(120 + 200 - 32 + 4, 80 + 6), PartsTexel(176 + 4, 384 + 6));
  EXPECT_EQ(At(119, 80), 0xFF000000u);  // nothing left of the window
}

// A refused open must leave no trace: the handle is zeroed, one message box is shown, and the
// front window and the free slots stay as they were.
TEST_F(WinTest, InvalidAndUnbuiltKindsAreRefused) {
  TestWin* first = OpenWin();
  const int32_t front = cWinMan->Front();
  struct Case {
    int kind;
    std::string text;
  };
  std::vector<Case> cases{
      {8, "指定了無效的視窗種類(0008h)"}, {38, "指定了無效的視窗種類(0026h)"}, {0, "指定了無效的視窗種類(0000h)"}};
  // A kind whose class is not built yet is refused the same way (while there is one).
  for (const WinKindInfo& row : WinKinds())
    if (!WinKindFactory(WinKindNumber(row.kind))) {
      char text[64];
      std::snprintf(text, sizeof text, "指定了無效的視窗種類(%04Xh)", WinKindNumber(row.kind));
      cases.push_back({WinKindNumber(row.kind), text});
      break;
    }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    boxes.boxes.clear();
    WinOpenParam p;
    p.kind = c.kind;
    int32_t h = 123;
    EXPECT_EQ(cWinMan->Open(&h, &p), kWinBadKind);
    EXPECT_EQ(h, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "WinMan::Open");
    EXPECT_EQ(boxes.boxes[0].TextUtf8(), c.text);
    EXPECT_EQ(cWinMan->Front(), front);
    // Looking for kind 0 finds an empty slot. The first window holds slot 0, so slot 1 must still
    // be free after each refusal; a slot kept by a failed open would give a higher handle here.
    int32_t free_slot = 0;
    EXPECT_EQ(cWinMan->FindKind(0, &free_slot), 0);
    EXPECT_EQ(free_slot, WinMakeHandle(1));
  }
  // The hook cannot make 8 or a number outside 1-37 valid.
  EXPECT_EQ(WinKindSetFactoryForTest(8, &MakeTestWin), nullptr);
  EXPECT_EQ(WinKindSetFactoryForTest(38, &MakeTestWin), nullptr);
  EXPECT_EQ(WinKindFactory(8), nullptr);
  EXPECT_EQ(HandleOf(first), cWinMan->Front());
}

TEST_F(WinTest, SingleKindsOpenOnceAndMultiKindsAgain) {
  TestWin* first = OpenWin(kTestKind);
  WinOpenParam p;
  p.kind = kTestKind;
  int32_t h = 0;
  EXPECT_EQ(cWinMan->Open(&h, &p), kWinAlreadyOpen);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "女兒記事本(Ch)無法重覆開啟");
  EXPECT_EQ(cWinMan->Front(), HandleOf(first));
  PopupSwitch = 0;  // the message follows the popup switch; the refusal does not
  EXPECT_EQ(cWinMan->Open(&h, &p), kWinAlreadyOpen);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(OpenWin(kMultiKind), nullptr);
  EXPECT_NE(OpenWin(kMultiKind), nullptr);
}

TEST_F(WinTest, SeventeenthWindowFindsNoSlot) {
  // Fills every slot with a kind that may repeat, so the refusal that follows can come from
  // nothing but the lack of a slot.
  for (int i = 0; i < kWinSlots; ++i) ASSERT_NE(OpenWin(kMultiKind, i * 10, 0), nullptr);
  WinOpenParam p;
  p.kind = kMultiKind;
  int32_t h = 5;
  EXPECT_EQ(cWinMan->Open(&h, &p), kWinNoSlot);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(cWinMan->Order()[kWinSlots - 1], WinMakeHandle(0));  // the first opened is at the back
}

TEST_F(WinTest, AWindowWhoseOpenFailsIsTakenAwayAgain) {
  WinOpenParam p;
  p.kind = kTestKind;
  // The test window's own Open fails with this number, and the manager must return it unchanged to
  // the caller.
  p.value = 0x10000010;
  int32_t h = 0;
  EXPECT_EQ(cWinMan->Open(&h, &p), 0x10000010);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(p.handle, 0);
  EXPECT_EQ(cWinMan->Front(), 0);
  BaseWin* w = nullptr;
  EXPECT_EQ(cWinMan->SearchKind(kTestKind, &w), kWinNotFound);
  EXPECT_NE(OpenWin(kTestKind), nullptr);  // the kind opens again
  EXPECT_EQ(cWinMan->Front(), WinMakeHandle(0));
}

TEST_F(WinTest, OrderGivesDepthsFrontFirst) {
  TestWin* a = OpenWin(kMultiKind);
  TestWin* b = OpenWin(kMultiKind);
  TestWin* c = OpenWin(kMultiKind);
  EXPECT_EQ(cWinMan->Front(), HandleOf(c));
  // Depth is 4 plus the place in the order, so the front window has the smallest: c at place 0
  // gets 4, b gets 5 and a gets 6.
  EXPECT_EQ(c->GetDepth(), 4);
  EXPECT_EQ(b->GetDepth(), 5);
  EXPECT_EQ(a->GetDepth(), 6);
  // The parts follow their window's layer.
  const WMparts* close_a = a->Parts()->At(0);
  EXPECT_EQ(close_a->Sprite().Layer(), 6);
  // Raising a from the back moves the two others down one place and keeps their order, so c goes
  // from 4 to 5 and b from 5 to 6.
  EXPECT_EQ(cWinMan->SetTopPrw(HandleOf(a)), 0);
  EXPECT_EQ(a->GetDepth(), 4);
  EXPECT_EQ(c->GetDepth(), 5);
  EXPECT_EQ(b->GetDepth(), 6);
  EXPECT_EQ(close_a->Sprite().Layer(), 4);
  EXPECT_EQ(cWinMan->Delete(HandleOf(a)), 0);
  EXPECT_EQ(cWinMan->Front(), HandleOf(c));
  EXPECT_EQ(c->GetDepth(), 4);
  EXPECT_EQ(cWinMan->Order()[2], 0);
}

TEST_F(WinTest, ScheduleWindowStaysInFront) {
  TestWin* sch = OpenWin(kScheduleKind, 300, 300);
  TestWin* a = OpenWin(kMultiKind, 0, 0);
  EXPECT_EQ(cWinMan->Front(), HandleOf(sch));
  EXPECT_EQ(cWinMan->Order()[1], HandleOf(a));
  TestWin* b = OpenWin(kMultiKind, 0, 200);
  EXPECT_EQ(cWinMan->Order()[1], HandleOf(b));
  Rest(0, 599);
  Click(10, 10);  // a, behind b, is raised only to second place
  EXPECT_EQ(cWinMan->Order()[0], HandleOf(sch));
  EXPECT_EQ(cWinMan->Order()[1], HandleOf(a));
  EXPECT_EQ(cWinMan->Order()[2], HandleOf(b));
}

TEST_F(WinTest, BackmostWindowStaysBehindAndIsNeverHovered) {
  TestWin* a = OpenWin(kMultiKind, 0, 0);
  // The last argument, 1, makes this the backmost window: it is placed behind a although it was
  // opened later.
  TestWin* back = OpenWin(kMultiKind, 300, 300, 200, 120, 1);
  EXPECT_EQ(cWinMan->Front(), HandleOf(a));
  EXPECT_EQ(cWinMan->Order()[1], HandleOf(back));
  Rest(310, 310);
  EXPECT_EQ(cWinMan->Hovered(), 0);
  EXPECT_EQ(cWinMan->GetHoverKind(), 0);
  // HitTest and hover differ here: HitTest does report the backmost window under the point, while
  // the hover handle and kind stay 0.
  int32_t hit = 0;
  EXPECT_EQ(cWinMan->HitTest(&hit, 310, 310), 0);
  EXPECT_EQ(hit, HandleOf(back));
  Click(310, 310);
  EXPECT_EQ(cWinMan->Front(), HandleOf(a));
  EXPECT_EQ(cWinMan->HitTest(&hit, 700, 10), kWinNotFound);
  EXPECT_EQ(hit, 0);
}

TEST_F(WinTest, PressRaisesUnlessLockedModalOrFace) {
  TestWin* back = OpenWin(kMultiKind, 0, 0);
  TestWin* front = OpenWin(kMultiKind, 400, 0);
  Rest(0, 599);
  Click(20, 60);
  EXPECT_EQ(cWinMan->Front(), HandleOf(back));

  // While the top is locked, a press on another window leaves the order alone; the same press
  // after UnlockTop raises it, so the lock is what held it back.
  cWinMan->LockTop();
  Click(420, 60);
  EXPECT_EQ(cWinMan->Front(), HandleOf(back));
  cWinMan->UnlockTop();
  Click(420, 60);
  EXPECT_EQ(cWinMan->Front(), HandleOf(front));

  TestWin* face = OpenWin(kFaceKind, 0, 300);
  TestWin* top = OpenWin(kMultiKind, 400, 300);
  Rest(0, 599);
  Click(20, 360);
  EXPECT_EQ(cWinMan->Front(), HandleOf(top));
  EXPECT_NE(cWinMan->Front(), HandleOf(face));
}

TEST_F(WinTest, ModalFrontWindowKeepsClicksToItself) {
  TestWin* behind = OpenWin(kMultiKind, 0, 0);
  WinOpenParam p;
  p.kind = kMultiKind;
  // The modal window spans x 400 to 600 and the one behind it 0 to 200. They do not overlap, so
  // what the clicks below do or fail to do comes from the modal flag and not from cover.
  p.x = 400;
  p.width = 200;
  p.height = 120;
  p.modal = 1;
  int32_t modal = 0;
  ASSERT_EQ(cWinMan->Open(&modal, &p), 0);
  WMparts_TandTButton* b = behind->Parts()->Add<WMparts_TandTButton>(TestWin::kDecideId, 20, 40);
  Rest(0, 599);
  Click(30, 50);
  Rest(0, 599);
  EXPECT_EQ(cWinMan->Front(), modal);
  // The text-and-frame button does not look at the order, so the click still selects it.
  EXPECT_EQ(b->State(), 255);
  // The close button does: the press behind the modal window is not a click.
  Click(200 - 32 + 5, 5);
  WinResult r;
  // This read finds the button's decide and empties the block, so the second click starts from an
  // empty one and a cancel from the close button would show in r[0].
  cWinMan->GetResult(HandleOf(behind), &r);
  EXPECT_EQ(r[0], kWinResDecided);
  Click(200 - 32 + 5, 5);
  cWinMan->GetResult(HandleOf(behind), &r);
  EXPECT_EQ(r[0], 0);
}

TEST_F(WinTest, DragByTheDragBarMovesAndClamps) {
  TestWin* w = OpenWin(kTestKind, 100, 100, 200, 120);
  Rest(0, 599);
  // The press grabs the window 10 pixels in from its left and top, and that offset is kept for the
  // whole drag: the mouse at (150, 130) puts the window at (140, 120).
  Step(110, 110, kPadMouseLeft);
  EXPECT_EQ(cWinMan->DragBar(), HandleOf(w));
  EXPECT_EQ(cWinMan->Dragged(), HandleOf(w));
  const int steps = w->mains;
  Step(150, 130, kPadMouseLeft);
  int x, y;
  cWinMan->GetRect(HandleOf(w), &x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 140);
  EXPECT_EQ(y, 120);
  EXPECT_EQ(w->mains, steps);  // not stepped while a drag moves it
  // Without a limit this would give (780, 690). The window is held wholly on the 800 by 600
  // screen, so x stops at 800 - 200 = 600 and y at 600 - 120 = 480.
  Step(790, 700, kPadMouseLeft);
  cWinMan->GetRect(HandleOf(w), &x, &y, nullptr, nullptr);
  EXPECT_EQ(x, 600);  // right edge at 800
  EXPECT_EQ(y, 480);
  Step(790, 700, 0);
  EXPECT_EQ(cWinMan->Dragged(), 0);
  EXPECT_EQ(w->mains, steps + 1);
  Frame();
  EXPECT_EQ(At(600 + 3, 480 + 2), PartsTexel(3, 2));  // the frame moved with it
  // A press outside the drag bar (on the body) does not drag.
  Step(650, 560, kPadMouseLeft);
  EXPECT_EQ(cWinMan->Dragged(), 0);
}

TEST_F(WinTest, FoldButtonFoldsAndUnfolds) {
  TestWin* w = OpenWin(kTestKind, 100, 100, 200, 120);
  Rest(0, 599);
  const int fx = 100 + 200 - 64 + 8, fy = 108;
  Click(fx, fy);
  EXPECT_EQ(cWinMan->IsFolded(HandleOf(w)), 1);
  int h = 0;
  cWinMan->GetRect(HandleOf(w), nullptr, nullptr, nullptr, &h);
  EXPECT_EQ(h, 32);
  Rest(0, 599);
  Frame();
  EXPECT_EQ(At(110, 140), 0xFF000000u);  // the body is hidden
  EXPECT_EQ(At(110, 110), PartsTexel(10, 10));
  Click(fx, fy);
  EXPECT_EQ(cWinMan->IsFolded(HandleOf(w)), 0);
  cWinMan->GetRect(HandleOf(w), nullptr, nullptr, nullptr, &h);
  EXPECT_EQ(h, 120);
  Rest(0, 599);
  Frame();
  EXPECT_EQ(At(110, 140), PartsTexel(10, 108));
}

TEST_F(WinTest, ResultBlocksAreTakenOnce) {
  TestWin* w = OpenWin(kTestKind, 100, 100);
  WMparts_TandTButton* b = w->Parts()->Add<WMparts_TandTButton>(TestWin::kDecideId, 20, 50);
  ASSERT_NE(b, nullptr);
  Rest(0, 599);
  Click(130, 160);
  WinResult r;
  EXPECT_EQ(cWinMan->GetResult(HandleOf(w), &r), 0);
  EXPECT_EQ(r[0], kWinResDecided);
  EXPECT_EQ(r[1], TestWin::kDecideId);
  // The first read took the block, so a second one succeeds too but gives an empty block; a caller
  // must test r[0] and not the return value to learn whether anything happened.
  EXPECT_EQ(cWinMan->GetResult(HandleOf(w), &r), 0);
  EXPECT_EQ(r, WinResult{});
  // The close button cancels; the result can also be fetched by kind.
  Click(100 + 200 - 32 + 5, 105);
  EXPECT_EQ(cWinMan->GetResultOfKind(kTestKind, &r), 0);
  EXPECT_EQ(r[0], kWinResCancelled);
  EXPECT_EQ(cWinMan->GetResultOfKind(3, &r), kWinNoSlot);
}

TEST_F(WinTest, WindowsFinishingInOneFrameAreAllStepped) {
  TestWin* a = OpenWin(kMultiKind, 0, 0);
  TestWin* b = OpenWin(kMultiKind, 300, 0);
  OpenWin(kMultiKind, 600, 0);
  Rest(0, 599);
  // Close is a request: the windows stay until the next step, and IsBusy reports 1 meanwhile. In
  // the order the two lie side by side behind the third window, so a walk that lost its place when
  // one was removed would miss the other.
  cWinMan->Close(HandleOf(b));
  cWinMan->Close(HandleOf(a));
  EXPECT_EQ(cWinMan->IsBusy(), 1);
  // The handles are taken now because the step below takes both windows away, after which a and b
  // must not be used.
  const int32_t hb = HandleOf(b), ha = HandleOf(a);
  Rest(0, 599, 1);
  BaseWin* out = nullptr;
  EXPECT_EQ(cWinMan->GetWindow(hb, &out), kWinBadHandle);
  EXPECT_EQ(cWinMan->GetWindow(ha, &out), kWinBadHandle);
  EXPECT_EQ(cWinMan->IsBusy(), 0);
  EXPECT_EQ(cWinMan->Order()[1], 0);
  EXPECT_EQ(cWinMan->Close(hb), kWinBadHandle);
}

TEST_F(WinTest, BadHandlesGetTheirAnswers) {
  OpenWin();
  for (int32_t h : {0x1A0014, 0x1B0000, 0, 0x1A0005}) {
    SCOPED_TRACE(h);
    int x = 7, y = 7;
    EXPECT_EQ(cWinMan->GetRect(h, &x, &y, nullptr, nullptr), kWinBadHandle);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(cWinMan->Move(h, 1, 1), kWinBadHandle);
    EXPECT_EQ(cWinMan->SetDepth(h, 9), kWinBadHandle);
    EXPECT_EQ(cWinMan->GetDepth(h), 0);
    EXPECT_EQ(cWinMan->GetKind(h), 0);
    EXPECT_EQ(cWinMan->IsActive(h), 0);
    // GetWindow, unlike GetRect, leaves its output alone on failure. The address 1 is a marker
    // that is compared and not followed, so callers must look at the return value before using the
    // pointer.
    BaseWin* out = reinterpret_cast<BaseWin*>(1);
    EXPECT_EQ(cWinMan->GetWindow(h, &out), kWinBadHandle);
    EXPECT_EQ(out, reinterpret_cast<BaseWin*>(1));
  }
}

TEST_F(WinTest, LookupsByKind) {
  OpenWin(kMultiKind);
  TestWin* second = OpenWin(kMultiKind);
  int32_t h = 9;
  EXPECT_EQ(cWinMan->GetHandleOfKind(kMultiKind, &h), 0);
  EXPECT_EQ(h, WinMakeHandle(0));
  EXPECT_EQ(cWinMan->GetHandleOfKind(3, &h), kWinNotFound);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(cWinMan->FindKind(0, &h), 0);
  EXPECT_EQ(h, WinMakeHandle(2));
  // A kind that is not open is answered with kWinNoSlot here but with kWinNotFound by
  // GetHandleOfKind, so the two codes are not interchangeable.
  EXPECT_EQ(cWinMan->CloseSelectTypeWindow(3), kWinNoSlot);
  EXPECT_EQ(cWinMan->CloseSelectTypeWindow(kMultiKind), 0);
  EXPECT_EQ(second->GetState(), kWinOpening);  // only the lowest slot was asked to close
  char name[64];
  struct Case {
    int kind, result;
    const char* name;
  };
  // Kinds 13 and 23 share one name, so a name cannot be turned back into a kind. Kinds 37 and 8
  // have none: they give 0xFFFF and still fill the buffer.
  for (Case c : {Case{13, 0, "道具"}, Case{23, 0, "道具"}, Case{35, 0, "戰鬥‧魔法‧技能‧道具選擇"},
                 Case{37, 0xFFFF, "(NONE)"}, Case{8, 0xFFFF, "(NONE)"}}) {
    EXPECT_EQ(WinMan::GetKindName(c.kind, name, sizeof name), c.result);
    EXPECT_EQ(plat::Big5ToUtf8(name), c.name);
  }
}

TEST_F(WinTest, LabelAtlas) {
  int x = 1, y = 1;
  EXPECT_EQ(WinMan::GetLabelPos(0x60A, &x, &y), 0);
  EXPECT_EQ(x, 64);
  EXPECT_EQ(y, 64);
  EXPECT_EQ(WinMan::GetLabelPos(0x605, &x, &y), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 240);
  EXPECT_EQ(WinMan::GetLabelPos(0x999, &x, &y), 0xFFFF);
  EXPECT_EQ(x, 0);
  // Black text in the cell of "體力", nothing in the unused column at x 128.
  const plat::Texture* atlas = TPXgetTexture(cWinMan->GetLabelTex());
  ASSERT_NE(atlas, nullptr);
  int inked = 0, beyond = 0;
  for (int yy = 0; yy < 16; ++yy) {
    // The text is black, so colour cannot tell ink from an empty texel; the top byte, alpha, does.
    for (int xx = 0; xx < 32; ++xx) inked += atlas->Pixel(xx, yy) >> 24 ? 1 : 0;
    for (int xx = 128; xx < 256; ++xx) beyond += atlas->Pixel(xx, yy) != 0;
  }
  EXPECT_GT(inked, 20);
  EXPECT_EQ(beyond, 0);
  // The three sheets are loaded before the atlas is made, so they take the pool's first slots.
  EXPECT_LT(cWinMan->GetCalTex() & 0xFFFF, cWinMan->GetLabelTex() & 0xFFFF);
  EXPECT_LT(cWinMan->GetIconTex() & 0xFFFF, cWinMan->GetCalTex() & 0xFFFF);
}

TEST_F(WinTest, CustomStatusBlockIsAlways68Bytes) {
  ByteWriter w;
  EXPECT_EQ(cWinMan->SaveCstWin(w), 0);
  w.I32(0x12345678);  // the next block
  // 17 values of 4 bytes make 68, and the marker after them makes 72; a block of another length
  // would change this sum.
  ASSERT_EQ(w.Size(), 72u);
  ByteReader check(w.Bytes());
  const std::array<int32_t, 17> expected = {0x100, 0x101, 0x200, 0x302, 0x301, 0,   0,  0, 0,
                                            0,     0,     0,     800,   800,   512, 40, 0};
  for (int32_t v : expected) EXPECT_EQ(check.I32(), v);

  ByteWriter saved;
  // Each value differs from the rest and the marker follows directly, so a load that read too
  // little or too much, or mixed up places, shows below.
  for (int i = 0; i < 17; ++i) saved.I32(i + 1);
  saved.I32(0x55AA);
  ByteReader r(saved.Bytes());
  EXPECT_EQ(cWinMan->LoadCstWin(r), 0);
  EXPECT_EQ(r.I32(), 0x55AA);  // the following block reads where it should
  EXPECT_EQ(cWinMan->CstBlock()[16], 17);
  ByteWriter again;
  cWinMan->SaveCstWin(again);
  EXPECT_EQ(std::vector<uint8_t>(saved.Bytes().begin(), saved.Bytes().begin() + 68), again.Bytes());

  ByteWriter shortw;
  shortw.I32(1);
  ByteReader shortr(shortw.Bytes());
  EXPECT_EQ(cWinMan->LoadCstWin(shortr), 0xFFFF);
  EXPECT_EQ(cWinMan->CstBlock()[16], 17);  // a short block leaves the kept one
}

TEST_F(WinTest, MovedWindowWithoutStoredRectKeepsItsHitRectangle) {
  class Plain : public StdWin {
   public:
    int Open(WinOpenParam& p) override {
      SetOpenParam(p);
      w_ = 100;
      h_ = 50;
      MakeParts().Add<WMparts_TandTButton>(5, 0, 0);
      return 0;
    }
  };
  WinKindSetFactoryForTest(kTestKind, []() -> std::unique_ptr<BaseWin> { return std::make_unique<Plain>(); });
  int32_t h = 0;
  WinOpenParam p;
  p.kind = kTestKind;
  p.x = 10;
  p.y = 10;
  ASSERT_EQ(cWinMan->Open(&h, &p), 0);
  // The window opens over x 10 to 110 and y 10 to 60. Moving it shifts what is drawn but not that
  // hit rectangle, so the mouse at (20, 20) still hovers it and its button.
  cWinMan->Move(h, 400, 400);
  Rest(20, 20, 3);
  EXPECT_EQ(cWinMan->Hovered(), h);
  BaseWin* w = nullptr;
  cWinMan->GetWindow(h, &w);
  auto* b = w->Parts()->Find<WMparts_TandTButton>(5);
  EXPECT_EQ(b->Sprite().X(), 400);                        // drawn where it was moved
  EXPECT_EQ(b->ShownSet(), WMparts_TandTButton::kHover);  // but takes the mouse at the old place
}

TEST_F(WinTest, CursorRequestIsAppliedAtTheEndOfTheStep) {
  class Hand : public StdWin {
   public:
    int Open(WinOpenParam& p) override {
      SetOpenParam(p);
      w_ = h_ = 50;
      return 0;
    }
    // Asks for cursor 3 again on each step the window is active; the request does not last beyond
    // its step, which the end of the test relies on.
    void OnActive(WinInput&) override { cWinMan->SetCursor(3); }
  };
  WinKindSetFactoryForTest(kTestKind, []() -> std::unique_ptr<BaseWin> { return std::make_unique<Hand>(); });
  int32_t h = 0;
  WinOpenParam p;
  p.kind = kTestKind;
  ASSERT_EQ(cWinMan->Open(&h, &p), 0);
  Rest(5, 5);  // no cursor: the request goes nowhere
  Mscsr cursor;
  cMscsr = &cursor;
  Rest(5, 5);
  EXPECT_EQ(cursor.GetType(), 3);
  cWinMan->Delete(h);
  Rest(5, 5, 1);
  EXPECT_EQ(cursor.GetType(), 1);
  cMscsr = nullptr;
}

TEST_F(WinTest, ScreenResetRestoresEveryWindow) {
  TestWin* w = OpenWin();
  WMparts_Sel1Button* b = w->Parts()->Add<WMparts_Sel1Button>(3, 0, 40);
  b->SetImages(cWinMan->GetPartsTex(), 0, 0, 0, 0, 0, 0, 64, 16);
  ASSERT_EQ(b->AllocTextSize(64, 16), 0);
  b->SetText(0, 0, "AB");
  const plat::Texture* t = TPXgetTexture(b->TextTexture());
  ASSERT_NE(t, nullptr);
  const TpxColor clear{0, 0, 0, 0};
  // Wipes the drawn text to imitate a screen reset that loses texture contents. The check below
  // proves the wipe worked, so ink found later must come from a redraw.
  TPXfillRect(b->TextTexture(), 0, 0, 64, 16, &clear);
  EXPECT_EQ(t->Pixel(4, 8), 0u);
  App.ScreenChanged = 1;
  Rest(0, 599, 1);
  App.ScreenChanged = 0;
  int inked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) inked += t->Pixel(x, y) != 0;
  EXPECT_GT(inked, 10);
}

}  // namespace
