// Musume: parameter lookups, clamps and kinds, derived body and battle values, the change log,
// effect strings, equipment, clubs, electives, titles and the 1936-byte save block.
#include "model/musume.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <utility>

#include "core/byte_stream.h"
#include "model/calendar.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "support/msgbox_recorder.h"

namespace {

// Fixture that owns a calendar and a daughter and publishes both through the global pointers, so
// calendar-based values such as age and school stage can be computed. Each test builds its own,
// which keeps state from leaking between tests.
struct Daughter {
  Calendar cal;
  Musume m;
  // The globals are set in the body, so both members are fully constructed before anything can
  // reach them through the pointers.
  Daughter() {
    cCalendar = &cal;
    cMusume = &m;
  }
  // Runs before the members are destroyed, so the globals never point at dead objects.
  ~Daughter() {
    cCalendar = nullptr;
    cMusume = nullptr;
  }
  // Reads the value alone and passes null for the three optional outputs. A failed read fails the
  // test but does not stop it; v starts at 0 so the return is defined even then.
  int Get(int code) {
    int v = 0;
    EXPECT_EQ(m.GetParamValue(code, &v, nullptr, nullptr), 0) << std::hex << code;
    return v;
  }
};

TEST(MusumeParams, CodesByNamePrefixAndNames) {
  // Matching is anchored at the start of the text: 抗魔力 gives 0x608 although it contains the name
  // of 0x607, and 體力+10 still gives 0x100 because whatever follows the name is ignored. Text that
  // starts with no known name gives 0xffff.
  const std::pair<const char*, int> names[] = {
      {"健康狀態持續倒數", 0x201}, {"ＨＰ", 0x600},   {"ＭＰ", 0x601},    {"戰意", 0x604}, {"魔力", 0x607},
      {"抗魔力", 0x608},           {"適應性", 0x304}, {"體力+10", 0x100}, {"交易", 0xA0E}, {"身長", 0xffff},
  };
  for (auto [utf8, code] : names) EXPECT_EQ(Musume::GetParamCode(plat::Utf8ToBig5(utf8)), code) << utf8;
  char name[32];
  // The enemy code 0x680 shares its name with 0x600, so a name cannot be turned back into every
  // code. A code without a name also empties the buffer, so no stale text remains.
  EXPECT_EQ(Musume::GetParamName(0x680, name, sizeof name), 0);
  EXPECT_EQ(plat::Big5ToUtf8(name), "ＨＰ");
  EXPECT_EQ(Musume::GetParamName(0x60D, name, sizeof name), kCharaNotFound);
  EXPECT_STREQ(name, "");
  int rows = 0;
  // The table ends with a row whose name is null; the 63 does not include that row.
  for (const MusumeParamRow* r = MusumeParamTable(); r->name; ++r) ++rows;
  EXPECT_EQ(rows, 63);
}

// Neighbouring codes may differ in kind, such as 0x201 and 0x202, so the kind cannot be derived
// from the group a code belongs to.
TEST(MusumeParams, Kinds) {
  for (int code : {0x004, 0x008, 0x00A, 0x106, 0x201, 0x203, 0x308, 0x403, 0x60E, 0x692, 0xA0E})
    EXPECT_EQ(Musume::GetParamKind(code), 2) << std::hex << code;
  for (int code : {0x003, 0x009, 0x024, 0x025, 0x026, 0x202, 0x380, 0x500, 0x61F, 0xA0F})
    EXPECT_EQ(Musume::GetParamKind(code), 1) << std::hex << code;
}

TEST(MusumeParams, ClampsRangesAndScale) {
  Daughter d;
  // A value written and the value that must come back. Most rows show a clamp; the 0x00A rows also
  // show rounding down, to tens below 100 (97 gives 90) and to fifties from there on (175 gives
  // 150).
  struct Case {
    int code, set, read;
  };
  const Case cases[] = {
      {0x100, 150000, 99900}, {0x100, -5, 0},    {0x300, -20000, -10000}, {0x00A, 9, 10},      {0x00A, 119, 100},
      {0x00A, 97, 90},        {0x00A, 175, 150}, {0x004, 99999, 20000},   {0x005, 0, 1000},    {0x00D, -20, -9},
      {0x400, 12345, 10000},  {0x609, 0, 2500},  {0xA01, 123456, 100000}, {0x68E, 2000, 2000},
  };
  // All rows go to the same daughter, so the last writes to 0x68E and 0xA01 are still in place for
  // the checks after the loop.
  for (const Case& c : cases) {
    EXPECT_EQ(d.m.SetParam(c.code, c.set), 0);
    EXPECT_EQ(d.Get(c.code), c.read) << std::hex << c.code << std::dec << " " << c.set;
  }
  MusumeParam p;
  p.code = 0x100;
  d.m.GetParam(&p);
  EXPECT_EQ(p.min, 0);
  EXPECT_EQ(p.max, 99900);
  // Scaled values are held in hundredths, so 99900 stands for 999.00. The cup size 0x009 is a
  // plain number and reports 0.
  EXPECT_EQ(p.scaled, 1);
  p.code = 0x009;
  d.m.GetParam(&p);
  EXPECT_EQ(p.scaled, 0);
  // 2000 * 8 / 100 = 160, from the 0x68E row above.
  EXPECT_EQ(d.Get(0x68C), 160);  // enemy speed from the enemy's athletics
  EXPECT_EQ(d.Get(0xA01), 100000);
  int level = 0, exp = 0;
  d.m.Skills().Get(0xA01, &level, &exp);
  // A skill is written as one number with 10000 per level, so the clamped 100000 comes out as
  // level 10.
  EXPECT_EQ(level, 10);
}

TEST(MusumeParams, RefusedIgnoredAndUnknownCodes) {
  Daughter d;
  MsgBoxRecorder boxes;
  EXPECT_EQ(d.m.SetParam(0x00C, 1), kCharaOutOfRange);
  EXPECT_EQ(d.m.SetParam(0x403, 1), kCharaOutOfRange);
  EXPECT_EQ(d.Get(0x403), 0);
  // One box for each refused write; reading 0x403 in between is allowed and adds none.
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Musume::SetParam");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "此參數名稱(C)無法連結");

  boxes.boxes.clear();
  EXPECT_EQ(d.m.SetParam(0x123, 1), kCharaOutOfRange);
  ASSERT_EQ(boxes.boxes.size(), 2u);  // once by the read, once by the write
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Musume::GetParam");
  int v = 0;
  // 0xA0F lies just past the last skill code, 0xA0E.
  EXPECT_EQ(d.m.GetParamValue(0xA0F, &v, nullptr, nullptr), kCharaOutOfRange);
  // The code is valid here; the missing value pointer alone causes the error.
  EXPECT_EQ(d.m.GetParamValue(0x100, nullptr, nullptr, nullptr), kCharaNoOutput);

  boxes.boxes.clear();
  d.m.SetParam(0x303, 8100);
  d.m.SetParam(0x304, 2500);
  EXPECT_EQ(d.m.SetParam(0x308, 1), 0);  // ignored
  EXPECT_EQ(d.Get(0x308), 4500);         // 100 * sqrt(81 * 25)
  // With one factor negative the product has no real root, so the derived value must read 0.
  d.m.SetParam(0x304, -100);
  EXPECT_EQ(d.Get(0x308), 0);
  EXPECT_TRUE(boxes.boxes.empty());
}

// Which codes are read at all, and which of those a write refuses or ignores (the rest store).
TEST(MusumeParams, EveryCodeIsReadRefusedIgnoredOrStoredAsListed) {
  // Inclusive first and last codes of each readable block.
  const std::pair<int, int> read[] = {{0x003, 0x011}, {0x024, 0x026}, {0x100, 0x106}, {0x200, 0x203},
                                      {0x300, 0x308}, {0x380, 0x382}, {0x400, 0x403}, {0x500, 0x500},
                                      {0x600, 0x60E}, {0x61F, 0x61F}, {0x680, 0x692}, {0xA01, 0xA0E}};
  const int refused[] = {0x00C, 0x00F, 0x010, 0x011, 0x025, 0x026, 0x201, 0x202,
                         0x380, 0x381, 0x382, 0x403, 0x500, 0x60D, 0x60E, 0x61F};
  const int ignored[] = {0x003, 0x007, 0x008, 0x308};
  // Serves both list forms: plain codes are compared for equality, pairs as inclusive ranges. The
  // constexpr test is needed because an int has no first or second, so that branch must not be
  // compiled for it.
  auto listed = [](auto& list, int code) {
    for (const auto& e : list)
      if constexpr (std::is_same_v<std::decay_t<decltype(e)>, int>) {
        if (e == code) return true;
      } else if (code >= e.first && code <= e.second) {
        return true;
      }
    return false;
  };
  Daughter d;
  MsgBoxRecorder boxes;
  for (int code = 0; code <= 0xB00; ++code) {
    MusumeParam p;
    p.code = code;
    const bool is_read = listed(read, code);
    ASSERT_EQ(d.m.GetParam(&p) == 0, is_read) << std::hex << code;
    if (!is_read) continue;
    // The block is saved before and after the write, so a refused or ignored code that still
    // changed any saved field shows up as a byte difference.
    ByteWriter before;
    d.m.Save(before);
    // Writes the far end of the range, or the minimum when the value already sits at the maximum.
    // Rewriting the current value would hide a store that should not happen.
    const int rc = d.m.SetParam(code, p.value == p.max ? p.min : p.max);
    ByteWriter after;
    d.m.Save(after);
    if (listed(refused, code)) {
      EXPECT_EQ(rc, kCharaOutOfRange) << std::hex << code;
      EXPECT_EQ(after.Bytes(), before.Bytes()) << std::hex << code;
    } else if (listed(ignored, code)) {
      EXPECT_EQ(rc, 0) << std::hex << code;
      EXPECT_EQ(after.Bytes(), before.Bytes()) << std::hex << code;
    } else {
      EXPECT_EQ(rc, 0) << std::hex << code;
    }
  }
}

// Effect amounts reach the written values and the battle bonuses, and no other code.
TEST(MusumeParams, EffectsReachOnlyTheirCodes) {
  // 0x60D is the gap in the battle codes: it can be read but takes no effect amount.
  auto accepted = [](int code) {
    return code == 0x024 || (code >= 0x100 && code <= 0x106) || code == 0x200 || (code >= 0x300 && code <= 0x308) ||
           (code >= 0x602 && code <= 0x60C) || code == 0x60E;
  };
  Daughter d;
  MsgBoxRecorder boxes;
  for (int code = 0; code <= 0xB00; ++code) {
    boxes.boxes.clear();
    const int rc = d.m.CalcEffectParam(code, 100);
    EXPECT_EQ(rc == 0, accepted(code)) << std::hex << code;
    // Success and silence must go together: each rejected code raises a message box and each
    // accepted one raises none.
    EXPECT_EQ(boxes.boxes.empty(), accepted(code)) << std::hex << code;
  }
}

TEST(MusumeParams, BodyValues) {
  Daughter d;
  d.m.SetParam(0x004, 15000);
  d.m.SetParam(0x005, 4500);
  // Weight over height squared, cut to a whole number: 45 / (1.5 * 1.5) = 20, and 50 / 2.25 = 22.2
  // gives 22 below.
  EXPECT_EQ(d.Get(0x011), 20);
  d.m.SetParam(0x005, 5000);
  EXPECT_EQ(d.Get(0x011), 22);
  // Born January 1 with base age 9: 10 on 2001-04-08. w = 50, h = 150.
  EXPECT_EQ(d.Get(0x007), static_cast<int>(100 * 0.5 * (50 + 33 + 45.0)));
  EXPECT_EQ(d.Get(0x008), static_cast<int>(100 * (0.8 * (50 - 0.81 * 50 - 0.2 * 8) + 78.0)));

  d.m.SetParam(0x024, 0);
  // Cup 0 lasts up to 1000 and every started 250 above that adds one: 1251 is 251 over and gives
  // 2, 3001 is 2001 over and gives 9. The negative input is clamped to 0 before it counts.
  struct CupCase {
    int extra, cup;
  };
  // top minus under bust is 0 at construction: the extra bust alone decides here.
  for (CupCase c : {CupCase{1000, 0}, {1001, 1}, {1250, 1}, {1251, 2}, {3001, 9}, {-50000, 0}}) {
    d.m.SetParam(0x024, c.extra);
    EXPECT_EQ(d.Get(0x009), c.cup) << c.extra;
  }
}

TEST(MusumeParams, CharmByDressAndCup) {
  Daughter d;
  d.m.SetParam(0x106, 5000);
  d.m.SetParam(0x024, 2100);  // cup 5
  // Dress 74 with cup 5 adds 6000 to the charm when it is read. The stored 5000 is untouched,
  // which the change to dress 80 shows.
  d.m.SetDress(74);
  EXPECT_EQ(d.Get(0x106), 11000);
  d.m.SetDress(80);
  EXPECT_EQ(d.Get(0x106), 5000);
}

TEST(MusumeParams, BattleValues) {
  Daughter d;
  // Not a multiple of 100 on purpose: the maximum HP rounds to 5000 while the current HP keeps
  // 5049, so the two can be told apart.
  d.m.SetParam(0x100, 5049);  // stamina
  d.m.SetParam(0x103, 4000);  // intelligence
  d.m.SetParam(0x302, 1000);  // carefulness
  d.m.SetParam(0x101, 3000);  // spirit
  // Clears the entries made by the setup, so the count checked below belongs to RecalcBattleMax
  // alone.
  d.m.ClearParamLog();
  d.m.RecalcBattleMax();
  MusumeParam p;
  p.code = 0x602;
  d.m.GetParam(&p);
  EXPECT_EQ(p.base, 5000);        // rounded max HP
  EXPECT_EQ(d.Get(0x600), 5049);  // HP is capped by the stamina itself
  EXPECT_EQ(d.Get(0x601), 5200);  // 4000 * 8 / 10 + 1000 * 2
  // t = (5000 + 5200) * 5 / 10 * 4 / 10 = 2040, u = 2100: (414 + 1050) / 100 * 100
  EXPECT_EQ(d.Get(0x604), 1400);
  EXPECT_EQ(d.Get(0x60D), 1400);
  ParamLog* log = nullptr;
  d.m.GetParamLog(&log);
  EXPECT_EQ(log->Count(), 2);

  d.m.SetParam(0x102, 6000);
  // The daughter's speed is 6000 * 8 / 100, the same share as for the enemy.
  EXPECT_EQ(d.Get(0x60C), 480);
  d.m.UpdateAttack();
  // Each division cuts: 4200 + 1514 = 5714, and 15 percent of that is 857.
  EXPECT_EQ(d.Get(0x605), (6000 * 7 / 10 + 5049 * 3 / 10) * 15 / 100);
  d.m.SetParam(0xA01, 30000);
  // Skill and weapon both change before the next update, so the extra 1500 is their joint effect.
  // The attack is stored and follows only when UpdateAttack runs.
  d.m.SetEquipItem(0, 3105);  // a sword
  d.m.UpdateAttack();
  EXPECT_EQ(d.Get(0x605), (6000 * 7 / 10 + 5049 * 3 / 10) * 15 / 100 + 1500);
  d.m.UpdateHitRate(0);
  // With argument 0 the athletics of both sides stay out. With 1, a tenth of their difference is
  // added: 200 on top of 7800.
  EXPECT_EQ(d.Get(0x609), 7800);
  d.m.SetParam(0x68E, 4000);
  d.m.UpdateHitRate(1);
  EXPECT_EQ(d.Get(0x609), (6000 - 4000) / 10 + 7500 + 300);
  d.m.UpdateBattleRate();
  EXPECT_EQ(d.Get(0x689), 6300);
  // 320 and 480 are the enemy's and the daughter's speeds, 8 percent of 4000 and of 6000. The sum
  // is 1840, below the floor of 2500.
  EXPECT_EQ(d.Get(0x68A), 2500);  // 2000 + 320 - 480, raised to the floor
  // Critical rate: health 100.00 gives +200, the sword level 3 gives 300.
  EXPECT_EQ(d.Get(0x60E), 800);
  // (1200 + 2100) / 20 = 165.
  EXPECT_EQ(d.Get(0x608), (4000 * 3 / 10 + 3000 * 7 / 10) / 20);
  EXPECT_EQ(d.Get(0x61F), 0);  // no adventure progress: no defeats
}

TEST(MusumeParams, ChangeLog) {
  Daughter d;
  ParamLog* log = nullptr;
  d.m.GetParamLog(&log);
  // The value stored is the clamped 99900. Writing 0 next meets the entry's old value, and the two
  // changes cancel out.
  d.m.SetParam(0x100, 150000);
  ASSERT_EQ(log->Count(), 1);
  d.m.SetParam(0x100, 0);
  EXPECT_EQ(log->Count(), 0);  // back to the old value: the entry goes
  d.m.SetParam(0x303, 500);    // not logged
  EXPECT_EQ(log->Count(), 0);

  // 33 different logged codes keep the last 32.
  for (int i = 0; i < 7; ++i) d.m.SetParam(0x100 + i, 100);
  d.m.SetParam(0x200, 100);
  for (int i = 0; i < 3; ++i) d.m.SetParam(0x300 + i, 100);
  d.m.SetParam(0x682, 100);
  d.m.SetParam(0x683, 100);
  for (int i = 0; i < 14; ++i) d.m.SetParam(0xA01 + i, 100);
  for (int code : {0x604, 0x605, 0x606, 0x607, 0x609, 0x60A}) d.m.SetParam(code, 3000);
  EXPECT_EQ(log->Count(), 32);
  int code = 0, old_v = 0, new_v = 0;
  // Pop hands out the oldest entry first.
  EXPECT_EQ(log->Pop(&code, &old_v, &new_v), 0);
  EXPECT_EQ(code, 0x101);  // 0x100 was dropped
  EXPECT_EQ(old_v, 0);
  EXPECT_EQ(new_v, 100);
  log->Clear();
  EXPECT_EQ(log->Pop(&code, &old_v, &new_v), kCharaNotFound);

  ParamLog l;
  // A later change to the same code extends its entry only when its old value equals the entry's
  // new one. 11 does not match 20 and is refused; 20 does, so the entry becomes 10 to 30.
  l.Add(5, 10, 20);
  EXPECT_EQ(l.Add(5, 11, 30), kCharaNotFound);  // out of step with the entry
  EXPECT_EQ(l.Add(5, 20, 30), 0);
  l.Pop(&code, &old_v, &new_v);
  EXPECT_EQ(old_v, 10);
  EXPECT_EQ(new_v, 30);
}

TEST(MusumeParams, HealthRankAndStudy) {
  Daughter d;
  EXPECT_EQ(d.m.GetHealthRank(), 0);
  d.m.SetDebugState(0, 0, 12, nullptr);
  EXPECT_EQ(d.m.GetHealthRank(), 5);
  EXPECT_EQ(d.Get(0x382), 5);

  // A second generator with the same seed predicts each draw made by StudyEnemy.
  plat::SeedRand(99);
  plat::Random ref(99);
  // Each call draws one number, even once the kind is known. An odd draw teaches the kind, and
  // from then on the result stays 1 whatever is drawn.
  for (int i = 0; i < 6; ++i) {
    const bool odd = ref.Next() & 1;
    EXPECT_EQ(d.m.StudyEnemy(3), odd || d.m.KnowsEnemy(3)) << i;
  }
  // There are 80 kinds, numbered from 0, so 80 is the first invalid one.
  EXPECT_EQ(d.m.StudyEnemy(80), 0);
  EXPECT_EQ(plat::Rand(), ref.Next());  // an unknown kind drew nothing
}

TEST(MusumeEffects, TermsParse) {
  // used is the number of bytes consumed, with two per Big5 character: 體力+12.5 takes 4 + 5 = 9.
  // Zero tells the caller that no term was found.
  struct Case {
    const char* text;
    int code, amount, used;
  };
  // Amounts are in hundredths. A second point is skipped, so 1.2.5 reads as 1.25; with three
  // decimals the fraction is dropped, so 1.255 reads as 1.00, though all its bytes are consumed.
  // Without a sign there is no term.
  const Case cases[] = {
      {"體力+12.5", 0x100, 1250, 9},
      {"精神力+1.255", 0x101, 100, 12},
      {"壓力-3", 0x200, -300, 6},
      {"體力+1.2.5", 0x100, 125, 10},
      {"體力10", 0xffff, 0, 0},
      {"+5", 0xffff, 500, 2},
      {"", 0xffff, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string text = plat::Utf8ToBig5(c.text);
    int code = 0, amount = 0;
    EXPECT_EQ(Musume::GetEffectParamFromStr(text.c_str(), &code, &amount), c.used) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
    // The amount is compared only for a known name; the +5 row is checked for its code and length
    // alone.
    if (c.code != 0xffff) {
      EXPECT_EQ(amount, c.amount) << c.text;
    }
  }
  // A lead byte at the very end never takes the terminator with it.
  int code = 0, amount = 0;
  EXPECT_EQ(Musume::GetEffectParamFromStr("\xA4", &code, &amount), 0);
  EXPECT_EQ(code, 0xffff);
  // Every byte with the high bit set takes the next one, even where no Big5 character starts with it:
  // the sign after 0x80 or 0xFF belongs to the name.
  for (const char* high : {"\x80", "\xFF"}) {
    // The high byte pairs with the minus, which leaves a bare 5 without a sign, so no term is
    // found.
    const std::string text = plat::Utf8ToBig5("體力") + high + "-5";
    EXPECT_EQ(Musume::GetEffectParamFromStr(text.c_str(), &code, &amount), 0) << int(uint8_t(high[0]));
    EXPECT_EQ(code, 0xffff);
    EXPECT_EQ(amount, 0);
  }
}

TEST(MusumeEffects, ApplyAndRemove) {
  Daughter d;
  MsgBoxRecorder boxes;
  d.m.SetParam(0x100, 5000);
  // Chosen below the 500 that the effect takes away: 200 - 500 is clamped to 0, and the removal
  // then adds the full 500. Removing an effect undoes it exactly only if no clamp was hit.
  d.m.SetParam(0x200, 200);
  const std::string fx = plat::Utf8ToBig5("體力+10,壓力-5");
  d.m.ApplyEffectStr(fx.c_str());
  EXPECT_EQ(d.Get(0x100), 6000);
  EXPECT_EQ(d.Get(0x200), 0);  // clamped on the way in
  d.m.RemoveEffectStr(fx.c_str());
  EXPECT_EQ(d.Get(0x100), 5000);
  EXPECT_EQ(d.Get(0x200), 500);  // so not back to 200

  ParamLog* log = nullptr;
  d.m.GetParamLog(&log);
  log->Clear();
  // Brings the attack up to date first, so the difference measured below comes from the effect
  // alone.
  d.m.UpdateAttack();
  const int attack = d.Get(0x605);
  d.m.ApplyEffectStr(plat::Utf8ToBig5("攻擊力+20").c_str());
  EXPECT_EQ(d.Get(0x605), attack + 2000);
  // Effects on battle bonuses leave no entry in the change log.
  EXPECT_EQ(log->Count(), 0);

  EXPECT_TRUE(boxes.boxes.empty());
  // Height is a known name that takes no effects: it is reported and skipped, and the next term
  // still applies. An unknown name, as tested below, stops the walk without a message.
  d.m.ApplyEffectStr(plat::Utf8ToBig5("身高+1,體力+1").c_str());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Musume::CalcEffectParam");
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "參數0004h的修正(1.00)不被允許");
  EXPECT_EQ(d.Get(0x100), 5100);  // the walk went on

  d.m.ApplyEffectStr(plat::Utf8ToBig5("不明+5,體力+1").c_str());  // an unknown name ends the walk
  EXPECT_EQ(d.Get(0x100), 5100);
  d.m.ApplyEffectStr("");
  d.m.ApplyEffectStr(plat::Utf8ToBig5("體力10").c_str());
  EXPECT_EQ(d.Get(0x100), 5100);
  d.m.ApplyEffectStr((plat::Utf8ToBig5("體力") + "\xFF-5").c_str());  // the sign is part of the name
  EXPECT_EQ(d.Get(0x100), 5100);

  d.m.SetParam(0x100, 10000);
  d.m.SetParam(0x101, 4000);
  // Settles the fighting spirit for the new abilities before it is noted. No second call follows
  // the effect, so ApplyEffectStr must refresh it by itself.
  d.m.RecalcBattleMax();
  const int spirit_before = d.Get(0x604);
  d.m.ApplyEffectStr(plat::Utf8ToBig5("精神力+50").c_str());
  EXPECT_GT(d.Get(0x604), spirit_before);  // the fighting spirit follows the spirit
}

TEST(MusumeEquipment, SlotsDressClubsAndElectives) {
  Daughter d;
  MsgBoxRecorder boxes;
  EXPECT_EQ(d.m.SetEquipItem(3, 3100), kCharaNotFound);
  EXPECT_EQ(d.m.GetEquipItem(-1), 0);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  EXPECT_EQ(boxes.boxes[0].CaptionUtf8(), "Musume::SetEquipItem");
  EXPECT_EQ(boxes.boxes[1].CaptionUtf8(), "Musume::GetEquipItem");
  EXPECT_EQ(d.m.SetEquipItem(1, 3200), 0);
  EXPECT_EQ(d.m.IsEquipped(3200), 1);
  // The dress is kept apart from the item slots, yet IsEquipped looks at it too.
  EXPECT_EQ(d.m.IsEquipped(80), 1);  // the dress at a new game
  // Item 0 means nothing is worn, so it must not match a slot left empty.
  EXPECT_EQ(d.m.IsEquipped(0), 0);

  boxes.boxes.clear();
  // A bad slot is refused silently, while a number that is not a club also raises a message box.
  EXPECT_EQ(d.m.SetBukatsu(9, 3001), kCharaNotFound);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(d.m.SetBukatsu(1, 3100), kCharaNotFound);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].TextUtf8(), "所指定的社團活動編號3100並不是社團");
  EXPECT_EQ(d.m.SetBukatsu(2, 3005), 0);  // no schedule manager: stored only
  EXPECT_EQ(d.m.GetBukatsu(2), 3005);
  EXPECT_EQ(d.m.GetBukatsu(0), 0);
  EXPECT_EQ(d.m.SetSentaku(3, 3900), kCharaNotFound);
  EXPECT_EQ(boxes.boxes.back().TextUtf8(), "所指定的編號3900不是選修課程");
  EXPECT_EQ(d.m.SetSentaku(3, 3850), 0);
  EXPECT_EQ(d.m.GetSentaku(3), 3850);
}

