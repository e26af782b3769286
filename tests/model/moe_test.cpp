// The idle figure: its two tables (fields, flags, sizes), which records are usable, the action rules
// with their draws from a seeded generator, the chain of motions over scripted frames, freezing,
// the named motions, tooltips and the hit test.
#include "model/moe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/mime.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "model/chara_man.h"
#include "model/item_man.h"
#include "model/musume_codes.h"
#include "model/shumi.h"
#include "platform/random.h"
#include "room_fixture.h"

namespace {

class MoeTest : public RoomTest {
 protected:
  void Daughter(int personality, int condition, std::vector<int> interests = {}) {
    cMusume->SetDebugState(0, personality, condition, nullptr);
    Shumi* s = nullptr;
    cMusume->GetShumi(&s);
    s->Reset();
    if (!interests.empty()) s->SetDebug(interests.data(), static_cast<int>(interests.size()));
  }
  // A seed whose first draw modulo 101 is r.
  static uint32_t SeedForRoll(int r) {
    for (uint32_t seed = 1;; ++seed) {
      plat::Random g(seed);
      if (g.Next() % 101 == r) return seed;
    }
  }
  void Step(Moe& moe, int frames = 1) {
    for (int i = 0; i < frames; ++i) Frame([&] { moe.Step(); });
  }
  std::string CurrentTexture(const Moe& moe) {
    Mime* m = nullptr;
    cMimeCtrl->GetMime(moe.Current(), &m);
    int index = -1;
    if (!m || TPXcheckHandle(m->GetTexture(), &index) != 0) return "";
    return TPXgetRec(index)->name;
  }
};

TEST_F(MoeTest, TablesReadTheirFieldsWithinTheirSizes) {
  const std::string long_text(100, 'x');
  WriteActions({"skipped first line", "\"0x0010\",\"n01\",\"看書\",\"偷懶\",\"0x301\",2600,abc,7",
                ",\"n02\",\"" + long_text + "\"", ",\"n0123456789\"", "\"0x0080\",\"k01\"",
                "# a line of neither kind ends the table", "\"0x0001\",\"n01\""});
  WriteMotions(
      {"skipped", "\"n01\",\"fb\",\"1\",\"\",\"x\"", "\"n02\",\"f\",,\"0\",", ";end", "\"k01\",\"f\",\"1\",,"});
  Moe moe;
  const auto& a = moe.Table().Actions();
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(a[0].code, 0x10);
  EXPECT_STREQ(a[0].motion, "n01");
  EXPECT_STREQ(a[0].text1, plat::Utf8ToBig5("看書").c_str());
  EXPECT_STREQ(a[0].text2, plat::Utf8ToBig5("偷懶").c_str());
  EXPECT_EQ(a[0].param, 0x301);
  EXPECT_EQ(a[0].items[0], 2600);
  EXPECT_EQ(a[0].items[1], 0);  // not a number
  EXPECT_EQ(a[0].items[2], 7);
  EXPECT_EQ(a[1].code, 0x10);                                 // a continuation line keeps the code
  EXPECT_EQ(std::strlen(a[1].text1), sizeof a[1].text1 - 1);  // cut inside its field, zero-ended
  EXPECT_EQ(std::string(a[2].motion), "n012345");
  EXPECT_EQ(a[3].code, 0x80);
  EXPECT_EQ(a[3].text1[0], '\0');
  EXPECT_EQ(sizeof(MoeAction), 200u);
  EXPECT_EQ(sizeof(MoeMotion), 28u);
  const auto& m = moe.Table().Motions();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_STREQ(m[0].letters, "fb");
  EXPECT_EQ(m[0].flag_s, 1);
  EXPECT_EQ(m[0].flag_j, 1);  // any quoted text, even an empty one
  EXPECT_EQ(m[0].flag_n, 1);
  EXPECT_EQ(m[1].flag_s, 0);  // an empty field
  EXPECT_EQ(m[1].flag_j, 1);
  EXPECT_EQ(m[1].flag_n, 0);
  MoeMotion found{};
  EXPECT_EQ(moe.Table().FindMotion("n02xyz", &found), 0);  // the first 3 bytes
  EXPECT_STREQ(found.key, "n02");
  EXPECT_EQ(moe.Table().FindMotion("k01", &found), 8450);
  EXPECT_STREQ(found.key, "n02");  // left unchanged
}

TEST_F(MoeTest, OnlyUsableRecordsAreCandidates) {
  WriteActions({"h", "\"0x0001\",\"n01\",\"a\",\"\",\"0x301\"", ",\"n01\",\"b\",\"\",,2600", ",\"z99\",\"c\"",
                ",\"e00\",\"d\"", ",\"n01\",\"e\"", "\"0x0002\",\"n01\",\"x\",\"\",\"0x301\""});
  WriteMotions({"h", "\"n01\",\"f\",\"1\",,", "\"e00\",\"\",\"1\",,"});
  Moe moe;
  int list[MoeTable::kCandidates] = {};
  // Morals below 100.00, item 2600 not owned, no motion z99, motion e00 without variants.
  cMusume->SetParam(mp::kMorals, 9999);
  ASSERT_EQ(moe.Table().FindActions(1, list), 1);
  EXPECT_EQ(list[0], 4);
  cMusume->SetParam(mp::kMorals, 10000);
  ASSERT_EQ(moe.Table().FindActions(1, list), 2);
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 4);
  EXPECT_EQ(moe.Table().FindActions(2, list), 1);
  ItemMan items;  // item 2600 owned: its record joins
  cItemMan = &items;
  items.AddItem(2600, 1);
  EXPECT_EQ(moe.Table().FindActions(1, list), 3);
  EXPECT_EQ(list[1], 1);
  cItemMan = nullptr;
  EXPECT_EQ(moe.Table().FindActions(3, list), 0);
  MoeAction rec{};
  EXPECT_EQ(moe.Table().GetAction(6, &rec), 8450);
}

