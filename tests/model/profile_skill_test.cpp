// Profile (names, birthday and sign, blood type, age, clamps, the 68-byte record) and Skill
// (levels, titles, spells of the sign and their costs, the 168-byte block).
#include <gtest/gtest.h>

#include <cstring>

#include "core/byte_stream.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/profile.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "support/msgbox_recorder.h"

namespace {

// Installs a calendar as the global one for the test's lifetime.
struct CalendarScope {
  Calendar cal;
  CalendarScope() { cCalendar = &cal; }
  ~CalendarScope() { cCalendar = nullptr; }
};

TEST(Profile, NamesAreLimitedTo14Bytes) {
  Profile p;
  EXPECT_EQ(p.SetFamilyName("abcdefghijklmn"), 0);
  EXPECT_EQ(p.SetFamilyName("abcdefghijklmno"), kCharaNameTooLong);
  char buf[15];
  p.GetFamilyName(buf);
  EXPECT_STREQ(buf, "abcdefghijklmn");
  EXPECT_EQ(p.SetGivenName(B5("大道寺信長")), 0);  // 10 bytes of Big5
  p.GetGivenName(buf);
  EXPECT_STREQ(buf, B5("大道寺信長"));
}

TEST(Profile, BirthdaySignsAndNames) {
  Profile p;
  EXPECT_EQ(p.SetBirthday(2, 29), kCharaOutOfRange);
  EXPECT_EQ(p.SetBirthday(13, 1), kCharaOutOfRange);
  EXPECT_EQ(p.SetBirthday(4, 0), kCharaOutOfRange);
  const int cases[][3] = {{12, 22, 10}, {3, 20, 12}, {3, 21, 1},  {4, 19, 1},  {4, 20, 2},
                          {8, 22, 5},   {8, 23, 6},  {1, 19, 10}, {1, 20, 11}, {2, 19, 12}};
  for (const auto& c : cases) {
    ASSERT_EQ(p.SetBirthday(c[0], c[1]), 0);
    int sign = 0;
    p.GetSeiza(&sign);
    EXPECT_EQ(sign, c[2]) << c[0] << "/" << c[1];
  }
  p.SetBirthday(12, 22);
  char name[16] = "";
  p.GetSeizaName(name);
  EXPECT_EQ(plat::Big5ToUtf8(name), "魔羯");
  EXPECT_EQ(p.GetSeiza(nullptr), kCharaNoOutput);
  EXPECT_EQ(p.IsBirthday(12, 22), 1);
  EXPECT_EQ(p.IsBirthday(12, 21), 0);
}

TEST(Profile, BloodSexClampsAndMoney) {
  Profile p;
  char name[8];
  const char* expect[] = {"Ｏ", "Ａ", "Ｂ", "ＡＢ"};
  for (int t = 0; t < 4; ++t) {
    ASSERT_EQ(p.SetBlood(t), 0);
    p.GetBloodName(name);
    EXPECT_EQ(plat::Big5ToUtf8(name), expect[t]);
  }
  EXPECT_EQ(p.SetBlood(4), kCharaOutOfRange);
  EXPECT_EQ(p.SetSex(2), kCharaOutOfRange);
  int v = 0;
  p.SetYujo(150);
  p.GetYujo(&v);
  EXPECT_EQ(v, 100);
  p.SetYujo(-80);
  p.GetYujo(&v);
  EXPECT_EQ(v, -50);
  p.SetLove(42);
  p.GetLove(&v);
  EXPECT_EQ(v, 42);
  p.SetSavings(-5);
  p.GetSavings(&v);
  EXPECT_EQ(v, 0);
}

TEST(Profile, AgeGrowsOnTheBirthday) {
  CalendarScope scope;
  Profile p;
  p.SetBirthday(4, 8);
  p.SetBaseAge(10);
  int age = 0;
  scope.cal.SetDate(2001, 4, 7);
  p.GetAge(&age);
  EXPECT_EQ(age, 10);
  scope.cal.SetDate(2001, 4, 8);
  p.GetAge(&age);
  EXPECT_EQ(age, 11);
  scope.cal.SetDate(2004, 3, 1);
  p.GetAge(&age);
  EXPECT_EQ(age, 13);
}

TEST(Profile, RecordRoundTripsAndRefusesShortData) {
  Profile p;
  p.SetId(0x6603);
  p.SetFamilyName(B5("大道寺"));
  p.SetGivenName("abcdefghijklmn");
  p.SetBirthday(7, 23);
  p.SetBlood(3);
  p.SetSex(1);
  p.SetBaseAge(11);
  p.SetYujo(-12);
  p.SetLove(99);
  p.SetMoney(-700);
  p.SetSavings(123456);
  ByteWriter w;
  p.Save(w);
  ASSERT_EQ(w.Size(), kProfileRecord);
  EXPECT_EQ(w.Bytes()[4 + 6], 0);  // zero padding after the 6-byte family name

  Profile q;
  ByteReader r(w.Bytes());
  ASSERT_EQ(q.Load(r), 0);
  ByteWriter again;
  q.Save(again);
  EXPECT_EQ(again.Bytes(), w.Bytes());

  Profile keep;
  keep.SetFamilyName("old");
  ByteReader short_r(std::span(w.Bytes().data(), 67));
  EXPECT_EQ(keep.Load(short_r), 0xffff);
  EXPECT_STREQ(keep.FamilyName(), "old");

  // A 16-byte name field without a terminator keeps the current name; the rest loads.
  std::vector<uint8_t> bytes = w.Bytes();
  std::memset(bytes.data() + 4, 'x', 16);
  Profile named;
  named.SetFamilyName("kept");
  ByteReader nr(bytes);
  ASSERT_EQ(named.Load(nr), 0);
  EXPECT_STREQ(named.FamilyName(), "kept");
  EXPECT_EQ(named.GetId(), 0x6603);
}

TEST(Profile, OutOfRangeSignAndBloodFromASaveAreHarmless) {
  Profile p;
  ByteWriter w;
  p.Save(w);
  std::vector<uint8_t> bytes = w.Bytes();
  bytes[40] = 0x7f;  // sign
  bytes[42] = 0x7f;  // blood type
  ByteReader r(bytes);
  ASSERT_EQ(p.Load(r), 0);
  char name[16] = "same";
  p.GetSeizaName(name);
  EXPECT_STREQ(name, "same");
  p.GetBloodName(name);
  EXPECT_STREQ(name, "");
}

// A daughter with the given sign (by birthday), magic level and MP.
struct Mage {
  CalendarScope scope;
  Musume m;
  Skill* s = nullptr;
  explicit Mage(int month, int day) {
    m.SetBirthday(month, day);
    m.GetSkillObj(&s);
    m.SetParam(0x103, 99900);  // intelligence: max MP 79920
  }
  void Mp(int mp) { m.SetParam(0x601, mp); }
};

TEST(Skill, SpellsKnownAndAffordable) {
  Mage g(4, 1);  // sign 1
  g.Mp(5500);
  g.s->Set(0xA04, 6, 0);
  EXPECT_EQ(g.s->HaveMagic(0x4D0A), 1);
  EXPECT_EQ(g.s->HaveMagic(0x4D0C), 1);
  EXPECT_EQ(g.s->HaveMagic(0x4D0D), 0);
  EXPECT_EQ(g.s->HaveMagic(0x4D14), 0);  // another sign's spell
  int list[4] = {};
  ASSERT_EQ(g.s->GetUsableMagic(list), 2);
  EXPECT_EQ(list[0], 0x4D0A);
  EXPECT_EQ(list[1], 0x4D0B);
  int cost = -1;
  EXPECT_EQ(g.s->GetMagicCost(0x4D0C, &cost), 0);
  EXPECT_EQ(cost, 60);
  EXPECT_EQ(g.s->GetMagicCost(0x4D0D, &cost), 0xffff);
  EXPECT_EQ(cost, 0);
  EXPECT_EQ(g.s->GetMagicElement(), 1);

  g.m.SetEquipItem(2, 3311);  // free magic
  EXPECT_EQ(g.s->GetUsableMagic(list), 3);
  g.s->GetMagicCost(0x4D0C, &cost);
  EXPECT_EQ(cost, 0);
  int codes[4], costs[4];
  EXPECT_EQ(g.s->GetMagicList(codes, costs), 3);
  EXPECT_EQ(costs[2], 60);  // the written costs ignore the item
}

TEST(Skill, HaveMagicReportsForeignCodes) {
  MsgBoxRecorder boxes;
  Mage g(4, 1);
  EXPECT_EQ(g.s->HaveMagic(0x4E0A), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Skill::HaveMagic");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "無效的魔法編號(4E0Ah)被指定了");
}

TEST(Skill, TitlesComeFromTheBestSkill) {
  Mage g(4, 1);
  g.m.SetGivenName(B5("小花"));
  char title[64];
  SkillEntry best;
  g.s->Set(0xA07, 2, 9999);
  EXPECT_EQ(g.s->GetTitle(title, sizeof title, &best), 0xffff);
  EXPECT_STREQ(title, "");
  g.s->Set(0xA08, 7, 50);
  g.s->Set(0xA03, 7, 50);
  EXPECT_EQ(g.s->GetTitle(title, sizeof title, &best), 0);
  EXPECT_EQ(best.code, 0xA03);  // ties go to the lower code
  EXPECT_EQ(plat::Big5ToUtf8(title), "飛魚小花");
  g.s->Set(0xA04, 10, 0);
  g.s->GetTitle(title, sizeof title, nullptr);
  EXPECT_EQ(plat::Big5ToUtf8(title), "魔法公主");
  g.s->Set(0xA04, 3, 0);
  g.s->Set(0xA08, 7, 60);
  g.s->GetTitle(title, sizeof title, nullptr);
  EXPECT_EQ(plat::Big5ToUtf8(title), "舞姬小花");
  int hi, lo;
  g.s->GetBestWorst(&hi, &lo);
  EXPECT_EQ(hi, 0xA08);
  EXPECT_EQ(lo, 0xA07);
}

TEST(Skill, FullTableAndRiseWeeks) {
  Mage g(4, 1);
  g.scope.cal.SetDate(2001, 5, 1);  // week 4
  for (int i = 0; i < 14; ++i) EXPECT_EQ(g.s->Set(0xA01 + i, 1, 0), 0);
  EXPECT_EQ(g.s->Set(0xA20, 1, 0), 0xffff);
  EXPECT_EQ(g.s->Entry(0).week, 4);
  g.scope.cal.SetDate(2001, 6, 1);
  g.s->Set(0xA01, 1, 500);  // no rise in level: the week stays
  EXPECT_EQ(g.s->Entry(0).week, 4);
  g.s->Set(0xA01, 2, 0);
  EXPECT_EQ(g.s->Entry(0).week, 8);
}

TEST(Skill, ChooseArtPicksTheLatestRiseWithOneDrawOnTies) {
  Mage g(4, 1);
  g.Mp(99900);
  g.scope.cal.SetDate(2001, 5, 1);
  g.s->Set(0xA07, 1, 0);
  g.scope.cal.SetDate(2001, 6, 1);
  g.s->Set(0xA08, 1, 0);
  g.s->Set(0xA09, 1, 0);
  plat::SeedRand(7);
  plat::Random ref(7);
  int code = 0;
  EXPECT_EQ(g.s->ChooseArt(&code), 0);
  EXPECT_EQ(code, ref.Next() % 2 == 0 ? 0xA08 : 0xA09);
  EXPECT_EQ(plat::Rand(), ref.Next());  // exactly one draw

  g.scope.cal.SetDate(2001, 7, 1);
  g.s->Set(0xA04, 8, 0);  // the new spells include an attack spell: a rise
  code = 0;
  EXPECT_EQ(g.s->ChooseArt(&code), 0x4D0D);  // the last usable attack spell
  EXPECT_EQ(code, 0xA04);
}

TEST(Skill, SpellNames) {
  Skill s;
  char name[32];
  int kind = 0;
  EXPECT_EQ(s.FindMagic(0x4D21, &kind, name, sizeof name), 0);
  EXPECT_EQ(kind, 0x43);
  EXPECT_EQ(plat::Big5ToUtf8(name), "風的治癒之手");
  EXPECT_EQ(s.GetMagicName(0x4D30, name, sizeof name), 0xffff);
  EXPECT_STREQ(name, "");
}

TEST(Skill, BlockRoundTripsAndReportsForeignCodes) {
  Skill s;
  s.Set(0xA01, 3, 1234);
  s.Set(0xA0E, 10, 0);
  ByteWriter w;
  s.Save(w);
  ASSERT_EQ(w.Size(), Skill::kSaveSize);
  Skill t;
  ByteReader r(w.Bytes());
  ASSERT_EQ(t.Load(r), 0);
  ByteWriter again;
  t.Save(again);
  EXPECT_EQ(again.Bytes(), w.Bytes());

  MsgBoxRecorder boxes;
  std::vector<uint8_t> bad = w.Bytes();
  bad[12] = 0x99;  // second entry's code 0x999
  bad[13] = 0x09;
  Skill u;
  ByteReader br(bad);
  EXPECT_EQ(u.Load(br), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Skill::Load");
  EXPECT_EQ(u.Entry(1).code, 0x999);  // what was read stays

  Skill v;
  v.Set(0xA05, 4, 4);
  ByteReader sr(std::span(w.Bytes().data(), 100));
  EXPECT_EQ(v.Load(sr), 0xffff);
  EXPECT_EQ(v.Level(0xA05), 4);
}

}  // namespace