TEST(MusumeEquipment, SchoolStageFollowsTheTerm) {
  Daughter d;
  // Year and expected stage, on the same day each year: stage 1 covers 2003 to 2005. The stage is
  // worked out from the calendar on each read, so moving the date is enough.
  const int stages[][2] = {{2002, 0}, {2003, 1}, {2005, 1}, {2006, 2}, {2009, 2}};
  for (const auto& s : stages) {
    d.cal.SetDate(s[0], 5, 1);
    EXPECT_EQ(d.Get(0x500), s[1]) << s[0];
  }
}

TEST(MusumeTitle, TextAndCount) {
  Daughter d;
  char buf[64];
  d.m.GetTitle(buf, sizeof buf);
  // With no title set, a placeholder text is returned rather than an empty string.
  EXPECT_EQ(plat::Big5ToUtf8(buf), "沒有稱號");
  d.m.SetTitle(B5("村莊的偶像"), 2);
  d.m.GetTitle(buf, sizeof buf);
  EXPECT_EQ(plat::Big5ToUtf8(buf), "村莊的偶像");
  EXPECT_EQ(d.m.GetTitleCount(), 2);
  // 21 Big5 characters (42 bytes) are cut to 19 (38 bytes): a character never splits.
  d.m.SetTitle(plat::Utf8ToBig5("一二三四五六七八九十一二三四五六七八九十一").c_str(), 1);
  d.m.GetTitle(buf, sizeof buf);
  EXPECT_EQ(std::strlen(buf), 38u);
  // An empty title also resets the count, so the 5 is not kept.
  d.m.SetTitle("", 5);
  EXPECT_EQ(d.m.GetTitleCount(), 0);
}

