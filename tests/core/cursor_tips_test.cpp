// The game-drawn cursor (shapes, hot spots, the pressed arrow) and the tooltips (rest timing, groups,
// owner rules, the line breaking and layout of the tip box).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/env.h"
#include "core/fontset.h"
#include "core/grp_state.h"
#include "core/hit_area.h"
#include "core/owner_hooks.h"
#include "core/pad.h"
#include "core/tips.h"
#include "core/ui_queries.h"
#include "graphics_fixture.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/texture.h"
#include "support/plain_win.h"
#include "windows/win_man.h"

namespace {

// Installs answers for the owners that are not built yet (standing pictures, event pictures).
struct FakeUi {
  static inline int moving = 0, event_picture = 0;
  static inline int32_t parts = 0;
  FakeUi() {
    moving = event_picture = 0;
    gOwnerHooks.any_body_moving = [] { return moving; };
    gOwnerHooks.event_picture_active = [](int slot) { return slot == 1 ? event_picture : 0; };
  }
  ~FakeUi() {
    gOwnerHooks = DefaultOwnerHooks();
    cWinMan = nullptr;
  }
};

class PointerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    plat::Input().Reset();
    EnvSetDefaults();
    GRPstate().active = 1;
    PADinit();
    FakeUi::parts = Texture(512, 512, TpxColor{255, 10, 20, 30}, "winparts");
    sheet.Set(FakeUi::parts);
    cWinMan = &sheet;
    cHitAreaMan = &hits;
    fonts = std::make_unique<FontSet>();
    cFontSet = fonts.get();
  }
  void TearDown() override {
    cFontSet = nullptr;
    fonts.reset();
    cHitAreaMan = nullptr;
    PADrelease();
    plat::Input().Reset();
    GRPstate().active = 0;
    GraphicsTest::TearDown();
  }
  // The cursor position follows the mouse-move messages as they leave the queue.
  void MoveTo(int x, int y) {
    plat::PostMessage(plat::kMsgMouseMove, static_cast<uintptr_t>(static_cast<intptr_t>(x)), y);
    plat::Message m;
    while (plat::PeekMessage(&m)) {
    }
  }
  SprRec* Rec(int32_t sprite) {
    SprRec* r = nullptr;
    EXPECT_EQ(SPRgetPtr(sprite, &r), 0);
    return r;
  }
  int32_t Area(int x, int y, int w, int h) {
    int32_t a = 0;
    EXPECT_EQ(hits.Create(&a), 0);
    hits.AddRect(a, x, y, w, h);
    return a;
  }
  // Runs n frames of input and tips; returns the frame (1-based) in which the tip first showed, or 0.
  int Frames(Tips& tips, int n) {
    for (int i = 1; i <= n; ++i) {
      PADmain();
      cWinMan->Main();  // the hovered window, as in the frame step
      const int before = tips.Shown();
      tips.Main();
      if (!before && tips.Shown()) return i;
    }
    return 0;
  }
  // The tip's text texture must hold exactly these lines drawn in black with the 12-pixel font.
  void ExpectText(const Tips& tips, const std::vector<std::pair<std::string, int>>& lines) {
    const int32_t want = Texture(256, 64, TpxColor{0, 0, 0, 0}, "want");
    const TpxColor black{255, 0, 0, 0};
    for (const auto& [text, y] : lines) ASSERT_EQ(cFontSet->DrawText(want, 2, 0, y, text.c_str(), &black), 0);
    plat::Texture* got = TPXgetTexture(tips.TextTexture());
    plat::Texture* ref = TPXgetTexture(want);
    int ink = 0, differ = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) {
        differ += got->Pixel(x, y) != ref->Pixel(x, y);
        ink += (got->Pixel(x, y) >> 24) != 0;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(ink, 10);
    TPXrelease(want);
  }
  // A window manager that holds only its parts sheet.
  struct Sheet : WinMan {
    void Set(int32_t t) { parts_tex_ = t; }
  } sheet;
  FakeUi ui;
  HitAreaMan hits;
  std::unique_ptr<FontSet> fonts;
};

