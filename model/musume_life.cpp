// The daughter's monthly life: her new-game setup from the table of initial values and chance, and
// the rules of each holiday at home (health, bad condition, personality tendency, body type, growth
// stage, popularity, titles) with her bust growth.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/message.h"
#include "core/pkgf.h"
#include "core/str.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/chara_man.h"
#include "model/item_man.h"
#include "model/musume.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "platform/random.h"
#include "script/meve_sys.h"

namespace {

using I64 = int64_t;

// Without a calendar the date is that of a new game.
int MonthCount() { return cCalendar ? cCalendar->GetMonthCount() : 1; }
int WeekCount() { return cCalendar ? cCalendar->GetWeekCount() : 1; }

// A script work cell, 0 without the script system.
int Cell(int cell) {
  int32_t v = 0;
  if (cMeveSys) cMeveSys->Peek(cell, &v);
  return v;
}

// Stops at 32767; wrapping to a negative number would make the "at least 12" and "at least 3"
// tests on these counters fail.
int16_t Inc16(int16_t v) { return v < INT16_MAX ? static_cast<int16_t>(v + 1) : v; }

// Bust growth by the maximum cup 0-8: the steps of the growing phase and the divisor of the first.
constexpr int kGrowSteps[9] = {12, 12, 18, 18, 18, 30, 35, 35, 35};
constexpr int kFirstDivisor[9] = {48, 48, 41, 41, 41, 36, 36, 36, 36};
// Under bust over height by BMI 13-26.
constexpr double kUnderRatio[14] = {0.430, 0.431, 0.433, 0.435, 0.438, 0.441, 0.445,
                                    0.449, 0.453, 0.458, 0.463, 0.468, 0.473, 0.478};
// Growth-stage chances by months since the stage's start (0-10) and since its target (0-9).
constexpr int kStartChance[11] = {-45, -30, -15, 0, 15, 30, 45, 60, 75, 90, 100};
constexpr int kEndChance[10] = {-40, -30, -20, -10, 0, 10, 20, 30, 40, 50};

// The cup of a top-minus-under difference alone.
int CupOf(I64 difference) {
  // Works in hundredths: up to 1000 is cup 0, 1001 to 1250 is cup 1, and each further 250 adds one
  // until anything above 3000 gives 9.
  int cup = 0;
  for (int limit = 1000; cup < 9 && difference > limit; limit += 250) ++cup;
  return cup;
}

// Clamps first because converting a double outside the int range is undefined.
int Truncated(double v) { return static_cast<int>(std::clamp(v, double{INT32_MIN}, double{INT32_MAX})); }

}  // namespace

void Musume::ClearPlayThrough() {
  SetTitle(nullptr, 0);
  skill_ = Skill();
  enemies_.Clear();
  log_.Clear();
  money_ = 0;
  savings_ = 0;
}

