// The parts list and every widget under scripted input: hover, press, click rules, value changes,
// and what the static widgets draw.
#include <gtest/gtest.h>

#include <array>

#include "platform/device_trace.h"
#include "support/tips_mount.h"
#include "win_fixture.h"
#include "windows/win_layout.h"
#include "windows/win_text_texture.h"
#include "windows/wm_image_strip.h"
#include "windows/wm_scroll.h"
#include "windows/wm_text.h"

namespace {

// Drives real widgets in an open test window, one frame at a time, and checks the events they
// report, the state they hold and the pixels they draw. Each test adds parts to the window's list,
// feeds mouse, wheel or key input through Step, Click or Rest, and then reads Events() or the
// widget itself. Input only acts when a frame is stepped, so the number and order of the steps are
// part of what is tested. Pixel checks call Frame() first and compare the screen with texels of
// the shared parts sheet.
class WidgetTest : public WinTest {
 protected:
  // Parts are placed relative to the window, whose corner is at (100, 100): a part at (10, 40) is
  // drawn at (110, 140), so the often used point (115, 145) lies 5 pixels inside it. The mouse is
  // parked at (0, 599), outside the window, so no part starts out pointed at.
  void SetUp() override {
    WinTest::SetUp();
    win = OpenWin(kTestKind, 100, 100, 400, 300);
    Rest(0, 599);
  }
  WMpartsList& Parts() { return *win->Parts(); }
  // The events of the test window's parts since the last call.
  std::vector<TestWin::Event> Events() {
    // Swapping with an empty vector hands the events over and clears the window's list in one go,
    // so each check sees only what happened since the previous call. Events left unread are
    // counted by the next check.
    std::vector<TestWin::Event> e;
    e.swap(win->events);
    return e;
  }
  // Only borrowed: once a test deletes the window through cWinMan this pointer is dead and has to
  // be set to null, as the tooltip test does.
  TestWin* win = nullptr;
};

// A refused part must leave the list as it was, hence the count of 2 after five failed calls. The
// loop then adds 62 strips to the two buttons to reach the limit of 64, where both ways of adding
// must fail: AddPart with 0xFFFF, Add with a null pointer.
TEST_F(WidgetTest, PartsListRefusesFullListsAndUnknownTypes) {
  for (int type : {3, 225, 0, int{kPartMimePart}, int{kPartTexButton}})
    EXPECT_EQ(Parts().AddPart(1, 0, 0, type), 0xFFFF) << type;
  EXPECT_EQ(Parts().Count(), 2);  // the title-bar buttons
  for (int i = Parts().Count(); i < WMpartsList::kMaxParts; ++i)
    ASSERT_EQ(Parts().AddPart(100 + i, 0, 0, kPartImageStrip), 0);
  EXPECT_EQ(Parts().AddPart(999, 0, 0, kPartImageStrip), 0xFFFF);
  EXPECT_EQ(Parts().Add<WMparts_ImageStrip>(999, 0, 0), nullptr);
  EXPECT_EQ(Parts().Count(), 64);
}

// Two parts may share an id. Look-ups return the one added first, while HideById acts on both.
TEST_F(WidgetTest, PartsListLookupsTakeTheFirstMatch) {
  auto* a = Parts().Add<WMparts_ImageButton>(50, 10, 40);
  auto* b = Parts().Add<WMparts_ImageButton>(50, 60, 40);
  WMparts* found = nullptr;
  EXPECT_EQ(Parts().FindPart(50, &found), 0);
  EXPECT_EQ(found, a);
  int x = 0, y = 0;
  EXPECT_EQ(Parts().GetPartPos(50, &x, &y), 0);
  EXPECT_EQ(x, 10);
  // A failed look-up overwrites its outputs: x falls from 10 to 0 and found becomes null, so a
  // caller cannot go on with stale values.
  EXPECT_EQ(Parts().GetPartPos(77, &x, &y), 0xFFFF);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(Parts().FindPart(77, &found), 0xFFFF);
  EXPECT_EQ(found, nullptr);
  Parts().HideById(50, 1);
  EXPECT_FALSE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  // The count is 4 because the two hidden buttons are included along with the two title-bar
  // buttons.
  EXPECT_EQ(Parts().RedrawAll(), 4);
}

// Sides are rounded up to a power of two, with 16 as the least and 1024 as the most, so 1500 is
// cut down to 1024. The drawn piece keeps the size asked for: a 100 x 16 text sits in a 128 x 16
// texture but shows only 100 pixels of it.
TEST_F(WidgetTest, TextTexturesRoundUpToPowersOfTwo) {
  for (auto [in, out] :
       std::vector<std::pair<int, int>>{{1, 16}, {16, 16}, {17, 32}, {100, 128}, {512, 512}, {513, 1024}, {1500, 1024}})
    EXPECT_EQ(WinTextSide(in), out) << in;
  auto* t = Parts().Add<WMparts_StaticText>(60, 0, 40);
  ASSERT_EQ(t->AllocSize(100, 16), 0);
  const plat::Texture* tex = TPXgetTexture(t->Texture());
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 128);
  EXPECT_EQ(tex->Height(), 16);
  EXPECT_EQ(t->Piece().width, 100);
  EXPECT_EQ(t->Piece().height, 16);
}

