// The sample game's places: the list loads whole, every place has its hours for each school stage and
// its picture, the icon sheet holds every icon kind, and over the sample's first year the places open
// as the daughter meets her friends and the event flags and cells change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/flag_array.h"
#include "core/pad.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "model/sch_man.h"
#include "model/spot_man.h"
#include "model/tomodachi.h"
#include "platform/big5.h"
#include "script/meve_sys.h"
#include "support/sample_game_fixture.h"

namespace {

constexpr int kSampleIds[] = {1, 2, 3, 4, 5, 6, 7, 23, 24, 25, 26, 27, 28, 29, 34, 69, 70, 71, 72};

class SpotSampleTest : public SampleGameTest {
 protected:
  void SetUp() override {
    SampleGameTest::SetUp();
    if (HasFatalFailure()) return;
    cCalendar = &calendar_;
    chara_ = std::make_unique<CharaMan>();
    cCharaMan = chara_.get();
    schedule_ = std::make_unique<SchMan>();
    cSchMan = schedule_.get();
    cMeveSys = &work_;
    spots_ = std::make_unique<SpotMan>();
    ASSERT_EQ(spots_->LoadSpotList(), 0);
  }
  void TearDown() override {
    spots_.reset();
    cMeveSys = nullptr;
    cSchMan = nullptr;
    schedule_.reset();
    cCharaMan = nullptr;
    chara_.reset();
    cCalendar = nullptr;
    SampleGameTest::TearDown();
  }
  std::vector<int> Open() const {
    std::vector<int> ids;
    for (int id : kSampleIds) {
      BaseSpot* s = nullptr;
      if (spots_->SearchSpot(id, &s) == 0 && s->IsEnable()) ids.push_back(id);
    }
    return ids;
  }

  Calendar calendar_;
  std::unique_ptr<CharaMan> chara_;
  std::unique_ptr<SchMan> schedule_;
  MeveSys work_;
  std::unique_ptr<SpotMan> spots_;
};

TEST_F(SpotSampleTest, EveryPlaceHasItsHoursAndItsPicture) {
  if (HasFatalFailure()) return;
  EXPECT_TRUE(boxes.boxes.empty());
  for (int id : kSampleIds) {
    BaseSpot* s = nullptr;
    ASSERT_EQ(spots_->SearchSpot(id, &s), 0) << id;
    int w = 0, h = 0;
    s->GetIconSize(&w, &h);
    EXPECT_EQ(w, 32) << id;
    EXPECT_GE(s->X(), 0);
    EXPECT_LE(s->X() + 32, 1600) << id;
    EXPECT_LE(s->Y() + 32, 600) << id;
  }
  // The hours of each school stage: every place is open at noon, and the prices rise with the stage.
  int price[3] = {};
  for (int stage = 0; stage < 3; ++stage) {
    calendar_.SetDate(stage == 0 ? 2002 : stage == 1 ? 2003 : 2006, 5, 1);
    calendar_.SetHour(12);
    spots_->Start();
    for (int id : kSampleIds) {
      int32_t v[4] = {};
      EXPECT_GE(spots_->GetSpotHour(id, v), 2) << id << " stage " << stage;
      EXPECT_EQ(v[0], 1) << id;
    }
    int32_t v[4] = {};
    spots_->GetSpotHour(2, v);
    price[stage] = v[1];
  }
  EXPECT_LT(price[0], price[1]);
  EXPECT_LT(price[1], price[2]);
  // Each place's picture loads without a report, and the icon sheet too.
  for (int id : kSampleIds) {
    PADgetMouse()->x = 100;
    spots_->OpenPicture(id);
    EXPECT_NE(spots_->PicturePart().texture, 0) << id;
  }
  spots_->ClosePicture();
  int32_t sheet = 0;
  EXPECT_EQ(TPXload(&sheet, "ode\\odeparts"), 0);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().TextUtf8();
}

TEST_F(SpotSampleTest, AYearOfOutingsOpensThePlacesAsTheDaughterMeetsHerFriends) {
  if (HasFatalFailure()) return;
  FlagArray* flags = nullptr;
  ASSERT_EQ(cMusume->GetFlags(&flags), 0);
  auto meet = [&](int id) {
    Tomodachi* f = nullptr;
    ASSERT_EQ(cCharaMan->GetFriend(id, &f), 0);
    f->Hello();
  };
  // What happens in the weeks of the year (from the new game's Sunday), and the places open after it.
  // The sample's schedule has no item 1102, so places 27 and 24 wait for 25 and 26.
  const std::vector<int> always = {1, 2, 3, 4, 5, 6, 7};
  auto with = [&](std::vector<int> more) {
    std::vector<int> ids = always;
    ids.insert(ids.end(), more.begin(), more.end());
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  calendar_.SetDate(2001, 4, 8);
  for (int week = 0; week < 52; ++week) {
    if (week == 6) meet(0x6602);
    if (week == 13) meet(0x660C);
    if (week == 20) {
      Tomodachi* f = nullptr;
      ASSERT_EQ(cCharaMan->GetFriend(0x660A, &f), 0);
      f->SetParam(3, 300);
    }
    if (week == 27) flags->Set(79);
    if (week == 34) cMeveSys->Poke(183, 1);
    if (week == 41) {
      for (int id : {0x6606, 0x6605, 0x6604, 0x660E}) meet(id);
      flags->Set(125);
    }
    spots_->Start();
    std::vector<int> want;
    if (week < 6)
      want = with({});
    else if (week < 13)
      want = with({23});
    else if (week < 20)
      want = with({23, 28});
    else if (week < 27)
      want = with({23, 24, 25, 26, 28});
    else if (week < 41)
      want = with({23, 24, 25, 26, 28, 34});
    else
      want = with({23, 24, 25, 26, 28, 29, 34, 69, 70, 71, 72});
    EXPECT_EQ(Open(), want) << "week " << week;
    BaseSpot* house = nullptr;
    ASSERT_EQ(spots_->SearchSpot(34, &house), 0);
    if (week >= 27) {
      const std::string name = plat::Big5ToUtf8(house->Name());
      EXPECT_EQ(name, week < 34 ? "鬼屋" : week < 41 ? "林美華的房子" : "空屋") << week;
    }
    // Seven days on, at the outing hour.
    for (int d = 0; d < 7; ++d) calendar_.NextDay();
  }
  int y = 0, m = 0, d = 0;
  calendar_.GetDate(&y, &m, &d);
  EXPECT_EQ(y, 2002);
}

}  // namespace
