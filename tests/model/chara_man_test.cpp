// The character manager: the friends and princes from their tables, the questions over all friends,
// rival candidates and the weekly update, profile texts, the new-game reset, the snapshot, and the
// characters block saved and loaded over a year of play.
#include "model/chara_man.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/meve_sys.h"

namespace {

struct World {
  Calendar cal;
  MeveSys meve;
  CharaMan cm;
  World() {
    cCalendar = &cal;
    cMeveSys = &meve;
    cCharaMan = &cm;
  }
  ~World() {
    cCalendar = nullptr;
    cMeveSys = nullptr;
    cCharaMan = nullptr;
  }
  Tomodachi& F(int id) {
    Tomodachi* t = nullptr;
    EXPECT_EQ(cm.GetFriend(id, &t), 0) << std::hex << id;
    return *t;
  }
  void Event(int n) {
    FlagArray* f = nullptr;
    cm.Daughter().GetFlags(&f);
    f->Set(n);
  }
  std::vector<uint8_t> Saved() const {
    ByteWriter w;
    cm.Save(w);
    return w.Bytes();
  }
};

constexpr int kFriendIds[14] = {0x6601, 0x6602, 0x6603, 0x6604, 0x6605, 0x6606, 0x6607,
                                0x6608, 0x660A, 0x660B, 0x660C, 0x660D, 0x660E, 0x660F};

TEST(CharaMan, MakesTheFriendsAndPrincesFromTheirTables) {
  World w;
  EXPECT_EQ(cMusume, &w.cm.Daughter());
  EXPECT_EQ(cOya, &w.cm.Parent());
  for (int id : kFriendIds) EXPECT_EQ(w.F(id).GetId(), id);
  Tomodachi* none = nullptr;
  EXPECT_EQ(w.cm.GetFriend(0x6609, &none), kCharaNotFound);
  Tomodachi& k = w.F(0x660B);
  EXPECT_EQ(plat::Big5ToUtf8(k.FamilyName()) + plat::Big5ToUtf8(k.GivenName()), "黑田仁");
  int month = 0, day = 0, blood = -1, sex = -1, age = 0;
  k.GetBirthday(&month, &day);
  k.GetBlood(&blood);
  k.GetSex(&sex);
  k.GetAge(&age);
  EXPECT_EQ(month, 4);
  EXPECT_EQ(day, 11);
  EXPECT_EQ(blood, 0);
  EXPECT_EQ(sex, 0);
  EXPECT_EQ(age, 10);  // his birthday, April 11, is still to come
  EXPECT_EQ(k.GetThreshold(), 70);
  EXPECT_EQ(k.GetCooldown(), 21);
  EXPECT_EQ(w.F(0x6601).GetThreshold(), 999);
  Ouji* p = nullptr;
  ASSERT_EQ(w.cm.GetOuji(0x7301, &p), 0);
  EXPECT_EQ(plat::Big5ToUtf8(p->GivenName()), "克利斯狄安");
  EXPECT_EQ(w.cm.GetOuji(0x7302, &p), kCharaNotFound);
  // The start-up update chose the daughter's first interests.
  int count = 0, left = 0;
  w.cm.Daughter().Interests().GetList(&count, &left, nullptr);
  EXPECT_GT(left, 0);
  EXPECT_EQ(w.cm.SetYujo(0x6609, 5), kCharaNotFound);
  EXPECT_EQ(w.cm.GetLove(0x1234, &count), kCharaNotFound);
}

TEST(CharaMan, TheDestructorClearsItsOwnPointersOnly) {
  {
    CharaMan cm;
    EXPECT_EQ(cMusume, &cm.Daughter());
  }
  EXPECT_EQ(cMusume, nullptr);
  EXPECT_EQ(cOya, nullptr);
  CharaMan kept;
  { CharaMan other; }
  EXPECT_EQ(cMusume, nullptr);  // the later one took the pointers and cleared them
  Musume m;
  cMusume = &m;
  {
    CharaMan third;
    cMusume = &m;
  }
  EXPECT_EQ(cMusume, &m);
  cMusume = nullptr;
}

TEST(Tomodachi, AffectionThresholdAndTheLoveBlock) {
  World w;
  Tomodachi& hiroko = w.F(0x6602);  // threshold 30
  hiroko.SetYujo(29);
  EXPECT_EQ(hiroko.Flags().Get(15), 0);
  hiroko.SetYujo(150);
  int v = 0;
  hiroko.GetYujo(&v);
  EXPECT_EQ(v, 100);
  EXPECT_EQ(hiroko.Flags().Get(15), 1);
  // A threshold of 999 is never reached by friendship or love.
  Tomodachi& emily = w.F(0x6601);
  emily.SetYujo(100);
  emily.SetLove(100);
  EXPECT_EQ(emily.Flags().Get(15), 0);
  // While the love block lasts, love goes to friendship; two updates end it.
  Tomodachi& ken = w.F(0x660A);
  ken.SetLoveBlock(2);
  w.cm.SetLove(0x660A, 40);
  ken.AddLove(5);
  ken.GetLove(&v);
  EXPECT_EQ(v, 0);
  ken.GetYujo(&v);
  EXPECT_EQ(v, 45);
  w.cm.MonthlyUpdate();
  w.cm.SetLove(0x660A, 20);
  ken.GetLove(&v);
  EXPECT_EQ(v, 0);
  w.cm.MonthlyUpdate();
  w.cm.SetLove(0x660A, 20);
  ken.AddLove(3);
  ken.GetLove(&v);
  EXPECT_EQ(v, 23);
  EXPECT_EQ(ken.GetAffection(), 23);  // a boy's affection is the larger of the two (friendship 20)
  EXPECT_EQ(w.F(0x660F).GetAffection(), 0);
}

TEST(CharaMan, ExtremesAndBirthdaysCountMetFriendsWithTiesToTheLater) {
  World w;
  EXPECT_EQ(w.cm.GetMaxYujoFriend(), 0);
  EXPECT_EQ(w.cm.GetMinLoveFriend(), 0);
  w.cm.SetYujo(0x6603, 60);
  w.cm.SetYujo(0x6606, 60);
  w.cm.SetYujo(0x6608, -20);
  w.cm.SetYujo(0x660F, 90);  // not met: not counted
  for (int id : {0x6603, 0x6606, 0x6608}) w.F(id).Hello();
  EXPECT_EQ(w.cm.GetMaxYujoFriend(), 0x6606);
  EXPECT_EQ(w.cm.GetMinYujoFriend(), 0x6608);
  EXPECT_EQ(w.cm.GetMaxLoveFriend(), 0x6608);  // all 0: the last met friend
  int id = -1;
  w.cm.GetFriendByBirthday(4, 19, &id);
  EXPECT_EQ(id, 0x6603);
  w.cm.GetFriendByBirthday(3, 4, &id);
  EXPECT_EQ(id, 0x6606);
  w.cm.GetFriendByBirthday(4, 11, &id);
  EXPECT_EQ(id, 0);  // 0x660B has not been met
  w.cal.SetDate(2001, 4, 20);
  int today = -1, tomorrow = -1, yesterday = -1;
  w.cm.GetBirthdayFriends(&today, &tomorrow, &yesterday);
  EXPECT_EQ(today, 0);
  EXPECT_EQ(tomorrow, 0);
  EXPECT_EQ(yesterday, 0x6603);
  w.cal.SetDate(2002, 3, 3);
  w.cm.GetBirthdayFriends(&today, &tomorrow, nullptr);
  EXPECT_EQ(tomorrow, 0x6606);
}

TEST(CharaMan, RivalCandidatesByAffectionAboveTheThreshold) {
  World w;
  int c = -1;
  EXPECT_EQ(w.cm.ChooseFriendPartner(0x6603, &c), 0);
  EXPECT_EQ(c, 0);           // no affection flag yet
  w.cm.SetYujo(0x6603, 70);  // Mitsuru reaches her threshold 70
  w.cm.SetYujo(0x6604, 75);
  w.cm.SetLove(0x660A, 75);  // a boy, the best score tied with Miho
  w.cm.SetYujo(0x6605, 60);  // below 70
  plat::SeedRand(11);
  ASSERT_EQ(w.cm.ChooseFriendPartner(0x6603, &c), 0);
  const int tied[2] = {0x6604, 0x660A};
  EXPECT_EQ(c, tied[plat::Random(11).Next() % 2]);
  // A boy looks at boys only.
  w.cm.SetLove(0x660B, 70);  // Jin: threshold 70
  plat::SeedRand(11);
  w.cm.ChooseFriendPartner(0x660B, &c);
  EXPECT_EQ(c, 0x660A);
  // The street leader, her lover, counts the boys she is fond of above 60 even below his threshold.
  Tomodachi& leader = w.F(0x660E);
  leader.SetLf();
  FlagArray* flags = nullptr;
  leader.GetFlags(&flags);
  flags->Set(15);  // his threshold 999 is never reached: a script sets the flag
  w.cm.SetLove(0x660A, 61);
  plat::SeedRand(4);
  w.cm.ChooseFriendPartner(0x660E, &c);
  EXPECT_EQ(c, 0x660B);  // 70 restarts the list after 61
}

TEST(CharaMan, WeeklyUpdateKeepsTheJealousyBookkeeping) {
  World w;
  Tomodachi& mitsuru = w.F(0x6603);
  mitsuru.SetParam(17, 300);
  w.cm.SetYujo(0x6603, 80);
  w.cm.SetYujo(0x6604, 90);
  w.cal.SetDate(2001, 5, 6);
  w.cm.MonthlyUpdate();
  EXPECT_EQ(mitsuru.Value(17), 200);
  EXPECT_EQ(w.cm.CountJealousFriends(), 1);
  EXPECT_EQ(mitsuru.Value(18), 0x6604 * 100);
  EXPECT_EQ(mitsuru.Value(14), w.cal.GetWeekCount() * 100);
  EXPECT_EQ(mitsuru.Value(20), 0);
  // A cooldown counts down instead of choosing.
  Tomodachi& miho = w.F(0x6604);
  miho.SetParam(19, 200);
  w.cm.MonthlyUpdate();
  EXPECT_EQ(miho.Value(19), 100);
  // A rival whose affection fell below the threshold ends it; so does an id that names no friend.
  mitsuru.SetParam(15, 0x6604 * 100);
  mitsuru.SetParam(20, 100);
  w.cm.SetYujo(0x6604, 10);
  miho.SetParam(15, 0x6609 * 100);
  miho.SetParam(18, 0x6601 * 100);
  FlagArray* flags = nullptr;
  miho.GetFlags(&flags);
  flags->Set(14);
  w.cm.MonthlyUpdate();
  for (Tomodachi* t : {&mitsuru, &miho}) {
    EXPECT_EQ(t->Value(15), 0);
    EXPECT_EQ(t->Value(18), 0);
    EXPECT_EQ(t->Value(20), 0);
    EXPECT_EQ(t->Flags().Get(14), 0);
  }
}

TEST(CharaMan, CellFourTwentyCountsTheWeeksWithALover) {
  World w;
  int32_t cell = -1;
  w.cm.MonthlyUpdate();
  w.meve.Peek(420, &cell);
  EXPECT_EQ(cell, 0);
  w.F(0x660C).SetLf();
  w.cm.MonthlyUpdate();
  w.cm.MonthlyUpdate();
  w.meve.Peek(420, &cell);
  EXPECT_EQ(cell, 200);
  w.F(0x660C).ClearLf();
  w.Event(125);
  w.cm.MonthlyUpdate();
  w.meve.Peek(420, &cell);
  EXPECT_EQ(cell, 300);
  FlagArray* f = nullptr;
  w.cm.Daughter().GetFlags(&f);
  f->Reset(125);
  w.cm.MonthlyUpdate();
  w.meve.Peek(420, &cell);
  EXPECT_EQ(cell, 0);
  EXPECT_EQ(w.cm.CountBoyfriends(), 0);
}

TEST(Tomodachi, ProfileTextsJoinLineNoteAndRelation) {
  World w;
  char text[256];
  const auto shown = [&](int id) {
    w.F(id).GetProfileText(text, sizeof text);
    std::string s = plat::Big5ToUtf8(text);
    std::string out;
    // The stored texts are padded with blanks to 52 bytes: show them without.
    for (char ch : s)
      if (ch != ' ') out += ch;
    return out;
  };
  EXPECT_EQ(shown(0x6603), "同班同學，田徑社員。永遠都元氣十足的運動萬能少女。喜歡活動身體，接觸大自然。");
  w.F(0x6603).SetParam(3, 300);
  w.Event(115);
  EXPECT_EQ(shown(0x6603), "同班同學，田徑社員。永遠都元氣十足的運動萬能少女。對朝倉有意思。");
  w.F(0x6603).SetParam(3, 500);
  w.cm.SetYujo(0x6603, 80);
  EXPECT_EQ(shown(0x6603), "同班同學，田徑社員。永遠都元氣十足的運動萬能少女。對朝倉有意思。摯友");
  Tomodachi& ryu = w.F(0x660C);
  ryu.SetLf();
  EXPECT_EQ(shown(0x660C), "學校的學生會會長，文武雙全是女學生們的偶像。大友集團的大少爺，參加居合道場。情侶");
  w.Event(9);
  FlagArray* flags = nullptr;
  ryu.GetFlags(&flags);
  EXPECT_EQ(shown(0x660C), "學校的學生會會長，文武雙全是女學生們的偶像。大友集團的大少爺，參加居合道場。");
  flags->Set(2);
  EXPECT_EQ(shown(0x660C),
            "學校的學生會會長，文武雙全是女學生們的偶像。大友集團的大少爺，參加居合道場。已經對將來立下誓言的兩人");
  ryu.ClearLf();
  flags->Set(3);
  w.Event(387);
  EXPECT_EQ(shown(0x660C), "學校的學長。文武雙全是女學生們的偶像。大友集團的大少爺，參加居合道場。吵架中");
  // The line of 0x6601 follows the school stage; 0x6602's third note the month count.
  w.cal.SetDate(2004, 4, 8);  // month count 37: 37 / 3 + 1 = 13
  EXPECT_EQ(shown(0x6601), "同班同學，文藝社員。家裡是商店街的服飾店。喜愛受到注目跟獲得新的資訊。");
  EXPECT_EQ(shown(0x6602), "同班同學，合唱社員。媽媽是鋼琴老師。出人意外的是位追星族，是偶像‧秋月真也的粉絲。");
  // Each stored text is 52 bytes.
  w.F(0x660D).GetProfileText(text, sizeof text);
  EXPECT_EQ(std::strlen(text), 104u);
}

TEST(ParamSnapshot, RemembersTheListedValues) {
  World w;
  Musume& m = w.cm.Daughter();
  m.SetParam(0x100, 4000);
  m.SetParam(0xA03, 21234);
  w.cm.Parent().SetMoney(7000);
  ParamSnapshot* s = nullptr;
  w.cm.GetSnapshot(&s);
  s->Take();
  m.SetParam(0x100, 4500);
  m.SetParam(0xA03, 30000);
  w.cm.Parent().SetMoney(6500);
  int now = 0, then = 0;
  EXPECT_EQ(s->GetParam(0x100, &now, &then), 0);
  EXPECT_EQ(now, 4500);
  EXPECT_EQ(then, 4000);
  EXPECT_EQ(s->GetParam(0x303, &now, &then), kCharaNotFound);
  s->GetMoney(&now, &then);
  EXPECT_EQ(now, 6500);
  EXPECT_EQ(then, 7000);
  EXPECT_EQ(s->GetSkill(0xA03, &now, &then), 0);
  EXPECT_EQ(now, 30000);
  EXPECT_EQ(then, 21234);
  now = then = -1;
  EXPECT_EQ(s->GetSkill(0xA0F, &now, &then), 0);
  EXPECT_EQ(now, -1);
}

// Everything a play-through changes, so that a reset can be checked against a fresh manager.
void Play(World& w) {
  Musume& m = w.cm.Daughter();
  m.SetParam(0x100, 5000);
  m.SetTitle(B5("劍聖"), 4);
  m.SetMoney(1200);
  m.SetSavings(300);
  Skill* skill = nullptr;
  m.GetSkillObj(&skill);
  skill->Set(0xA01, 6, 20);
  for (int i = 0; i < 80; ++i) m.StudyEnemy(i);
  Oya& o = w.cm.Parent();
  o.SetNextPolicy(2, 3);
  o.ApplyPolicy();
  o.ApplyPolicy();
  o.SetSavings(900);
  o.SetParam(3, 55);
  for (int id : kFriendIds) {
    w.cm.SetYujo(id, 66);
    w.F(id).SetLf();
    w.F(id).SetParam(40, 9);
    w.F(id).SetLoveBlock(5);
  }
  Ouji* p = nullptr;
  w.cm.GetOuji(0x7300, &p);
  p->SetLove(80);
  ParamSnapshot* s = nullptr;
  w.cm.GetSnapshot(&s);
  s->Take();
}

TEST(CharaMan, ANewGameKeepsNothingOfTheEarlierPlayThrough) {
  World played;
  Play(played);
  played.cm.Reset();
  World fresh;
  fresh.cm.Reset();
  // The daughter's own values are set up by her new-game setup; compare everything else.
  ByteWriter a, b;
  played.cm.Set().parent.Save(a);
  fresh.cm.Set().parent.Save(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  for (size_t i = 0; i < Characters::kFriends; ++i) {
    ByteWriter x, y;
    played.cm.Set().friends[i].Save(x);
    fresh.cm.Set().friends[i].Save(y);
    EXPECT_EQ(x.Bytes(), y.Bytes()) << i;
  }
  for (size_t i = 0; i < Characters::kPrinces; ++i) {
    ByteWriter x, y;
    played.cm.Set().princes[i].Save(x);
    fresh.cm.Set().princes[i].Save(y);
    EXPECT_EQ(x.Bytes(), y.Bytes()) << i;
  }
  ByteWriter x, y;
  played.cm.Set().snapshot.Save(x);
  fresh.cm.Set().snapshot.Save(y);
  EXPECT_EQ(x.Bytes(), y.Bytes());
  Musume& m = played.cm.Daughter();
  char title[64];
  m.GetTitle(title, sizeof title);
  EXPECT_EQ(plat::Big5ToUtf8(title), "沒有稱號");
  int v = -1;
  m.GetParamValue(0xA01, &v, nullptr, nullptr);
  EXPECT_EQ(v, 0);
  for (int i = 0; i < 80; ++i) EXPECT_EQ(m.KnowsEnemy(i), 0) << i;
  m.GetMoney(&v);
  EXPECT_EQ(v, 0);
  m.GetSavings(&v);
  EXPECT_EQ(v, 0);
  ParamLog* log = nullptr;
  m.GetParamLog(&log);
  int code = 0, old = 0, now = 0;
  EXPECT_NE(log->Pop(&code, &old, &now), 0);
  EXPECT_EQ(played.F(0x6601).GetLoveBlock(), 0);
}

TEST(CharaMan, TheBlockHoldsEveryCharacterInItsOrder) {
  World w;
  const std::vector<uint8_t> bytes = w.Saved();
  ByteWriter oya;
  w.cm.Parent().Save(oya);
  EXPECT_EQ(oya.Size(), 914u);
  EXPECT_EQ(bytes.size(), 1936u + 914u + 14 * 656u + 2 * 68u + 140u);
  // The first friend's record follows the parent's: its id, then 64 flags and 128 values.
  const size_t at = 1936 + 914;
  int32_t id = 0, flags = 0, values = 0;
  std::memcpy(&id, bytes.data() + at, 4);
  std::memcpy(&flags, bytes.data() + at + 68, 4);
  std::memcpy(&values, bytes.data() + at + 68 + 68, 4);
  EXPECT_EQ(id, 0x6601);
  EXPECT_EQ(flags, 64);
  EXPECT_EQ(values, 128);
  std::memcpy(&id, bytes.data() + at + 14 * 656, 4);
  EXPECT_EQ(id, 0x7300);
}

// One holiday at home a week, in the hub's order, and the week start's spending.
void PlayAYear(World& w) {
  Musume& m = w.cm.Daughter();
  for (int week = 0; week < 52; ++week) {
    m.UpdateHealth(1);
    m.UpdateBodyType();
    m.UpdateCondition();
    m.UpdatePersonality();
    m.UpdateGrowthStage();
    Shumi* s = nullptr;
    m.GetShumi(&s);
    s->MonthlyUpdate();
    m.UpdatePopularity();
    m.UpdateTitle();
    w.cm.MonthlyUpdate();
    m.SpendAllowance();
    int y = 0, mo = 0, d = 0;
    w.cal.GetDate(&y, &mo, &d);
    w.cal.AddDays(&y, &mo, &d, 7);
    w.cal.SetDate(y, mo, d);
  }
}

TEST(CharaMan, AYearOfWeeksWorkedOutByHand) {
  plat::SeedRand(2024);
  World w;
  Musume& m = w.cm.Daughter();
  // Health 48.00 until the strict policy has held for twelve weeks, 38.00 after: from July's first
  // holiday on every month counts as low, and from the third such month the friendliness drops.
  m.SetParam(0x200, 3000);
  m.SetParam(0x100, 4000);
  m.SetParam(0x101, 2000);
  m.SetParam(0x203, 500);
  m.SetMoney(10000);
  w.cm.Parent().SetPolicy(0, 3);
  w.cm.SetYujo(0x6601, 40);
  w.cm.SetLove(0x660D, 50);
  PlayAYear(w);
  int v = 0;
  m.GetParamValue(0x201, &v, nullptr, nullptr);
  EXPECT_EQ(v, 3800);
  m.GetParamValue(0x202, &v, nullptr, nullptr);
  EXPECT_EQ(v, 9);  // July to March
  m.GetParamValue(0x400, &v, nullptr, nullptr);
  EXPECT_EQ(v, 3000 - 7 * 50);  // September to March
  EXPECT_EQ(m.GetCondition(), 0);
  EXPECT_EQ(m.GetPersonality(), 0);
  // (40 x 100 + 50 x 100) / 14 = 642, halved.
  m.GetParamValue(0x402, &v, nullptr, nullptr);
  EXPECT_EQ(v, 321);
  // Three interests counted at start-up and each of the 52 weeks.
  int total = 0;
  for (int code = 1; code <= 19; ++code) total += m.Interests().Counter(code);
  EXPECT_EQ(total, 3 * 53);
  // Tendency 0 spends a fifth of the allowance in the weeks the gate opens.
  m.GetMoney(&v);
  EXPECT_EQ((10000 - v) % 200, 0);
  EXPECT_LT(v, 10000);
  int year = 0, month = 0, day = 0;
  w.cal.GetDate(&year, &month, &day);
  EXPECT_EQ(year * 10000 + month * 100 + day, 20020407);
}

TEST(CharaMan, AYearOfPlaySavesLoadsAndSavesTheSameBytes) {
  plat::SeedRand(77);
  World w;
  Play(w);
  w.cm.Daughter().SetDebugState(0, 0, 0, nullptr);
  PlayAYear(w);
  const std::vector<uint8_t> first = w.Saved();
  World other;
  ByteReader r(first, kSaveVersionWritten);
  ASSERT_EQ(other.cm.Load(r), 0);
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(other.Saved(), first);
  // Loading changed the characters in place: the pointers still name them.
  EXPECT_EQ(cMusume, &other.cm.Daughter());
  int v = 0;
  other.cm.GetYujo(0x6601, &v);
  EXPECT_EQ(v, 66);
}

TEST(CharaMan, ARefusedBlockChangesNoCharacter) {
  World w;
  Play(w);
  const std::vector<uint8_t> good = w.Saved();
  World target;
  const std::vector<uint8_t> before = target.Saved();
  const auto with = [&](size_t at, int32_t v) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  const size_t friend0 = 1936 + 914;
  const std::vector<std::vector<uint8_t>> bad = {
      with(592, 100000),                           // the daughter's event flags beyond the block
      with(1936 + 68, 500),                        // the parent's title length
      with(friend0 + 68, 65),                      // a friend with more than 64 flags
      with(friend0 + 13 * 656 + 68 + 68, 0x7fff),  // the last friend's value count
      std::vector<uint8_t>(good.begin(), good.end() - 1),
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    ByteReader r(bad[i], kSaveVersionWritten);
    EXPECT_NE(target.cm.Load(r), 0) << i;
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(target.Saved(), before) << i;
  }
}

}  // namespace