// Follows one tip through its whole life: made with the part, its hit area moved along with the
// window, shown after the mouse rests, disabled, and removed together with the window.
TEST_F(WidgetTest, TooltipFollowsThePartAndGoesWithIt) {
  TipsMount mount;
  HitAreaMan& hits = mount.hits;
  Tips& tips = mount.tips;
  // The groups the tooltips hold now.
  auto groups = [&] {
    std::vector<const TipsGroup*> out;
    // A group's handle carries the tag in its upper bits and the slot in the lower 16, so trying
    // every slot finds all groups without knowing any handle beforehand.
    for (int slot = 0; slot < Tips::kSlots; ++slot)
      if (const TipsGroup* g = tips.Group(Tips::kTag << 16 | slot)) out.push_back(g);
    return out;
  };
  auto rect = [&](int32_t area) {
    const HitArea* a = hits.Get(area);
    // A missing area, or one without exactly one shape, gives five zeros, which fails the
    // comparison instead of reading through a null pointer.
    if (!a || a->Count() != 1) return std::array<int, 5>{};
    const HitShape& r = a->Shape(0);
    return std::array<int, 5>{r.kind, r.a, r.b, r.c, r.d};
  };
  // Rests the mouse at (x, y) until the tip would show.
  auto rest = [&](int x, int y) {
    for (int i = 0; i < Tips::kRestFrames; ++i) {
      Step(x, y);
      tips.Main();
    }
  };

  auto* b = Parts().Add<WMparts_ImageButton>(70, 40, 50);
  ASSERT_EQ(b->SetTip(13, "tip"), 0);
  ASSERT_EQ(groups().size(), 1u);
  const TipsGroup* g = groups()[0];
  EXPECT_EQ(g->owner, 13);
  ASSERT_EQ(g->count, 1);
  EXPECT_STREQ(g->items[0].text, "tip");
  EXPECT_EQ(g->items[0].hit_area, b->HitArea());
  // The hit area is in screen coordinates: window (100, 100) plus part (40, 50) gives (140, 150).
  // After the window moves to (200, 120) the same part must be at (240, 170).
  EXPECT_EQ(rect(b->HitArea()), (std::array<int, 5>{1, 140, 150, 32, 32}));
  cWinMan->Move(HandleOf(win), 200, 120);
  EXPECT_EQ(rect(b->HitArea()), (std::array<int, 5>{1, 240, 170, 32, 32}));
  rest(150, 160);  // where the part was
  EXPECT_EQ(tips.Shown(), 0);
  rest(250, 180);
  EXPECT_EQ(tips.Shown(), 1);
  // The tip of group 13 draws above its window (layer 4), not under it at layer 13.
  SprRec* tip = nullptr;
  ASSERT_EQ(SPRgetPtr(tips.Sprite(), &tip), 0);
  // Smaller layers are drawn in front, so the tip's layer has to be below the window's depth.
  EXPECT_LT(tip->layer, win->GetDepth());
  Frame();
  const SprPart& corner = tips.Parts()[0];
  EXPECT_EQ(At(tip->x + 1, tip->y + 1), PartsTexel(corner.src_x + 1, corner.src_y + 1));
  EXPECT_EQ(b->ShowTip(0), 0);
  EXPECT_EQ(g->enabled, 0);
  // The area's handle is saved now because the button is gone once the window is deleted, and the
  // handle is still needed to see that the area went too.
  const int32_t area = b->HitArea();
  cWinMan->Delete(HandleOf(win));
  win = nullptr;
  EXPECT_TRUE(groups().empty());
  EXPECT_EQ(hits.Get(area), nullptr);
  EXPECT_EQ(tips.Shown(), 0);
}

// No TipsMount is made here, so every tip call must report 0xFFFF and the button must still work
// as a part without one.
TEST_F(WidgetTest, PartsGoWithoutTooltipsWhileThereIsNoTooltipService) {
  auto* b = Parts().Add<WMparts_ImageButton>(70, 40, 50);
  EXPECT_EQ(b->SetTip(13, "tip"), 0xFFFF);
  EXPECT_EQ(b->ShowTip(1), 0xFFFF);
  EXPECT_EQ(b->SetTipAbove(1), 0xFFFF);
}

