// The room: its pictures at a few dates and bands drawn into the back buffer, month, band and
// school-stage changes frozen and live, fades, the poster rule, the hot spots at their edges and the
// clicks on the daughter through the window manager.
#include "model/room.h"

#include <gtest/gtest.h>

#include "core/mime.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "model/moe.h"
#include "model/room_parts.h"
#include "model/shumi.h"
#include "room_fixture.h"

namespace {

// The first date of a term, found through the calendar's own rule.
void DateOfTerm(int term, int* y, int* m, int* d) {
  for (int i = Calendar::GetDayIndex(2001, 4, 8);; ++i) {
    Calendar::DayIndexToDate(i, y, m, d);
    if (Calendar::GetTermOf(*y, *m, *d) == term) return;
  }
}

std::string TextureName(int32_t handle) {
  int index = -1;
  if (TPXcheckHandle(handle, &index) != 0) return "";
  return TPXgetRec(index)->name;
}

class RoomViewTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    cCalendar->SetDate(2001, 4, 9);
    cCalendar->SetHour(10);
  }
  void Step(int frames = 1, int x = 400, int y = 300, int buttons = 0) {
    for (int i = 0; i < frames; ++i) Frame([&] { room.Step(); }, x, y, buttons);
  }
  // Builds the room and makes it live, as the room scene's activation does.
  void Live() {
    Step();
    room.SetActive(1);
    Step(2);
  }
  std::string WindowTexture() {
    Mime* m = nullptr;
    cMimeCtrl->GetMime(room.Window()->Current(), &m);
    return m ? TextureName(m->GetTexture()) : "";
  }
  SprRec* Rec(int32_t sprite) {
    SprRec* r = nullptr;
    SPRgetPtr(sprite, &r);
    return r;
  }
  Room room;
};

TEST_F(RoomViewTest, TheFirstStepBuildsAFrozenRoom) {
  EXPECT_EQ(room.State(), 0);
  Step();
  EXPECT_EQ(room.State(), 256);
  EXPECT_EQ(room.Live(), 0);
  EXPECT_EQ(room.Month(), 4);
  EXPECT_EQ(room.Band(), 2);
  const auto& p = room.Parts();
  EXPECT_EQ(p[0].width, 800);
  EXPECT_EQ(p[0].height, 512);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(p[size_t(k) + 1].x, 224 * k);
    EXPECT_EQ(p[size_t(k) + 1].y, 512);
    EXPECT_EQ(p[size_t(k) + 1].src_x, 800);
    EXPECT_EQ(p[size_t(k) + 1].src_y, 88 * k);
    EXPECT_EQ(p[size_t(k) + 1].width, 224);
    EXPECT_EQ(p[size_t(k) + 1].height, 88);
  }
  EXPECT_EQ(TextureName(room.Texture()), "room\\room0.bm");
  EXPECT_EQ(Rec(room.Sprite())->layer, 196);
  EXPECT_FALSE(Rec(room.Sprite())->visible);
  EXPECT_EQ(room.Figure()->State(), 2048);  // halted while frozen, its first motion kept for later
  Draw();
  EXPECT_NE(At(700, 400), RoomTexel(kTagRoom0, 700, 400));  // nothing of the frozen room is drawn
  EXPECT_TRUE(boxes.boxes.empty());
}

struct SceneCase {
  int month, day, hour;
  int cell_x, cell_y;  // the view outside
  char letter;         // the window animation
};