TEST_F(PointerTest, CursorShapesAndHotSpots) {
  Mscsr cursor;
  SprRec* r = Rec(cursor.Sprite());
  EXPECT_EQ(r->layer, 1);
  EXPECT_EQ(r->part_count, 1);
  EXPECT_EQ(cursor.GetType(), 1);
  EXPECT_EQ(cursor.Part().texture, FakeUi::parts);
  EXPECT_EQ(cursor.Part().src_y, 416);
  EXPECT_EQ(cursor.Part().width, 32);
  EXPECT_EQ(cursor.Part().height, 32);
  const struct {
    int shape, x, y, column;
  } shapes[] = {{1, -3, -2, 0}, {2, -3, -2, 32}, {3, -8, -3, 96}, {4, -8, -3, 64}};
  for (const auto& s : shapes) {
    ASSERT_EQ(cursor.SetType(s.shape), 0);
    EXPECT_EQ(cursor.GetType(), s.shape);
    EXPECT_EQ(cursor.Part().x, s.x);
    EXPECT_EQ(cursor.Part().y, s.y);
    EXPECT_EQ(cursor.Part().src_x, s.column);
  }
  EXPECT_EQ(cursor.SetType(0), 0xFFFF);
  EXPECT_EQ(cursor.SetType(5), 0xFFFF);
  EXPECT_EQ(cursor.GetType(), 4);
  EXPECT_EQ(cursor.Part().src_x, 64);
}

TEST_F(PointerTest, CursorFollowsTheMouseAndShowsThePressedArrow) {
  Mscsr cursor;
  MoveTo(120, 80);
  PADmain();
  cursor.Main();
  EXPECT_EQ(Rec(cursor.Sprite())->x, 120);
  EXPECT_EQ(Rec(cursor.Sprite())->y, 80);
  EXPECT_EQ(cursor.Part().src_x, 0);
  plat::Input().MouseButton(0, true);
  PADmain();
  cursor.Main();
  EXPECT_EQ(cursor.Part().src_x, 32);
  EXPECT_EQ(cursor.GetType(), 1);
  cursor.SetType(3);  // other shapes are not pressed
  cursor.Main();
  EXPECT_EQ(cursor.Part().src_x, 96);
  cursor.SetType(1);
  plat::Input().MouseButton(0, false);
  PADmain();
  cursor.Main();
  EXPECT_EQ(cursor.Part().src_x, 0);

  // Drawn: the picture's top-left is the mouse position plus the hot-spot offset.
  MoveTo(100, 100);
  PADmain();
  cursor.Main();
  Frame();
  EXPECT_EQ(At(97, 98), 0xFF0A141Eu);
  EXPECT_EQ(At(96, 98), 0xFF000000u);
  EXPECT_EQ(At(97, 97), 0xFF000000u);
  EXPECT_EQ(At(128, 129), 0xFF0A141Eu);
  EXPECT_EQ(At(129, 129), 0xFF000000u);
}

TEST_F(PointerTest, TipShowsAfterThirtyFramesOfRest) {
  Tips tips;
  int32_t group = 0;
  ASSERT_EQ(tips.Create(&group, 13), 0);
  EXPECT_EQ(group, 0x590000);
  ASSERT_EQ(tips.AddItem(group, Area(100, 100, 50, 50), "hello"), 0);
  MoveTo(110, 110);
  EXPECT_EQ(Frames(tips, 40), 30);
  SprRec* r = Rec(tips.Sprite());
  EXPECT_EQ(r->visible, 1);
  EXPECT_EQ(r->layer, Tips::kTipLayer);  // above every window, whatever the owner index
  EXPECT_EQ(tips.ShownSlot(), 0);
  // No new search while shown: a group of a lower owner index over the same point does not take over.
  int32_t lower = 0;
  tips.Create(&lower, 2);
  tips.AddItem(lower, Area(100, 100, 50, 50), "other");
  Frames(tips, 10);
  EXPECT_EQ(tips.ShownSlot(), 0);
  int32_t gone = lower;
  tips.Delete(&gone);  // hides the tip
  EXPECT_EQ(Frames(tips, 40), 30);

  // One pixel to the odd coordinate is no move; the next even one starts the wait again.
  MoveTo(111, 111);
  Frames(tips, 1);
  EXPECT_EQ(tips.Shown(), 1);
  MoveTo(112, 111);
  Frames(tips, 1);
  EXPECT_EQ(tips.Shown(), 0);
  EXPECT_EQ(r->visible, 0);
  EXPECT_EQ(Frames(tips, 40), 29);  // the move's frame counted as the first of rest

  // Resting outside every area shows nothing, however long.
  MoveTo(10, 10);
  EXPECT_EQ(Frames(tips, 100), 0);
}

