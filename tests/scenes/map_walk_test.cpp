// The adventure's map walk in the running game on the sample's area-1 screens: the strips' scroll by
// the frame and with the fast-forward key, the encounter chances after a reset, the event panel's
// timing, halting and resuming, the kept positions, the walk's end, and map numbers without a slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/grp_device.h"
#include "core/mime_ctrl.h"
#include "core/spr.h"
#include "model/bou_data.h"
#include "platform/input.h"
#include "platform/random.h"
#include "scenes/boumap_link.h"
#include "scenes/tsks_sc_boumap.h"
#include "subtask_app.h"

namespace {

using Walker = Tsks_sc_boumap;

// The sample screens' plain sky colours (rows above 60) and the panels' inner colours.
constexpr uint32_t kSky1 = 0x90C8F0, kSky2 = 0xF0D090;
constexpr uint32_t kPanel11 = 0x603030;

class MapWalkApp : public SubtaskApp {
 protected:
  void SetUp() override {
    SubtaskApp::SetUp();
    StartQuiet();
    ASSERT_NE(cBouData, nullptr);
    ASSERT_EQ(cBouData->GetMap(&map_), 0);
    map_->Clear();
  }
  // Area 1's four screens, each with its event panel.
  void Screens() {
    map_->SetLink(0, 1, 1, 11);
    map_->SetLink(0, 2, 2, 12);
    map_->SetLink(0, 3, 3, 11);
    map_->SetLink(0, 4, 4, 12);
  }
  // Builds the map, creates the walk and runs its set-up: it waits halted.
  void Open() {
    map_->Build(0);
    walk_ = Create<Walker>(kTaskCodeBouMap);
    ASSERT_NE(walk_, nullptr);
    Frames(2);
    ASSERT_EQ(walk_->GetState() & Walker::kPhaseMask, Walker::kHalted);
  }
  // The colour at (x, y) of the 640x240 view in the frame presented last.
  static uint32_t View(int x, int y) {
    return GRPgetDevice()->FrontBuffer().At(Walker::kViewX + x, Walker::kViewY + y) & 0xFFFFFF;
  }
  // Walking steps without frames (no key held), resuming after each event so that walking goes on;
  // how many events were drawn.
  int Steps(int n) {
    int events = 0;
    for (int i = 0; i < n; ++i) {
      walk_->Walk();
      BouMapEvent e{};
      if (walk_->GetEvent(&e)) {
        ++events;
        walk_->Resume();
      }
    }
    return events;
  }

  BouMap* map_ = nullptr;
  Walker* walk_ = nullptr;
};

TEST_F(MapWalkApp, SetUpLoadsEachScreenIntoItsSlotAndWaitsForTheAdventure) {
  Screens();
  Open();
  EXPECT_EQ(FindBouMapLink(), static_cast<BouMapLink*>(walk_));
  EXPECT_EQ(walk_->StripTexture(0), 0);  // map number 0 is never loaded
  for (int slot = 1; slot <= 4; ++slot) EXPECT_NE(walk_->StripTexture(slot), 0) << slot;
  EXPECT_TRUE(boxes.boxes.empty());

  // At position 0 the next screen has no width yet.
  EXPECT_EQ(walk_->StripPart(1).width, 0);
  EXPECT_EQ(walk_->StripPart(0).width, 640);
  Frames(3);
  EXPECT_EQ(walk_->Position(), 0);
  EXPECT_EQ(walk_->IsWalking(), 0);
  ASSERT_NE(walk_->Girl(), 0);
  EXPECT_EQ(cMimeCtrl->IsPlaying(walk_->Girl(), 0), 1);

  EXPECT_EQ(walk_->Resume(), 0);
  EXPECT_EQ(walk_->Resume(), Walker::kAlreadyWalking);
  EXPECT_EQ(walk_->IsWalking(), 1);
}

TEST_F(MapWalkApp, TheStripsScrollOnePixelAFrameAndAScreenTakes640Frames) {
  Screens();
  Open();
  walk_->Resume();
  Frames(100);
  ASSERT_EQ(walk_->Position(), 100);
  // The first screen enters from the right edge: 100 pixels of it show.
  EXPECT_EQ(walk_->StripPart(1).x, 540);
  EXPECT_EQ(walk_->StripPart(1).width, 100);
  EXPECT_EQ(View(548, 40), kSky1);
  EXPECT_NE(View(538, 40), kSky1);
  DumpFrame("map_walk_scroll_100");

  Frames(540);
  ASSERT_EQ(walk_->Position(), 640);
  EXPECT_EQ(walk_->StripPart(0).src_x, 0);
  EXPECT_EQ(walk_->StripPart(0).width, 640);
  EXPECT_EQ(walk_->StripPart(1).width, 0);
  EXPECT_EQ(View(0, 40), kSky1);
  EXPECT_EQ(View(639, 40), kSky1);

  Frames(200);
  ASSERT_EQ(walk_->Position(), 840);
  EXPECT_EQ(walk_->StripPart(0).src_x, 200);
  EXPECT_EQ(View(430, 40), kSky1);
  EXPECT_EQ(View(448, 40), kSky2);
  DumpFrame("map_walk_scroll_840");
}

TEST_F(MapWalkApp, TheFastForwardKeyWalksEightPixelsAFrameOnMultiplesOfEight) {
  Screens();
  Open();
  walk_->Resume();
  Frames(3);
  ASSERT_EQ(walk_->Position(), 3);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    Frame(0, 599, 0, {plat::kKeyLCtrl});
    seen.push_back(walk_->Position());
  }
  EXPECT_EQ(seen, (std::vector<int>{8, 16, 24, 32}));
  Frame(0, 599, 0, {});
  EXPECT_EQ(walk_->Position(), 33);
}