TEST_F(MoeTest, AnActionWithoutUsableRecordsStopsTheFigureWithItsReport) {
  WriteActions({"h", "\"0x0001\",\"z99\",\"a\"", ",\"e00\",\"b\""});
  WriteMotions({"h", "\"e00\",\"\",\"1\",,"});
  Daughter(0, 0);
  Moe moe;
  moe.NextAction();
  Step(moe);
  EXPECT_EQ(moe.State(), 0xffff);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Moe::Main");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "行動代碼(0001h)的動作不存在\nMoe停止動畫");
  Step(moe, 5);
  EXPECT_EQ(moe.State(), 0xffff);
}

TEST_F(MoeTest, MissingTablesLeaveThemEmpty) {
  std::filesystem::remove(*folder / "moe/m1.b");
  Moe moe;
  EXPECT_TRUE(moe.Table().Actions().empty());
  EXPECT_EQ(moe.Main(), 8703);
}

TEST_F(MoeTest, ConditionsDecideBeforeTheRolls) {
  Daughter(3, 12);
  Moe moe;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(moe.ChooseAction(), 69);
  Daughter(3, 10);
  plat::SeedRand(77);
  plat::Random g(77);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(moe.ChooseAction(), g.Next() % 101 > 90 ? 1 : 68);
}

TEST_F(MoeTest, WorkCell420GivesTheWorkAction) {
  Daughter(3, 0);
  cMeveSys->Poke(420, 300);  // e = 3: 60 in 100
  Moe moe;
  plat::SeedRand(SeedForRoll(55));
  EXPECT_EQ(moe.ChooseAction(), 48);
  plat::SeedRand(SeedForRoll(61));
  EXPECT_NE(moe.ChooseAction(), 48);
  cMeveSys->Poke(420, 1700);  // above 16: never
  plat::SeedRand(SeedForRoll(0));
  EXPECT_NE(moe.ChooseAction(), 48);
}