// A daughter with something in every part of the block.
void Fill(Musume& m) {
  // The values differ from field to field where the ranges allow it, so a field read back from the
  // wrong place is likely to change the bytes saved again.
  m.SetFamilyName(B5("大道寺"));
  m.SetGivenName(B5("小花"));
  m.SetBirthday(7, 30);
  m.SetMoney(1234);
  m.SetSavings(50);
  for (int code :
       {0x004, 0x005, 0x006, 0x009, 0x00A, 0x00B, 0x00D, 0x00E, 0x024, 0x100, 0x101, 0x102, 0x103, 0x104, 0x105,
        0x106, 0x200, 0x203, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x400, 0x401, 0x402})
    m.SetParam(code, 1000 + code);
  int creativity = 0;
  m.GetParamValue(0x308, &creativity, nullptr, nullptr);
  m.SetBukatsu(1, 3001);
  m.SetSentaku(8, 3801);
  m.SetEquipItem(0, 3101);
  m.SetDress(34);
  // The battle bonuses are reached through effects, since SetParam refuses 0x60E.
  m.CalcEffectParam(0x60E, 77);
  m.CalcEffectParam(0x602, -5);
  Skill* s = nullptr;
  m.GetSkillObj(&s);
  s->Set(0xA03, 4, 321);
  FlagArray* f = nullptr;
  m.GetFlags(&f);
  // The first and the last of the 1024 flags, to cover both ends of the array.
  f->Set(0);
  f->Set(1023);
  // Whether the kind is learned depends on a random draw; the save tests hold either way.
  m.StudyEnemy(5);
  const int interests[4] = {3, 0, 19, 7};
  m.SetDebugState(1, 4, 10, interests);
  // The longest title that fits: with its terminator it fills the 40-byte field at the end of the
  // block.
  m.SetTitle(plat::Utf8ToBig5("一二三四五六七八九十一二三四五六七八九x").c_str(), 3);  // 39 bytes
}