TEST_F(WidgetTest, CloseButtonNeedsPressAndReleaseInside) {
  // The close button begins 32 pixels left of the window's right edge, at x 468. The extra 8 puts
  // the mouse at (476, 108), well inside it.
  const int cx = 100 + 400 - 32 + 8, cy = 108;
  auto* close = Parts().Find<WMparts_CloseButton>(TestWin::kCloseId);
  Step(cx, cy);
  EXPECT_EQ(close->Shown(), WMparts_TitleButton::kHover);
  Step(cx, cy, kPadMouseLeft);
  EXPECT_EQ(close->Shown(), WMparts_TitleButton::kPressed);
  // Leaving the button drops the press even though the mouse button stays down, so coming back and
  // releasing there must not close the window.
  Step(cx - 100, cy, kPadMouseLeft);  // slide off
  EXPECT_EQ(close->Shown(), WMparts_TitleButton::kNormal);
  Step(cx, cy, kPadMouseLeft);  // and back in: the press was forgotten
  Step(cx, cy, 0);
  EXPECT_TRUE(Events().empty());
  Click(cx, cy);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].event, kPartEvClose);
  Frame();
  EXPECT_EQ(At(cx, cy), PartsTexel(176 + 8, 352 + 8));  // still the pressed image after the click frame
}

// Opening the second window puts the first one behind it. Its close button then ignores hovering,
// but a click is not wasted on raising the window: it also reports the close.
TEST_F(WidgetTest, TitleButtonsOfABackWindowShowNothingUntilRaised) {
  TestWin* other = OpenWin(kMultiKind, 600, 0, 150, 100);
  Rest(0, 599);
  auto* close = Parts().Find<WMparts_CloseButton>(TestWin::kCloseId);
  const int cx = 100 + 400 - 32 + 8, cy = 108;
  Step(cx, cy);
  EXPECT_EQ(close->Shown(), WMparts_TitleButton::kNormal);
  // The first click raises the window, and the same press and release then count.
  Click(cx, cy);
  EXPECT_EQ(cWinMan->Front(), HandleOf(win));
  ASSERT_EQ(Events().size(), 1u);
  EXPECT_NE(other, nullptr);
}

TEST_F(WidgetTest, FoldButtonOfAWindowThatCannotFoldIsDisabled) {
  class NoFold : public TestWin {
   public:
    int Open(WinOpenParam& p) override {
      TestWin::Open(p);
      // Cleared after TestWin::Open has run, so that a value set in there cannot win.
      can_fold_ = 0;
      return 0;
    }
  };
  WinKindSetFactoryForTest(kMultiKind, []() -> std::unique_ptr<BaseWin> { return std::make_unique<NoFold>(); });
  TestWin* w = OpenWin(kMultiKind, 0, 400, 200, 100);
  Rest(0, 599);
  auto* fold = w->Parts()->Find<WMparts_FoldButton>(TestWin::kFoldId);
  // The fold button starts 64 pixels left of the right edge, beside the close button: 200 - 64 + 8
  // = 144 is 8 pixels into it.
  Click(200 - 64 + 8, 408);
  Rest(0, 599);
  EXPECT_EQ(fold->Shown(), WMparts_TitleButton::kDisabled);
  EXPECT_TRUE(w->events.empty());
  EXPECT_EQ(w->IsFolded(), 0);
}

// A 32 x 32 piece of the parts sheet at source (sx, sy), drawn at the part's own corner.
SprPart Img(int sx, int sy) { return {0, 0, cWinMan->GetPartsTex(), sx, sy, 32, 32}; }

// The press frame only changes the image; the event comes one frame later, whether or not the
// mouse button is still held. The event's value is the part's id and its detail is 1 for a left
// click.
TEST_F(WidgetTest, ImageButtonClicksInTheFrameAfterThePress) {
  auto* b = Parts().Add<WMparts_ImageButton>(20, 10, 40);
  b->SetNormalImage(Img(0, 200));
  b->SetPressedImage(Img(32, 200));
  b->SetDisabledImage(Img(64, 200));
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kNormal);
  Step(115, 145);
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kHover);
  Step(115, 145, kPadMouseLeft);
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kPressed);
  EXPECT_TRUE(Events().empty());
  Step(115, 145, kPadMouseLeft);  // still held: this is the click
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].event, kPartEvClick);
  EXPECT_EQ(e[0].value, 20);
  EXPECT_EQ(e[0].detail, 1);
  // Ten more held frames and the release must add nothing: without the repeat flag one press gives
  // one click.
  for (int i = 0; i < 10; ++i) Step(115, 145, kPadMouseLeft);
  Step(115, 145);
  EXPECT_TRUE(Events().empty());
  b->SetEnable(0);
  Step(115, 145);
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kDisabled);
  Frame();
  EXPECT_EQ(At(115, 145), PartsTexel(64 + 5, 200 + 5));
}

// Each round uses its own button, 40 pixels apart, and ends with a released frame so that the
// second button starts from a fresh press. The 23 clicks are the one from frame 1 plus 22 from
// frames 34 to 118 in steps of 4, since (118 - 34) / 4 + 1 = 22.
TEST_F(WidgetTest, ImageButtonRepeatsWhileHeldOnlyWithTheRepeatFlag) {
  for (int repeat : {0, 1}) {
    SCOPED_TRACE(repeat);
    auto* b = Parts().Add<WMparts_ImageButton>(21 + repeat, 10 + 40 * repeat, 40);
    b->SetRepeat(repeat);
    const int x = 115 + 40 * repeat;
    for (int f = 0; f < 120; ++f) Step(x, 145, kPadMouseLeft);  // two seconds
    Step(x, 145);
    // Triggers in frames 1, 34, 38, ... 118: each click lands the frame after.
    EXPECT_EQ(Events().size(), repeat ? 23u : 1u);
  }
}