TEST_F(MoeTest, AJealousFriendComesBeforeTheWorkCell) {
  Musume* own = cMusume;
  {
    CharaMan chara;
    cCharaMan = &chara;
    chara.Daughter().SetDebugState(5, 5, 0, nullptr);  // personality 5: 1 (roll <= 30) or 21
    cMeveSys->Poke(420, 300);
    Tomodachi* f = nullptr;
    chara.GetFriend(FriendTable()[0].id, &f);
    ASSERT_NE(f, nullptr);
    f->SetParam(Tomodachi::kJealousLeft, 300);
    ASSERT_GT(chara.CountJealousFriends(), 0);
    Moe moe;
    for (uint32_t seed = 1; seed < 40; ++seed) {
      plat::SeedRand(seed);
      plat::Random g(seed);
      const int r = g.Next() % 101;  // the work cell is not asked while a friend is jealous
      EXPECT_EQ(moe.ChooseAction(), r <= 40 ? 49 : g.Next() % 101 <= 30 ? 1 : 21) << seed;
    }
    cCharaMan = nullptr;
  }
  cMusume = own;
}

TEST_F(MoeTest, StressDrawsAgainWhenItsTestFails) {
  Daughter(5, 0);  // personality 5: the personal choice is 1 (roll <= 30) or 21
  cMusume->SetParam(mp::kSpirit, 1000);
  cMusume->SetParam(mp::kStress, 3000);  // above twice the spirit: 50 in 100
  Moe moe;
  for (uint32_t seed = 1; seed < 60; ++seed) {
    plat::SeedRand(seed);
    plat::Random g(seed);
    const int r1 = g.Next() % 101;
    int want = 64;
    if (r1 > 50) {
      g.Next();  // the failed test's new roll, unused by the fallthrough
      want = g.Next() % 101 <= 30 ? 1 : 21;
    }
    EXPECT_EQ(moe.ChooseAction(), want) << seed;
  }
}

TEST_F(MoeTest, ThePersonalChoiceAndTheInterests) {
  Daughter(2, 0, {4, 19});  // tendency 2: action 16
  Moe moe;
  for (uint32_t seed = 1; seed < 80; ++seed) {
    plat::SeedRand(seed);
    plat::Random g(seed);
    g.Next();  // the first roll, which no test uses here
    const int r = g.Next() % 101;
    int want = r <= 40 ? 16 : r > 75 ? 1 : 127 + (g.Next() % 2 == 0 ? 4 : 19);
    EXPECT_EQ(moe.ChooseAction(), want) << seed;
  }
  Daughter(0, 0);
  cMusume->SetParam(mp::kLove, -6000);
  for (uint32_t seed = 1; seed < 40; ++seed) {
    plat::SeedRand(seed);
    plat::Random g(seed);
    g.Next();
    EXPECT_EQ(moe.ChooseAction(), g.Next() % 101 <= 30 ? 1 : 33) << seed;
  }
}

TEST_F(MoeTest, TheMotionsFollowTheTablesChoicesFrameByFrame) {
  WriteActions({"h", "\"0x0001\",\"n01\",\"發呆中\",\"哼\"", ",\"n02\",\"看著窗外\"", ",\"k01\",\"想著興趣\""});
  Daughter(0, 0);
  Moe moe;
  moe.SetActive(1);
  moe.NextAction();
  const uint32_t seed = 4242;
  plat::SeedRand(seed);
  plat::Random g(seed);
  // Each choice: the first roll, the personal roll, the record, the variant.
  auto next = [&] {
    g.Next();
    g.Next();
    const int record = g.Next() % 3;
    const char* motions[] = {"n01", "n02", "k01"};
    const char* letters[] = {"f", "fb", "f"};
    const char v = letters[record][g.Next() % std::strlen(letters[record])];
    return std::string("moe\\") + motions[record][0] + "\\" + motions[record] + v + 's';
  };
  std::vector<std::string> want, shown;
  want.push_back(next());  // prepared by the first Main
  Step(moe);               // 256: choose
  EXPECT_EQ(moe.State(), 770);
  for (int motion = 0; motion < 6; ++motion) {
    want.push_back(next());  // the following one, prepared while this one plays
    Step(moe);               // 770: swap and show
    EXPECT_EQ(moe.State(), 768);
    shown.push_back(CurrentTexture(moe));
    EXPECT_EQ(moe.NextName(), want.back());
    Step(moe);  // 768: hit area and tooltip
    EXPECT_EQ(moe.State(), 769);
    for (int i = 0; i < 58 && moe.State() == 769; ++i) Step(moe);  // about a second of frames
    EXPECT_EQ(moe.State(), 770) << motion;
  }
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], want[i] + ".bm") << i;
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MoeTest, TheLastLetterFollowsTheMotionsFlagsAndTheDaughter) {
  WriteActions({"h", "\"0x0001\",\"n01\"", "\"0x0014\",\"n01\"", "\"0x0015\",\"k01\"", "\"0x0045\",\"s01\""});
  Moe moe;
  Daughter(5, 0);  // personality 5 with flag j: j
  cMeveSys->Poke(420, 0);
  plat::SeedRand(SeedForRoll(50));  // personality 5: above 30 gives 21
  ASSERT_EQ(moe.Main(), 0);
  EXPECT_EQ(moe.ActionCode(), 21);
  EXPECT_EQ(moe.NextName(), "moe\\k\\k01fj");
  Daughter(3, 12);  // condition 12 with flag n: n
  ASSERT_EQ(moe.Main(), 0);
  EXPECT_EQ(moe.NextName(), "moe\\s\\s01bn");
  Daughter(3, 0);
  ASSERT_EQ(moe.Main(), 0);
  EXPECT_EQ(moe.NextName(), "moe\\n\\n01fs");
}

