// The adventure played on the sample game with nothing stood in: the daughter leaves the hub, area 1 is
// picked in the stage choice, the walk meets the slime and the battle is fought through the command
// window, the treasure is found and the goal reached (or a lost battle sends her back along the way
// and she goes home), and the room is back at 19 o'clock with her progress and values updated.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hub_fixture.h"
#include "model/bou_data.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/room.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/adventure_drive.h"

namespace {

constexpr int kSnack = 5001;           // what the sample's treasure holds
constexpr int kLastCheckPoint = 1120;  // the goal of the sample's area 1

class AdventurePlay : public AdventureDriving<Hub> {
 protected:
  using Seen = AdventureSeen;

  // From the hub at 10 o'clock through "冒險" (it needs her flag 27) to the stage choice, open and
  // still.
  void ToStageChoice() {
    ASSERT_NO_FATAL_FAILURE(ToAdventureMenu());
    ClickEntry(2);
    ASSERT_TRUE(UntilTask(kStageCode, 60));
    ASSERT_TRUE(Until(StageChoiceShown, 120));
    Frames(5);
  }
  // Area 1 picked (the one panel of a daughter who has opened no other stage) and the walk under way.
  void PickArea1() {
    int px = 0, py = 0;
    ASSERT_TRUE(FirstStagePanel(&px, &py));
    TapAt(px, py);
    plat::SeedRand(seed_);  // the walk's encounter rolls follow from here
    ASSERT_TRUE(Until([] { return !cTsks->IsExist(kStageCode); }, 120));
    ASSERT_TRUE(UntilTask(kTaskCodeBou, 5));
    ASSERT_TRUE(Until(Walking, 400)) << BouState();
  }
  // Plays on as the shared drive does; the first battle command's frame is dumped.
  bool Drive(Seen* seen, const std::function<bool()>& stop) {
    return DriveAdventure(seen, stop, [this](int turn) {
      if (turn == 0) DumpFrame("adventure_battle");
    });
  }
  // The daughter's values that the battle and the end script move, and her progress.
  struct Values {
    int athletic, stamina, stress, area_visits, slime_defeats, snacks;
  };
  static Values Now() {
    return {DaughterParamBase(mp::kAthletic), DaughterParamBase(mp::kStamina), DaughterParamBase(mp::kStress),
            cBouData->GetAreaCount(1),        cBouData->GetDefeatCount(1),     cItemMan->GetCount(kSnack)};
  }
  // Until the room is back and the hub takes commands again; the walk and the status panel are gone.
  void UntilHome() {
    ASSERT_TRUE(Until([] { return !cTsks->IsExist(kTaskCodeBou); }, 900)) << BouState();
    ASSERT_TRUE(UntilState(1537)) << State();
    EXPECT_FALSE(cTsks->IsExist(kTaskCodeBouMap));
    BaseWin* w = nullptr;
    EXPECT_NE(cWinMan->SearchKind(WinKindNumber(WinKind::BouStsWin), &w), 0);
  }
  uint32_t seed_ = 1;  // a draw that meets a slime before the treasure and the goal on its first roll
};

// The whole road: the stage choice on its one panel, the first screen drawn from position 0, a slime
// met and fought until it falls, the treasure found, the goal reached; home at 19 o'clock with the
// area's visit, the defeat and the snack counted and her values moved by the end script.
TEST_F(AdventurePlay, AWalkFightsTheSlimeFindsTheTreasureAndReachesTheGoal) {
  ToStageChoice();
  DumpFrame("adventure_stage_choice");
  ASSERT_EQ(StagePanels(), 1);
  cMusume->SetParam(mp::kStamina, 8000);  // HP 80.00: the slime cannot win
  cMusume->SetParam(mp::kAthletic, 3000);
  const Values before = Now();
  PickArea1();
  ASSERT_EQ(Bou()->Area(), 1);
  Frames(10);
  DumpFrame("adventure_walk_start");
  // The first screen is the start screen, drawn from position 0 (its pale sky above the hills).
  EXPECT_EQ(Walk()->StripPart(0).texture, Walk()->StripTexture(0));
  EXPECT_NE(Walk()->StripTexture(0), 0);
  EXPECT_EQ(Pixel(Tsks_sc_boumap::kViewX + 300, Tsks_sc_boumap::kViewY + 30) & 0xFFFFFF, 0xD0E8F8u);

  Seen seen;
  bool panel_dumped = false;
  ASSERT_FALSE(Drive(&seen, [&] {
    if (!panel_dumped && Walk() && Walk()->IsEventShown()) {
      DumpFrame("adventure_event_panel");
      panel_dumped = true;
    }
    return false;
  })) << "the adventure is over";
  UntilHome();
  DumpFrame("adventure_home");

  ASSERT_FALSE(seen.events.empty());
  for (int e : seen.events) EXPECT_TRUE(e == 1 || e == 0) << "slimes (kind 1) and the find (0): " << e;
  EXPECT_GE(seen.battles, 1);
  EXPECT_EQ(seen.won, seen.battles) << "each slime falls to her";
  EXPECT_GE(seen.turns, 2) << "the slime takes more than one blow";
  EXPECT_EQ(seen.treasures, 1);
  EXPECT_EQ(seen.lost, 0);

  const Values after = Now();
  EXPECT_EQ(after.area_visits, before.area_visits + 1) << "the goal counts the area";
  EXPECT_EQ(after.slime_defeats, before.slime_defeats + seen.won);
  EXPECT_EQ(after.snacks, before.snacks + 1);
  EXPECT_EQ(after.athletic, before.athletic + seen.won * 100) << "1.00 for each battle fought";
  EXPECT_EQ(after.stamina, before.stamina + 200 + 100) << "the whole way walked, and the snack's own effect";
  EXPECT_EQ(after.stress, before.stress + 500);
  EXPECT_EQ(cCalendar->GetHour(), 19);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

// A daughter too weak for the slime loses the battle: the walk takes her back to the check point before
// and goes on, nothing is counted; she goes home through the status panel and the end script hears of
// no defeat and no goal.
TEST_F(AdventurePlay, ALostBattleSendsHerBackAndSheGoesHome) {
  ToStageChoice();
  cMusume->SetParam(mp::kStamina, 400);  // HP 4.00: one blow of the slime
  cMusume->SetParam(mp::kAthletic, 0);
  const Values before = Now();
  PickArea1();

  Seen seen;
  int back_to = -1, lost_at = -1;
  const bool stopped = Drive(&seen, [&] {
    if (seen.lost > 0 && lost_at < 0) lost_at = Walk()->Position();
    if (lost_at >= 0 && Walk()->IsWalking()) {
      back_to = Walk()->Position();
      return true;
    }
    return false;
  });
  ASSERT_TRUE(stopped);
  DumpFrame("adventure_lost_walk_again");
  EXPECT_EQ(seen.lost, 1);
  EXPECT_EQ(seen.won, 0);
  EXPECT_LT(back_to, lost_at + 8) << "back at the check point before";
  EXPECT_EQ(Bou()->Events(), 0) << "a retreat is no handled event";
  EXPECT_EQ(cBouData->GetDefeatCount(1), before.slime_defeats);

  AdventureGoHome();
  EXPECT_EQ(ScenePeek(8), 0) << "no goal";
  EXPECT_EQ(ScenePeek(12), 0) << "no defeat";
  UntilHome();
  DumpFrame("adventure_lost_home");
  const Values after = Now();
  EXPECT_EQ(after.area_visits, before.area_visits);
  EXPECT_EQ(after.stress, before.stress + 500);
  EXPECT_EQ(cCalendar->GetHour(), 19);
  EXPECT_TRUE(OtherBoxes().empty()) << OtherBoxes()[0];
}

}  // namespace