// The first click latches the button, so the second round reports nothing. Unlatch makes it
// clickable again. The latch state tells whether a click or a call to Latch set it.
TEST_F(WidgetTest, StickyImageButtonLatchesUntilUnlatched) {
  auto* b = Parts().Add<WMparts_ImageButton>(20, 10, 40);
  b->SetSticky(1);
  for (int round = 0; round < 2; ++round) {
    Click(115, 145);
    Step(115, 145);
  }
  EXPECT_EQ(Events().size(), 1u);
  EXPECT_EQ(b->LatchState(), WMparts_ImageButton::kLatchedByClick);
  b->Unlatch();
  Step(115, 145, kPadMouseLeft);
  Step(115, 145, kPadMouseLeft);
  EXPECT_EQ(Events().size(), 1u);
  b->Latch();
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kPressed);
  EXPECT_EQ(b->LatchState(), WMparts_ImageButton::kLatchedByCall);
}

// A window behind a modal one still takes clicks on its image buttons, but shows no hover, sends
// no hover report and is not raised: the modal window is still in front after the click.
TEST_F(WidgetTest, ImageButtonBehindAModalWindowClicksWithoutHover) {
  auto* b = Parts().Add<WMparts_ImageButton>(20, 10, 40);
  b->SetHoverReport(1);
  WinOpenParam p;
  p.kind = kMultiKind;
  p.x = 600;
  p.width = p.height = 100;
  p.modal = 1;
  int32_t h = 0;
  ASSERT_EQ(cWinMan->Open(&h, &p), 0);
  Rest(0, 599);
  Step(115, 145);
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kNormal);
  EXPECT_TRUE(Events().empty());  // no hover report either
  Step(115, 145, kPadMouseLeft);
  Step(115, 145, kPadMouseLeft);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].event, kPartEvClick);
  EXPECT_EQ(cWinMan->Front(), h);
  // With the ignore-front flag it hovers and reports hovering there too.
  b->SetIgnoreFront(1);
  Step(115, 145);
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kHover);
  e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].event, kPartEvHover);
}

// The same right press and release is tried twice, and only counts once the flag is set. Detail 2
// tells it from a left click's 1.
TEST_F(WidgetTest, ImageButtonRightClickNeedsTheFlag) {
  auto* b = Parts().Add<WMparts_ImageButton>(20, 10, 40);
  Step(115, 145, kPadMouseRight);
  Step(115, 145);
  EXPECT_TRUE(Events().empty());
  b->SetRightClick(1);
  Step(115, 145, kPadMouseRight);
  Step(115, 145);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].detail, 2);
}

// The three backgrounds are 128 x 24 each and lie below one another in the sheet, at y 224, 248
// and 272. The text is set last, after its surface has been allocated.
WMparts_Sel1Button* MakeSel1(WMpartsList& parts, int id, int x, int y) {
  auto* b = parts.Add<WMparts_Sel1Button>(id, x, y);
  b->SetImages(cWinMan->GetPartsTex(), 184, 224, 184, 248, 184, 272, 128, 24);
  b->AllocTextSize(128, 16);
  b->SetText(0, 0, "OK");
  return b;
}

// State goes from 0 (waiting for all mouse buttons to be up) to 1 (armed) to 255 (clicked). The
// wait keeps a press that began before the button existed from choosing it. After the click it
// stays in the pressed look and takes no further clicks.
TEST_F(WidgetTest, Sel1ButtonWaitsForButtonsUpThenClicksOnAnyReleaseOverIt) {
  Step(0, 599, kPadMouseLeft);  // held while the button is made
  auto* b = MakeSel1(Parts(), 30, 10, 40);
  // The text is centred by its own size, not that of its surface: two characters are 16 pixels
  // wide, giving x 56 and y 4.
  EXPECT_EQ(b->Piece(1).x, (128 - 16) / 2);
  EXPECT_EQ(b->Piece(1).y, (24 - 16) / 2);
  Step(115, 145, kPadMouseLeft);
  Step(115, 145, 0);  // the release of a press made before: still waiting
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(b->State(), 0);
  Step(115, 145);  // all buttons up: armed
  EXPECT_EQ(b->State(), 1);
  Step(115, 145);
  EXPECT_EQ(b->ShownBackground(), WMparts_Sel1Button::kHover);
  Step(5, 5, kPadMouseLeft);  // pressed elsewhere
  Step(115, 145, kPadMouseLeft);
  Step(115, 145, 0);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].value, 30);
  EXPECT_EQ(b->State(), 255);
  Click(115, 145);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(b->ShownBackground(), WMparts_Sel1Button::kPressed);
}