TEST_F(PointerTest, TipLinesAndBoxLayout) {
  Tips tips;
  int32_t group = 0;
  tips.Create(&group, 5);
  const int32_t area = Area(0, 0, 800, 600);
  tips.AddItem(group, area, "abcdefghijklmnopqrst");  // 20 bytes: 18 and 2
  MoveTo(100, 100);
  ASSERT_EQ(Frames(tips, 30), 30);
  ExpectText(tips, {{"abcdefghijklmnopqr", 0}, {"st", 14}});
  const SprPart* p = tips.Parts();
  SprRec* r = Rec(tips.Sprite());
  // W = 108: middle pieces at 5 + 14 i for 14 i < 108, i = 0..7.
  ASSERT_EQ(r->part_count, 8 + 3);
  EXPECT_EQ(p[0].src_x, 320);
  EXPECT_EQ(p[0].width, 5);
  EXPECT_EQ(p[0].height, 28);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(p[1 + i].x, 5 + 14 * i);
    EXPECT_EQ(p[1 + i].src_x, 304);
    EXPECT_EQ(p[1 + i].width, 14);
  }
  EXPECT_EQ(p[9].x, 5 + 14 * 8);
  EXPECT_EQ(p[9].src_x, 325);
  EXPECT_EQ(p[9].width, 6);
  EXPECT_EQ(p[9].texture, FakeUi::parts);
  EXPECT_EQ((std::vector<int>{p[10].x, p[10].y, p[10].src_x, p[10].src_y, p[10].width, p[10].height}),
            (std::vector<int>{6, 1, 0, 0, 108, 28}));
  EXPECT_EQ(p[10].texture, tips.TextTexture());
  EXPECT_EQ(r->x, 100);
  EXPECT_EQ(r->y, 132);

  // The next tip starts from a cleared texture.
  tips.Clear(group);
  tips.AddItem(group, area, "xy");
  MoveTo(300, 300);
  ASSERT_EQ(Frames(tips, 30), 30);
  ExpectText(tips, {{"xy", 0}});
}

TEST_F(PointerTest, OneLineTipAndItsPlaceNearTheEdges) {
  Tips tips;
  int32_t group = 0;
  tips.Create(&group, 5);
  tips.AddItem(group, Area(0, 0, 800, 600), "0123456789");  // W = 60
  const struct {
    int mx, my, upper, x, y;
  } cases[] = {{790, 100, 0, 716, 132}, {100, 560, 0, 100, 552}, {100, 538, 0, 100, 570},
               {100, 540, 0, 100, 532}, {300, 100, 1, 300, 92},  {0, 0, 0, 0, 32}};
  for (const auto& c : cases) {
    tips.SetUpper(group, c.upper);
    MoveTo(c.mx, c.my);
    ASSERT_EQ(Frames(tips, 31), 30) << c.mx << "," << c.my;
    SprRec* r = Rec(tips.Sprite());
    EXPECT_EQ(r->x, c.x) << c.mx << "," << c.my;
    EXPECT_EQ(r->y, c.y) << c.mx << "," << c.my;
    ASSERT_EQ(r->part_count, 8);
    const SprPart* p = tips.Parts();
    EXPECT_EQ(p[0].src_x, 288);
    EXPECT_EQ(p[0].height, 14);
    EXPECT_EQ(p[1].src_x, 272);
    EXPECT_EQ(p[5].x, 5 + 14 * 4);
    EXPECT_EQ(p[6].x, 75);
    EXPECT_EQ(p[6].src_x, 293);
    EXPECT_EQ(p[7].width, 60);
    EXPECT_EQ(p[7].height, 14);
    tips.Hide();
    MoveTo(-100, -100);
    Frames(tips, 1);
  }
}