// The steps build on each other: the job amounts are added to the table's values, and weight, bust
// and the first growth step need the height. The random draws follow a fixed sequence, so adding
// or removing one shifts those after it.
int Musume::SetupInitParam(int job_category) {
  // 1. The new-game values.
  ResetNewGameFields();
  ClearPlayThrough();
  base_age_ = (birth_month_ < 4 || (birth_month_ == 4 && birth_day_ < 8)) ? 9 : 10;

  // 2. The initial values of her sign.
  PkgfFile* file = PKGFfopen("et\\30.b", "rt");
  if (!file) return 0xffff;
  char line[512];
  while (!PKGFfeof(file)) {
    if (!PKGFfgets(line, sizeof line, file)) break;
    STRdecodeLine(line);
    int at = STRskipSpace(line);
    // Lines that do not begin with a quoted name hold no parameter and are passed over.
    if (line[at] != '"') continue;
    char name[33] = {};
    at += STRgetQuoted(line + at, name, sizeof name);
    const int code = GetParamCode(name);
    if (code == mp::kNone) ReportMessage(B5("Musume::SetupInitParam"), FormatMessage(B5("參數名稱(%s)不存在"), name));
    int column[12] = {};
    for (int& v : column) {
      // Tested before the separator is stepped over, so a short line never moves the position past
      // its end; the columns it lacks stay 0.
      if (line[at] == '\0') break;
      ++at;  // the separator
      at += STRgetInt(line + at, &v);
    }
    // The table holds whole units, one column per sign, so 35 in her column is stored as 3500. A
    // sign outside 1 to 12 gives 0.
    const int value = seiza_ >= 1 && seiza_ <= 12 ? column[seiza_ - 1] : 0;
    SetParam(code, static_cast<int>(std::clamp<I64>(I64{value} * 100, INT32_MIN, INT32_MAX)));
  }
  PKGFclose(file);

  // 3. The parent's job.
  const auto add = [this](int code, int amount) {
    int v = 0;
    GetParamValue(code, &v, nullptr, nullptr);
    SetParam(code, v + amount);
  };
  // Amounts are in hundredths, so 2000 is 20 points. Any category other than 1 to 4 takes the
  // default.
  switch (job_category) {
    case 1: add(mp::kPride, 2000); break;
    case 2: add(mp::kIndependence, 2000); break;
    case 3: add(mp::kAdaptability, -2000); break;
    case 4: add(mp::kIndependence, -2000); break;
    default: add(mp::kAdaptability, 2000); break;
  }

  // 4. Condition and stages.
  SetParam(mp::kStress, 0);
  SetParam(mp::kCavities, 0);
  low_health_months_ = low_health_month_ = 0;
  growth_state_ = growth_start_ = growth_target_ = 0;
  bad_condition_ = personality_ = 0;
  if (cBouData) cBouData->ResetAreas();

  // 5. Her body, by chance.
  height_ = (plat::Rand() % 11) * 100 + 13500;
  growth_type_ = plat::Rand() % 3;
  weight_ = height_ * 95 / 100 - 10000;  // the height is whole centimetres, so this is exact
  extra_bust_ = 0;
  // Holds only until step 7, where UpdateGrowth works the bust out again from the under bust and
  // cup difference.
  bust_ = height_ / 2 - 300;
  UpdateWaistHips();

  // 6. Cup and eyesight; the first cup drawn is replaced by the second.
  cup_ = static_cast<int16_t>((plat::Rand() >> 3) & 1);
  static constexpr int kEyesight[3] = {120, 150, 200};
  eyesight_ = kEyesight[plat::Rand() % 3];
  body_type_ = 0;
  const int r = (plat::Rand() >> 3) & 1;
  cup_ = init_cup_ = static_cast<int16_t>(r);
  // Two draws of 0 to 3 give a sum of 0 to 6 that favours 3. Taking the larger of it and r keeps
  // the maximum from falling below the starting cup: draws of 0 and 0 with r = 1 give 1.
  const int a = plat::Rand() % 4;
  const int b = plat::Rand() % 4;
  max_cup_ = static_cast<int16_t>(std::max(a + b, r));
  extra_cup_ = 0;
  bust_phase_ = 0;

  // 7. The first growth step and the first interests.
  UpdateGrowth();
  shumi_.Reset();
  shumi_.MonthlyUpdate();
  return 0;
}

// With update 0 the health is worked out again but no counter moves and friendliness is untouched,
// which lets RefreshHealth call it at will.
int Musume::UpdateHealth(int update) {
  if (update) {
    int policy = 1;
    if (cOya) cOya->GetPolicy(0, &policy);
    // Counts updates in a row under policy 0 or 3; another policy, or no parent object, sets it
    // back to 0.
    strict_count_ = (policy == 0 || policy == 3) ? Inc16(strict_count_) : 0;
  }
  int stress = 0, stamina = 0, spirit = 0, cavities = 0;
  GetParamValue(mp::kStress, &stress, nullptr, nullptr);
  GetParamValue(mp::kStamina, &stamina, nullptr, nullptr);
  GetParamValue(mp::kSpirit, &spirit, nullptr, nullptr);
  GetParamValue(mp::kCavities, &cavities, nullptr, nullptr);
  const I64 s = stress, a = I64{stamina} + spirit;
  // Stress is weighed against half of stamina plus spirit: stress 2000 with a sum of 4000 gives
  // 10000 - 10000 * 2000 / 4000 = 5000. The condition keeps the divisor from being zero, since
  // with no stress a sum of 1 halves to 0.
  I64 health = (s > 0 || a > 1) ? 10000 - 10000 * s / (s + a / 2) : 10000;
  health -= I64{cavities} * 4 / 10;
  // From the twelfth such update in a row, 10 points are taken off.
  if (strict_count_ >= 12) health -= 1000;
  // Rounds to the nearest whole point, so 5049 becomes 5000 and 5050 becomes 5100, then keeps the
  // result within 0 to 10000.
  health = std::clamp<I64>((health + 50) / 100 * 100, 0, 10000);
  health_ = static_cast<int32_t>(health);

  const int month = MonthCount();
  // The month is remembered so that several updates in the same month count once.
  if (update && month != low_health_month_) {
    low_health_month_ = static_cast<int16_t>(month);
    low_health_months_ = health_ < 4000 ? Inc16(low_health_months_) : 0;
    // From the third low month in a row, each newly counted low month costs half a point of
    // friendliness. One month at 4000 or more starts the count again.
    if (low_health_months_ >= 3) {
      int friendliness = 0;
      GetParamValue(mp::kParentFriendliness, &friendliness, nullptr, nullptr);
      SetParam(mp::kParentFriendliness, friendliness - 50);
    }
  }
  return 0;
}