// With the check lock on, the checked button is the one treated as pointed at, and the mouse is
// ignored. Space shows it pressed while held and clicks on the release.
TEST_F(WidgetTest, Sel1ButtonsInKeyModeFollowTheFocusAndSpace) {
  auto* a = MakeSel1(Parts(), 31, 10, 40);
  auto* b = MakeSel1(Parts(), 32, 10, 70);
  for (auto* x : {a, b}) x->SetCheckLock(1);
  b->SetChecked(1);
  Step(115, 145);  // arm
  Step(115, 145);  // the mouse over a does not point at it
  EXPECT_EQ(a->ShownBackground(), WMparts_Sel1Button::kNormal);
  EXPECT_EQ(b->ShownBackground(), WMparts_Sel1Button::kHover);
  EXPECT_TRUE(Events().empty());
  Step(300, 400, 0, 0, {plat::kKeySpace});
  Step(300, 400, 0, 0, {plat::kKeySpace});
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(b->ShownBackground(), WMparts_Sel1Button::kPressed);
  Step(300, 400);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].value, 32);
}

// The frame is a 16-pixel left end, up to 128 pixels of middle, a second middle piece for the
// rest, and a 16-pixel right end. Width 300 gives 16 + 128 + 140 + 16. Width 128 leaves only 96
// for the middle, so the second piece has no width.
TEST_F(WidgetTest, TandTFrameWidths) {
  auto* b = Parts().Add<WMparts_TandTButton>(40, 0, 40);
  b->SetSize(300, 28);
  b->BuildFrame();
  EXPECT_EQ(b->Piece(1).width, 128);
  EXPECT_EQ(b->Piece(2).x, 144);
  EXPECT_EQ(b->Piece(2).width, 140);
  EXPECT_EQ(b->Piece(2).height, 28);
  EXPECT_EQ(b->Piece(3).x, 284);
  b->SetSize(128, 28);
  b->BuildFrame();
  EXPECT_EQ(b->Piece(1).width, 96);
  EXPECT_EQ(b->Piece(2).width, 0);
  EXPECT_EQ(b->Piece(3).x, 112);
  Frame();
  EXPECT_EQ(At(100 + 2, 140 + 3), PartsTexel(352 + 2, 272 + 3));
  EXPECT_EQ(At(100 + 16 + 5, 140 + 3), PartsTexel(368 + 5, 272 + 3));
  EXPECT_EQ(At(100 + 112 + 4, 140 + 3), PartsTexel(496 + 4, 272 + 3));
  SprPart one[1] = {{0, 0, 0, 0, 0, 8, 8}};
  EXPECT_EQ(b->SetHoverImages(3, one), 0xFFFF);
  EXPECT_EQ(b->SetHoverImages(1, one), 0);
}

// A left click moves the state to 255 and keeps it there. A right click, if allowed, reports
// detail 2 and puts the state back to 1, after which the button hovers again.
TEST_F(WidgetTest, TandTLeftClickSelectsAndRightClickDeselects) {
  auto* b = Parts().Add<WMparts_TandTButton>(41, 10, 40);
  Step(115, 145);
  Step(115, 145);
  EXPECT_EQ(b->ShownSet(), WMparts_TandTButton::kHover);
  Step(115, 145, kPadMouseLeft);
  EXPECT_EQ(b->ShownSet(), WMparts_TandTButton::kPressed);
  Step(115, 145, 0);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].detail, 1);
  EXPECT_EQ(b->State(), 255);
  // Without right clicks a right click leaves it selected.
  Step(115, 145, kPadMouseRight);
  Step(115, 145);
  EXPECT_EQ(b->State(), 255);
  b->SetRightClick(1);
  Step(115, 145, kPadMouseRight);
  Step(115, 145);
  e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].detail, 2);
  EXPECT_EQ(b->State(), 1);
  Step(115, 145);
  EXPECT_EQ(b->ShownSet(), WMparts_TandTButton::kHover);
}

// What counts is a frame with the mouse button held over the part, not where the press began. A
// release with no such frame before it does nothing.
TEST_F(WidgetTest, TandTNeedsThePressInside) {
  auto* b = Parts().Add<WMparts_TandTButton>(42, 10, 40);
  Rest(5, 5);
  Step(5, 5, kPadMouseLeft);
  Step(115, 145, kPadMouseLeft);  // slid in while held: that arms it
  Step(115, 145, 0);
  EXPECT_EQ(Events().size(), 1u);
  // The click above left the button selected, so it is armed again by hand. Otherwise the silence
  // checked next would prove nothing.
  b->SetState(1);
  Step(5, 5, kPadMouseLeft);
  Step(115, 145, 0);  // released over it without a press there
  EXPECT_TRUE(Events().empty());
}

// Counts pixels whose alpha is not zero in the top 16 rows, from x0 up to but not including x1.
// The texture must exist, be at least 16 rows high and reach x1, as nothing here checks it.
int Inked(int32_t texture, int x0, int x1) {
  const plat::Texture* t = TPXgetTexture(texture);
  int n = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = x0; x < x1; ++x) n += t->Pixel(x, y) >> 24 ? 1 : 0;
  return n;
}