// Each pass of one check point: the walk is set back to the start, the check point is reached again
// and rolls with the chance of its place since the reset. The step's own chance 0 makes every passed
// roll an enemy, so the events count the chance itself.
TEST_F(MapWalkApp, EncountersAfterAResetDrawWithTwentyThenFiftyThenEveryTime) {
  Screens();
  map_->AddEnemy(7, 100, 0, 0, 0, 0);
  map_->SetEvent(0, 1, 10, 0, 0);
  Open();
  walk_->Resume();
  plat::SeedRand(20261219);
  constexpr int kTrials = 1000;
  int events[4] = {};
  for (int t = 0; t < kTrials; ++t) {
    walk_->ResetEncounters();
    for (int pass = 0; pass < 4; ++pass) {
      walk_->RestorePos();
      ASSERT_EQ(walk_->Position(), 0);
      events[pass] += Steps(10);
      ASSERT_EQ(walk_->CheckPoints(), pass + 1);
    }
  }
  EXPECT_NEAR(events[0], kTrials * 20 / 100, 50);
  EXPECT_NEAR(events[1], kTrials * 50 / 100, 60);
  EXPECT_EQ(events[2], kTrials);
  EXPECT_EQ(events[3], kTrials);
}

TEST_F(MapWalkApp, AnEventRecordsWhatWasDrawnUntilTheWalkResumes) {
  Screens();
  map_->AddEnemy(7, 100, 0, 0, 0, 0);
  map_->SetTreasure(1, "a05=100");
  map_->SetEvent(0, 1, 700, 0, 0);     // an enemy (chance 0 with the third roll's 100 %)
  map_->SetEvent(0, 2, 1300, 1, 120);  // always a find, the last step
  Open();
  walk_->Resume();
  // Two passes of the first step that may or may not draw, then the third since the reset draws.
  BouMapEvent e{};
  for (int pass = 0; pass < 3; ++pass) {
    walk_->RestorePos();
    for (int i = 0; i < 700; ++i) walk_->Walk();
    if (pass < 2 && walk_->GetEvent(&e)) walk_->Resume();
  }
  ASSERT_EQ(walk_->Position(), 700);
  ASSERT_EQ(walk_->GetEvent(&e), 1);
  EXPECT_EQ(e.present, 1);
  EXPECT_EQ(e.enemy, 1);
  EXPECT_EQ(e.value, 7);
  EXPECT_EQ(e.find, 0);
  EXPECT_EQ(e.right, 12);  // the screen entering from the right is link 2's
  EXPECT_EQ(e.goal, 0);
  EXPECT_EQ(walk_->GetState(), Walker::kPanelLoad);

  walk_->Resume();
  ASSERT_EQ(walk_->GetEvent(&e), 0);
  EXPECT_EQ(e.present, 0);
  EXPECT_EQ(e.value, 0);
  EXPECT_EQ(walk_->IsWalking(), 1);

  Steps(599);
  walk_->Walk();
  ASSERT_EQ(walk_->Position(), 1300);
  ASSERT_EQ(walk_->GetEvent(&e), 1);
  EXPECT_EQ(e.enemy, 0);
  EXPECT_EQ(e.value, 0);  // item 5 / 100
  EXPECT_EQ(e.find, 1);   // item 5 mod 100 above 0
  EXPECT_EQ(e.right, 11);
  EXPECT_EQ(e.goal, 1);
  // The next walking step clears it.
  walk_->Resume();
  walk_->Walk();
  EXPECT_EQ(walk_->GetEvent(&e), 0);
}

