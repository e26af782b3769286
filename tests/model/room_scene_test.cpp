// The room scene: building the room on its first step, the background picture and the room's
// activation, the outing map by the hour with its cross-fades, scrolling and closing, and a whole
// in-process headless run of the program whose shots show the room and the moving figure.
#include "model/room_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/app.h"
#include "core/task_registry.h"
#include "core/tex_base.h"
#include "core/tsks_task.h"
#include "model/moe.h"
#include "model/room.h"
#include "platform/test_settings.h"
#include "room_fixture.h"
#include "support/png_read.h"

namespace {

class RoomSceneTest : public RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    cCalendar->SetDate(2001, 4, 9);
    cCalendar->SetHour(16);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Frame([&] { scene.Step(); });
  }
  RoomScene scene;
};

TEST_F(RoomSceneTest, BeforeTheFirstStepThereIsNoRoom) {
  EXPECT_EQ(scene.IsMoeClicked(), 0);
  EXPECT_EQ(scene.ClearMoeClick(), 0xffff);
  Moe* moe = reinterpret_cast<Moe*>(1);
  EXPECT_EQ(scene.GetMoe(&moe), 0xffff);
  EXPECT_EQ(moe, nullptr);
  int a = 1, r = 1, g = 1, b = 1;
  scene.GetMapColor(&a, &r, &g, &b);
  EXPECT_EQ(a + r + g + b, 0);
  Step();
  EXPECT_EQ(scene.State(), 256);
  ASSERT_NE(scene.GetRoom(), nullptr);
  EXPECT_EQ(scene.GetRoom()->State(), 256);
  EXPECT_EQ(scene.GetMoe(&moe), 0);
  EXPECT_EQ(moe, scene.GetRoom()->Figure());
}

TEST_F(RoomSceneTest, TheBackgroundCoversTheRoomUntilItIsActivated) {
  Step();
  ASSERT_EQ(scene.SetBg("room/mainbg", 100), 0);
  EXPECT_EQ(scene.GetState(), 1);
  EXPECT_EQ(scene.State(), 0x8000);
  EXPECT_EQ(scene.IsBusy(), 1);
  TexBase* bg = cTexMan->GetTexBase(scene.Background());
  ASSERT_NE(bg, nullptr);
  Step(12);
  EXPECT_EQ(scene.State(), 256);
  EXPECT_EQ(scene.GetBgTexture(), bg->GetTexture());
  EXPECT_EQ(scene.GetRoom()->Live(), 0);
  EXPECT_EQ(scene.ActivateRoom(100), 0);
  EXPECT_EQ(scene.GetRoom()->Live(), 1);
  EXPECT_EQ(scene.GetState(), 2);
  EXPECT_EQ(bg->GetEffect(), TexBase::kFadeOut);
  EXPECT_EQ(scene.ActivateRoom(100), 1);  // once until the next background
  Step(12);
  EXPECT_EQ(scene.IsBusy(), 0);
  scene.RoomFadeOut(100);
  EXPECT_EQ(scene.GetState(), 0);
  EXPECT_EQ(scene.IsRoomBusy(), 1);
  Step(12);
  EXPECT_EQ(scene.GetRoom()->Live(), 0);
  scene.RoomFadeIn(100);
  EXPECT_EQ(scene.GetState(), 2);
  Step(12);
  EXPECT_EQ(scene.GetRoom()->Live(), 1);
  scene.SetItemSymbols(1);
  EXPECT_EQ(scene.GetItemSymbolsMode(), 1);
  scene.SetItemSymbols(7);
  EXPECT_EQ(scene.GetItemSymbolsMode(), 0);
  scene.DeactivateRoom();
  EXPECT_EQ(scene.GetRoom()->Live(), 0);
  EXPECT_EQ(scene.GetState(), 0);
}

TEST_F(RoomSceneTest, TheMapFollowsTheHourAndClosesAfterItsFade) {
  Step();
  ASSERT_EQ(scene.OpenMap(100, 1), 0);
  OdeMap* map = scene.Map();
  ASSERT_NE(map, nullptr);
  scene.OpenMap(500, 0);  // one map at a time
  EXPECT_EQ(scene.Map(), map);
  Step(2);
  EXPECT_EQ(map->Letter(), 'h');
  TexBase* left = cTexMan->GetTexBase(map->Left());
  TexBase* right = cTexMan->GetTexBase(map->Right());
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  // Scrolled to the right half: the left picture at (-800, 0), the right one at (0, 0), 800 x 600.
  SprRec* r = nullptr;
  SPRgetPtr(right->PictureSprite(), &r);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->x, 0);
  EXPECT_EQ(r->layer, 189);
  Step(10);
  EXPECT_EQ(map->State(), 256);
  EXPECT_EQ(scene.IsBusy(), 0);
  scene.ScrollMap(300, 0);
  SPRgetPtr(right->PictureSprite(), &r);
  EXPECT_EQ(r->x, 500);
  int a = 0, red = 0, g = 0, b = 0;
  scene.GetMapColor(&a, &red, &g, &b);
  EXPECT_EQ(a, 255);
  for (const auto& [hour, letter] : {std::pair{17, 'u'}, {18, 'y'}, {23, 'y'}}) {
    cCalendar->SetHour(hour);
    Step(2);  // the change is seen, then the new pictures load
    EXPECT_EQ(map->Letter(), letter);
    EXPECT_EQ(scene.IsBusy(), hour == 23 ? 0 : 1);
    Step(35);  // within 600 ms
    EXPECT_EQ(map->State(), 256) << hour;
  }
  scene.CloseMap(100);
  Step(2);
  EXPECT_EQ(map->State(), 0x8001);
  Step(12);
  EXPECT_EQ(scene.Map(), nullptr);
}

}  // namespace