// Characters are 8 pixels wide, so "III" takes columns 0 to 23 and "--" at 40 takes 40 to 55.
// SetText adds to what is there, and Fill(nullptr) wipes the surface to transparent.
TEST_F(WidgetTest, StaticTextOverlaysUntilFilled) {
  auto* t = Parts().Add<WMparts_StaticText>(60, 10, 40);
  ASSERT_EQ(t->AllocSize(100, 16), 0);
  t->SetText(0, 0, "III");
  const int first = Inked(t->Texture(), 0, 24);
  EXPECT_GT(first, 0);
  t->SetText(40, 0, "--");
  EXPECT_EQ(Inked(t->Texture(), 0, 24), first);  // the first text stays
  EXPECT_GT(Inked(t->Texture(), 40, 56), 0);
  t->Fill(nullptr);
  EXPECT_EQ(Inked(t->Texture(), 0, 100), 0);
  const TpxColor red{255, 255, 0, 0};
  t->Fill(&red);
  Frame();
  EXPECT_EQ(At(110 + 99, 140 + 15), 0xFFFF0000u);
  // The window body starts 32 rows below the window's top and is taken from sheet row 100 on. This
  // pixel is at (110, 55) in the window, hence row 100 + 55 - 32 = 123.
  EXPECT_EQ(At(110 + 100, 140 + 15), PartsTexel(110, 100 + 23));  // shown 100 wide of 128: the body
}

// AllocSize has to come first, as it makes the five 96 x 16 rows that SetLine fills.
WMparts_Selector* MakeSelector(WMpartsList& parts, int selected) {
  auto* s = parts.Add<WMparts_Selector>(70, 20, 120);
  s->AllocSize(96, 16, 5);
  for (int i = 0; i < 5; ++i) s->SetLine(i, 0, 0, "row");
  s->Select(selected);
  return s;
}

// The open list is shifted so that the selected row stays where the closed box was: with row 2
// selected and rows 16 high, the top moves up by 32, from 120 to 88. The list goes one layer
// forward while open, and both changes are undone on closing.
TEST_F(WidgetTest, SelectorOpensAroundTheSelectedRow) {
  auto* s = MakeSelector(Parts(), 2);
  const int x = 130, y = 100 + 120 + 4;
  Step(x, y, kPadMouseLeft);
  Step(x, y, kPadMouseLeft);
  ASSERT_TRUE(s->IsOpen());
  EXPECT_EQ(s->Y(), 120 - 32);
  EXPECT_EQ(s->Height(), 80);
  EXPECT_EQ(s->Sprite().Layer(), win->GetDepth() - 1);
  int n = 0;
  const SprPart* p = s->DrawnPieces(&n);
  // Each of the five rows has two pieces, so row i starts at index 2 * i: p[4] belongs to row 2
  // and p[6] to row 3. Their y counts from the selected row, from -32 to 32.
  ASSERT_EQ(n, 10);
  EXPECT_EQ(p[0].y, -32);
  EXPECT_EQ(p[9].y, 32);
  Step(x, y + 16, kPadMouseLeft);  // row 3 under the mouse shows the cursor
  EXPECT_EQ(p[6].src_x, 352);
  EXPECT_EQ(p[4].src_x, 192);
  Step(x + 300, y, 0);  // released outside: closes, nothing picked
  EXPECT_FALSE(s->IsOpen());
  EXPECT_TRUE(Events().empty());
  int sel = -1;
  s->GetSelected(&sel);
  EXPECT_EQ(sel, 2);
  EXPECT_EQ(s->Y(), 120);
  EXPECT_EQ(s->Sprite().Layer(), win->GetDepth());
}

// Picking the row that is already selected closes the list without an event. Only the move from
// row 2 to row 4 is reported, with the selector's id as the value.
TEST_F(WidgetTest, SelectorPicksOnTheReleaseAndReportsOnlyAChange) {
  auto* s = MakeSelector(Parts(), 2);
  const int x = 130, y = 100 + 120 + 4;
  // A quick click opens it on the release; the next release picks.
  Step(x, y);
  Click(x, y);
  ASSERT_TRUE(s->IsOpen());
  Click(x, y);  // the selected row again
  EXPECT_FALSE(s->IsOpen());
  EXPECT_TRUE(Events().empty());
  Step(x, y);
  Click(x, y);
  Click(x, y + 32);  // two rows down
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].value, 70);
  int sel = -1;
  s->GetSelected(&sel);
  EXPECT_EQ(sel, 4);
}

