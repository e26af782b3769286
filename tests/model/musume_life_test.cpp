// The daughter's monthly life: the new-game setup from "et\30.b" and chance, health, bad condition,
// personality, growth stage, bust growth, titles, interests and the weekly spending.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/chara_man.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/meve_sys.h"
#include "support/game_folder_mount.h"
#include "support/msgbox_recorder.h"
#include "support/table_fixture.h"

namespace {

// A household: the calendar, the script work area and the characters, behind their pointers.
struct Home {
  Calendar cal;
  MeveSys meve;
  CharaMan cm;
  Musume& m = cm.Daughter();
  Oya& o = cm.Parent();
  Home() {
    cCalendar = &cal;
    cMeveSys = &meve;
    cCharaMan = &cm;
  }
  ~Home() {
    cCalendar = nullptr;
    cMeveSys = nullptr;
    cCharaMan = nullptr;
  }
  int Get(int code) {
    int v = 0;
    EXPECT_EQ(m.GetParamValue(code, &v, nullptr, nullptr), 0) << std::hex << code;
    return v;
  }
  void Set(std::initializer_list<std::pair<int, int>> values) {
    for (auto [code, v] : values) ASSERT_EQ(m.SetParam(code, v), 0) << std::hex << code;
  }
  int Cell(int cell) {
    int32_t v = 0;
    meve.Peek(cell, &v);
    return v;
  }
  void Flag(int n) {
    FlagArray* f = nullptr;
    m.GetFlags(&f);
    f->Set(n);
  }
};

// The new-game setup reads its table from the game folder.
class SetupTest : public testing::Test {
 protected:
  void SetUp() override { MountTestGameFolder(dir.slash()); }
  void TearDown() override { UnmountTestGameFolder(); }
  // One line per parameter whose 12 columns are base + column number, so the column read shows.
  void Table(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> lines;
    const std::pair<const char*, int> rows[] = {{"體力", 100}, {"精神力", 200},  {"運動能力", 300}, {"智力", 400},
                                                {"領導", 500}, {"氣質", 600},    {"魅力", 700},     {"愛情", 10},
                                                {"道德", 20},  {"細心", 30},     {"獨立", 40},      {"適應性", 50},
                                                {"社交", 60},  {"邏輯能力", 70}, {"自尊心", -90}};
    for (auto [name, base] : rows) {
      std::string line = std::string("\"") + name + "\"";
      for (int c = 1; c <= 12; ++c) line += "," + std::to_string(base + c);
      lines.push_back(line);
    }
    lines.push_back("this line does not start with a quote and is skipped");
    for (const std::string& l : extra) lines.push_back(l);
    WriteTable(dir, "et/30.b", lines);
  }
  TempDir dir;
};

TEST_F(SetupTest, TakesTheColumnOfHerSignTimesAHundred) {
  Table();
  struct Case {
    int month, day, column;
  };
  for (const Case& c : {Case{3, 21, 1}, Case{3, 20, 12}, Case{12, 22, 10}, Case{8, 23, 6}}) {
    Home h;
    h.m.SetBirthday(c.month, c.day);
    ASSERT_EQ(h.m.SetupInitParam(3), 0);
    EXPECT_EQ(h.Get(0x100), (100 + c.column) * 100) << c.month << "-" << c.day;
    EXPECT_EQ(h.Get(0x106), (700 + c.column) * 100);
    EXPECT_EQ(h.Get(0x300), (10 + c.column) * 100);
    EXPECT_EQ(h.Get(0x305), (60 + c.column) * 100);
    EXPECT_EQ(h.Get(0x307), (-90 + c.column) * 100);
    EXPECT_EQ(h.Get(0x304), (50 + c.column) * 100 - 2000);  // job category 3 lowers adaptability
  }
}

TEST_F(SetupTest, JobCategoriesShiftOneTrait) {
  Table();
  struct Case {
    int job, code, delta;
  };
  for (const Case& c : {Case{1, 0x307, 2000}, Case{2, 0x303, 2000}, Case{3, 0x304, -2000}, Case{4, 0x303, -2000},
                        Case{5, 0x304, 2000}, Case{0, 0x304, 2000}}) {
    Home h;
    h.m.SetBirthday(3, 21);  // column 1
    ASSERT_EQ(h.m.SetupInitParam(c.job), 0);
    const int base = c.code == 0x307 ? -89 : c.code == 0x303 ? 41 : 51;
    EXPECT_EQ(h.Get(c.code), base * 100 + c.delta) << c.job;
  }
}

TEST_F(SetupTest, UnknownAndRefusedNamesAreReported) {
  Table({"\"身長\",1,2,3,4,5,6,7,8,9,10,11,12", "\"王子關係\",1,2,3,4,5,6,7,8,9,10,11,12"});
  Home h;
  h.m.SetBirthday(3, 21);
  MsgBoxRecorder boxes;
  ASSERT_EQ(h.m.SetupInitParam(1), 0);
  std::vector<std::string> seen;
  for (const RecordedBox& b : boxes.boxes) seen.push_back(b.CaptionUtf8() + ": " + b.TextUtf8());
  const std::vector<std::string> want = {
      "Musume::SetupInitParam: 參數名稱(身長)不存在",  // then the line is still applied and refused
      "Musume::GetParam: 此參數名稱(FFFF)無法連結",
      "Musume::SetParam: 此參數名稱(FFFF)無法連結",
      "Musume::SetParam: 此參數名稱(403)無法連結",
  };
  EXPECT_EQ(seen, want);
  EXPECT_EQ(h.Get(0x403), 0);
}

TEST_F(SetupTest, DrawsTheBodyInItsOrderAndResetsTheRest) {
  Table();
  for (uint32_t seed : {1u, 7u, 12345u}) {
    Home h;
    h.m.SetBirthday(4, 7);
    h.Set({{0x200, 5000}, {0x203, 300}});
    h.m.SetTitle(B5("劍聖"), 3);
    h.m.SetMoney(900);
    Skill* skill = nullptr;
    h.m.GetSkillObj(&skill);
    skill->Set(0xA01, 5, 10);
    h.m.StudyEnemy(3);
    h.Flag(100);
    plat::SeedRand(seed);
    plat::Random r(seed);
    ASSERT_EQ(h.m.SetupInitParam(1), 0);
    // The draws: height, growth type, a cup that is replaced, eyesight, the cup, two halves of the
    // maximum cup.
    const int height = r.Next() % 11 * 100 + 13500;
    const int growth = r.Next() % 3;
    r.Next();
    const int eyes[3] = {120, 150, 200};
    const int eyesight = eyes[r.Next() % 3];
    const int cup = (r.Next() >> 3) & 1;
    const int max_cup = std::max(r.Next() % 4 + r.Next() % 4, cup);
    EXPECT_EQ(h.Get(0x004), height) << seed;
    EXPECT_EQ(h.Get(0x003), growth);
    EXPECT_EQ(h.Get(0x005), height * 95 / 100 - 10000);
    EXPECT_EQ(h.Get(0x00A), eyesight);
    EXPECT_EQ(h.Get(0x00C), cup);
    EXPECT_EQ(h.Get(0x00B), max_cup);
    EXPECT_EQ(h.Get(0x00E), 0);
    EXPECT_EQ(h.Get(0x200), 0);
    EXPECT_EQ(h.Get(0x203), 0);
    EXPECT_EQ(h.m.GetBaseAge(), 9);  // born before April 8
    // The first interests come from the same stream, right after the body.
    int count = 0, left = 0;
    h.m.Interests().GetList(&count, &left, nullptr);
    EXPECT_GT(left, 0);
    // Nothing of the earlier play-through is left (the title, skills, known enemies, money, flags).
    char title[64];
    h.m.GetTitle(title, sizeof title);
    EXPECT_EQ(plat::Big5ToUtf8(title), "沒有稱號");
    EXPECT_EQ(h.Get(0xA01), 0);
    EXPECT_EQ(h.m.KnowsEnemy(3), 0);
    int money = -1;
    h.m.GetMoney(&money);
    EXPECT_EQ(money, 0);
    EXPECT_EQ(h.m.Flags().Get(100), 0);
  }
}

TEST_F(SetupTest, AMissingTableKeepsTheResetValuesAndDrawsNothing) {
  Home h;
  h.Set({{0x100, 5000}, {0x200, 700}});
  plat::SeedRand(99);
  EXPECT_EQ(h.m.SetupInitParam(1), 0xffff);
  EXPECT_EQ(h.Get(0x100), 0);
  EXPECT_EQ(h.Get(0x200), 0);  // the reset of the fields came first
  EXPECT_EQ(plat::Rand(), plat::Random(99).Next());
}

TEST(MusumeHealth, FromStressStaminaSpiritAndCavities) {
  struct Case {
    int stress, stamina, spirit, cavities, health;
  };
  const Case cases[] = {
      {0, 3000, 2000, 0, 10000},  {5000, 5000, 5000, 0, 5000},   {0, 0, 0, 0, 10000},
      {0, 0, 100, 0, 10000},      {3000, 4000, 2000, 500, 4800}, {1000, 0, 0, 0, 0},
      {100, 1000, 1000, 0, 9100}, {0, 1000, 1000, 2600, 9000},
  };
  for (const Case& c : cases) {
    Home h;
    h.Set({{0x200, c.stress}, {0x100, c.stamina}, {0x101, c.spirit}, {0x203, c.cavities}});
    h.m.UpdateHealth(0);
    EXPECT_EQ(h.Get(0x201), c.health) << c.stress << " " << c.stamina << " " << c.spirit << " " << c.cavities;
  }
}

TEST(MusumeHealth, ThreeLowMonthsInARowCostFriendlinessEachMonth) {
  Home h;
  h.Set({{0x200, 9000}, {0x100, 1000}, {0x101, 1000}});  // health 10.00
  h.cal.SetDate(2001, 5, 1);
  const int want[] = {3000, 3000, 2950, 2900};
  for (int month = 0; month < 4; ++month) {
    h.m.UpdateHealth(1);
    h.m.UpdateHealth(1);  // a second hub day in the same month counts nothing more
    EXPECT_EQ(h.Get(0x202), month + 1);
    EXPECT_EQ(h.Get(0x400), want[month]) << month;
    h.cal.SetDate(2001, 6 + month, 1);
  }
  h.Set({{0x200, 0}});
  h.m.UpdateHealth(1);
  EXPECT_EQ(h.Get(0x202), 0);
}

TEST(MusumeHealth, AStrictPolicyForTwelveUpdatesCostsTenPoints) {
  Home h;
  h.o.SetPolicy(0, 3);
  for (int i = 0; i < 11; ++i) h.m.UpdateHealth(1);
  EXPECT_EQ(h.Get(0x201), 10000);
  h.m.UpdateHealth(0);  // without the update flag the count stands still
  EXPECT_EQ(h.Get(0x201), 10000);
  h.m.UpdateHealth(1);
  EXPECT_EQ(h.Get(0x201), 9000);
  h.o.SetPolicy(0, 1);
  h.m.UpdateHealth(1);
  EXPECT_EQ(h.Get(0x201), 10000);
  // Refreshing lifts a low health to 20.00; bad condition 12 leaves it.
  h.Set({{0x200, 99900}, {0x100, 100}, {0x101, 0}});
  h.m.RefreshHealth();
  EXPECT_EQ(h.Get(0x201), 2000);
  EXPECT_EQ(h.m.GetHealthRank(), 4);
}

TEST(MusumeCondition, FirstRuleThatHolds) {
  struct Case {
    std::vector<std::pair<int, int>> values;
    int health_stress;  // stress that drives the health down first, 0 for none
    int want;
  };
  const std::vector<Case> cases = {
      {{}, 0, 0},
      {{{0x100, 100}, {0x101, 100}}, 99900, 12},
      {{{0x307, -4000}, {0x305, -4000}, {0x302, 4000}, {0x303, -4000}, {0x400, 1999}}, 0, 11},
      {{{0x307, -4000}, {0x305, -4000}, {0x302, 4000}, {0x303, -4000}, {0x400, 2000}}, 0, 0},
      {{{0x301, -4000}, {0x303, 4000}, {0x302, 4000}, {0x400, 0}}, 0, 10},
      {{{0x301, -3999}, {0x303, 4000}, {0x302, 4000}, {0x400, 0}}, 0, 0},
  };
  for (const Case& c : cases) {
    Home h;
    for (auto [code, v] : c.values) h.m.SetParam(code, v);
    if (c.health_stress) {
      h.m.SetParam(0x200, c.health_stress);
      h.m.UpdateHealth(0);
    }
    h.m.UpdateCondition();
    EXPECT_EQ(h.m.GetCondition(), c.want);
  }
}

TEST(MusumePersonality, RulesFromEightDownToOne) {
  struct Case {
    std::vector<std::pair<int, int>> values;
    int want;
  };
  // Abilities stay 0 unless given, so the week yardstick is met by none of them.
  const std::vector<Case> cases = {
      {{}, 0},
      {{{0x301, -2000}, {0x303, 2000}, {0x400, 3999}}, 8},
      {{{0x301, -2000}, {0x303, 2000}, {0x400, 4000}}, 0},
      {{{0x307, -2000}, {0x305, -2000}, {0x303, -2000}}, 7},
      {{{0x307, 4000}, {0x300, -2000}, {0x101, 0}, {0x100, 9000}}, 6},
      {{{0x302, -4000}, {0x100, 9000}}, 5},
      {{{0x304, 4000}, {0x306, -4000}, {0x305, 2000}, {0x303, 1999}, {0x100, 9000}}, 4},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Home h;
    h.cal.SetDate(2001, 9, 2);
    for (auto [code, v] : cases[i].values) h.m.SetParam(code, v);
    h.m.UpdatePersonality();
    EXPECT_EQ(h.m.GetPersonality(), cases[i].want) << i;
  }
}

TEST(MusumePersonality, StudiousAndElegantNeedTheirAbilitiesAboveTheWeek) {
  Home h;
  h.cal.SetDate(2001, 9, 2);
  const double w = h.cal.GetWeekCount();
  // Intelligence at 1.75 W and above the mean, morals high, adaptability and independence low: 2.
  h.Set({{0x103, static_cast<int>(1.75 * w * 100) + 100}, {0x301, 4000}, {0x304, -2000}, {0x303, -2000}});
  h.m.UpdatePersonality();
  EXPECT_EQ(h.m.GetPersonality(), 2);
  h.Set({{0x103, static_cast<int>(1.75 * w * 100) - 100}});
  h.m.UpdatePersonality();
  EXPECT_EQ(h.m.GetPersonality(), 0);
  // Temperament, charm and fashion above the yardstick with independence and sociability: 1; the
  // traits of tendency 8 as well: 8, tried first.
  Home g;
  g.cal.SetDate(2001, 9, 2);
  const int high = static_cast<int>(1.75 * w * 100) + 100;
  g.Set({{0x105, high}, {0x106, high}, {0xA0C, high}, {0x303, 2000}, {0x305, 4000}});
  g.m.UpdatePersonality();
  EXPECT_EQ(g.m.GetPersonality(), 1);
  g.Set({{0x301, -2000}, {0x400, 0}});
  g.m.UpdatePersonality();
  EXPECT_EQ(g.m.GetPersonality(), 8);
}

TEST(MusumeGrowthStage, StartsAtItsMonthAndEndsByChance) {
  Home h;
  h.Set({{0x00B, 3}, {0x302, 0}, {0x101, 0}});
  h.cal.SetDate(2003, 10, 1);  // month count 31
  h.m.UpdateGrowthStage();
  EXPECT_EQ(h.m.GetGrowthStage(), 0);
  h.cal.SetDate(2003, 11, 1);  // 32: state 1 begins, and its first step draws with chance -45 (0)
  plat::SeedRand(5);
  h.m.UpdateGrowthStage();
  EXPECT_EQ(plat::Rand(), [] {
    plat::Random r(5);
    r.Next();
    return r.Next();
  }());
  EXPECT_EQ(h.m.GetGrowthStage(), 0);
  // Eleven months on it begins without a draw; the target is m - 6 + 18 for carefulness 0.
  h.cal.SetDate(2004, 10, 1);  // 43
  plat::SeedRand(5);
  h.m.UpdateGrowthStage();
  EXPECT_EQ(plat::Rand(), plat::Random(5).Next());
  EXPECT_EQ(h.m.GetGrowthStage(), 1);
  h.cal.SetDate(2005, 10, 1);  // 55 = 43 - 6 + 18: the target is reached, state 11
  h.m.UpdateGrowthStage();
  EXPECT_EQ(h.m.GetGrowthStage(), 1);
  h.cal.SetDate(2006, 8, 1);  // ten months past the target: done without a draw
  h.m.UpdateGrowthStage();
  EXPECT_EQ(h.m.GetGrowthStage(), 2);
}

TEST(MusumeGrowthStage, ADateMovedBackTakesTheChanceOfTheFirstMonth) {
  // Moved back before the start month, the chance of month 0 applies instead of a table read
  // before its start.
  Home g;
  g.Set({{0x00B, 0}, {0x302, 0}});
  g.cal.SetDate(2003, 12, 1);  // 33 for a max cup of 0
  g.m.UpdateGrowthStage();     // chance 0 at month 0: still state 1
  g.cal.SetDate(2002, 1, 1);
  g.m.UpdateGrowthStage();
  EXPECT_EQ(g.m.GetGrowthStage(), 0);
}

TEST(MusumeBust, GrowsByPhaseAndPastTheTables) {
  Home h;
  h.Set({{0x004, 14000}, {0x005, 3500}, {0x00B, 0}});
  h.m.UpdateGrowth();
  // BMI 17, under bust 140 x 0.438; month 1 of phase 0: 1 x 2.5 / 48 + 5.
  EXPECT_EQ(h.Get(0x025), 6132);
  EXPECT_EQ(h.Get(0x026), 505);
  EXPECT_EQ(h.Get(0x006), 6637);
  EXPECT_EQ(h.Get(0x009), 0);
  h.Flag(284);
  h.m.UpdateGrowth();
  EXPECT_EQ(h.Get(0x00E), 1);
  for (int step = 1; step < 12; ++step) {
    h.m.UpdateGrowth();
    EXPECT_EQ(h.Get(0x00E), 1) << step;
  }
  h.m.UpdateGrowth();  // the twelfth step after the one that entered phase 1
  EXPECT_EQ(h.Get(0x00E), 2);
  // A maximum cup of 9 grows as 8 does.
  Home a, b;
  for (Home* x : {&a, &b}) x->Set({{0x004, 15000}, {0x005, 4500}, {0x00E, 1}});
  a.Set({{0x00B, 8}});
  b.Set({{0x00B, 9}});
  for (int i = 0; i < 40; ++i) a.m.UpdateGrowth(), b.m.UpdateGrowth();
  EXPECT_EQ(a.Get(0x00E), 2);
  EXPECT_EQ(b.Get(0x00E), 2);
  EXPECT_EQ(a.Get(0x025), b.Get(0x025));
}

TEST(MusumeTitle, HeldTitlesCountDownThenTheRulesChoose) {
  Home h;
  h.m.SetTitle(B5("勇者"), 2);
  char text[64];
  for (int i = 0; i < 2; ++i) {
    h.m.UpdateTitle();
    h.m.GetTitle(text, sizeof text);
    EXPECT_EQ(plat::Big5ToUtf8(text), "勇者") << i;
  }
  h.m.UpdateTitle();  // the count was 0: removed, and the rules find nothing
  h.m.GetTitle(text, sizeof text);
  EXPECT_EQ(plat::Big5ToUtf8(text), "沒有稱號");
  struct Case {
    std::vector<std::pair<int, int>> cells;
    int month;
    const char* title;
  };
  const std::vector<Case> cases = {
      {{{409, 500}, {410, 0}}, 11, "流浪者"},       {{{409, 500}, {410, 0}}, 12, "沒有稱號"},
      {{{411, 500}, {412, 300}}, 14, "不良少女"},   {{{249, 300}}, 40, "戀愛多多的少女"},
      {{{414, 300}, {415, 100}}, 2, "失戀皇后"},    {{{416, 1200}, {417, 0}}, 1, "不幸的少女"},
      {{{418, 1200}, {419, 0}}, 1, "被遺忘的少女"}, {{{409, 500}, {410, 0}, {249, 300}}, 5, "流浪者"},
  };
  for (const Case& c : cases) {
    Home g;
    for (auto [cell, v] : c.cells) g.meve.Poke(cell, v);
    g.cal.SetDate(2001 + (c.month + 2) / 12, (c.month + 2) % 12 + 1, 1);
    ASSERT_EQ(g.cal.GetMonthCount(), c.month);
    g.m.UpdateTitle();
    g.m.GetTitle(text, sizeof text);
    EXPECT_EQ(plat::Big5ToUtf8(text), c.title) << c.month;
  }
  // Three boyfriends make her the queen; the skill title comes last.
  Home g;
  Skill* skill = nullptr;
  g.m.GetSkillObj(&skill);
  skill->Set(0xA07, 7, 0);
  g.m.UpdateTitle();
  g.m.GetTitle(text, sizeof text);
  EXPECT_EQ(plat::Big5ToUtf8(text), "音樂天才");
  for (int id : {0x660A, 0x660B, 0x660C}) {
    Tomodachi* t = nullptr;
    g.cm.GetFriend(id, &t);
    t->SetLf();
  }
  g.m.UpdateTitle();
  g.m.GetTitle(text, sizeof text);
  EXPECT_EQ(plat::Big5ToUtf8(text), "戀愛的女王陛下");
}

TEST(MusumePopularity, FromTheFriendsAndHerLeadershipAndCharm) {
  Home h;
  h.Set({{0x104, 10000}, {0x106, 30000}});
  h.cm.SetYujo(0x6601, 70);
  h.cm.SetLove(0x660A, 98);  // max(yujo, love) of every friend, met or not
  h.m.UpdatePopularity();
  // s = (70 + 98) x 100, a = 16800 / 14 = 1200, p = (1200 + 40000 / 20) / 2.
  EXPECT_EQ(h.Get(0x402), 1600);
}

// Interests: the choice by adaptability and the parent's policy, the swaps and the counters.
TEST(Interests, CountAndDurationByAdaptability) {
  struct Case {
    int adaptability, policy, count, min_left, max_left, draws;
  };
  // With logic and sociability 0 the candidates are 1, 5, 13 and 16.
  const Case cases[] = {
      {5000, 1, 4, 4, 4, 3},   // three draws, then u = 4 without one; 4 candidates for 4: no swaps
      {4999, 1, 3, 5, 9, 11},  // three draws, then four swaps of two draws
      {-1, 1, 2, 10, 15, 10},  // two draws, four swaps
      {-5001, 1, 1, 16, 20, 9}, {4999, 3, 1, 5, 9, 11}, {-5001, 3, 0, 16, 20, 9}, {-1, 2, 1, 10, 15, 10},
  };
  for (const Case& c : cases) {
    Home h;
    h.Set({{0x304, c.adaptability}});
    h.o.SetPolicy(3, c.policy);
    Shumi s;
    s.SetOwner(&h.m);
    plat::SeedRand(42);
    s.MonthlyUpdate();
    plat::Random r(42);
    for (int i = 0; i < c.draws; ++i) r.Next();
    EXPECT_EQ(plat::Rand(), r.Next()) << c.adaptability << " " << c.policy;
    int count = 0, left = 0, codes[20] = {};
    s.GetList(&count, &left, codes);
    EXPECT_EQ(count, c.count);
    EXPECT_GE(left, c.min_left);
    EXPECT_LE(left, c.max_left);
    for (int i = 0; i < count; ++i) EXPECT_EQ(s.Counter(codes[i]), 1);
  }
}

TEST(Interests, TheSwapsPickFromTheCandidatesInTheirOrder) {
  Home h;
  h.Set({{0x304, 100}});  // three interests out of 1, 5, 13, 16
  Shumi s;
  s.SetOwner(&h.m);
  plat::SeedRand(9);
  s.MonthlyUpdate();
  plat::Random r(9);
  const int left = r.Next() % 5 + 16;
  (void)left;
  r.Next();
  const int u = r.Next() % 5 + 5;
  int list[4] = {1, 5, 13, 16};
  for (int k = 0; k < 4; ++k) {
    const int a = r.Next() % 4;
    const int b = r.Next() % 4;
    std::swap(list[a], list[b]);
  }
  int count = 0, got_left = 0, codes[20] = {};
  s.GetList(&count, &got_left, codes);
  EXPECT_EQ(got_left, u);
  ASSERT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(codes[i], list[i]) << i;
  // Interest 6 needs the friend 0x6605 met.
  Home g;
  g.Set({{0x304, 5000}, {0x306, 0}, {0x305, -3000}});
  Tomodachi* t = nullptr;
  g.cm.GetFriend(0x6605, &t);
  Shumi before, after;
  before.SetOwner(&g.m);
  after.SetOwner(&g.m);
  before.MonthlyUpdate();
  t->Hello();
  after.MonthlyUpdate();
  EXPECT_EQ(before.Counter(6), 0);
  EXPECT_EQ(after.Counter(6), 1);
}

TEST(Interests, UpdatesCountDownAndEveryUpdateCounts) {
  Home h;
  h.Set({{0x304, 5000}});  // 4 updates each time
  Shumi s;
  s.SetOwner(&h.m);
  for (int i = 0; i < 9; ++i) s.MonthlyUpdate();
  int left = 0;
  s.GetList(nullptr, &left, nullptr);
  EXPECT_EQ(left, 4);  // chosen anew at updates 1, 5 and 9
  EXPECT_EQ(s.Counter(1) + s.Counter(5) + s.Counter(13) + s.Counter(16), 36);
  EXPECT_EQ(s.Counter(1), 9);
}

TEST(Interests, TopAndItems) {
  Home h;
  Shumi s;
  EXPECT_EQ(s.GetTop(), 0);
  const int four[] = {5, 15, 1, 0};
  s.SetDebug(four, 4);
  std::vector<int> items;
  int n = -1;
  s.CollectItems(&items, &n);
  EXPECT_EQ(items, (std::vector<int>{2601, 2700, 2403, 2001, 2601, 0}));  // interest 15 has none
  EXPECT_EQ(n, 5);
  // Counters come with updates; a single top draws nothing, a tie draws once.
  h.Set({{0x304, 5000}});
  s.SetOwner(&h.m);
  s.MonthlyUpdate();  // 1, 5, 13, 16 once each
  plat::SeedRand(3);
  const int top = s.GetTop();
  plat::Random r(3);
  const int tied[4] = {1, 5, 13, 16};
  EXPECT_EQ(top, tied[r.Next() % 4]);
  const int one[] = {13};
  s.SetDebug(one, 1);
  s.MonthlyUpdate();  // three updates left: 13 counted twice
  plat::SeedRand(3);
  EXPECT_EQ(s.GetTop(), 13);
  EXPECT_EQ(plat::Rand(), plat::Random(3).Next());
}

TEST(Spending, ThreeWeeksInTenAndTheAmountByTendency) {
  struct Case {
    int personality, money, want;
  };
  // Allowance 1000 (elementary school). Without a catalogue nothing is picked.
  const Case cases[] = {
      {0, 5000, 4800}, {3, 5000, 4800}, {6, 5000, 4700}, {7, 5000, 4850}, {8, 5000, 4500}, {8, 300, 0},
      {2, 5000, 4800}, {2, 150, 0},     {5, 5000, 4750}, {1, 5000, 4700}, {4, 5000, 5000}, {9, 5000, 5000},
  };
  for (const Case& c : cases) {
    Home h;
    h.o.SetPolicy(1, 2);  // once a month: the bare allowance
    h.m.SetDebugState(0, c.personality, 0, nullptr);
    h.m.SetMoney(c.money);
    h.meve.Poke(93, 777);
    // Seeds whose first draw passes the 30 percent gate and whose first does not.
    uint32_t pass = 0, fail = 0;
    for (uint32_t s = 1; !pass || !fail; ++s) (plat::Random(s).Next() % 100 + 1 <= 30 ? pass : fail) = s;
    plat::SeedRand(fail);
    h.m.SpendAllowance();
    int money = 0;
    h.m.GetMoney(&money);
    EXPECT_EQ(money, c.money);
    EXPECT_EQ(h.Cell(93), 0);
    plat::SeedRand(pass);
    h.m.SpendAllowance();
    h.m.GetMoney(&money);
    EXPECT_EQ(money, c.want) << c.personality;
  }
}

TEST(Spending, NoMoneyABadConditionOrAnEmptyListSpendNothing) {
  Home h;
  h.o.SetPolicy(1, 2);
  uint32_t pass = 1;
  while (plat::Random(pass).Next() % 100 + 1 > 30) ++pass;
  h.m.SetDebugState(0, 0, 10, nullptr);
  h.m.SetMoney(5000);
  plat::SeedRand(pass);
  h.m.SpendAllowance();
  int money = 0;
  h.m.GetMoney(&money);
  EXPECT_EQ(money, 5000);
  // Tendency 1 with no interests: an empty list makes no draw and picks nothing.
  h.m.SetDebugState(0, 1, 0, nullptr);
  const int none[] = {0};
  Shumi* s = nullptr;
  h.m.GetShumi(&s);
  s->SetDebug(none, 1);
  plat::SeedRand(pass);
  h.m.SpendAllowance();
  plat::Random r(pass);
  r.Next();
  EXPECT_EQ(plat::Rand(), r.Next());  // only the gate was drawn
  h.m.GetMoney(&money);
  EXPECT_EQ(money, 4700);
  int price = 7;
  EXPECT_EQ(Musume::PickItem(nullptr, 0, 0, 100, &price), 0);
  EXPECT_EQ(price, 0);
}

TEST(Spending, APickDrawsItsStartAfterTheGate) {
  Home h;
  h.m.SetDebugState(0, 4, 0, nullptr);
  h.m.SetMoney(5000);
  uint32_t pass = 1;
  while (plat::Random(pass).Next() % 100 + 1 > 30) ++pass;
  plat::SeedRand(pass);
  h.m.SpendAllowance();
  plat::Random r(pass);
  r.Next();
  r.Next();
  EXPECT_EQ(plat::Rand(), r.Next());
}

}  // namespace