TEST_F(PointerTest, Big5TextBreaksBetweenCharacters) {
  Tips tips;
  int32_t group = 0;
  tips.Create(&group, 5);
  // One ASCII byte, then two-byte characters: the line passes 18 bytes only by a whole character.
  std::string text = "a" + std::string(B5("一二三四五六七八九十"));
  tips.AddItem(group, Area(0, 0, 800, 600), text.c_str());
  MoveTo(10, 10);
  ASSERT_EQ(Frames(tips, 30), 30);
  ExpectText(tips, {{text.substr(0, 19), 0}, {text.substr(19), 14}});
  EXPECT_EQ(tips.Parts()[Rec(tips.Sprite())->part_count - 1].width, 6 * 19);
}

TEST_F(PointerTest, EveryByteWithBit7StartsAPair) {
  Tips tips;
  int32_t group = 0;
  tips.Create(&group, 5);
  // 0x80 and 0xFF are no Big5 lead bytes, but any byte with bit 7 set takes the next byte with it:
  // the 18th byte here pulls in the 19th, so the first line is 19 bytes wide.
  const std::string text = std::string(17, 'a') + "\x80xyz";
  tips.AddItem(group, Area(0, 0, 800, 600), text.c_str());
  MoveTo(10, 10);
  ASSERT_EQ(Frames(tips, 30), 30);
  const int parts = Rec(tips.Sprite())->part_count;
  EXPECT_EQ(tips.Parts()[parts - 1].width, 6 * 19);
  EXPECT_EQ(tips.Parts()[parts - 1].height, 28);
  EXPECT_EQ(parts, 9 + 3);  // 14 i < 114 for i = 0..8
  // The 63-byte cut keeps such a pair whole too.
  const std::string cut = std::string(62, 'b') + "\xFF" + "c";
  tips.AddItem(group, 0, cut.c_str());
  EXPECT_EQ(std::string(tips.Group(group)->items[1].text), std::string(62, 'b'));
}

TEST_F(PointerTest, GroupsHandlesAndItems) {
  MsgBoxRecorder boxes;
  PopupSwitch = 1;
  Tips tips;
  int32_t a = 0, b = 0;
  ASSERT_EQ(tips.Create(&a, 13), 0);
  EXPECT_EQ(tips.Create(&b, 13), 8);  // owner taken: no message
  EXPECT_EQ(tips.Create(&b, 64), 8);
  EXPECT_EQ(tips.Create(&b, -1), 8);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(tips.AddItem(a, 0, ""), 1);
  EXPECT_EQ(tips.AddItem(a, 0, nullptr), 1);
  EXPECT_EQ(tips.AddItem(0x590005, 0, "x"), 2);
  EXPECT_EQ(tips.AddItem(0x580000, 0, "x"), 2);
  EXPECT_EQ(tips.SetEnable(0x590040, 1), 2);
  EXPECT_EQ(tips.SetUpper(0x590005, 1), 2);
  EXPECT_EQ(tips.Clear(0x590005), 2);
  for (int i = 0; i < 97; ++i) EXPECT_EQ(tips.AddItem(a, 0, "x"), 0);
  EXPECT_EQ(tips.Group(a)->count, 96);
  // Texts are cut to 63 bytes, never in the middle of a character.
  ASSERT_EQ(tips.Clear(a), 0);
  std::string long_text = "a";
  for (int i = 0; i < 40; ++i) long_text += B5("字");
  tips.AddItem(a, 0, long_text.c_str());
  EXPECT_EQ(std::string(tips.Group(a)->items[0].text).size(), 63u);
  long_text = "ab";
  for (int i = 0; i < 40; ++i) long_text += B5("字");
  tips.AddItem(a, 0, long_text.c_str());
  EXPECT_EQ(std::string(tips.Group(a)->items[1].text).size(), 62u);

  int32_t handles[64];
  for (int i = 1; i < 64; ++i) ASSERT_EQ(tips.Create(&handles[i], i == 13 ? 0 : i), 0) << i;
  EXPECT_EQ(handles[1], 0x590001);
  EXPECT_EQ(tips.Create(&b, 63), 8);  // every slot and owner taken
  EXPECT_TRUE(boxes.boxes.empty());
  int32_t d = handles[7];
  ASSERT_EQ(tips.Delete(&d), 0);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(tips.Group(handles[7]), nullptr);
  EXPECT_EQ(tips.Create(&b, 7), 0);  // the owner is free again, in the freed slot
  EXPECT_EQ(b, handles[7]);
  int32_t bad = 0x590040;
  EXPECT_EQ(tips.Delete(&bad), 2);
}

