// The outing from the holiday hub in-process on the sample game: the map with its places, plate,
// buttons and money corner over the room, a visit that uses time and money, the go-home button back
// to the room and its music, the day counted only when time was used, the script's decision (free
// action, no outing, no script at all) and the scroll between the map's two screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/snd_man.h"
#include "core/spr.h"
#include "core/tsks_find.h"
#include "model/calendar.h"
#include "model/oya.h"
#include "model/room.h"
#include "model/room_scene.h"
#include "model/spot_man.h"
#include "platform/big5.h"
#include "scenes/hub_fixture.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_c_yasumi.h"
#include "scenes/tsks_sc_ode.h"
#include "windows/base_win.h"
#include "windows/talk_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

constexpr uint32_t kLeftDay = 0xC9979A, kRightDay = 0x887C5F;  // the map halves' fill at day

class Outing : public Hub {
 protected:
  static Tsks_sc_ode* Task() { return FindTaskAs<Tsks_sc_ode>(Tsks_sc_ode::kCode); }
  static int TaskState() {
    Tsks_sc_ode* t = Task();
    return t ? t->GetState() : -1;
  }
  static bool Choosing() {
    const int s = TaskState();
    return s == Tsks_sc_ode::kChoosing || s == Tsks_sc_ode::kHovering;
  }
  // The hub's holiday menu at 10 o'clock, "跟女兒外出".
  void ChooseOuting() {
    ToHub();
    ToLoop();
    Frames(30);
    int w = 0, h = 0;
    cWinMan->GetRect(CstWinHandle, &cst_x_, &cst_y_, &w, &h);
    music_ = lpcSndMan->GetMusicNumber();
    cRoomScene->GetRoom()->SetClick(1);
    ASSERT_TRUE(UntilState(1539)) << State();
    ClickEntry(1);
    ASSERT_TRUE(UntilTask(Tsks_sc_ode::kCode, 60));
  }
  // On to the map, the places live and the script waiting for requests.
  void ToMap() {
    ChooseOuting();
    ASSERT_TRUE(Until(Choosing, 400)) << TaskState();
    Frames(5);
  }
  // A click on a place, then frames through its visit until the outing waits for the next request.
  void Visit(int id) {
    int x = 0, y = 0;
    IconPoint(id, &x, &y);
    Click(x, y);
    ASSERT_TRUE(Until([] { return TaskState() == Tsks_sc_ode::kVisiting; }, 120)) << TaskState();
    ASSERT_TRUE(Until(Choosing, 400)) << TaskState();
  }
  // The centre of a place's icon on the screen for the view's offset.
  static void IconPoint(int id, int* x, int* y) {
    BaseSpot* s = nullptr;
    ASSERT_EQ(cSpotMan->SearchSpot(id, &s), 0);
    *x = s->X() + 16 - Task()->ScrollX();
    *y = s->Y() + 16;
  }
  // Frames with the mouse resting at (x, y) until `done` holds, at most `limit`.
  bool UntilAt(int x, int y, const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Frame(x, y);
    return done();
  }
  static int Money() {
    int m = 0;
    cOya->GetMoney(&m);
    return m;
  }
  uint32_t MapPixel() { return Pixel(400, 590) & 0xFFFFFF; }
  static SprRec* Sprite(int32_t handle) {
    SprRec* r = nullptr;
    return SPRgetPtr(handle, &r) == 0 ? r : nullptr;
  }
  // Frames until the outing has gone and the hub waits for the next command.
  void BackHome() {
    ASSERT_TRUE(Until([] { return !cTsks->IsExist(Tsks_sc_ode::kCode); }, 600)) << TaskState();
    ASSERT_TRUE(UntilState(1537)) << State();
  }
  int cst_x_ = 0, cst_y_ = 0, music_ = 0;
};