// SetPos returns 1 only if the value changed, and cuts 500 to the maximum of 100. The event's
// detail names the phase: 1 for the press, 2 for a drag, 3 for the release and 0 for leaving.
TEST_F(WidgetTest, SliderThumbEventsAndLeaving) {
  auto* s = Parts().Add<WMparts_Slider>(80, 50, 60);
  EXPECT_EQ(s->SetPos(50), 1);
  // Position 50 of 100 puts the thumb at 136, so its full travel is 272. The mouse holds it 8
  // pixels from its left edge, which is why a press 144 pixels in gives 50 below.
  EXPECT_EQ(s->Thumb().x, 136);
  EXPECT_EQ(s->SetPos(50), 0);
  EXPECT_EQ(s->SetPos(500), 1);
  EXPECT_EQ(s->Position(), 100);
  s->SetPos(0);
  const int y = 100 + 60 + 8, x0 = 100 + 50;
  Step(x0 + 144, y);  // pointed, no event
  EXPECT_TRUE(Events().empty());
  Step(x0 + 144, y, kPadMouseLeft);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].detail, 1);
  EXPECT_EQ(s->Position(), 50);
  Step(x0 + 288 - 1, y, kPadMouseLeft);
  e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].detail, 2);
  EXPECT_EQ(s->Position(), 100);
  Step(x0 + 288 - 1, y, 0);  // released over it
  e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].detail, 3);
  Step(x0 + 400, y);  // leaves: the value once more
  e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].detail, 0);
  Step(x0 + 400, y);
  EXPECT_TRUE(Events().empty());
  s->SetRange(10, 10);
  EXPECT_EQ(s->Position(), 100);  // a bad range changes nothing but the maximum
}

// The two 16-pixel arrows leave 384 - 32 = 352 for the track, tiled as five pieces of 64 and one
// of 32. A length of 96 leaves exactly one piece. A length of 1000 would need 16, so the count is
// cut to the limit and the trace reports 13.
TEST_F(WidgetTest, ScrollBarPiecesByLength) {
  auto* b = Parts().Add<WMparts_ScrollBar>(90, 360, 40);
  EXPECT_EQ(b->Segments(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b->Piece(i).height, 64);
  EXPECT_EQ(b->Piece(5).height, 32);
  EXPECT_EQ(b->DownArrow().y, 384 - 16);
  b->SetLength(96);
  EXPECT_EQ(b->Segments(), 1);
  EXPECT_EQ(b->Piece(0).height, 64);
  EXPECT_EQ(b->DownArrow().y, 80);
  b->SetLength(1000);
  EXPECT_EQ(b->Segments(), WMparts_ScrollBar::kMaxSegments);
  EXPECT_EQ(b->Sprite().Rec()->part_count, 16);
  EXPECT_EQ(plat::TraceLog().back(), "iBaseSatCnt=13\n");
}

// A range with nothing to scroll hides and disables the bar, and a real one brings it back. The
// thumb travels 320 pixels below the upper arrow, 32 for each of the ten steps. ScrollBy returns 0
// when already at the end.
TEST_F(WidgetTest, ScrollBarRangeShowsAndHides) {
  auto* b = Parts().Add<WMparts_ScrollBar>(90, 360, 40);
  b->SetRange(0, 0);
  EXPECT_FALSE(b->Sprite().Shown());
  EXPECT_FALSE(b->Enabled());
  b->SetRange(0, 10);
  EXPECT_TRUE(b->Sprite().Shown());
  EXPECT_EQ(b->Position(), 0);
  EXPECT_EQ(b->ThumbPiece().y, 16);
  b->SetPos(10);
  EXPECT_EQ(b->ThumbPiece().y, 16 + 320);
  EXPECT_EQ(b->ScrollBy(3), 0);
  EXPECT_EQ(b->ScrollBack(3), 1);
  EXPECT_EQ(b->Position(), 7);
}

// The arrow acts on the press, the track on the release, and the thumb while it is dragged. The
// positions build on each other: the arrow gives 1, then a page of 4 gives 5.
TEST_F(WidgetTest, ScrollBarArrowsTrackAndThumb) {
  auto* b = Parts().Add<WMparts_ScrollBar>(90, 360, 40);
  b->SetRange(0, 10);
  b->SetPage(4);
  const int bx = 100 + 360 + 8, top = 100 + 40;
  Step(bx, top + 384 - 8);  // over the down arrow
  EXPECT_EQ(b->DownArrow().src_y, 368 + 16);
  Step(bx, top + 384 - 8, kPadMouseLeft);
  EXPECT_EQ(b->DownArrow().src_y, 368 + 32);
  auto e = Events();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].event, kPartEvScroll);
  EXPECT_EQ(e[0].value, 1);
  Step(bx, top + 384 - 8, 0);
  Step(bx, top + 300, kPadMouseLeft);  // the track below the thumb: one page on the release
  EXPECT_TRUE(Events().empty());
  Step(bx, top + 300, 0);
  EXPECT_EQ(b->Position(), 5);
  // Drag the thumb to the top.
  const int ty = top + b->ThumbPiece().y + 4;
  Step(bx, ty, kPadMouseLeft);
  // This is above the top of the thumb's travel at 16, so the position stops at 0.
  Step(bx, top + 10, kPadMouseLeft);
  EXPECT_EQ(b->Position(), 0);
  Step(bx, top + 10, 0);
  Step(bx, top + 200, kPadMouseLeft);  // no drag without a press on the thumb
  EXPECT_EQ(b->Position(), 0);
}

