// The daughter's own choices in a battle, without windows: the trait from her personality, the list of
// actions, each trait's rule with its reason, the fall-backs for an unknown enemy, low HP, a one-hit
// win, the first turn by her best skills and the later turns by HP against MP, counted over seeded
// draws where chance decides.
#include "scenes/btl_mind.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "platform/random.h"

namespace {

using namespace btl;

// SetUp marks this enemy as studied. The tests take kEnemy + 1 for one she does not know and -1
// for no adventure.
constexpr int kEnemy = 5;

class BtlMindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    musume.SetParam(mp::kStamina, 99900);  // room for HP and MP
    musume.SetParam(mp::kIntelligence, 99900);
    musume.RecalcBattleMax();
    musume.SetParam(mp::kHp, 5000);
    musume.SetParam(mp::kFightingSpirit, 2000);
    musume.SetParam(mp::kEnemyMaxHp, 99900);
    musume.SetParam(mp::kEnemyHp, 90000);
    musume.SetParam(mp::kEnemyMaxFightingSpirit, 99900);
    musume.SetParam(mp::kEnemyFightingSpirit, 5000);
    musume.StudyEnemy(kEnemy);
    plat::SeedRand(7);
  }
  // GetSkillObj hands out the daughter's own skill object, so a change here reaches the mind built
  // on her. The 0 is the week of the rise, which matters to the adaptability rule.
  void SetSkill(int code, int level) {
    Skill* s = nullptr;
    musume.GetSkillObj(&s);
    s->Set(code, level, 0);
  }
  // Sign 7 (born on 1 October): attack spells 0x4D1E (magic 1) and 0x4D1F (magic 6), between them the
  // hindering 0x4D20 (magic 3).
  void MakeMage(int magic_level) {
    // The birthday decides which spells she can have and the level how many of them: level 1 gives
    // 0x4D1E alone, level 6 both attack spells. In the action list a spell carries 0x20000 in
    // front, so 0x4D1E becomes 0x24D1E.
    musume.SetBirthday(10, 1);
    SetSkill(mp::kMagic, magic_level);
    musume.SetParam(mp::kMp, 20000);
  }
  // Spirit three times the enemy's: the list offers sparing instead of escaping.
  void MakeSuperior() { musume.SetParam(mp::kEnemyFightingSpirit, 500); }
  // Copies the list in its own order, so the comparisons check the order of the entries as well as
  // their presence.
  std::vector<int32_t> List() const {
    std::vector<int32_t> v;
    for (int i = 0; i < mind.Choices().Count(); ++i) v.push_back(mind.Choices().At(i));
    return v;
  }
  // The log is kept in Big5, while the expected texts in this source are UTF-8.
  std::string LogUtf8() const { return plat::Big5ToUtf8(mind.Log()); }

  // Must stay declared before mind: members are initialised in this order, and mind is built from
  // her.
  Musume musume;
  BtlMind mind{musume};
  // Left empty, meaning no earlier action by her or the parent. Tests that need a history fill a
  // record of their own.
  TurnRecord turns;
};