// The room gives way to the map with the outing's music; the park takes two hours, the shopping street
// an hour and 500 of the money; the go-home button brings the room, its music and the status panel
// back, and the day counts as an outing.
TEST_F(Outing, AVisitUsesTimeAndMoneyAndGoingHomeBringsTheRoomBack) {
  ToMap();
  Tsks_sc_ode* ode = Task();
  ASSERT_NE(cRoomScene->Map(), nullptr);
  EXPECT_EQ(cRoomScene->Map()->State(), 256);
  EXPECT_EQ(cRoomScene->GetState() & 2, 0);  // the room is out
  EXPECT_EQ(lpcSndMan->GetMusicNumber(), Tsks_sc_ode::kMusic);
  EXPECT_EQ(lpcSndMan->IsMusicPlaying(), 1);
  EXPECT_EQ(MapPixel(), kLeftDay);
  int x = 0, y = 0, w = 0, h = 0;
  cWinMan->GetRect(CstWinHandle, &x, &y, &w, &h);
  EXPECT_EQ(x, Tsks_sc_ode::kAway);
  EXPECT_EQ(cWinMan->GetKind(ode->MoneyWindow()), WinKindNumber(WinKind::MoneyWin));
  cWinMan->GetRect(ode->MoneyWindow(), &x, &y, &w, &h);
  EXPECT_EQ(x, Tsks_sc_ode::kMoneyX);
  EXPECT_EQ(y, Tsks_sc_ode::kMoneyY);
  ASSERT_NE(Sprite(ode->PlateSprite()), nullptr);
  EXPECT_EQ(Sprite(ode->PlateSprite())->alpha, 255);

  // Pointing at the park: its picture beside the mouse and its name in the message window.
  int px = 0, py = 0;
  IconPoint(1, &px, &py);
  ASSERT_TRUE(UntilAt(
      px, py, [] { return cSpotMan->PicturePart().width == 192; }, 120));
  auto first_row = [] {
    BaseWin* w = nullptr;
    cWinMan->SearchKind(WinKindNumber(WinKind::MsgWin), &w);
    auto* talk = dynamic_cast<TalkWin*>(w);
    return talk ? talk->Text().Row(0) : std::string();
  };
  EXPECT_TRUE(UntilAt(
      px, py, [&] { return first_row() == B5("公園"); }, 120))
      << first_row();
  EXPECT_EQ(ScenePeek(Tsks_sc_ode::kArgCell), 100);
  EXPECT_EQ(ScenePeek(Tsks_sc_ode::kArg2Cell), 0);

  const int money = Money();
  BaseSpot* park = nullptr;
  cSpotMan->SearchSpot(1, &park);
  const int visits = park->GetRaiten();
  Visit(1);
  EXPECT_EQ(cCalendar->GetHour(), 12);
  EXPECT_EQ(Money(), money);
  EXPECT_EQ(park->GetRaiten(), visits + 1);
  EXPECT_EQ(cSpotMan->GetSelectSpot(), 0);  // the selection was cleared for the next click

  Visit(2);
  EXPECT_EQ(cCalendar->GetHour(), 13);
  EXPECT_EQ(Money(), money - 500);

  Click(776, 32);  // the go-home button of the left screen
  ASSERT_TRUE(Until([] { return TaskState() >= Tsks_sc_ode::kEnding; }, 60)) << TaskState();
  EXPECT_EQ(ScenePeek(Tsks_sc_ode::kArgCell), Tsks_sc_ode::kHomePlace * 100);
  BackHome();
  EXPECT_EQ(cRoomScene->Map(), nullptr);
  EXPECT_EQ(cRoomScene->GetState() & 2, 2);
  EXPECT_EQ(lpcSndMan->GetMusicNumber(), music_);
  EXPECT_EQ(lpcSndMan->IsMusicPlaying(), 1);
  cWinMan->GetRect(CstWinHandle, &x, &y, &w, &h);
  EXPECT_EQ(x, cst_x_);
  EXPECT_EQ(y, cst_y_);
  EXPECT_EQ(cSpotMan->State(), SpotMan::kClosed);
  BaseWin* money_win = nullptr;
  EXPECT_NE(cWinMan->SearchKind(WinKindNumber(WinKind::MoneyWin), &money_win), 0);
  EXPECT_EQ(HubTask()->DayFlags() & Tsks_c_yasumi::kOuting, Tsks_c_yasumi::kOuting);
  EXPECT_EQ(ScenePeek(Tsks_sc_ode::kUsedTimeCell), 100);
  Frames(10);
  EXPECT_NE(MapPixel(), kLeftDay);  // the room is drawn again
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// A place only looked at uses no time: going home then leaves the day uncounted.
TEST_F(Outing, AVisitThatUsesNoTimeDoesNotCountTheDay) {
  ToMap();
  Visit(3);  // the library
  EXPECT_EQ(cCalendar->GetHour(), 10);
  Click(776, 32);
  BackHome();
  EXPECT_EQ(HubTask()->DayFlags() & Tsks_c_yasumi::kOuting, 0);
  EXPECT_EQ(ScenePeek(Tsks_sc_ode::kUsedTimeCell), 0);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// The script's decision at the start: 1.00 becomes the free action, any other value no outing, and a
// script that does not load answers nothing, which is no outing either. The room stays throughout.
struct Decision {
  const char* name;
  const char* script;  // null: the script file is missing
  bool free_action;
};
class OutingDecision : public Outing, public ::testing::WithParamInterface<Decision> {};

TEST_P(OutingDecision, KeepsTheRoom) {
  const Decision& c = GetParam();
  Stand<0x102E>();
  if (c.script)
    Script("sys/ode", c.script);
  else
    std::filesystem::remove(Path("MEV/sys/ode.BBN"));
  ChooseOuting();
  bool map = false;
  ASSERT_TRUE(Until(
      [&] {
        map = map || cRoomScene->Map() != nullptr;
        return !cTsks->IsExist(Tsks_sc_ode::kCode);
      },
      60))
      << TaskState();
  EXPECT_FALSE(map);
  EXPECT_EQ(cRoomScene->GetState() & 2, 2);
  EXPECT_EQ(lpcSndMan->GetMusicNumber(), music_);
  Frames(10);
  const bool made = std::find(StandIn::made.begin(), StandIn::made.end(), 0x102E) != StandIn::made.end();
  EXPECT_EQ(made, c.free_action);
  if (!c.free_action) {
    EXPECT_EQ(State(), 1537);
  }
  if (c.script) {
    EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
  } else {
    ASSERT_EQ(boxes.boxes.size(), 1u);  // the failed load was reported
    EXPECT_NE(boxes.boxes[0].TextUtf8().find("ode"), std::string::npos) << boxes.boxes[0].TextUtf8();
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, OutingDecision,
                         ::testing::Values(Decision{"FreeAction", "POKE 91, 1\nPOKE 90, 0\nEND\n", true},
                                           Decision{"Declined", "POKE 91, 2\nPOKE 90, 0\nEND\n", false},
                                           Decision{"NoScript", nullptr, false}),
                         [](const ::testing::TestParamInfo<Decision>& i) { return std::string(i.param.name); });

// The right arrow scrolls the view to the right screen and the left arrow back: the map, the buttons
// and the place icons move together, and the plate shows the screen in view.
TEST_F(Outing, TheArrowsScrollBetweenTheScreens) {
  ToMap();
  Tsks_sc_ode* ode = Task();
  EXPECT_EQ(MapPixel(), kLeftDay);
  EXPECT_EQ(ode->PlatePart().src_y, Tsks_sc_ode::kPlateLeftY);
  Click(780, 290);  // button 16 at map x 760
  ASSERT_TRUE(Until([&] { return ode->GetState() == Tsks_sc_ode::kToRight + 1; }, 5));
  EXPECT_FALSE(ode->ButtonsShown());
  EXPECT_EQ(Sprite(ode->ButtonSprite())->visible, 0);
  Frames(10);  // under way
  EXPECT_GT(ode->ScrollX(), 0);
  EXPECT_LT(ode->ScrollX(), Tsks_sc_ode::kScreen);
  ASSERT_TRUE(Until(Choosing, 60)) << TaskState();
  Frames(3);
  EXPECT_EQ(ode->ScrollX(), Tsks_sc_ode::kScreen);
  EXPECT_TRUE(ode->ButtonsShown());
  EXPECT_EQ(Sprite(ode->ButtonSprite())->x, -Tsks_sc_ode::kScreen);
  EXPECT_EQ(Sprite(cSpotMan->IconSprite())->x, -Tsks_sc_ode::kScreen);
  EXPECT_EQ(ode->PlatePart().src_y, Tsks_sc_ode::kPlateRightY);
  EXPECT_EQ(MapPixel(), kRightDay);
  DumpFrame("outing_right");

  Click(20, 290);  // button 17 at map x 800
  ASSERT_TRUE(Until([&] { return ode->GetState() == Tsks_sc_ode::kToLeft + 1; }, 5));
  ASSERT_TRUE(Until(Choosing, 60)) << TaskState();
  Frames(3);
  EXPECT_EQ(ode->ScrollX(), 0);
  EXPECT_EQ(Sprite(ode->ButtonSprite())->x, 0);
  EXPECT_EQ(Sprite(cSpotMan->IconSprite())->x, 0);
  EXPECT_EQ(ode->PlatePart().src_y, Tsks_sc_ode::kPlateLeftY);
  EXPECT_EQ(MapPixel(), kLeftDay);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

}  // namespace