TEST_F(MoeTest, FreezingHaltsAndThawingMovesOn) {
  Daughter(0, 0);
  Moe moe;
  moe.SetActive(1);
  moe.NextAction();
  Step(moe, 3);
  ASSERT_EQ(moe.State(), 769);
  ASSERT_EQ(moe.IsPlaying(), 1);
  moe.SetActive(0);
  Step(moe);
  EXPECT_EQ(moe.State(), 2048);
  EXPECT_EQ(moe.IsPlaying(), 0);
  moe.SetActive(1);
  EXPECT_EQ(moe.State(), 769);
  Step(moe);
  EXPECT_EQ(moe.State(), 770);  // the stopped motion moves on at once
}

TEST_F(MoeTest, TooltipHitTestAndNamedMotions) {
  Daughter(0, 0);
  Moe moe;
  moe.SetActive(1);
  moe.NextAction();
  Step(moe, 3);
  ASSERT_EQ(moe.State(), 769);
  const TipsGroup* g = cTips->Group(moe.TipGroup());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->owner, 55);
  ASSERT_EQ(g->count, 1);
  EXPECT_EQ(std::string(g->items[0].text), plat::Utf8ToBig5("發呆中"));
  // The hit area is the current frame's cell: 96 x 192 about (400, 300).
  EXPECT_EQ(cHitAreaMan->HitTest(moe.HitArea(), 352, 204), 1);
  EXPECT_EQ(cHitAreaMan->HitTest(moe.HitArea(), 351, 204), 0);
  EXPECT_EQ(moe.HitTest(447, 395), 1);
  EXPECT_EQ(moe.HitTest(448, 300), 0);
  // Morals below -40.00 show the second text.
  cMusume->SetParam(mp::kMorals, -4001);
  for (int i = 0; i < 80 && moe.State() != 768; ++i) Step(moe);
  Step(moe);
  EXPECT_EQ(std::string(cTips->Group(moe.TipGroup())->items[0].text), plat::Utf8ToBig5("哼"));
  // The default motion by the daughter's state; special motions once each.
  Daughter(5, 0);
  moe.PlayDefaultMotion();
  EXPECT_EQ(moe.State(), 1280);
  Step(moe);
  EXPECT_EQ(moe.State(), 2048);
  EXPECT_EQ(CurrentTexture(moe), "moe\\n\\n01fj.bm");
  EXPECT_EQ(moe.IsPlaying(), 1);
  moe.PlayO01fs();
  Step(moe);
  EXPECT_EQ(CurrentTexture(moe), "moe\\o\\o01fs.bm");
  EXPECT_EQ(moe.Special(), 0);
  moe.PlayDefaultMotion();  // only while special
  EXPECT_EQ(moe.State(), 2048);
  moe.PlayO02bs();
  Step(moe);
  EXPECT_EQ(CurrentTexture(moe), "moe\\o\\o02bs.bm");
  moe.EndSpecial();
  EXPECT_EQ(moe.IsPlaying(), 0);
  EXPECT_EQ(moe.Special(), 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

}  // namespace