TEST(MusumeSave, BlockIs1936BytesAndRoundTrips) {
  Daughter d;
  Fill(d.m);
  ByteWriter w;
  d.m.Save(w);
  ASSERT_EQ(w.Size(), Musume::kSaveSize);
  // Counts are stored low byte first: 1024 is 0x0400, so 00 comes before 04.
  EXPECT_EQ(w.Bytes()[592], 0x00);  // the event-flag count 1024 starts at 592
  EXPECT_EQ(w.Bytes()[593], 0x04);
  EXPECT_EQ(w.Bytes()[1620], 80);  // the enemy-kind count

  Musume fresh;
  ByteReader r(w.Bytes(), 3);
  ASSERT_EQ(fresh.Load(r), 0);
  EXPECT_EQ(r.Remaining(), 0u);
  // Saving the loaded copy and comparing all bytes covers every saved field without a getter for
  // each.
  ByteWriter again;
  fresh.Save(again);
  EXPECT_EQ(again.Bytes(), w.Bytes());
  char buf[64];
  fresh.GetTitle(buf, sizeof buf);
  EXPECT_EQ(std::strlen(buf), 39u);
  EXPECT_EQ(fresh.GetBukatsu(1), 3001);
  EXPECT_EQ(fresh.Flags().Get(1023), 1);
}