TEST_F(MapWalkApp, ThePanelOpensAfterThirtyFramesAndFiveSlidesAndClosesInFive) {
  Screens();
  map_->SetTreasure(1, "a05=100");
  map_->SetEvent(0, 1, 40, 1, 120);
  Open();
  walk_->Resume();
  Frames(40);
  ASSERT_EQ(walk_->Position(), 40);
  BouMapEvent e{};
  ASSERT_EQ(walk_->GetEvent(&e), 1);
  ASSERT_EQ(e.right, 11);
  const int32_t girl = walk_->Girl();
  EXPECT_EQ(cMimeCtrl->IsPlaying(girl, 0), 0);
  EXPECT_EQ(cMimeCtrl->IsPlaying(girl, 1), 1);

  // The load frame, then 30 frames of delay: the panel is shown but has no height.
  Frames(31);
  EXPECT_EQ(walk_->SlideHeight(), 0);
  EXPECT_EQ(walk_->IsEventShown(), 0);
  SprRec* panel = nullptr;
  ASSERT_EQ(SPRgetPtr(walk_->PanelSprite(), &panel), 0);
  EXPECT_EQ(panel->visible, 1);
  EXPECT_EQ(walk_->PanelPart().width, 640);

  std::vector<int> heights;
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(walk_->IsEventShown(), 0) << f;
    Frames(1);
    heights.push_back(walk_->SlideHeight());
    if (f == 1) {
      EXPECT_EQ(View(300, 80), kPanel11);  // inside the 96 pixels shown
      EXPECT_NE(View(300, 150), kPanel11);
    }
  }
  EXPECT_EQ(heights, (std::vector<int>{48, 96, 144, 192, 240}));
  EXPECT_EQ(walk_->IsEventShown(), 1);
  EXPECT_EQ(View(300, 230), kPanel11);
  EXPECT_EQ(cMimeCtrl->IsPlaying(girl, 1), 0);  // the pose holds

  // Held: nothing moves until the adventure resumes the walk.
  Frames(10);
  EXPECT_EQ(walk_->Position(), 40);
  EXPECT_EQ(walk_->IsEventShown(), 1);
  DumpFrame("map_walk_panel");

  ASSERT_EQ(walk_->Resume(), 0);
  EXPECT_EQ(walk_->GetState(), Walker::kPanelClosing);
  EXPECT_EQ(cMimeCtrl->IsPlaying(girl, 0), 1);
  heights.clear();
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(walk_->IsWalking(), 0) << f;
    Frames(1);
    heights.push_back(walk_->SlideHeight());
  }
  EXPECT_EQ(heights, (std::vector<int>{192, 144, 96, 48, 0}));
  EXPECT_EQ(walk_->IsWalking(), 1);
  EXPECT_EQ(panel->visible, 0);
  EXPECT_EQ(walk_->PanelPart().width, 0);
  EXPECT_EQ(walk_->PanelPart().texture, 0);
  EXPECT_EQ(walk_->Position(), 40);
  Frames(1);
  EXPECT_EQ(walk_->Position(), 41);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MapWalkApp, HaltStopsTheWalkAndItsStepsUntilResumed) {
  Screens();
  Open();
  walk_->Resume();
  Frames(20);
  ASSERT_EQ(walk_->Halt(), 0);
  EXPECT_EQ(walk_->IsWalking(), 0);
  EXPECT_EQ(cMimeCtrl->IsPlaying(walk_->Girl(), 0), 0);
  Frames(20);
  EXPECT_EQ(walk_->Position(), 20);
  EXPECT_EQ(walk_->GetState(), Walker::kIdleHalted);
  EXPECT_EQ(walk_->GetState() & Walker::kPhaseMask, Walker::kHalted);
  ASSERT_EQ(walk_->Resume(), 0);
  EXPECT_EQ(cMimeCtrl->IsPlaying(walk_->Girl(), 0), 1);
  Frames(5);
  EXPECT_EQ(walk_->Position(), 25);
}

TEST_F(MapWalkApp, SavedPositionsGoBackOneCheckPointAtATime) {
  Screens();
  Open();
  walk_->Resume();
  Steps(100);
  walk_->SavePos();
  Steps(600);
  walk_->SavePos();
  Steps(50);
  ASSERT_EQ(walk_->Position(), 750);
  walk_->RestorePos();
  EXPECT_EQ(walk_->Position(), 100);
  EXPECT_EQ(walk_->StripPart(0).src_x, 100);  // the strips follow
  EXPECT_EQ(walk_->StripPart(1).width, 100);
  walk_->RestorePos();
  EXPECT_EQ(walk_->Position(), 0);

  // A check point saves by itself.
  map_->Clear();
  Screens();
  map_->SetEvent(0, 1, 30, 0, 0);
  map_->SetEvent(0, 2, 60, 0, 0);
  map_->Build(0);
  walk_->ResetEncounters();
  plat::SeedRand(7);
  Steps(70);
  ASSERT_EQ(walk_->Position(), 70);
  walk_->RestorePos();
  EXPECT_EQ(walk_->Position(), 30);
}