TEST_F(BtlMindTest, TheTraitComesFromThePersonalityOnceWithOneOfSeveralAtRandom) {
  struct Case {
    int code, value, trait;
  };
  // The limits are not symmetrical: 6000 already gives the high trait and 5999 does not, while
  // -6000 is still plain and the low trait begins at -6001. High independence and low adaptability
  // have no trait, hence the last two rows.
  const Case cases[] = {{mp::kLove, 6000, 16},
                        {mp::kLove, -6001, 17},
                        {mp::kMorals, 7000, 18},
                        {mp::kMorals, -7000, 19},
                        {mp::kCarefulness, 6000, 20},
                        {mp::kCarefulness, -9000, 21},
                        {mp::kIndependence, -6001, 23},
                        {mp::kAdaptability, 6000, 24},
                        {mp::kSociability, 6500, 26},
                        {mp::kSociability, -6500, 27},
                        {mp::kLove, 5999, kPlainTrait},
                        {mp::kLove, -6000, kPlainTrait},
                        {mp::kIndependence, 9000, kPlainTrait},
                        {mp::kAdaptability, -9000, kPlainTrait}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code * 100000 + c.value);
    Musume m;
    m.SetParam(c.code, c.value);
    BtlMind mind_of(m);
    // kNoTrait means not picked yet; kPlainTrait is a finished pick that found nothing
    // outstanding.
    EXPECT_EQ(mind_of.Trait(), kNoTrait);
    EXPECT_EQ(mind_of.PickTrait(), c.trait);
    // With the value gone, a second evaluation would give the plain trait, so the same answer
    // proves that the first pick is remembered.
    m.SetParam(c.code, 0);
    EXPECT_EQ(mind_of.PickTrait(), c.trait) << "kept for the battle";
  }
  std::set<int> seen;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    plat::SeedRand(seed);
    Musume m;
    m.SetParam(mp::kLove, 8000);
    m.SetParam(mp::kSociability, -8000);
    // A new mind for each seed, because one that has picked keeps its trait and would return the
    // same number 40 times.
    seen.insert(BtlMind(m).PickTrait());
  }
  EXPECT_EQ(seen, (std::set<int>{16, 27}));
}

TEST_F(BtlMindTest, TheListHoldsFightAttackSpellsArtsObserveTalkAndEscapeOrSpare) {
  mind.BuildChoices(false);
  EXPECT_EQ(List(), (std::vector<int32_t>{kFightArmed, kObserveCode, kTalkCode, kEscapeCode}));

  // Each change should show in one place of the list: analysis replaces observing, spoken spells
  // at 5 add negotiation beside talk, and superiority turns escape into sparing. The hindering
  // spell 0x4D20 stays out although magic 6 is enough for it.
  MakeMage(6);
  SetSkill(mp::kMusic, 1);
  SetSkill(mp::kActing, 2);
  SetSkill(mp::kAnalysis, 1);
  SetSkill(mp::kSpokenSpells, 5);
  MakeSuperior();
  musume.SetEquipItem(0, 3105);  // a 31xx sword fights with value 0
  mind.BuildChoices(false);
  EXPECT_EQ(List(), (std::vector<int32_t>{kFightBare, 0x24D1E, 0x24D1F, kMusicCode, kActingCode, kAnalyseCode,
                                          kTalkCode, kNegotiateCode, kSpareCode}));
  // With true, talk and negotiation both go and the other entries keep their order.
  mind.BuildChoices(true);
  EXPECT_EQ(List(),
            (std::vector<int32_t>{kFightBare, 0x24D1E, 0x24D1F, kMusicCode, kActingCode, kAnalyseCode, kSpareCode}));
  EXPECT_EQ(mind.Choices().LastOfFirstSpells(), 0x24D1F);
  // Two fight codes are one action; other codes compare whole.
  EXPECT_TRUE(mind.Choices().Has(kFightArmed));
  EXPECT_FALSE(mind.Choices().Has(kObserveCode));
  // 3120 and 3121 also begin with 31 but fight with value 1, so the sword group ends before them.
  // An empty hand (0) gives 1 too, which is why the list without equipment opens with kFightArmed.
  for (int weapon : {3120, 3121, 3200, 0}) {
    musume.SetEquipItem(0, weapon);
    EXPECT_EQ(FightValue(musume), 1) << weapon;
  }
}

TEST_F(BtlMindTest, LoveOrMoralsAbove60AlwaysSpareWhenTheyCan) {
  MakeSuperior();
  for (int trait : {16, 18}) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      plat::SeedRand(seed);
      mind.ClearLog();
      mind.SetTrait(trait);
      // The turn number runs through 1, 2 and 3 with the seed (seed 3 gives turn 1, seed 4 turn
      // 2), so the rule is shown to come before both the first-turn and the later-turn choice.
      ASSERT_EQ(mind.Decide(1 + seed % 3, false, turns, kEnemy), kSpareCode) << trait << " " << seed;
    }
    // The log is cleared before each decision, so this is the reason from the last seed alone.
    EXPECT_EQ(LogUtf8(),
              trait == 16 ? "[愛情>=60]因為有「放過他」所以選擇了\n" : "[道德>=60]因為有「放過他」所以選擇了\n");
  }
}