TEST_F(PointerTest, LowestOwnerWinsAndOwnerRulesApply) {
  Tips tips;
  int32_t g40 = 0, g20 = 0, g55 = 0, g31 = 0;
  tips.Create(&g40, 40);
  tips.Create(&g20, 20);
  tips.Create(&g55, 55);
  tips.Create(&g31, 31);
  const int32_t everywhere = Area(0, 0, 800, 600);
  tips.AddItem(g40, everywhere, "forty");
  tips.AddItem(g20, Area(0, 0, 100, 100), "twenty");
  tips.AddItem(g55, everywhere, "fifty-five");
  tips.AddItem(g31, everywhere, "thirty-one");

  // The owner index of the group whose tip shows after a rest at (x, y), or -1.
  auto shown_owner = [&](int x, int y) {
    tips.Hide();
    MoveTo(-50, -50);
    Frames(tips, 1);
    MoveTo(x, y);
    Frames(tips, 30);
    if (!tips.Shown()) return -1;
    EXPECT_EQ(Rec(tips.Sprite())->layer, Tips::kTipLayer);
    return static_cast<int>(tips.Group(0x590000 | tips.ShownSlot())->owner);
  };
  EXPECT_EQ(shown_owner(50, 50), 20);
  EXPECT_EQ(shown_owner(200, 200), 40);  // 31 needs the hovered window to be of kind 2
  int32_t win = OpenPlainWin(5, 150, 150, 100, 100);
  EXPECT_EQ(shown_owner(200, 200), 40) << "a window of kind 5 is not enough";
  cWinMan->Delete(win);
  win = OpenPlainWin(2, 150, 150, 100, 100);
  EXPECT_EQ(shown_owner(200, 200), 31);
  EXPECT_EQ(shown_owner(300, 300), 40) << "kind 2 but not under the mouse";
  cWinMan->Delete(win);
  tips.SetEnable(g40, 0);
  EXPECT_EQ(shown_owner(200, 200), 55);
  FakeUi::moving = 1;  // 55: no tip while a standing picture moves
  EXPECT_EQ(shown_owner(200, 200), -1);
  FakeUi::moving = 0;
  FakeUi::event_picture = 1;
  EXPECT_EQ(shown_owner(200, 200), -1);
  FakeUi::event_picture = 0;
  win = OpenPlainWin(5, 150, 150, 100, 100);  // nor over a window
  EXPECT_EQ(shown_owner(200, 200), -1);
  cWinMan->Delete(win);
  win = OpenPlainWin(5, 150, 150, 100, 100, 1);  // a backmost one too, though it is never hovered
  EXPECT_EQ(shown_owner(200, 200), -1);
  cWinMan->Delete(win);
  EXPECT_EQ(shown_owner(200, 200), 55);

  // Clearing the shown group hides it; clearing another leaves it.
  tips.Clear(g20);
  EXPECT_EQ(tips.Shown(), 1);
  tips.Clear(g55);
  EXPECT_EQ(tips.Shown(), 0);
  EXPECT_EQ(Rec(tips.Sprite())->visible, 0);

  // A deleted hit area never hits.
  int32_t dead = everywhere;
  tips.SetEnable(g40, 1);
  hits.Delete(&dead);
  EXPECT_EQ(shown_owner(200, 200), -1);
}

TEST_F(PointerTest, DeleteHidesTheTip) {
  Tips tips;
  int32_t g = 0, other = 0;
  tips.Create(&g, 3);
  tips.Create(&other, 4);
  tips.AddItem(g, Area(0, 0, 800, 600), "tip");
  MoveTo(20, 20);
  ASSERT_EQ(Frames(tips, 30), 30);
  tips.Delete(&other);  // any group's deletion hides the tip
  EXPECT_EQ(tips.Shown(), 0);
  EXPECT_EQ(Rec(tips.Sprite())->visible, 0);
  EXPECT_EQ(Frames(tips, 30), 30);
}

}  // namespace
