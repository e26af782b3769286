// The room scene: building the room on its first step, the background picture and the room's
// activation, the outing map by the hour with its cross-fades, scrolling and closing, and a whole
// in-process headless run of the program whose shots show the room and the moving figure.
#include "model/room_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "core/app.h"
#include "core/mime.h"
#include "core/save_game.h"
#include "core/task_registry.h"
#include "core/tex_base.h"
#include "core/tpx.h"
#include "core/tsks_task.h"
#include "model/item_man.h"
#include "model/moe.h"
#include "model/room.h"
#include "model/room_parts.h"
#include "model/shumi.h"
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

TEST_F(RoomSceneTest, ALoadChoosesThePostersAgain) {
  cRoomScene = &scene;
  Step();
  Shumi* s = nullptr;
  cMusume->GetShumi(&s);
  const int six = 6;
  s->SetDebug(&six, 1);
  EXPECT_EQ(scene.GetRoom()->Poster()->Shown(), 0);
  LoadGame(99);  // no such slot: the load fails, the room still follows the game as it stands
  cRoomScene = nullptr;
  EXPECT_EQ(scene.GetRoom()->Poster()->Shown(), 12);
}

TEST_F(RoomSceneTest, OwnedOrnamentsShowTheirSymbolsWhileTheRoomIsLive) {
  ItemMan items;
  cItemMan = &items;
  cRoomScene = &scene;
  Step();
  RoomItemSymbols* symbols = scene.GetRoom()->Symbols();
  auto shown = [&](int i) {
    int32_t sprite = 0;
    cMimeCtrl->GetBankSprite(symbols->Anim(i), 0, &sprite);
    SprRec* r = nullptr;
    SPRgetPtr(sprite, &r);
    return r && r->visible && cMimeCtrl->IsPlaying(symbols->Anim(i), 0);
  };
  items.AddItem(1602, 1);  // frozen: owned, not shown
  EXPECT_EQ(symbols->Owned(1), 1);
  EXPECT_FALSE(shown(1));
  scene.ActivateRoom(0);
  EXPECT_TRUE(shown(1));
  for (int i : {0, 2, 3}) EXPECT_FALSE(shown(i)) << i;
  items.AddItem(2601, 1);
  EXPECT_TRUE(shown(2));
  items.SubItem(1602, 1);
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(shown(2));
  scene.DeactivateRoom();
  EXPECT_FALSE(shown(2));
  cRoomScene = nullptr;
  cItemMan = nullptr;
}

// ---- a whole run of the program, in-process and headless

// What the boot task that stands in for the scenes saw: the motion on show each frame, the clicks.
struct RunLog {
  std::vector<std::string> motions;  // each one as it comes on
  std::vector<int> clicks;
  std::string window;
  int32_t frames = 0;
};
RunLog* g_run = nullptr;

std::string NameOf(int32_t anim) {
  Mime* m = nullptr;
  if (!cMimeCtrl || cMimeCtrl->GetMime(anim, &m) != 0 || !m) return "";
  int index = -1;
  return TPXcheckHandle(m->GetTexture(), &index) == 0 ? TPXgetRec(index)->name : "";
}

// Activates the room on its second frame and asks the figure to act on its third, as the holiday
// hub does, then watches it.
class RoomRunTask : public Tsks_task {
 public:
  int GetCode() override { return 0x70; }
  int Main(Tsks*) override {
    if (!g_run || !cRoomScene) return 0;
    const int frame = ++g_run->frames;
    Moe* moe = nullptr;
    cRoomScene->GetMoe(&moe);
    if (frame == 2) {
      cRoomScene->ActivateRoom(0);
      cRoomScene->ShowItemSymbols();
    }
    if (frame == 3 && moe) moe->NextAction();
    // The named first motion, then each motion of the chain as it comes on.
    if (moe && frame == 3) g_run->motions.push_back(NameOf(moe->Current()));
    if (moe && moe->State() == 768) g_run->motions.push_back(NameOf(moe->Current()));
    if (cRoomScene->IsMoeClicked()) {
      g_run->clicks.push_back(cRoomScene->IsMoeClicked());
      cRoomScene->ClearMoeClick();
    }
    if (frame == 5) g_run->window = NameOf(cRoomScene->GetRoom()->Window()->Current());
    return 0;
  }
};
Tsks_task* NewRoomRun() { return new RoomRunTask; }

