// Oya: salary and bonus by category, year and records, policies and streaks, the allowance,
// the parent codes, the seeded category-5 shuffle and the save block with its version rule.
#include "model/oya.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/byte_stream.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "support/msgbox_recorder.h"

namespace {

struct Family {
  Calendar cal;
  Musume m;
  Oya o;
  Family() {
    cCalendar = &cal;
    cMusume = &m;
    cOya = &o;
  }
  ~Family() {
    cCalendar = nullptr;
    cMusume = nullptr;
    cOya = nullptr;
  }
  // The first day of month count mc (April 2001 is 1).
  void Month(int mc, int day = 1) {
    const int months = mc - 1 + 3;  // months since January 2001
    cal.SetDate(2001 + months / 12, months % 12 + 1, day);
  }
};

TEST(Oya, Construction) {
  Family f;
  char buf[40];
  f.o.GetTitleText(buf, sizeof buf);
  EXPECT_EQ(plat::Big5ToUtf8(buf), "父親");
  f.o.GetJobName(buf, sizeof buf);
  EXPECT_EQ(plat::Big5ToUtf8(buf), "未定義的職業名稱");
  EXPECT_EQ(plat::Big5ToUtf8(f.o.FamilyName()), "大道寺");
  EXPECT_EQ(f.o.GetJobCategory(), 1);
  EXPECT_EQ(plat::Big5ToUtf8(Oya::GetJobCategoryName(9)), "（沒有種類）");
  int v = 0;
  f.o.GetPolicy(7, &v);
  EXPECT_EQ(v, 1);
  f.o.GetBlood(&v);
  EXPECT_EQ(v, 1);
}

TEST(Oya, SalaryAndBonusTables) {
  Family f;
  struct Row {
    int category, salary0, salary7, bonus0, bonus7;
  };
  for (Row r : {Row{1, 50000, 50000, 0, 0},
                {2, 40000, 60000, 0, 0},
                {3, 40000, 40000, 60000, 60000},
                {4, 30000, 40000, 80000, 100000}}) {
    f.o.SetJobCategory(r.category);
    EXPECT_EQ(f.o.Salary(0), r.salary0) << r.category;
    EXPECT_EQ(f.o.Salary(7), r.salary7) << r.category;
    EXPECT_EQ(f.o.BonusOf(0), r.bonus0) << r.category;
    EXPECT_EQ(f.o.BonusOf(7), r.bonus7) << r.category;
  }
  MsgBoxRecorder boxes;
  f.o.SetJobCategory(6);
  EXPECT_EQ(f.o.Salary(3), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Oya::SetupKyuuyo");
}

TEST(Oya, FreelanceShuffleIsSeededAndDraws32) {
  Family f;
  plat::SeedRand(1234);
  f.o.SetJobCategory(5);
  int first[8];
  for (int y = 0; y < 8; ++y) first[y] = f.o.Salary(y);
  // Replay the same swaps by hand.
  plat::Random ref(1234);
  int expect[8] = {20000, 20000, 30000, 30000, 70000, 70000, 80000, 80000};
  for (int i = 0; i < 16; ++i) {
    const int a = ref.Next() & 7, b = ref.Next() & 7;
    if (a != b) std::swap(expect[a], expect[b]);
  }
  EXPECT_TRUE(std::equal(first, first + 8, expect));
  EXPECT_EQ(plat::Rand(), ref.Next());
  std::sort(first, first + 8);
  EXPECT_EQ(first[0] + first[7], 100000);  // the same eight values, reordered
}

TEST(Oya, BonusWithRecords) {
  Family f;
  f.o.SetJobCategory(4);
  f.Month(63);  // June of year 5
  f.o.AddRecord(1);
  f.Month(64);  // July
  EXPECT_EQ(f.o.GetBonus(), 50000);
  EXPECT_EQ(f.o.GetKyuuyo(), 20000);  // 40000 halved

  Family g;
  g.o.SetJobCategory(4);
  g.Month(50);  // year 4
  g.o.AddRecord(1);
  g.Month(63);
  g.o.AddRecord(2);
  g.Month(64);
  EXPECT_EQ(g.o.GetBonus(), 25000);
  g.Month(65);  // August: no bonus month
  EXPECT_EQ(g.o.GetBonus(), 0);
  int state = 0, last = 0, before = 0;
  g.o.GetRecordState(&state, &last, &before);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(before, 2);
}

TEST(Oya, RecordsAreLimitedAndRemovable) {
  Family f;
  f.Month(10);
  for (int i = 0; i < 11; ++i) f.o.AddRecord(1);
  std::string dump;
  f.o.DumpDebug(dump);
  EXPECT_NE(dump.find("[9] mc=10, type=1\r\n"), std::string::npos);
  EXPECT_EQ(dump.find("[10]"), std::string::npos);  // the eleventh is not stored
  EXPECT_NE(dump.find("yearflag=0002h\r\n\r\n"), std::string::npos);
  f.Month(11);
  EXPECT_EQ(f.o.RemoveRecord(1), 0);
  EXPECT_EQ(f.o.RemoveRecord(2), kCharaNotFound);
  f.Month(13);  // dated m - 3 or earlier: freed
  int state = 0, last = 0, before = 0;
  f.o.GetRecordState(&state, &last, &before);
  dump.clear();
  f.o.DumpDebug(dump);
  EXPECT_EQ(dump.find("mc="), std::string::npos);
}

TEST(Oya, PoliciesAndStreaks) {
  Family f;
  EXPECT_EQ(f.o.SetNextPolicy(8, 1), kCharaNotFound);
  EXPECT_EQ(f.o.SetNextPolicy(0, 4), kCharaNotFound);
  int months = -1;
  EXPECT_EQ(f.o.GetPolicyMonths(9, &months), kCharaNotFound);
  EXPECT_EQ(months, 0);
  f.o.Reset();  // 1, 2, 3, 1, 2, 1, 2, 2
  f.o.SetNextPolicy(3, 2);
  f.o.ApplyPolicy();
  f.o.GetPolicyMonths(3, &months);
  EXPECT_EQ(months, 1);
  f.o.ApplyPolicy();
  f.o.GetPolicyMonths(3, &months);
  EXPECT_EQ(months, 2);
  for (int i = 0; i < 8; ++i) f.o.SetNextPolicy(i, 2);  // sum 16
  f.o.ApplyPolicy();
  int s0, s1, s2, s3;
  f.o.GetPolicyFlags(&s0, &s1, &s2, &s3);
  EXPECT_EQ(s2, 3);  // sums 15, 15, then 16
  EXPECT_EQ(s3, 0);
  EXPECT_EQ(s0, 0);
}

TEST(Oya, AllowanceAndPay) {
  Family f;
  f.o.Reset();
  int money = 0, pocket = 0;
  f.o.GetMoney(&money);
  EXPECT_EQ(money, 50000);
  EXPECT_EQ(f.o.GetAllowance(), 1000);
  f.cal.SetDate(2004, 5, 1);  // middle school
  EXPECT_EQ(f.o.GetAllowance(), 2000);
  EXPECT_EQ(f.o.CalcAllowance(0), 8000);
  EXPECT_EQ(f.o.CalcAllowance(3), 1000);
  f.o.SetPolicy(1, 3);
  EXPECT_EQ(f.o.GetAllowance(), 1000);
  // Every allowance policy pays what the policy window shows for it.
  for (int v = 0; v < 4; ++v) {
    f.o.SetPolicy(1, v);
    EXPECT_EQ(f.o.GetAllowance(), f.o.CalcAllowance(v)) << v;
  }
  f.o.SetPolicy(1, 0);
  int before = 0, after = 0;
  f.o.GetMoney(&before);
  f.o.PayAllowance();
  f.o.GetMoney(&after);
  EXPECT_EQ(before - after, 8000) << "a week's allowance, four times the base";
  f.m.GetMoney(&pocket);
  EXPECT_EQ(pocket, 8000);
  f.o.SetMoney(before);
  f.o.SetPolicy(1, 3);

  f.m.SetMoney(300);
  f.m.SetSavings(10);
  f.o.PayAllowance();
  int savings = 0;
  f.m.GetMoney(&pocket);
  f.m.GetSavings(&savings);
  EXPECT_EQ(pocket, 1000);
  EXPECT_EQ(savings, 310);
  f.o.GetMoney(&money);
  EXPECT_EQ(money, 49000);

  f.m.SetDebugState(0, 0, 10, nullptr);
  f.o.PayAllowance();
  f.m.GetMoney(&pocket);
  EXPECT_EQ(pocket, 0);
  f.o.GetMoney(&money);
  EXPECT_EQ(money, 48000);  // the parent pays all the same

  f.o.PayKyuuyo();
  f.o.GetMoney(&money);
  EXPECT_EQ(money, 98000);
}

// Saved money and a saved date are loaded as they stand; paying and the date counts saturate instead
// of running past the int range.
TEST(Oya, ExtremeLoadedMoneyAndDateStayInRange) {
  Family f;
  for (int32_t year : {INT32_MAX, INT32_MIN}) {
    ByteWriter w;
    for (int32_t v : {year, 1, 12, 31, 1, 10}) w.I32(v);
    ByteReader r(w.Bytes());
    ASSERT_EQ(f.cal.Load(r), 0);
    const int mc = f.cal.GetMonthCount();
    EXPECT_EQ(mc, year > 0 ? INT32_MAX : INT32_MIN);
    // The age follows the year, saturated at the int range far below it.
    int age = 0;
    f.m.GetAge(&age);
    if (year > 0) {
      EXPECT_GT(age, INT32_MAX - 2100);
    } else {
      EXPECT_EQ(age, INT32_MIN);
    }
    // The school year is the last one whatever the month count: a record there leaves the state of the
    // year before (nothing recorded) as it was.
    ASSERT_EQ(f.o.AddRecord(1), 0);
    int state = -1, last = -1, before = -1;
    ASSERT_EQ(f.o.GetRecordState(&state, &last, &before), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(last, 0);  // the record is of this month
    EXPECT_EQ(before, 0);
    EXPECT_GE(f.o.GetBaseKyuuyo(), 0);
  }
  f.cal.SetDate(2001, 7, 1);
  f.o.SetMoney(INT32_MAX);
  f.o.PayKyuuyo();
  f.o.PayBonus();
  int money = 0;
  f.o.GetMoney(&money);
  EXPECT_EQ(money, INT32_MAX);
  f.o.SetMoney(INT32_MIN);
  f.m.SetMoney(INT32_MAX);
  f.m.SetSavings(INT32_MAX);
  f.o.PayAllowance();
  f.o.GetMoney(&money);
  EXPECT_EQ(money, INT32_MIN);
  int savings = 0;
  f.m.GetSavings(&savings);
  EXPECT_EQ(savings, INT32_MAX);
}

TEST(Oya, ParentCodes) {
  Family f;
  MsgBoxRecorder boxes;
  int v = 0;
  EXPECT_EQ(f.o.SetParam(127, -9), 0);
  f.o.GetParam(127, &v);
  EXPECT_EQ(v, -9);
  f.o.SetMoney(30000000);
  f.o.GetParam(4352, &v);
  EXPECT_EQ(v, 20000000);
  f.o.GetParam(4612, &v);
  EXPECT_EQ(v, 2);
  f.o.GetParam(4610, &v);
  EXPECT_EQ(v, 50000);
  EXPECT_EQ(f.o.SetParam(4096, 1), kCharaNotFound);
  EXPECT_EQ(f.o.GetParam(5000, &v), kCharaNotFound);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Oya::SetParam");
  EXPECT_EQ(boxes.boxes[1].TextUtf8(), "對此參數(1388)無法進行連結");
}

void Fill(Oya& o) {
  o.SetTitleText(B5("母親"));
  o.SetJobName(B5("作家"));
  o.SetJobCategory(3);
  o.Reset();
  o.SetParam(5, 777);
  o.SetNextPolicy(2, 3);
  o.ApplyPolicy();
  o.AddRecord(1);
  o.AddRecord(2);
  o.AddRecord(2);
}

TEST(Oya, SaveRoundTripsAt914Bytes) {
  Family f;
  Fill(f.o);
  f.o.SetTitleText(B5("父親"));
  ByteWriter w;
  f.o.Save(w);
  EXPECT_EQ(w.Size(), 914u);
  Oya fresh;
  ByteReader r(w.Bytes(), 3);
  ASSERT_EQ(fresh.Load(r), 0);
  EXPECT_EQ(r.Remaining(), 0u);
  ByteWriter again;
  fresh.Save(again);
  EXPECT_EQ(again.Bytes(), w.Bytes());
}

TEST(Oya, ExtremeLoadedPoliciesAndCountsSaturate) {
  Family f;
  Fill(f.o);
  ByteWriter plain, marked;
  f.o.Save(plain);
  f.o.SetNextPolicy(0, 1);
  f.o.SetNextPolicy(0, 0);
  f.o.Save(marked);
  // The first byte a change of the next policy 0 moves is where that block starts; the current
  // policies are the block before it, the unchanged-month counts two after, then the four streaks.
  const std::vector<uint8_t>& a = plain.Bytes();
  const size_t next = std::mismatch(a.begin(), a.end(), marked.Bytes().begin()).first - a.begin();
  ASSERT_LT(next, a.size());
  const size_t policy = next - 32, unchanged = next + 64, streaks = next + 96;
  for (int32_t extreme : {INT32_MAX, INT32_MIN}) {
    std::vector<uint8_t> bytes = a;
    for (size_t at : {policy, next, unchanged, streaks})
      for (int i = 0; i < (at == streaks ? 4 : 8); ++i) std::memcpy(&bytes[at + 4 * i], &extreme, 4);
    Oya o;
    ByteReader r(bytes, 3);
    ASSERT_EQ(o.Load(r), 0);
    o.ApplyPolicy();
    int months = 0, s[4] = {};
    o.GetPolicyMonths(7, &months);
    EXPECT_EQ(months, extreme == INT32_MAX ? INT32_MAX : INT32_MIN + 1) << extreme;
    o.GetPolicyFlags(&s[0], &s[1], &s[2], &s[3]);
    // A huge sum is above every upper mark, a hugely negative one below every lower mark.
    const bool high = extreme > 0;
    EXPECT_EQ(s[0], high ? 0 : INT32_MIN + 1) << extreme;
    EXPECT_EQ(s[1], high ? 0 : INT32_MIN + 1) << extreme;
    EXPECT_EQ(s[2], high ? INT32_MAX : 0) << extreme;
    EXPECT_EQ(s[3], high ? INT32_MAX : 0) << extreme;
  }
}

TEST(Oya, OldVersionsHoldTwoRecords) {
  Family f;
  Fill(f.o);
  ByteWriter w;
  f.o.Save(w);
  std::vector<uint8_t> old(w.Bytes().begin(), w.Bytes().end() - 32);  // only 2 of the 10 records
  Oya fresh;
  ByteReader r(old, 1);
  ASSERT_EQ(fresh.Load(r), 0);
  EXPECT_EQ(r.Remaining(), 0u);
  std::string dump;
  fresh.DumpDebug(dump);
  EXPECT_NE(dump.find("[1] mc=1, type=2"), std::string::npos);
  EXPECT_EQ(dump.find("[2]"), std::string::npos);
}

TEST(Oya, DamagedBlocksAreRefused) {
  Family f;
  Fill(f.o);
  ByteWriter w;
  f.o.Save(w);
  const std::vector<uint8_t>& bytes = w.Bytes();
  for (size_t n : {0ul, 70ul, 76ul, 200ul, 300ul, 800ul, bytes.size() - 1}) {
    Oya fresh;
    fresh.SetParam(5, 1);
    ByteReader r(std::span(bytes.data(), n), 3);
    EXPECT_EQ(fresh.Load(r), 0xffff) << n;
    int v = 0;
    fresh.GetParam(5, &v);
    EXPECT_EQ(v, 1) << n;
  }
  for (int32_t len : {0, -1, 121, 0x7fffffff}) {
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data() + 68, &len, 4);
    Oya fresh;
    ByteReader r(bad, 3);
    EXPECT_EQ(fresh.Load(r), 0xffff) << len;
    char buf[16];
    fresh.GetTitleText(buf, sizeof buf);
    EXPECT_EQ(plat::Big5ToUtf8(buf), "父親") << len;
  }
}

}  // namespace