TEST(MusumeSave, TruncatedAndDamagedBlocksAreRefused) {
  Daughter d;
  Fill(d.m);
  ByteWriter w;
  d.m.Save(w);
  const std::vector<uint8_t>& bytes = w.Bytes();
  // Cuts in different parts of the block, among them 591 and 1619, just before the two counts, and
  // 1935, one byte short of complete.
  for (size_t n : {0ul, 67ul, 100ul, 300ul, 591ul, 600ul, 1619ul, 1700ul, 1900ul, 1935ul}) {
    Musume fresh;
    // A marker value: if a failed load had already copied the money field, the -1 would be gone.
    fresh.SetMoney(-1);
    ByteReader r(std::span(bytes.data(), n));
    EXPECT_EQ(fresh.Load(r), 0xffff) << n;
    EXPECT_TRUE(r.Failed()) << n;
    int money = 0;
    fresh.GetMoney(&money);
    EXPECT_EQ(money, -1) << n;  // left as she was
    EXPECT_EQ(fresh.Flags().Size(), 1024) << n;
  }
  // An event-flag count beyond the block refuses the load.
  std::vector<uint8_t> bad = bytes;
  // The top byte of the four-byte count, which makes it 0x10000400.
  bad[595] = 0x10;
  Musume fresh;
  ByteReader r(bad);
  EXPECT_EQ(fresh.Load(r), 0xffff);
  EXPECT_EQ(fresh.Flags().Size(), 1024);
  // A title field with no terminator loads cut on a character boundary.
  std::vector<uint8_t> title = bytes;
  // The title field is bytes 1896 to 1935. Of the 39 bytes left beside a terminator, the odd last
  // one is half a character and is dropped, leaving 38. The block is still accepted.
  for (size_t i = 1896; i < 1936; ++i) title[i] = 0xA4;
  Musume t;
  ByteReader tr(title);
  ASSERT_EQ(t.Load(tr), 0);
  char buf[64];
  t.GetTitle(buf, sizeof buf);
  EXPECT_EQ(std::strlen(buf), 38u);
}