TEST_F(RoomViewTest, FrameDumpsFollowTheMonthAndTheTimeBand) {
  const SceneCase cases[] = {
      {4, 9, 10, 0, 0, 'a'},       // spring day (band 2)
      {4, 9, 7, 0, 0, 'a'},        // the morning counts as day
      {7, 16, 12, 288, 0, 'a'},    // summer day
      {10, 15, 12, 576, 0, 'a'},   // autumn day
      {12, 17, 12, 0, 240, 'a'},   // winter day
      {7, 16, 17, 288, 240, 'b'},  // evening
      {7, 16, 21, 576, 240, 'c'},  // night
  };
  Live();
  room.UpdatePosters(1);
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << " " << c.hour << ":00");
    room.SetActive(0);  // frozen: the change is shown at once
    cCalendar->SetDate(c.month >= 4 ? 2001 : 2002, c.month, c.day);
    cCalendar->SetHour(c.hour);
    Step();
    room.SetActive(1);
    Step();
    char want[32];
    std::snprintf(want, sizeof want, "room\\w\\0\\roomw%02d.bm", c.month);
    EXPECT_EQ(WindowTexture(), want);
    Draw();
    // The upper picture and a piece of the bottom strip, cut from the room picture.
    EXPECT_EQ(At(700, 400), RoomTexel(kTagRoom0, 700, 400));
    EXPECT_EQ(At(224 + 10, 512 + 20), RoomTexel(kTagRoom0, 800 + 10, 88 + 20));
    EXPECT_EQ(At(3 * 224 + 5, 599), RoomTexel(kTagRoom0, 805, 3 * 88 + 87));
    // The view outside through the room picture's hole: sprite A at (0, 368).
    EXPECT_EQ(At(100, 400), RoomTexel(kTagMainBg, c.cell_x + 100, c.cell_y + 32));
    EXPECT_EQ(At(kHoleX + 5, kHoleY + kHoleH - 1), RoomTexel(kTagMainBg, c.cell_x + kHoleX + 5, c.cell_y + 143));
    // The window's cell of the band, at (144, 0) plus the cell's offset.
    const int u = kWinCellW * (c.letter - 'a');
    EXPECT_EQ(At(144 + kWinCellX + 3, kWinCellY + 4), RoomTexel(kTagWindow, u + 3, 4));
    // The poster of no interests (work cell 112 at 0): poster 00 at (400, 300) - (330, 260).
    EXPECT_EQ(At(75, 45), RoomTexel(kTagPoster, 5, 5));
  }
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(RoomViewTest, LiveChangesCrossFadeOver500Milliseconds) {
  Live();
  cCalendar->SetHour(17);
  Step();
  EXPECT_EQ(room.State(), 512);
  Step();  // the scene change starts
  EXPECT_EQ(room.MainBg()->IsBusy(), 1);
  SprRec* b = Rec(room.MainBg()->SpriteB());
  EXPECT_TRUE(b->visible);
  EXPECT_EQ(room.MainBg()->SetTint(10, 10, 10), 0xffff);  // refused while cross-fading
  EXPECT_EQ(room.Window()->SetTint(10, 10, 10), 0xffff);
  for (int i = 0; i < 14; ++i) Step();  // 14 x 17 ms = 238 ms
  EXPECT_GT(b->alpha, 80);
  EXPECT_LT(b->alpha, 175);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(room.MainBg()->IsBusy(), 0);
  EXPECT_FALSE(b->visible);
  EXPECT_EQ(room.State(), 256);
  EXPECT_EQ(room.IsBusy(), 0);
  Draw();
  EXPECT_EQ(At(100, 400), RoomTexel(kTagMainBg, 288 + 100, 240 + 32));
  EXPECT_EQ(At(144 + kWinCellX + 3, kWinCellY + 4), RoomTexel(kTagWindow, kWinCellW + 3, 4));
}

TEST_F(RoomViewTest, TheTermPicksTheRoomPicture) {
  Step();
  int y, m, d;
  DateOfTerm(3, &y, &m, &d);
  cCalendar->SetDate(y, m, d);
  Step();  // frozen: loaded at once
  EXPECT_EQ(room.RoomIndex(), 1);
  EXPECT_EQ(TextureName(room.Texture()), "room\\room1.bm");
  for (const SprPart& p : room.Parts()) EXPECT_EQ(p.texture, room.Texture());
  room.SetActive(1);
  DateOfTerm(6, &y, &m, &d);
  cCalendar->SetDate(y, m, d);
  Step();
  EXPECT_EQ(room.State(), 1280);
  Step();
  EXPECT_EQ(TextureName(room.Texture()), "room\\room2.bm");
  Draw();
  EXPECT_EQ(At(700, 400), RoomTexel(kTagRoom2, 700, 400));
}

TEST_F(RoomViewTest, AMonthChangeWithTheRoomPictureChangeIsNotLost) {
  Live();
  int y, m, d;
  DateOfTerm(3, &y, &m, &d);
  Calendar::DayIndexToDate(Calendar::GetDayIndex(y, m, d) + 40, &y, &m, &d);  // a month later
  ASSERT_EQ(Calendar::GetTermOf(y, m, d), 3);
  ASSERT_NE(m, 4);
  cCalendar->SetDate(y, m, d);
  cCalendar->SetHour(21);
  Step();
  EXPECT_EQ(room.State(), 1280);
  for (int i = 0; i < 40; ++i) Step();
  EXPECT_EQ(room.State(), 256);
  EXPECT_EQ(TextureName(room.Texture()), "room\\room1.bm");
  const int stage = DaughterParamValue(0x500);
  char want[32];
  std::snprintf(want, sizeof want, "room\\w\\%d\\roomw%02d.bm", stage, m);
  EXPECT_EQ(WindowTexture(), want);
  Draw();
  EXPECT_EQ(At(100, 400), RoomTexel(kTagMainBg, 576 + 100, 240 + 32));  // night
  EXPECT_EQ(At(144 + kWinCellX + 3, kWinCellY + 4), RoomTexel(kTagWindow, 2 * kWinCellW + 3, 4));
}

TEST_F(RoomViewTest, FadesColourEveryPictureAndFadeOutFreezes) {
  Live();
  room.FadeOut(200);
  Step(2);
  for (int i = 0; i < 5; ++i) Step();
  SprRec* r = Rec(room.Sprite());
  EXPECT_GT(r->red, 0);
  EXPECT_LT(r->red, 255);
  EXPECT_EQ(r->red, r->blue);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(room.State(), 256);
  EXPECT_EQ(room.Live(), 0);
  EXPECT_EQ(r->red, 255);
  EXPECT_FALSE(r->visible);
  room.FadeIn(200);
  Step();
  EXPECT_EQ(room.Live(), 1);
  EXPECT_EQ(r->red, 0);
  for (int i = 0; i < 20; ++i) Step();
  EXPECT_EQ(room.State(), 256);
  EXPECT_EQ(r->red, 255);
  EXPECT_TRUE(r->visible);
}