// In condition 12 the health stays as it was. Otherwise it is raised to at least 2000, so a
// refresh alone cannot meet the health test for condition 12 in UpdateCondition.
int Musume::RefreshHealth() {
  if (bad_condition_ == 12) return 0;
  UpdateHealth(0);
  health_ = std::max(health_, 2000);
  return 0;
}

int Musume::UpdateBodyType() {
  int bmi = 0;
  GetParamValue(mp::kBmi, &bmi, nullptr, nullptr);
  // The BMI is a plain number here, not hundredths.
  body_type_ = bmi >= 22 ? 1 : 0;
  return 0;
}

// Decides the condition afresh on each call, so it goes back to 0 once the values no longer meet a
// rule.
int Musume::UpdateCondition() {
  const auto value = [this](int code) {
    int v = 0;
    GetParamValue(code, &v, nullptr, nullptr);
    return I64{v};
  };
  const I64 health = value(mp::kHealth), stress = value(mp::kStress);
  const I64 vital = value(mp::kStamina) + value(mp::kSpirit);
  const I64 pride = value(mp::kPride), social = value(mp::kSociability), careful = value(mp::kCarefulness);
  const I64 independent = value(mp::kIndependence), morals = value(mp::kMorals);
  const bool cold = value(mp::kParentFriendliness) < 2000;
  // The rules are tried in the order 12, 11, 10 and the first match wins. The sums count true
  // tests, so all must hold. Stress 9000 with stamina plus spirit at 4000 works out to a health of
  // 1800 before other deductions; that is under 2000, and 9000 exceeds 8000, so the result is 12.
  int condition = 0;
  if (health < 2000 && stress > 2 * vital)
    condition = 12;
  else if ((pride <= -4000) + (social <= -4000) + (careful >= 4000) + (independent <= -4000) + cold == 5)
    condition = 11;
  else if ((morals <= -4000) + (independent >= 4000) + (careful >= 4000) + cold == 4)
    condition = 10;
  // Runs on each update while a condition lasts, not just when it begins. 80 is also the dress
  // that ResetNewGameFields sets.
  if (condition != 0 && cItemMan) cItemMan->SlipOnItem(80);
  bad_condition_ = condition;
  return 0;
}

int Musume::UpdatePersonality() {
  const auto value = [this](int code) {
    int v = 0;
    GetParamValue(code, &v, nullptr, nullptr);
    return v;
  };
  // The abilities in whole units, and the week count as the yardstick of how far they should be.
  double ab[7], sum = 0;
  // Relies on the seven ability codes following kStamina without a gap; the indices picked out
  // below depend on that order.
  for (int i = 0; i < 7; ++i) sum += ab[i] = value(mp::kStamina + i) / 100.0;
  // The limits grow with the weeks played: at week 40, h is 30 and 1.75 * w is 70. Most ability
  // tests also compare with her own average, so an ability must stand out in her as well as
  // against time.
  const double avg = sum * (1.0 / 7), w = WeekCount(), h = 0.75 * w;
  const double spi = ab[1], ath = ab[2], intel = ab[3], tem = ab[5], cha = ab[6];
  // These traits stay in hundredths, so 4000 below means 40 points, while abilities and skills are
  // compared in whole units.
  const int morals = value(mp::kMorals), independent = value(mp::kIndependence), pride = value(mp::kPride);
  const int social = value(mp::kSociability), love = value(mp::kLove), careful = value(mp::kCarefulness);
  const int adapt = value(mp::kAdaptability), logic = value(mp::kLogic);
  const bool cold = value(mp::kParentFriendliness) < 4000;
  const auto skill = [&](int code) { return value(code) / 100; };
  const bool athlete =
      skill(mp::kSwordplay) >= 1.75 * w || skill(mp::kFighting) >= 1.75 * w || skill(mp::kSwimming) >= 1.75 * w;
  // Rules are tried from 8 down to 1 and the first match wins, so their order is their priority; 0
  // means none fits. Each sum must equal its number of tests, so adding a test means raising the
  // number too. In the rule for 3, athlete stands outside the sum.
  int t = 0;
  if ((morals <= -2000) + (independent >= 2000) + cold == 3)
    t = 8;
  else if ((pride <= -2000) + (social <= -2000) + (independent <= -2000) == 3)
    t = 7;
  else if ((spi < h && spi < avg) + (pride >= 4000) + (love <= -2000) == 3)
    t = 6;
  else if ((tem < h && tem < avg) + (spi < w && spi < avg) + (careful <= -4000) == 3)
    t = 5;
  else if ((spi < h && spi < avg) + (adapt >= 4000) + (logic <= -4000) + (social >= 2000) + (independent < 2000) == 5)
    t = 4;
  else if (athlete && (ath >= 1.5 * w && ath >= avg) + (tem < w && tem < avg) + (adapt >= 2000) == 3)
    t = 3;
  else if ((intel >= 1.75 * w && intel >= avg) + (morals >= 4000) + (adapt <= -2000) + (independent <= -2000) == 4)
    t = 2;
  else if ((tem >= 1.5 * w && tem >= avg) + (cha >= 1.75 * w && cha >= avg) + (independent >= 2000) + (social >= 4000) +
               (skill(mp::kFashion) >= 1.75 * w) ==
           5)
    t = 1;
  personality_ = t;
  return 0;
}