// A damaged block may hold any number in any field. Reading every code, recomputing the battle
// values and applying effects then stays within the int range, each value within its own range.
TEST(MusumeSave, ExtremeValuesFromADamagedBlockReadWithinRange) {
  Daughter d;
  Fill(d.m);
  ByteWriter w;
  d.m.Save(w);
  MsgBoxRecorder boxes;
  // Repeated through a four-byte field, 0x7F gives a huge positive number, 0x80 a huge negative
  // one and 0xFF gives -1.
  for (uint8_t fill : {uint8_t{0x7F}, uint8_t{0x80}, uint8_t{0xFF}}) {
    std::vector<uint8_t> bytes = w.Bytes();
    // Body, abilities, condition, personality and bonuses; the skills get the top level.
    for (size_t i = 68; i < 192; ++i) bytes[i] = fill;
    for (size_t i = 1724; i < 1892; ++i) bytes[i] = fill;
    // Fourteen skill records of 12 bytes each; only two level bytes in each are overwritten.
    for (size_t i = 424; i < 592; i += 12) bytes[i + 4] = bytes[i + 5] = fill;  // levels
    // The global still points to the fixture's daughter; this one is used directly and shares only
    // the calendar.
    Musume m;
    ByteReader r(bytes);
    // The load accepts such numbers, so keeping them in range is left to the reads and updates
    // below.
    ASSERT_EQ(m.Load(r), 0) << int(fill);
    m.RecalcBattleMax();
    m.UpdateMaryoku();
    m.UpdateAttack();
    m.UpdateDefense();
    m.UpdateHitRate(1);
    m.UpdateEvasion(1);
    m.UpdateBattleRate();
    m.UpdateSeni();
    // Each term is 999999900 in hundredths, so three rounds would add up to 2999999700, past the
    // int limit of 2147483647, unless the sums are limited on the way.
    for (int i = 0; i < 3; ++i) m.ApplyEffectStr(plat::Utf8ToBig5("攻擊力+9999999,體力+9999999").c_str());
    for (int code = 0; code < 0xB00; ++code) {
      MusumeParam p;
      p.code = code;
      // Codes that cannot be read are skipped; the recorder above takes their message boxes.
      if (m.GetParam(&p) != 0) continue;
      EXPECT_LE(p.min, p.value) << std::hex << code;
      EXPECT_LE(p.value, p.max) << std::hex << code;
      // The base value must obey the same limits as the final value.
      EXPECT_LE(p.min, p.base) << std::hex << code;
      EXPECT_LE(p.base, p.max) << std::hex << code;
    }
  }
}

}  // namespace