// Each trait's rule with a draw that passes its chance and one that fails it (the draw r of 1-100 is
// the first of the seeded generator, so the seeds are picked for it).
TEST_F(BtlMindTest, EachTraitsRuleDecidesOrShortensTheListWithItsReason) {
  // Repeats the draw formula of the rules to learn what a seed will give. It uses up that draw, so
  // the seed has to be set again before the rule runs.
  auto first_draw = [](uint32_t seed) {
    plat::SeedRand(seed);
    return plat::Rand() % 100 + 1;
  };
  // One pair of seeds serves both chances: a draw of at most 50 passes 50% and 80%, one above 80
  // fails both.
  uint32_t low = 0, high = 0;  // seeds whose first draw is at most 50 / above 80
  for (uint32_t s = 1; (!low || !high) && s < 1000; ++s) {
    const int r = first_draw(s);
    if (!low && r <= 50) low = s;
    if (!high && r > 80) high = s;
  }
  ASSERT_TRUE(low && high);
  struct Case {
    int trait;
    uint32_t seed;
    int32_t before_last, parent_last;
    // 0 means that the rule left the choice open, though it may still have removed entries from
    // the list.
    int32_t decided;
    std::vector<int32_t> list;  // after the rule
    std::string log;
  };
  const std::vector<int32_t> full{kFightArmed, kObserveCode, kTalkCode, kEscapeCode};
  const std::vector<int32_t> no_talk{kFightArmed, kObserveCode, kEscapeCode};
  // Trait 26 shows both outcomes: the low draw takes talk and keeps the list, the high draw
  // returns 0 and removes talk. For trait 23 the parent's last command counts if the list has it:
  // 0x10000 matches the list's fight entry although the codes differ, while item 5102 is not in
  // the list and is treated like no command.
  const Case cases[] = {
      {16, low, 0, 0, kTalkCode, full, "[愛情>=60]選擇「對話‧交涉」，有80%的成功率\n"},
      {16, high, 0, 0, 0, no_talk, ""},
      {18, high, 0, 0, 0, no_talk, "[道德>=60]「對話」、「交涉」從清單中消除了\n"},
      {17, low, 0, 0, 0, full, ""},
      {19, low, 0, 0, kFightArmed, full, "[道德<-60]決定選擇「戰鬥‧戰鬥」\n"},
      {19, high, kTalkCode, 0, 0, full, ""},
      {20, low, 0, 0, kTalkCode, full, "[細心>=60]選擇「對話‧交涉」，有50%的成功率\n"},
      {20, high, 0, 0, kEscapeCode, full, "[細心>=60]選擇「逃跑」\n"},
      {21, low, 0, 0, 0, {kFightArmed, kTalkCode, kEscapeCode}, "[細心<-60]將「觀察」從清單中消除了\n"},
      {23, low, 0, kTalkCode | 0, kTalkCode, full, "[獨立<-60]剛剛親人有下指令，繼續使用\n"},
      {23, low, 0, 0x10000, kFightArmed, full, "[獨立<-60]剛剛親人有下指令，繼續使用\n"},
      {23, low, 0, 0, kFightArmed, full, "[獨立<-60]剛剛親人沒有給予指令，選擇「戰鬥‧戰鬥」\n"},
      {23, low, 0, 0x40000 | 5102, kFightArmed, full, "[獨立<-60]剛剛親人沒有給予指令，選擇「戰鬥‧戰鬥」\n"},
      {24, low, 0, 0, 0, full, "[適應性>=60]沒有可選擇的技能及魔法\n"},
      {26, low, 0, 0, kTalkCode, full, "[社交>=60]選擇「對話‧交涉」，有50%的成功率\n"},
      {26, high, 0, 0, 0, no_talk, "[社交>=60]將「對話‧交涉」消除\n"},
      {27, low, 0, 0, 0, no_talk, "[社交<-60]將「對話‧交涉」消除\n"},
      {kPlainTrait, low, 0, 0, 0, full, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trait * 1000 + static_cast<int>(c.seed));
    mind.ClearLog();
    mind.SetTrait(c.trait);
    // Rebuilt for each case, since the rule before may have removed entries. Seeding comes
    // afterwards, right before the rule, so that its first draw is the known one.
    mind.BuildChoices(false);
    plat::SeedRand(c.seed);
    TurnRecord t;
    t.before_last = c.before_last;
    t.parent_last = c.parent_last;
    EXPECT_EQ(mind.DecideByTrait(t), c.decided);
    EXPECT_EQ(List(), c.list);
    EXPECT_EQ(LogUtf8(), c.log);
  }
  // Trait 19 with talk the turn before the last: a draw of 51-75 fights.
  uint32_t mid = 0;
  // Talk two turns ago raises the chance of trait 19 from 50% to 75%. A draw of 60, for example,
  // fails without that talk and passes with it, so the same seed must give two different answers
  // below.
  for (uint32_t s = 1; !mid && s < 1000; ++s)
    if (const int r = first_draw(s); r > 50 && r <= 75) mid = s;
  for (int32_t before : {0, kTalkCode}) {
    mind.SetTrait(19);
    mind.BuildChoices(false);
    plat::SeedRand(mid);
    TurnRecord t;
    t.before_last = before;
    EXPECT_EQ(mind.DecideByTrait(t), before == kTalkCode ? kFightArmed : 0) << before;
  }
}