// The state moves 0, 1, 10, 11, 100. Leaving 0 falls through to the test for 1, so both steps can
// happen in one call; the later steps take one call each.
int Musume::UpdateGrowthStage() {
  const I64 m = MonthCount();
  int careful = 0, spirit = 0;
  GetParamValue(mp::kCarefulness, &careful, nullptr, nullptr);
  GetParamValue(mp::kSpirit, &spirit, nullptr, nullptr);
  const int c = careful / 100, p = spirit / 100;
  // A date moved back by a script gives no negative month differences.
  const auto since = [m](int32_t month) { return static_cast<int>(std::clamp<I64>(m - month, 0, INT32_MAX)); };
  if (growth_state_ == 0) {
    // The waiting time is 33 months for a maximum cup of 0 or 1, 32 for 2 to 4, and 31 from 5 up.
    const int threshold = (max_cup_ <= 1 ? 33 : 32) - (max_cup_ >= 5 ? 1 : 0);
    if (m >= threshold) {
      growth_state_ = 1;
      growth_start_ = static_cast<int32_t>(m);
    }
  }
  if (growth_state_ == 1) {
    const int d = since(growth_start_);
    // With d = 0 and carefulness at 50 points the chance is -45 + 50 = 5 percent. Past month 10
    // the start is certain, and the short circuit avoids both the random draw and a read beyond
    // the table.
    const bool begins = d > 10 || plat::Rand() % 100 < std::clamp(kStartChance[d] + c, 0, 100);
    if (begins) {
      growth_state_ = 10;
      // Carefulness sets the length: the target lies 10 to 14 months ahead. At month 36 with 20
      // points, k is 18 and the target is month 48.
      const int k = c <= -40 ? 16 : c < 0 ? 17 : c < 40 ? 18 : c < 80 ? 19 : 20;
      growth_target_ = static_cast<int32_t>(std::clamp<I64>(m - 6 + k, INT32_MIN, INT32_MAX));
    }
  } else if (growth_state_ == 10) {
    if (m >= growth_target_) {
      // Replaced by the month actually reached, so the end chances count from here even if the
      // target was passed some time ago.
      growth_target_ = static_cast<int32_t>(m);
      growth_state_ = 11;
    }
  } else if (growth_state_ == 11) {
    const int d = since(growth_target_);
    // Spirit raises the chance of ending: 60 points at d = 0 give -40 + 60 = 20 percent. After
    // month 9 the end is certain.
    if (d > 9 || plat::Rand() % 100 < std::clamp(kEndChance[d] + p, 0, 100)) growth_state_ = 100;
  }
  return 0;
}