TEST_F(MapWalkApp, ProgressCountsTheStepsPassed) {
  Screens();
  map_->SetEvent(0, 1, 40, 0, 0);
  map_->SetEvent(0, 2, 80, 0, 0);
  map_->SetEvent(0, 3, 120, 0, 0);
  Open();
  int32_t walked = -1, length = -1;
  walk_->GetProgress(&walked, &length);
  EXPECT_EQ(walked, 0);
  EXPECT_EQ(length, 3);
  walk_->Resume();
  Steps(80);
  walk_->GetProgress(&walked, &length);
  EXPECT_EQ(walked, 2);
  EXPECT_EQ(length, 3);
  Steps(80);
  walk_->GetProgress(&walked, &length);
  EXPECT_EQ(walked, 3) << "past the last step the free steps behind it are not passed ones";
}

TEST_F(MapWalkApp, TheWalkStopsAtItsLimit) {
  Screens();
  Open();
  walk_->Resume();
  int ended = 0;
  for (int i = 0; i < Walker::kLimit && !ended; ++i) ended = walk_->Walk();
  ASSERT_EQ(ended, 0);
  ASSERT_EQ(walk_->Position(), Walker::kLimit);
  EXPECT_EQ(walk_->Walk(), 1);
  EXPECT_EQ(walk_->Position(), Walker::kLimit);
  EXPECT_EQ(walk_->IsWalking(), 0);
  EXPECT_EQ(walk_->GetState(), Walker::kHalted);
  EXPECT_EQ(walk_->Walk(), 0);  // not walking: nothing moves
  EXPECT_EQ(walk_->Position(), Walker::kLimit);
}

TEST(MapWalkSlots, OnlyNumbersEndingInZeroToNineHaveASlot) {
  const struct {
    int number, slot;
  } cases[] = {{0, 0},   {1, 1},    {9, 9},    {10, -1}, {99, -1},  {100, 0},
               {109, 9}, {110, -1}, {1205, 5}, {-1, -1}, {-100, -1}};
  for (const auto& c : cases) EXPECT_EQ(Walker::StripSlot(c.number), c.slot) << c.number;
}

TEST_F(MapWalkApp, MapNumbersWithoutASlotAreRefusedAndTheirScreenStaysEmpty) {
  map_->SetLink(0, 1, 1, 11);
  map_->SetLink(0, 2, 15, 12);
  map_->SetLink(1, 1, 250, 12);
  map_->SetLink(1, 2, 2, 11);
  Open();
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_NE(boxes.boxes[0].TextUtf8().find("015"), std::string::npos) << boxes.boxes[0].TextUtf8();
  EXPECT_NE(boxes.boxes[1].TextUtf8().find("250"), std::string::npos) << boxes.boxes[1].TextUtf8();
  for (int slot = 0; slot < Walker::kStripSlots; ++slot)
    EXPECT_EQ(walk_->StripTexture(slot) != 0, slot == 1 || slot == 2) << slot;

  walk_->Resume();
  Steps(1300);
  EXPECT_EQ(walk_->StripPart(0).texture, 0);  // screen 2 is map 15
  EXPECT_EQ(walk_->StripPart(1).texture, 0);  // screen 3 is map 250
  Steps(630);
  EXPECT_EQ(walk_->StripPart(1).texture, walk_->StripTexture(2));  // screen 4 is map 2
  Frames(1);
  EXPECT_EQ(walk_->Position(), 1931);
}

TEST_F(MapWalkApp, ACloseEndsTheWalkAndFreesItsAnimationAndSprites) {
  Screens();
  Open();
  const int32_t girl = walk_->Girl();
  const int32_t panel = walk_->PanelSprite();
  walk_->End();
  Frames(1);
  EXPECT_FALSE(Exists(kTaskCodeBouMap));
  EXPECT_EQ(FindBouMapLink(), nullptr);
  Mime* m = nullptr;
  EXPECT_NE(cMimeCtrl->GetMime(girl, &m), 0);
  SprRec* rec = nullptr;
  EXPECT_NE(SPRgetPtr(panel, &rec), 0);
}

}  // namespace