TEST_F(BtlMindTest, AdaptabilityTakesHerLatestArtAndNegotiationReplacesTalk) {
  SetSkill(mp::kDance, 2);  // risen in week 0: not an art she has just learnt
  mind.SetTrait(24);
  mind.BuildChoices(false);
  EXPECT_EQ(mind.DecideByTrait(turns), 0);
  EXPECT_EQ(LogUtf8(), "[適應性>=60]沒有可選擇的技能及魔法\n");

  SetSkill(mp::kSpokenSpells, 5);
  mind.ClearLog();
  mind.SetTrait(20);
  // Building the list once is enough for the 40 draws: trait 20 either talks or flees and leaves
  // the list whole in both cases.
  mind.BuildChoices(false);
  int talks = 0;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    plat::SeedRand(seed);
    const int32_t code = mind.DecideByTrait(turns);
    EXPECT_TRUE(code == kNegotiateCode || code == kEscapeCode) << code;
    talks += code == kNegotiateCode;
  }
  // The loop accepts escape as well, so without this a rule that always fled would pass.
  EXPECT_GT(talks, 0);
}

TEST_F(BtlMindTest, AnEnemyShesNotStudiedGivesARandomEntryOfTheList) {
  MakeMage(6);
  std::map<int32_t, int> counts;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    plat::SeedRand(seed);
    mind.ClearLog();
    // Enemy 6 was not studied, so this fall-back answers before the later-turn choice. The log
    // holding exactly one line shows that no other rule gave a reason.
    const int32_t code = mind.Decide(2, false, turns, kEnemy + 1);
    ++counts[code];
    ASSERT_EQ(LogUtf8(), "‧因為沒有了解敵人的特性，從道具中隨機選取\n");
  }
  const std::vector<int32_t> list{kFightArmed, 0x24D1E, 0x24D1F, kObserveCode, kTalkCode, kEscapeCode};
  ASSERT_EQ(List(), list);
  // Equal sizes mean that no code outside the list came up. This has to stand before the loop,
  // because counts[code] would insert a missing code with 0.
  EXPECT_EQ(counts.size(), list.size());
  for (int32_t code : list) {
    // 300 draws over 6 entries give 50 each. An entry with a double share would expect 600 / 7,
    // about 86, which is over the upper bound.
    EXPECT_GT(counts[code], 20) << code;  // 50 expected of each
    EXPECT_LT(counts[code], 85) << code;
  }
  // Without an adventure there is no enemy she knows.
  mind.ClearLog();
  mind.Decide(2, false, turns, -1);
  EXPECT_EQ(LogUtf8(), "‧因為沒有了解敵人的特性，從道具中隨機選取\n");
}