struct PosterCase {
  std::vector<int> interests;
  int cell112;
  int poster;
};

TEST_F(RoomViewTest, PostersFollowTheInterestsElseWorkCell112) {
  const PosterCase cases[] = {
      {{6}, 0, 12},      {{1, 4}, 300, 3}, {{1, 3, 8}, 0, 10}, {{4, 5}, 0, 11}, {{14}, 0, 13},
      {{19, 19}, 0, 14}, {{}, 700, 7},     {{2}, 1100, 11},    {{}, 0, 0},
  };
  Step();
  for (const PosterCase& c : cases) {
    Shumi* s = nullptr;
    cMusume->GetShumi(&s);
    s->Reset();
    s->SetDebug(c.interests.data(), static_cast<int>(c.interests.size()));
    cMeveSys->Poke(112, c.cell112);
    EXPECT_EQ(RoomPoster::Choose(), c.poster) << c.interests.size();
  }
  // The poster loads only when it changes, or when forced.
  Shumi* s = nullptr;
  cMusume->GetShumi(&s);
  const int six = 6;
  s->Reset();
  s->SetDebug(&six, 1);
  room.UpdatePosters(0);
  EXPECT_EQ(room.Poster()->Shown(), 12);
  EXPECT_TRUE(boxes.boxes.empty());
}

struct EdgeCase {
  int x, y;
  int clicked;  // 0 none
};

TEST_F(RoomViewTest, HotSpotsHitOnTheirEdgesAndNotBeyond) {
  const EdgeCase cases[] = {
      {420, 150, 2},                                // inside "道具"
      {384, 104, 2},                                // its corners
      {384, 160, 2}, {480, 160, 2}, {432, 132, 2},  // on the upper edge
      {432, 131, 0},                                // just above it
      {476, 184, 2},                                // on the right edge
      {477, 184, 0},                                // just right of it
      {383, 130, 0},                                // left of the vertical edge
      {512, 80, 8},                                 // "狀態"
      {628, 200, 7},                                // "系統"
      {650, 100, 3},                                // "教育方針"
      {505, 160, 5},                                // "女兒的筆記本"
      {680, 270, 4},                                // "更換衣服"
      {400, 520, 6},                                // "打工／才藝班／都市資訊"
      {369, 497, 6}, {368, 550, 0},                 // outside the slanted left edge
      {100, 100, 0},
  };
  Live();
  room.ShowItemSymbols();
  for (const EdgeCase& c : cases) {
    room.ClearClick();
    Step(1, c.x, c.y, kPadMouseLeft);
    Step(1, c.x, c.y, 0);
    EXPECT_EQ(room.GetClick(), c.clicked) << c.x << "," << c.y;
  }
}

TEST_F(RoomViewTest, ClicksOnTheDaughterAndThroughTheWindowManager) {
  Live();
  // Frozen or with the item symbols hidden, nothing counts.
  Step(1, 400, 300, kPadMouseLeft);
  Step(1, 400, 300, 0);
  EXPECT_EQ(room.GetClick(), 0);
  room.ShowItemSymbols();
  Step(1, 400, 300, kPadMouseLeft);
  Step(1, 400, 300, 0);
  EXPECT_EQ(room.GetClick(), 1);  // the figure's cell under the point
  room.ClearClick();
  Step(1, 300, 300, kPadMouseLeft);  // beside the figure
  Step(1, 300, 300, 0);
  EXPECT_EQ(room.GetClick(), 0);
  Step(1, 420, 150, kPadMouseLeft);
  Step(1, 420, 150, 0);
  EXPECT_EQ(room.GetClick(), 2);
  EXPECT_EQ(room.GetClick(), 2);  // it stays until cleared
  // A window over the daughter and over a hot spot takes the click.
  OpenWin(kTestKind, 350, 120, 200, 200);
  Rest(0, 0, 3);
  room.ClearClick();
  Step(1, 400, 300, kPadMouseLeft);
  Step(1, 400, 300, 0);
  EXPECT_EQ(room.GetClick(), 0);
  room.SetClick(5);
  Step(1, 420, 150, kPadMouseLeft);
  EXPECT_EQ(room.GetClick(), 0);
}

TEST_F(RoomViewTest, ItemSymbolsWithoutTheItemManagerStayHidden) {
  Live();
  room.ShowItemSymbols();
  room.UpdateItemSymbols();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(room.Symbols()->Owned(i), 0);
    int32_t sprite = 0;
    cMimeCtrl->GetBankSprite(room.Symbols()->Anim(i), 0, &sprite);
    EXPECT_FALSE(Rec(sprite)->visible);
  }
  EXPECT_EQ(RoomSymbolTable()[1].items[2], 1602);
}

}  // namespace