class RoomRunTest : public RoomTest {
 protected:
  void SetUp() override {}
  void TearDown() override {
    SetTaskFactory(0x70, previous_);
    g_run = nullptr;
    AppSetGameFolder("");
    AppSetInstanceKey("");
    plat::ReloadTestSettings();
  }
  RunLog log;
  TaskFactory previous_ = nullptr;
  TempDir shots;
};

TEST_F(RoomRunTest, AHeadlessRunShowsTheRoomOfTheMonthAndTheFigureMovingAndClickable) {
  g_run = &log;
  previous_ = SetTaskFactory(0x70, &NewRoomRun);
  AppSetGameFolder(folder->slash());
  AppSetInstanceKey("cv5 room run " + std::to_string(getpid()));
  const std::string input = shots / "input.txt";
  shots.Write("input.txt", "300 click 400 300\n360 click 420 150\n420 click 10 10\n");
  const std::map<std::string, std::string> env = {
      {"CV5_HEADLESS", "1"},      {"CV5_FIXED_STEP", "1"},      {"CV5_SEED", "7"},    {"CV5_MAX_FRAMES", "480"},
      {"CV5_SHOT", shots.path()}, {"CV5_SHOT_FRAMES", "20,50"}, {"CV5_INPUT", input}, {"CV5_MSGBOX", ""}};
  plat::TestSettings settings;
  std::string error;
  ASSERT_TRUE(plat::ReadTestSettings(
      [&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      &settings, &error))
      << error;
  plat::SetTestSettings(settings);
  EXPECT_EQ(WinMain(nullptr, nullptr, "", 1), 0);
  // The room of the new game's month and band.
  EXPECT_EQ(log.window, "room\\w\\0\\roomw04.bm");
  // The figure went through motions its tables allow for a daughter of no particular state.
  const std::set<std::string> allowed = {"moe\\n\\n01fs.bm", "moe\\n\\n02fs.bm", "moe\\n\\n02bs.bm", "moe\\k\\k01fs.bm",
                                         "moe\\s\\s01bn.bm"};
  ASSERT_GE(log.motions.size(), 6u);                   // about one a second over eight seconds
  EXPECT_EQ(log.motions.front(), "moe\\n\\n01fs.bm");  // the room's first motion
  for (size_t i = 1; i < log.motions.size(); ++i) EXPECT_TRUE(allowed.count(log.motions[i])) << log.motions[i];
  // Clicking the daughter, then the items' hot spot; a click beside both gives nothing.
  EXPECT_EQ(log.clicks, (std::vector<int>{1, 2}));
  // The shots show the room, the window of the day band and the figure's first cell.
  for (const char* frame : {"frame00020.png", "frame00050.png"}) {
    int w = 0, h = 0;
    const std::vector<uint32_t> px = ReadPngArgb(shots / frame, &w, &h);
    ASSERT_EQ(w, 800) << frame;
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 800 + x]; };
    EXPECT_EQ(at(700, 400), RoomTexel(kTagRoom0, 700, 400));
    EXPECT_EQ(at(100, 400), RoomTexel(kTagMainBg, 100, 32));
    EXPECT_EQ(at(144 + kWinCellX + 3, kWinCellY + 4), RoomTexel(kTagWindow, 3, 4));
    EXPECT_EQ(at(360, 210) >> 21 & 7, kTagMoe) << frame;
  }
}

}  // namespace