// The wheel reaches every visible bar with a range, wherever the mouse is and whichever window is
// in front. A frame without wheel input is needed between two turns for the second to count.
TEST_F(WidgetTest, WheelScrollsTheBarsOfEveryWindow) {
  auto* b = Parts().Add<WMparts_ScrollBar>(90, 360, 40);
  b->SetRange(0, 10);
  TestWin* other = OpenWin(kMultiKind, 0, 0, 150, 100);
  auto* c = other->Parts()->Add<WMparts_ScrollBar>(91, 0, 32);
  c->SetRange(0, 10);
  Rest(700, 10);
  ASSERT_EQ(cWinMan->Front(), HandleOf(other));
  Step(700, 10, 0, -1);  // toward the user, over neither window
  EXPECT_EQ(b->Position(), 1);
  EXPECT_EQ(c->Position(), 1);
  Step(700, 10, 0, -1);  // held wheel bits count once
  EXPECT_EQ(b->Position(), 1);
  Step(700, 10);
  Step(700, 10, 0, +1);
  EXPECT_EQ(b->Position(), 0);
  c->SetRange(0, 0);  // a hidden bar does not scroll
  Step(700, 10);
  Step(700, 10, 0, -1);
  EXPECT_EQ(c->Position(), 0);
  EXPECT_EQ(b->Position(), 1);
}

// Until SetCellCount has made the cells there is no sprite, and the calls that touch cells fail,
// but hiding and position are kept and applied later. That is why the cells are drawn from (120,
// 300) and not from the first place at x 110.
TEST_F(WidgetTest, ImageStripDrawsItsCells) {
  auto* s = Parts().Add<WMparts_ImageStrip>(95, 10, 200);
  EXPECT_EQ(s->SetCellCount(0), 0xFFFF);
  EXPECT_EQ(s->ClearCells(), 0xFFFF);
  EXPECT_EQ(s->SetCell(0, SprPart{}), 0xFFFF);
  s->SetHidden(1);
  s->SetPos(20, 200);  // remembered while there is no sprite
  ASSERT_EQ(s->SetCellCount(2), 0);
  EXPECT_FALSE(s->Sprite().Shown());
  s->SetHidden(0);
  const int32_t tex = cWinMan->GetPartsTex();
  EXPECT_EQ(s->SetCell(0, {0, 0, tex, 10, 20, 40, 8}), 0);
  EXPECT_EQ(s->SetCell(1, {50, 0, tex, 300, 310, 40, 8}), 0);
  EXPECT_EQ(s->SetCell(2, SprPart{}), 0xFFFF);
  // A negative size leaves that side alone: the width becomes 10 and the height stays 8.
  EXPECT_EQ(s->SetCellSize(1, 10, -1), 0);
  EXPECT_EQ(s->Cell(1)->height, 8);
  EXPECT_EQ(s->SetCellSize(5, 1, 1), 0xFFFF);
  Frame();
  EXPECT_EQ(At(120 + 3, 300 + 2), PartsTexel(13, 22));
  EXPECT_EQ(At(120 + 50 + 9, 300 + 2), PartsTexel(309, 312));
  EXPECT_EQ(At(120 + 50 + 10, 300 + 2), PartsTexel(80, 100 + 170));  // the shortened cell: the body
  s->ClearCells();
  Frame();
  EXPECT_EQ(At(120 + 3, 300 + 2), PartsTexel(23, 100 + 170));
}

}  // namespace

namespace {

// The row with the unknown type 3 is skipped without stopping the build, so four rows give three
// parts and the last one is still made.
TEST_F(WidgetTest, LayoutTablesBuildTheirParts) {
  const WinPartSpec layout[] = {
      {.id = 101,
       .type = kPartImageButton,
       .x = 10,
       .y = 40,
       .nx = 0,
       .ny = 200,
       .hx = 32,
       .hy = 200,
       .dx = 64,
       .dy = 200},
      {.id = 102,
       .type = kPartSel1Button,
       .x = 10,
       .y = 80,
       .w = 96,
       .h = 24,
       .nx = 184,
       .ny = 224,
       .hx = 184,
       .hy = 248},
      {.id = 103, .type = 3, .x = 0, .y = 0},
      {.id = 104, .type = kPartTandTButton, .x = 10, .y = 120, .w = 300, .h = 28},
  };
  EXPECT_EQ(WinBuildParts(Parts(), layout), 3);
  auto* b = Parts().Find<WMparts_ImageButton>(101);
  ASSERT_NE(b, nullptr);
  Step(115, 145);
  EXPECT_EQ(b->ShownImage(), WMparts_ImageButton::kHover);
  auto* s = Parts().Find<WMparts_Sel1Button>(102);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Width(), 96);
  // The table's size also builds the frame: width 300 leaves 140 for the second middle piece, as
  // when BuildFrame is called by hand.
  EXPECT_EQ(Parts().Find<WMparts_TandTButton>(104)->Piece(2).width, 140);
  Frame();
  EXPECT_EQ(At(112, 142), PartsTexel(32 + 2, 202));   // the hover image
  EXPECT_EQ(At(112, 182), PartsTexel(184 + 2, 226));  // the one-line button's normal background
}

}  // namespace