int Musume::UpdateGrowth() {
  // A maximum cup beyond the tables grows as the largest they hold.
  const int mc = std::clamp<int>(max_cup_, 0, 8);
  if (bust_phase_ == 0) {
    bust_phase_steps_ = 0;
    if (flags_.Get(284)) bust_phase_ = 1, bust_phase_steps_ = 1;
  } else if (bust_phase_ == 1) {
    bust_phase_steps_ = Inc16(bust_phase_steps_);
    // The last growing step equals the table entry and lands exactly on b: with 12 steps, step 12
    // is the end of the line and the next call enters phase 2.
    if (bust_phase_steps_ > kGrowSteps[mc]) bust_phase_ = 2, bust_phase_steps_ = 0;
  }
  int bmi = 0;
  GetParamValue(mp::kBmi, &bmi, nullptr, nullptr);
  // The height is turned into whole centimetres first: 140 cm with BMI 16 uses 0.435 and gives
  // 60.9. A BMI outside 13 to 26 takes the nearest end of the table.
  const double under = height_ / 100.0 * kUnderRatio[std::clamp(bmi, 13, 26) - 13];
  // The top-minus-under differences, in centimetres, for the starting and the maximum cup: cup 0
  // gives 7.5, cup 4 gives 17.5.
  const double a = init_cup_ * 2.5 + 7.5, b = max_cup_ * 2.5 + 7.5;
  double d = 0;
  if (bust_phase_ == 0) {
    // Climbs in a straight line from 5 and reaches a when the month count equals the divisor.
    d = MonthCount() * (a - 5) / kFirstDivisor[mc] + 5;
  } else if (bust_phase_ == 1) {
    d = a + (b - a) * bust_phase_steps_ / kGrowSteps[mc];
  } else {
    // After growth, each call moves the difference about 0.56 cm towards the wanted cup and stops
    // once the cups agree. A stored 1700 is cup 3, so with 5 wanted it becomes 1755.
    const int stored = CupOf(top_under_), wanted = max_cup_ + extra_cup_;
    d = top_under_ / 100.0 + (stored < wanted ? 0.555556 : stored > wanted ? -0.555556 : 0.0);
  }
  under_bust_ = Truncated(100 * under);
  top_under_ = Truncated(100 * d);
  // Summed before truncation, so the bust can be one hundredth more than the two stored parts
  // together.
  bust_ = Truncated(100 * (d + under));
  UpdateCup();
  return 0;
}

int Musume::UpdatePopularity() {
  relation_[2] = cCharaMan ? cCharaMan->CalcPopularity() : 0;
  return 0;
}

int Musume::UpdateTitle() {
  // A title given with count 2 survives two calls and is replaced on the third. Titles chosen
  // below get count 0, so they are judged again on the next call.
  if (!title_.empty()) {
    if (title_count_ == 0)
      SetTitle(nullptr, 0);
    else
      --title_count_;
    if (!title_.empty()) return 0;
  }
  char skill_title[64] = {};
  SkillEntry best;
  // The skill title is the fallback when no rule below fits, and its level also blocks some of
  // those rules.
  skill_.GetTitle(skill_title, sizeof skill_title, &best);
  const int g = best.level;
  const int t = cBouData ? cBouData->GetTotalDefeats() : 0;
  const I64 m100 = I64{MonthCount()} * 100;
  const auto recent = [m100](int count_cell, int limit, int month_cell) {
    // The month cell is in hundredths of a month, so the title is open for under 12 months: a cell
    // of 3000 counts through month 41 and no longer at month 42.
    return Cell(count_cell) >= limit && m100 < I64{Cell(month_cell)} + 1200;
  };
  const int lovers = cCharaMan ? cCharaMan->CountBoyfriends() : 0;
  const int popularity = cCharaMan ? cCharaMan->CalcPopularity() : 0;
  // The first matching rule wins, so the order is the priority. With 150 defeats and a best skill
  // level of 8, neither hunting title applies and the later rules are tried.
  const char* title = nullptr;
  if (t >= 300)
    title = "沾滿血跡的殺戮者";
  else if (t >= 100 && g < 7)
    title = "怪物獵人";
  else if (t >= 50 && g < 3)
    title = "小小勇者";
  else if (recent(409, 500, 410))
    title = "流浪者";
  else if (recent(411, 500, 412))
    title = "不良少女";
  else if (lovers >= 3)
    title = "戀愛的女王陛下";
  else if (Cell(249) >= 300)
    title = "戀愛多多的少女";
  else if (recent(414, 300, 415))
    title = "失戀皇后";
  else if (popularity >= 9000 && g < 7)
    title = "村莊的偶像";
  else if (recent(416, 1200, 417))
    title = "不幸的少女";
  else if (recent(418, 1200, 419))
    title = "被遺忘的少女";
  // If no rule fits and the skill title is empty, SetTitle leaves her without one.
  SetTitle(title ? B5(title) : skill_title, 0);
  return 0;
}