TEST_F(BtlMindTest, LowHpFleesOrSparesAndAOneHitWinFights) {
  // Exactly 10.00, the edge of the rule, which includes its limit.
  musume.SetParam(mp::kHp, 1000);
  EXPECT_EQ(mind.Decide(3, false, turns, kEnemy), kEscapeCode);
  MakeSuperior();
  mind.ClearLog();
  EXPECT_EQ(mind.Decide(3, false, turns, kEnemy), kSpareCode);
  EXPECT_EQ(LogUtf8(), "‧女兒的HP<=10or戰意=0變成0，因此選擇了「逃跑‧放過他」\n");

  // HP goes back up so that the low-HP rule no longer applies. She is still superior and could
  // spare the enemy, but the one-hit win decides for fighting.
  musume.SetParam(mp::kHp, 5000);
  musume.SetParam(mp::kAttack, 10000);  // 80.00 against a defence of 10.00: 70.00
  musume.SetParam(mp::kEnemyDefence, 1000);
  musume.SetParam(mp::kEnemyHp, 6999);
  mind.ClearLog();
  EXPECT_EQ(mind.Decide(3, false, turns, kEnemy), kFightArmed);
  EXPECT_EQ(LogUtf8(), "‧因為可以用物理攻擊一擊擊倒，因此選擇了「戰鬥‧戰鬥」\n");
  // Damage of 70.00 against HP of 70.00 does not count: the enemy's HP must be strictly below the
  // damage, as 6999 was. The action itself is left unchecked, because a draw decides it now.
  musume.SetParam(mp::kEnemyHp, 7000);
  mind.ClearLog();
  mind.Decide(3, false, turns, kEnemy);
  EXPECT_EQ(LogUtf8().find("一擊擊倒"), std::string::npos);
}

TEST_F(BtlMindTest, WithoutSkillsTheFirstTurnObservesOrFightsAboutHalfEach) {
  int observe = 0, fight = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    plat::SeedRand(seed);
    mind.ClearLog();
    const int32_t code = mind.Decide(1, false, turns, kEnemy);
    observe += code == kObserveCode;
    fight += code == kFightArmed;
    const std::string log = LogUtf8();
    ASSERT_TRUE(log == "[第一回合]可使用的技能數=0\n[第一回合]因為沒有技能，以1/2的機率會選擇「觀察」\n" ||
                log == "[第一回合]可使用的技能數=0\n[第一回合]因為沒有技能，以1/2的機率會選擇「戰鬥‧戰鬥」\n")
        << log;
  }
  EXPECT_EQ(observe + fight, 400);
  // The standard deviation for 400 even draws is 10, so the bounds lie five of them away from the
  // middle.
  EXPECT_GT(observe, 150);  // 200 expected
  EXPECT_LT(observe, 250);
}

TEST_F(BtlMindTest, TheFirstTurnTakesOneOfHerBestSkills) {
  struct Case {
    std::vector<std::pair<int, int>> skills;
    std::set<int32_t> codes;
    // The number of skills that share the highest level, as the log reports it, not the number she
    // has: music 4, dance 4 and acting 1 give 2.
    int count;
  };
  const Case cases[] = {
      {{{mp::kSwordplay, 3}, {mp::kMusic, 2}}, {kFightArmed}, 1},
      {{{mp::kMusic, 4}, {mp::kDance, 4}, {mp::kActing, 1}}, {kMusicCode, kDanceCode}, 2},
      {{{mp::kAnalysis, 2}}, {kAnalyseCode}, 1},
      {{{mp::kSpokenSpells, 2}}, {kTalkCode}, 1},
      {{{mp::kSpokenSpells, 5}}, {kNegotiateCode}, 1},
      {{{mp::kMagic, 6}}, {0x24D1F}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 100 + static_cast<int>(c.codes.size()));
    // A new daughter per case, or the skills of the case before would compete for the highest
    // level.
    Musume m;
    m.SetBirthday(10, 1);
    m.SetParam(mp::kIntelligence, 99900);
    m.RecalcBattleMax();
    m.SetParam(mp::kMp, 20000);
    Skill* s = nullptr;
    m.GetSkillObj(&s);
    for (auto [code, level] : c.skills) s->Set(code, level, 0);
    BtlMind mine(m);
    std::set<int32_t> seen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
      plat::SeedRand(seed);
      mine.ClearLog();
      // DecideFirstTurn is called directly here, so the list has to be built first. The set over
      // 30 seeds must match exactly: both tied skills turn up and a weaker one does not.
      mine.BuildChoices(false);
      seen.insert(mine.DecideFirstTurn());
    }
    EXPECT_EQ(seen, c.codes);
    EXPECT_EQ(plat::Big5ToUtf8(mine.Log()), "[第一回合]可使用的技能數=" + std::to_string(c.count) + "\n");
  }
}

TEST_F(BtlMindTest, LaterTurnsWithHp30AndMp10CastAboutOneTurnInFour) {
  MakeMage(1);
  musume.SetParam(mp::kHp, 3000);
  // Set after MakeMage, which fills MP to 200.00. HP 30 and MP 10 act as weights: a spell has 10 /
  // (30 + 10), one turn in four.
  musume.SetParam(mp::kMp, 1000);
  int spells = 0;
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    plat::SeedRand(seed);
    mind.ClearLog();
    const int32_t code = mind.Decide(2, false, turns, kEnemy);
    ASSERT_TRUE(code == kFightArmed || code == 0x24D1E) << code;
    spells += code == 0x24D1E;
    // A fight gives its reason in the log, a spell leaves the log empty.
    ASSERT_EQ(LogUtf8(), code == kFightArmed ? "[第二回合以後]選擇「戰鬥‧戰鬥」\n" : "");
  }
  EXPECT_GT(spells, 70);  // 100 expected
  EXPECT_LT(spells, 130);

  // Without a spell she fights.
  musume.SetParam(mp::kMp, 0);
  mind.ClearLog();
  // One call is enough: with no spell to cast, fighting is the one outcome left.
  EXPECT_EQ(mind.Decide(2, false, turns, kEnemy), kFightArmed);
  EXPECT_EQ(LogUtf8(), "[第二回合以後]沒有可使用的魔法\n[第二回合以後]選擇「戰鬥‧戰鬥」\n");
}

TEST_F(BtlMindTest, TheReasonLogStaysWithinItsSize) {
  mind.SetTrait(27);
  for (int i = 0; i < 100; ++i) {
    // Trait 27 removes talk, so the list is rebuilt to let each pass start from the same entries
    // and add the same line again.
    mind.BuildChoices(false);
    mind.DecideByTrait(turns);
  }
  EXPECT_LE(mind.Log().size(), BtlMind::kLogSize - 1);
  // The log is filled up to the limit and not dropped early: its size ends between kLogSize - 3
  // and kLogSize - 1.
  EXPECT_GT(mind.Log().size(), BtlMind::kLogSize - 4);
  // rfind with position 0 tests for a prefix. The oldest reason is still there, so a full log
  // loses the new text and not the old.
  EXPECT_EQ(LogUtf8().rfind("[社交<-60]將「對話‧交涉」消除\n", 0), 0u);
}

}  // namespace
