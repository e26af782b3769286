// Musume's parameter codes: the named table, lookups, the read and write rules of every code,
// the derived body and battle values, and the change log hand-off.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "model/bou_data.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "platform/random.h"

namespace {

// A code paired with its name as UTF-8 source text; MusumeParamTable passes the name through B5
// before the lookups use it.
struct NameRow {
  int code;
  const char* utf8;
};
// Row order matters: the lookup by name takes the first row that matches. ＨＰ, ＭＰ and 戰意 each stand
// here twice, so those names give kHp, kMp and kFightingSpirit, while the enemy rows serve only
// the way from code to name.
constexpr NameRow kNames[] = {
    {mp::kHeight, "身高"},
    {mp::kWeight, "體重"},
    {mp::kBust, "胸圍"},
    {mp::kWaist, "腰圍"},
    {mp::kHips, "臀圍"},
    {mp::kCup, "罩杯"},
    {mp::kEyesight, "視力"},
    {mp::kExtraBust, "追加胸圍"},
    {mp::kStamina, "體力"},
    {mp::kSpirit, "精神力"},
    {mp::kAthletic, "運動能力"},
    {mp::kIntelligence, "智力"},
    {mp::kLeadership, "領導"},
    {mp::kTemperament, "氣質"},
    {mp::kCharm, "魅力"},
    {mp::kStress, "壓力"},
    {mp::kHealth, "健康狀態"},
    {mp::kLowHealthMonths, "健康狀態持續倒數"},
    {mp::kCavities, "蛀牙"},
    {mp::kLove, "愛情"},
    {mp::kMorals, "道德"},
    {mp::kCarefulness, "細心"},
    {mp::kIndependence, "獨立"},
    {mp::kAdaptability, "適應"},
    {mp::kSociability, "社交"},
    {mp::kLogic, "邏輯能力"},
    {mp::kPride, "自尊心"},
    {mp::kCreativity, "創造力"},
    {mp::kParentFriendliness, "親子友好度"},
    {mp::kCompanionFriendliness, "吉普友好度"},
    {mp::kPopularity, "人氣"},
    {mp::kPrinceRelation, "王子關係"},
    {mp::kHp, "ＨＰ"},
    {mp::kMp, "ＭＰ"},
    {mp::kMaxHp, "最大ＨＰ"},
    {mp::kMaxMp, "最大ＭＰ"},
    {mp::kFightingSpirit, "戰意"},
    {mp::kAttack, "攻擊力"},
    {mp::kDefence, "防禦力"},
    {mp::kMagicPower, "魔力"},
    {mp::kMagicResistance, "抗魔力"},
    {mp::kHitRate, "命中率"},
    {mp::kEvasion, "迴避率"},
    {mp::kIntellect, "智能"},
    {mp::kSpeed, "速度"},
    {mp::kCriticalRate, "爆擊率"},
    {mp::kEnemyHp, "ＨＰ"},
    {mp::kEnemyMp, "ＭＰ"},
    {mp::kEnemyFightingSpirit, "戰意"},
    {mp::kSwordplay, "劍術"},
    {mp::kFighting, "格鬥"},
    {mp::kSwimming, "游泳"},
    {mp::kMagic, "魔法"},
    {mp::kSpokenSpells, "言靈"},
    {mp::kAnalysis, "分析"},
    {mp::kMusic, "音樂"},
    {mp::kDance, "舞蹈"},
    {mp::kActing, "演技"},
    {mp::kPainting, "繪畫"},
    {mp::kCooking, "烹飪"},
    {mp::kFashion, "時尚"},
    {mp::kOtaku, "御宅"},
    {mp::kTrade, "交易"},
};
// MusumeParamTable counts on this number: it loops over 63 rows and puts its end row at index 63
// of a 64-row array. A new name means changing all of these together.
static_assert(sizeof kNames / sizeof kNames[0] == 63);

// GetParam and SetParam both return this for a code without a rule, and SetParam also for a code
// whose rule refuses writes.
constexpr int kUnknown = kCharaOutOfRange;

// Saved fields are loaded as they stand, so the arithmetic on them is done in 64 bits and the
// results that are kept are saturated to the int range.
int Sat(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
using I64 = int64_t;

// Shows the code in hexadecimal under the caption of the calling method. It only reports; the
// caller still has to return the error itself.
void ReportUnknown(const char* caption, int code) {
  ReportMessage(B5(caption), FormatMessage(B5("此參數名稱(%X)無法連結"), code));
}

// The health as read: rounded to whole points.
I64 RoundedHealth(int health) { return (I64{health} + 50) / 100 * 100; }

// The critical rate before the bonus and the fighting-spirit factor.
I64 CriticalBase(int health, int skill_level) {
  // The steps are compared with the rounded health, so a limit takes effect half a point early:
  // 5950 becomes 6000 and gets the term 0, while 5949 becomes 5900 and gets 50.
  const I64 h = RoundedHealth(health);
  const int term = h >= 10000 ? 200 : h >= 6000 ? 0 : h >= 4500 ? 50 : h >= 3000 ? -100 : -200;
  // All in hundredths: a health of 6000 and skill level 3 give 300 + 0 + 300 = 600, which is 6
  // points.
  return 300 + term + 100 * skill_level;
}

// How a code's value is read: the stored part alone, the stored part plus its bonus, or computed.
enum class Read : uint8_t { kStored, kPlusBonus, kComputed };
// How a code is written: refused (the unknown-code error), ignored (0, nothing stored) or stored.
enum class Write : uint8_t { kRefused, kIgnored, kStored };

}  // namespace

// Built once, on the first call, and shared from then on. The rows keep the pointers that B5
// returns, so these must stay valid as long as the table is used. A row with a null name marks the
// end, and both lookups stop there.
const MusumeParamRow* MusumeParamTable() {
  static const auto table = [] {
    std::array<MusumeParamRow, 64> t{};
    for (size_t i = 0; i < 63; ++i) t[i] = {kNames[i].code, B5(kNames[i].utf8)};
    t[63] = {mp::kNone, nullptr};
    return t;
  }();
  return table.data();
}

// Matches by prefix, so the text may go on after the name: 體力 followed by an amount still gives
// kStamina. Bytes are compared, so the text must be in the same encoding as the names of the built
// table. Text that starts with no known name gives kNone.
int Musume::GetParamCode(std::string_view name) {
  for (const MusumeParamRow* r = MusumeParamTable(); r->name; ++r) {
    const size_t n = std::strlen(r->name);
    // The length is tested first because a string_view need not be terminated, and memcmp must not
    // read past its end.
    if (name.size() >= n && std::memcmp(name.data(), r->name, n) == 0) return r->code;
  }
  return mp::kNone;
}

// The buffer is emptied first, so a code without a name leaves an empty string next to the error.
// With a null buffer or a zero size nothing is written, and the result just tells whether the code
// has a name. A name too long for the buffer is cut to fit and still returns 0.
int Musume::GetParamName(int code, char* buffer, size_t cap) {
  if (buffer && cap) buffer[0] = '\0';
  for (const MusumeParamRow* r = MusumeParamTable(); r->name; ++r) {
    if (r->code != code) continue;
    if (buffer && cap) std::snprintf(buffer, cap, "%s", r->name);
    return 0;
  }
  return kCharaNotFound;
}

// One row per code or run of codes: what a read reports and how a write is stored. Reading and
// writing both go through it, as do the kinds that the scripts ask for.
struct Musume::ParamRule {
  int first, last;  // the codes of the row
  int lo, hi;       // the range values are clamped to
  // GetParam reads this code through GetParamValue, which looks up a rule again. The codes named
  // here must have no cap that leads back to the same row, or the reads would never end.
  int cap;          // non-zero: the maximum is the current value of this code instead of hi
  bool scaled;      // hundredths (reported with the value)
  bool whole;       // scripts pass the value whole rather than divided by 100
  // Having a slot does not mean that GetParam adds it: only Read::kPlusBonus does so. A computed
  // row must use its slot inside value, and kFightingSpirit has slot 19 although its own read
  // leaves it out.
  int bonus;        // the bonus slot of `first`, the next codes take the next slots; -1: none
  Read read;
  Write write;
  bool logged;                                // a written change goes to the change log
  ParamEffect effect;                         // what an effect string's amount does to it
  // Called on each read, whatever the read kind, and before value. It must therefore be set in
  // every row.
  I64 (*base)(Musume& m, int code);           // the stored part (may refresh a kept computed field)
  I64 (*value)(Musume& m, int code);          // Read::kComputed: the value shown
  // Gets a value already clamped to the range of the current read. It may be null only in rows
  // whose write is refused or ignored, since SetParam calls it without a test.
  void (*store)(Musume& m, int code, int v);  // Write::kStored
};

// Scans the rows in order and returns the first whose inclusive range holds the code, or null. A
// row for a run of codes finds its array element by subtraction, such as c - mp::kStamina, so the
// codes of a run must stay consecutive and in the order of the array.
const Musume::ParamRule* Musume::FindRule(int code) {
  using M = Musume;
  using R = Read;
  using W = Write;
  using E = ParamEffect;
  constexpr bool S = true, N = false;  // scaled / whole / logged columns
  // clang-format off
  static const ParamRule kRules[] = {
      // first, last, lo, hi, cap, scaled, whole, bonus, read, write, logged, effect, base, value, store
      {mp::kGrowthType, mp::kGrowthType, 0, 2, 0, N, N, -1, R::kStored, W::kIgnored, N, E::kNone,
       [](M& m, int) -> I64 { return m.growth_type_; }, nullptr, nullptr},
      {mp::kHeight, mp::kHeight, 13500, 20000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.height_; }, nullptr,
       [](M& m, int, int v) { m.height_ = v, m.UpdateWaistHips(); }},
      {mp::kWeight, mp::kWeight, 1000, 19999, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.weight_; }, nullptr,
       [](M& m, int, int v) { m.weight_ = v, m.UpdateWaistHips(); }},
      {mp::kBust, mp::kBust, 5000, 15000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return I64{m.bust_} + m.extra_bust_; }, nullptr, [](M& m, int, int v) { m.bust_ = v; }},
      {mp::kWaist, mp::kWaist, 5000, 15000, 0, S, S, -1, R::kStored, W::kIgnored, N, E::kNone,
       [](M& m, int) -> I64 { return m.waist_; }, nullptr, nullptr},
      {mp::kHips, mp::kHips, 5000, 15000, 0, S, S, -1, R::kStored, W::kIgnored, N, E::kNone,
       [](M& m, int) -> I64 { return m.hips_; }, nullptr, nullptr},
      {mp::kCup, mp::kCup, 0, 9, 0, N, N, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.cup_; },
       nullptr, [](M& m, int, int v) { m.cup_ = static_cast<int16_t>(v); }},
      {mp::kEyesight, mp::kEyesight, 10, 200, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 {
         // Below 100 the value drops to the next lower ten: 87 reads as 80, and 135 reads as 120.
         // Anything under 10 becomes 0 here, and GetParam then lifts it to the row's minimum of
         // 10. The field itself keeps the exact value.
         const int e = m.eyesight_;  // read in steps
         return e >= 200 ? 200 : e >= 150 ? 150 : e >= 120 ? 120 : e >= 100 ? 100 : e / 10 * 10;
       },
       nullptr, [](M& m, int, int v) { m.eyesight_ = v; }},
      {mp::kMaxCup, mp::kMaxCup, 0, 9, 0, N, N, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.max_cup_; }, nullptr,
       [](M& m, int, int v) { m.max_cup_ = static_cast<int16_t>(v); }},
      {mp::kInitialCup, mp::kInitialCup, 0, 1, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.init_cup_; }, nullptr, nullptr},
      {mp::kExtraCup, mp::kExtraCup, -9, 9, 0, N, N, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.extra_cup_; }, nullptr,
       [](M& m, int, int v) { m.extra_cup_ = static_cast<int16_t>(v); }},
      {mp::kBustPhase, mp::kBustPhase, 0, 2, 0, N, N, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.bust_phase_; }, nullptr,
       [](M& m, int, int v) { m.bust_phase_ = static_cast<int16_t>(v); }},
      {mp::kCupRead, mp::kCupRead, 0, 9, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.cup_; }, nullptr, nullptr},
      {mp::kBodyType, mp::kBodyType, 0, 1, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.body_type_; }, nullptr, nullptr},
      {mp::kBmi, mp::kBmi, 0, 9999, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 {
         // Height is kept in hundredths of a centimetre, so dividing by 10000 gives metres. A
         // height of 16000 and a weight of 5000 give 50 / (1.6 x 1.6) = 19.5, reported as 19. A
         // height of zero or less reads as 0 instead of dividing by it.
         const double h = m.height_ / 10000.0;
         return h > 0 ? static_cast<int>(std::clamp((m.weight_ / 100.0) / (h * h), 0.0, 9999.0)) : 0;
       },
       nullptr, nullptr},
      {mp::kExtraBust, mp::kExtraBust, -50000, 50000, 0, S, N, -1, R::kStored, W::kStored, N, E::kSet,
       [](M& m, int) -> I64 { return m.extra_bust_; }, nullptr,
       [](M& m, int, int v) { m.extra_bust_ = v, m.UpdateCup(); }},
      {mp::kUnderBust, mp::kUnderBust, 0, 999900, 0, S, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.under_bust_; }, nullptr, nullptr},
      {mp::kTopMinusUnder, mp::kTopMinusUnder, 0, 999900, 0, S, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.top_under_; }, nullptr, nullptr},
      {mp::kStamina, mp::kSpirit, 0, 99900, 0, S, S, 0, R::kPlusBonus, W::kStored, S, E::kSet,
       [](M& m, int c) -> I64 { return m.ability_[c - mp::kStamina]; }, nullptr,
       [](M& m, int c, int v) { m.ability_[c - mp::kStamina] = v; }},
      // The athletic ability also sets the speed base.
      {mp::kAthletic, mp::kAthletic, 0, 99900, 0, S, S, 2, R::kPlusBonus, W::kStored, S, E::kSet,
       [](M& m, int) -> I64 { return m.ability_[2]; }, nullptr,
       [](M& m, int, int v) { m.ability_[2] = v, m.battle_[12] = v * 8 / 100; }},
      {mp::kIntelligence, mp::kTemperament, 0, 99900, 0, S, S, 3, R::kPlusBonus, W::kStored, S, E::kSet,
       [](M& m, int c) -> I64 { return m.ability_[c - mp::kStamina]; }, nullptr,
       [](M& m, int c, int v) { m.ability_[c - mp::kStamina] = v; }},
      // Some dresses show more or less charm.
      {mp::kCharm, mp::kCharm, 0, 99900, 0, S, S, 6, R::kComputed, W::kStored, S, E::kSet,
       [](M& m, int) -> I64 { return m.ability_[6]; },
       [](M& m, int) -> I64 {
         // The dress changes only the value shown, not the base. With ability_[6] at 50000, no
         // bonus, dress 74 and a cup of 5, it shows 56000 while the base stays 50000. GetParam
         // clamps afterwards, so the deduction cannot take it below 0.
         I64 v = I64{m.ability_[6]} + m.bonus_[6];
         if (m.dress_ == 74 && m.cup_ >= 5) v += 6000;
         if (m.dress_ == 34 && m.cup_ >= 5) v += 6000;
         if (m.dress_ == 73 && m.body_type_ == 1) v -= 6000;
         return v;
       },
       [](M& m, int, int v) { m.ability_[6] = v; }},
      {mp::kStress, mp::kStress, 0, 99900, 0, S, S, 7, R::kPlusBonus, W::kStored, S, E::kSet,
       [](M& m, int) -> I64 { return m.stress_; }, nullptr, [](M& m, int, int v) { m.stress_ = v; }},
      {mp::kHealth, mp::kHealth, 0, 10000, 0, S, S, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return RoundedHealth(m.health_); }, nullptr, nullptr},
      {mp::kLowHealthMonths, mp::kLowHealthMonths, 0, 100, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.low_health_months_; }, nullptr, nullptr},
      {mp::kCavities, mp::kCavities, 0, 10000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.cavities_; }, nullptr, [](M& m, int, int v) { m.cavities_ = v; }},
      {mp::kLove, mp::kCarefulness, -10000, 10000, 0, S, S, 8, R::kPlusBonus, W::kStored, S, E::kSet,
       [](M& m, int c) -> I64 { return m.trait_[c - mp::kLove]; }, nullptr,
       [](M& m, int c, int v) { m.trait_[c - mp::kLove] = v; }},
      {mp::kIndependence, mp::kPride, -10000, 10000, 0, S, S, 11, R::kPlusBonus, W::kStored, N, E::kSet,
       [](M& m, int c) -> I64 { return m.trait_[c - mp::kLove]; }, nullptr,
       [](M& m, int c, int v) { m.trait_[c - mp::kLove] = v; }},
      // The geometric mean of independence and adaptability, kept in its field.
      {mp::kCreativity, mp::kCreativity, 0, 10000, 0, S, S, -1, R::kStored, W::kIgnored, N, E::kSet,
       [](M& m, int) -> I64 {
         // Negative traits count as 0; otherwise two negative ones would multiply to a positive
         // product, and one alone would give sqrt a negative number. Stored traits of 6400 and
         // 2500 give 100 x sqrt(64 x 25) = 4000. The bonuses of the two traits play no part.
         const double a = std::max(0.0, m.trait_[3] / 100.0), b = std::max(0.0, m.trait_[4] / 100.0);
         return m.trait_[8] = static_cast<int>(100 * std::sqrt(a * b));
       },
       nullptr, nullptr},
      {mp::kPersonality, mp::kPersonality, 0, 100, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.personality_; }, nullptr, nullptr},
      {mp::kBadCondition, mp::kBadCondition, 0, 100, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.bad_condition_; }, nullptr, nullptr},
      {mp::kHealthRank, mp::kHealthRank, 0, 100, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.GetHealthRank(); }, nullptr, nullptr},
      {mp::kParentFriendliness, mp::kPopularity, 0, 10000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int c) -> I64 { return m.relation_[c - mp::kParentFriendliness]; }, nullptr,
       [](M& m, int c, int v) { m.relation_[c - mp::kParentFriendliness] = v; }},
      {mp::kPrinceRelation, mp::kPrinceRelation, 0, 10000, 0, S, S, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.relation_[3]; }, nullptr, nullptr},
      {mp::kSchoolStage, mp::kSchoolStage, 0, 4, 0, N, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.school_stage_; }, nullptr, nullptr},
      {mp::kHp, mp::kHp, 0, 0, mp::kMaxHp, S, S, -1, R::kStored, W::kStored, S, E::kNone,
       [](M& m, int) -> I64 { return m.battle_[0]; }, nullptr, [](M& m, int, int v) { m.battle_[0] = v; }},
      {mp::kMp, mp::kMp, 0, 0, mp::kMaxMp, S, S, -1, R::kStored, W::kStored, S, E::kNone,
       [](M& m, int) -> I64 { return m.battle_[1]; }, nullptr, [](M& m, int, int v) { m.battle_[1] = v; }},
      // The maxima read from the abilities; their stored values are the bases.
      {mp::kMaxHp, mp::kMaxHp, 100, 99900, 0, S, S, 17, R::kComputed, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 { return m.battle_[2]; }, [](M& m, int) -> I64 { return m.ability_[0]; },
       [](M& m, int, int v) { m.battle_[2] = v; }},
      {mp::kMaxMp, mp::kMaxMp, 0, 99900, 0, S, S, 18, R::kComputed, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 { return m.battle_[3]; },
       [](M& m, int) -> I64 { return I64{m.ability_[3]} * 8 / 10 + I64{m.trait_[2]} * 2; },
       [](M& m, int, int v) { m.battle_[3] = v; }},
      // Its bonus is read only by the enemy's maximum fighting spirit.
      {mp::kFightingSpirit, mp::kFightingSpirit, 0, 10000, 0, S, S, 19, R::kStored, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 { return m.battle_[4]; }, nullptr, [](M& m, int, int v) { m.battle_[4] = v; }},
      {mp::kAttack, mp::kMagicPower, 0, 99900, 0, S, S, 20, R::kPlusBonus, W::kStored, S, E::kBonus,
       [](M& m, int c) -> I64 { return m.battle_[c - mp::kHp]; }, nullptr,
       [](M& m, int c, int v) { m.battle_[c - mp::kHp] = v; }},
      {mp::kMagicResistance, mp::kMagicResistance, 0, 99900, 0, S, S, 23, R::kPlusBonus, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 {
         // The field only keeps the latest result, since a read works it out anew. With
         // ability_[3] at 50000, ability_[1] at 30000 and magic level 2: (15000 + 21000) / 20 +
         // 200 = 2000.
         return m.battle_[8] = Sat((I64{m.ability_[3]} * 3 / 10 + I64{m.ability_[1]} * 7 / 10) / 20 +
                                   m.SkillLevel(kSkillMagic) * 100);
       },
       nullptr, [](M& m, int, int v) { m.battle_[8] = v; }},
      {mp::kHitRate, mp::kHitRate, 2500, 10000, 0, S, S, 24, R::kPlusBonus, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 { return m.battle_[9]; }, nullptr, [](M& m, int, int v) { m.battle_[9] = v; }},
      {mp::kEvasion, mp::kEvasion, 1000, 10000, 0, S, S, 25, R::kPlusBonus, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 { return m.battle_[10]; }, nullptr, [](M& m, int, int v) { m.battle_[10] = v; }},
      {mp::kIntellect, mp::kIntellect, 0, 99900, 0, S, S, 26, R::kPlusBonus, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 { return m.battle_[11] = m.ability_[3]; }, nullptr,
       [](M& m, int, int v) { m.battle_[11] = v; }},
      {mp::kSpeed, mp::kSpeed, 0, 99900, 0, S, S, 27, R::kPlusBonus, W::kStored, S, E::kBonus,
       [](M& m, int) -> I64 { return m.battle_[12] = Sat(I64{m.ability_[2]} * 8 / 100); }, nullptr,
       [](M& m, int, int v) { m.battle_[12] = v; }},
      {mp::kMaxFightingSpirit, mp::kMaxFightingSpirit, 0, 10000, 0, S, S, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M& m, int) -> I64 { return m.CalcSeni(); }, nullptr, nullptr},
      // Half as much again at a fighting spirit of 90 and more, the base as well as the value.
      {mp::kCriticalRate, mp::kCriticalRate, 0, 10000, 0, S, S, 28, R::kComputed, W::kRefused, N, E::kBonus,
       [](M& m, int) -> I64 {
         // The skill that counts depends on whether a sword is held. A base of 600 becomes 900
         // once battle_[4] reaches 9000, which is 90 points in hundredths.
         const I64 b = CriticalBase(m.health_, m.SkillLevel(m.HasSword() ? mp::kSwordplay : mp::kFighting));
         return m.battle_[4] >= 9000 ? b * 3 / 2 : b;
       },
       [](M& m, int) -> I64 {
         // The bonus is added before the factor and so grows with it: a base of 600 and a bonus of
         // 200 give 800, or 1200 at a high fighting spirit.
         const I64 v = CriticalBase(m.health_, m.SkillLevel(m.HasSword() ? mp::kSwordplay : mp::kFighting)) +
                       I64{m.bonus_[28]};
         return m.battle_[4] >= 9000 ? v * 3 / 2 : v;
       },
       nullptr},
      {mp::kEnemiesDefeated, mp::kEnemiesDefeated, 0, 99900, 0, S, N, -1, R::kStored, W::kRefused, N, E::kNone,
       [](M&, int) -> I64 { return I64{cBouData ? cBouData->GetTotalDefeats() : 0} * 100; }, nullptr, nullptr},
      {mp::kEnemyHp, mp::kEnemyHp, 0, 0, mp::kEnemyMaxHp, S, S, -1, R::kStored, W::kStored, S, E::kNone,
       [](M& m, int) -> I64 { return m.enemy_[0]; }, nullptr, [](M& m, int, int v) { m.enemy_[0] = v; }},
      {mp::kEnemyMp, mp::kEnemyMp, 0, 0, mp::kEnemyMaxMp, S, S, -1, R::kStored, W::kStored, S, E::kNone,
       [](M& m, int) -> I64 { return m.enemy_[1]; }, nullptr, [](M& m, int, int v) { m.enemy_[1] = v; }},
      {mp::kEnemyMaxHp, mp::kEnemyMaxMp, 0, 99900, 0, S, S, -1, R::kStored, W::kStored, S, E::kNone,
       [](M& m, int c) -> I64 { return m.enemy_[c - mp::kEnemyHp]; }, nullptr,
       [](M& m, int c, int v) { m.enemy_[c - mp::kEnemyHp] = v; }},
      {mp::kEnemyFightingSpirit, mp::kEnemyFightingSpirit, 0, 0, mp::kEnemyMaxFightingSpirit, S, S, -1, R::kStored,
       W::kStored, S, E::kNone,
       [](M& m, int) -> I64 { return m.enemy_[4]; }, nullptr, [](M& m, int, int v) { m.enemy_[4] = v; }},
      {mp::kEnemyAttack, mp::kEnemyMagicResistance, 0, 99900, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int c) -> I64 { return m.enemy_[c - mp::kEnemyHp]; }, nullptr,
       [](M& m, int c, int v) { m.enemy_[c - mp::kEnemyHp] = v; }},
      {mp::kEnemyHitRate, mp::kEnemyHitRate, 2500, 10000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.enemy_[9]; }, nullptr, [](M& m, int, int v) { m.enemy_[9] = v; }},
      // Computed from the athletic abilities and kept; a write recomputes it and ignores the value.
      {mp::kEnemyEvasion, mp::kEnemyEvasion, 2500, 10000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 {
         // With enemy_[14] at 60000 and ability_[2] at 40000: 2000 + 4800 - 3200 = 3600. The clamp
         // repeats the row's limits so that the kept field, and not just the reported value, stays
         // within them.
         return m.enemy_[10] = static_cast<int>(
                    std::clamp<I64>(2000 + I64{m.enemy_[14]} * 8 / 100 - I64{m.ability_[2]} * 8 / 100, 2500, 10000));
       },
       nullptr, [](M& m, int c, int) { m.Reread(c); }},
      {mp::kEnemyIntelligence, mp::kEnemyIntelligence, 0, 99900, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.enemy_[11]; }, nullptr, [](M& m, int, int v) { m.enemy_[11] = v; }},
      {mp::kEnemySpeed, mp::kEnemySpeed, 0, 99900, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return I64{m.enemy_[14]} * 8 / 100; }, nullptr,
       [](M& m, int c, int) { m.enemy_[12] = m.Reread(c); }},
      {mp::kEnemyMaxFightingSpirit, mp::kEnemyMaxFightingSpirit, 0, 99900, 0, S, S, -1,
       R::kStored, W::kStored, S, E::kNone,
       
       [](M& m, int) -> I64 { return I64{m.enemy_[13]} + m.bonus_[19]; }, nullptr,
       [](M& m, int, int v) { m.enemy_[13] = v; }},
      {mp::kEnemyAthletic, mp::kEnemyAthletic, 0, 99900, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.enemy_[14]; }, nullptr,
       [](M& m, int, int v) { m.enemy_[14] = v, m.enemy_[12] = v * 8 / 100; }},
      {mp::kEnemyCriticalRate, mp::kEnemyCriticalRate, 0, 10000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 {
         // The division by 20 comes first and drops its remainder. An enemy_[14] of 40000 gives
         // 2000, then 500.
         I64 c = I64{m.enemy_[14]} / 20 * 25 / 100;
         if (m.enemy_[4] >= 100) c = c * 3 / 2;
         return m.enemy_[15] = static_cast<int>(std::clamp<I64>(c, 0, 10000));
       },
       nullptr, [](M& m, int c, int) { m.Reread(c); }},
      {mp::kEnemySpecialPower, mp::kEnemySpecialPower, 0, 99900, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int) -> I64 { return m.enemy_[16]; }, nullptr, [](M& m, int, int v) { m.enemy_[16] = v; }},
      {mp::kEnemySpecialHitRate, mp::kEnemySpecialRate, 0, 10000, 0, S, S, -1, R::kStored, W::kStored, N, E::kNone,
       [](M& m, int c) -> I64 { return m.enemy_[c - mp::kEnemyHp]; }, nullptr,
       [](M& m, int c, int v) { m.enemy_[c - mp::kEnemyHp] = v; }},
      // Level x 10000 + experience.
      {mp::kFirstSkill, mp::kLastSkill, 0, 100000, 0, S, S, -1, R::kStored, W::kStored, S, E::kNone,
       [](M& m, int c) -> I64 {
         // The result of GetValue is not checked, so the starting 0 is what is reported if it
         // leaves the variable alone. The store splits the number again: 32500 becomes level 3
         // with 2500 experience, and the maximum of 100000 becomes level 10 with none.
         int value = 0;
         m.skill_.GetValue(c, &value);
         return value;
       },
       nullptr, [](M& m, int c, int v) { m.skill_.Set(c, v / 10000, v % 10000); }},
  };
  // clang-format on
  for (const ParamRule& r : kRules)
    if (code >= r.first && code <= r.last) return &r;
  // Callers have to test for null; GetParam turns it into the unknown-code error.
  return nullptr;
}

// Runs a full read for its side effect of refreshing a kept field, and returns the clamped value.
// The store functions of computed enemy codes use it; this cannot loop, because a read calls base
// and never store. Pass only codes that have a rule, as the result of GetParam is not checked.
int Musume::Reread(int code) {
  MusumeParam q;
  q.code = code;
  GetParam(&q);
  return q.value;
}

// The row starting at kLove has slot 8, so the code two above kLove gets 8 + 2 = 10. Codes without
// a rule or a slot give -1, which must not be used as an index into bonus_.
int Musume::BonusSlotOf(int code) {
  const ParamRule* r = FindRule(code);
  return r && r->bonus >= 0 ? r->bonus + code - r->first : -1;
}

// An unknown code gives kNone without a message, unlike GetParam.
Musume::ParamEffect Musume::EffectOf(int code) {
  const ParamRule* r = FindRule(code);
  return r ? r->effect : ParamEffect::kNone;
}

// Gives 2 for codes whose value scripts pass whole and 1 for the others, unknown codes included.
// It follows the whole column, not the scaled one: kExtraBust is in hundredths and still gives 1.
int Musume::GetParamKind(int code) {
  const ParamRule* r = FindRule(code);
  return r && r->whole ? 2 : 1;
}

// Takes the code from p->code and fills in the other fields. It finds the rule, gets the base,
// adds the bonus or computes the value, settles the range and clamps. For an unknown code only
// scaled is set, to 0, and the remaining fields keep what they held. The call can change the
// object, since some base functions store their result.
int Musume::GetParam(MusumeParam* p) {
  if (!p) return kCharaNoOutput;
  const int code = p->code;
  const ParamRule* rule = FindRule(code);
  if (!rule) {
    p->scaled = 0;
    ReportUnknown("Musume::GetParam", code);
    return kUnknown;
  }
  // base runs first so that a kept field is fresh before anything else. The sum is done in 64
  // bits, so a large stored value plus a large bonus cannot overflow before the clamp.
  const I64 base = rule->base(*this, code);
  I64 v = base;
  if (rule->read == Read::kPlusBonus) v += bonus_[BonusSlotOf(code)];
  // The computed value replaces the sum instead of adding to it, so a bonus that should count must
  // be added inside value, as charm does.
  if (rule->read == Read::kComputed) v = rule->value(*this, code);
  const int lo = rule->lo;
  int hi = rule->hi;
  // The row's hi is unused here. With a maximum HP of 25000, a stored HP of 30000 is reported as
  // 25000, and the field stays at 30000 until the next write.
  if (rule->cap) {
    int cap = 0;
    GetParamValue(rule->cap, &cap, nullptr, nullptr);
    hi = cap;
  }
  // std::clamp is undefined when its upper bound lies below the lower one.
  if (hi < lo) hi = lo;  // a cap read from another value can fall below the floor
  p->value = static_cast<int>(std::clamp<I64>(v, lo, hi));
  p->base = static_cast<int>(std::clamp<I64>(base, lo, hi));
  p->min = lo;
  p->max = hi;
  p->scaled = rule->scaled ? 1 : 0;
  return 0;
}

// A const front for GetParam that hands out single fields. The outputs min and max may be null,
// but value may not. On an error none of the outputs is touched, so callers that ignore the result
// should set their variables beforehand.
int Musume::GetParamValue(int code, int* value, int* min, int* max) const {
  if (!value) return kCharaNoOutput;
  MusumeParam p;
  p.code = code;
  // Reading may refresh a kept computed field; the daughter object itself is never const.
  const int rc = const_cast<Musume*>(this)->GetParam(&p);
  if (rc != 0) return rc;
  *value = p.value;
  if (min) *min = p.min;
  if (max) *max = p.max;
  return 0;
}

// Reads the code first, because the read supplies both the old value for the log and the range for
// the clamp. An unknown code is therefore reported twice, once by GetParam and once here.
int Musume::SetParam(int code, int value) {
  MusumeParam p;
  p.code = code;
  if (GetParam(&p) != 0) {
    ReportUnknown("Musume::SetParam", code);
    return kUnknown;
  }
  const ParamRule* rule = FindRule(code);
  // Callers see success although nothing from them is stored. The read above has already run, so a
  // write to kCreativity still refreshes its kept field.
  if (rule->write == Write::kIgnored) return 0;
  if (rule->write == Write::kRefused) {
    ReportUnknown("Musume::SetParam", code);
    return kUnknown;
  }
  // Taken before the store, and as shown, with any bonus in it.
  const int old = p.value;
  // The range may come from a cap: writing 99900 to kHp stores the current maximum HP. The clamp
  // applies to the stored part alone, since the bonus is added on reading.
  rule->store(*this, code, std::clamp(value, p.min, p.max));
  // The code is read again so that the log gets shown values on both sides: with a bonus of 500, a
  // stored stamina going from 1000 to 2000 is logged as 1500 to 2500. Add is also called when the
  // two are equal.
  if (rule->logged) {
    int now = 0;
    GetParamValue(code, &now, nullptr, nullptr);
    log_.Add(code, old, now);
  }
  return 0;
}

// Works out both fields from weight, height and age. Writes of height and weight call it; reads do
// not, so the fields keep the age of the last call. Weight 5000, height 16000 and age 15 give a
// waist of about 100 x 0.5 x (50 + 28 + 48) = 6300 and hips of about 8384.
void Musume::UpdateWaistHips() {
  int age = 0;
  GetAge(&age);
  const double w = weight_ / 100.0, h = height_ / 100.0;
  // Clamped before the cast, because converting a double outside the int range is undefined. The
  // narrower limits of 5000 to 15000 are applied by GetParam on reading.
  auto keep = [](double x) { return static_cast<int>(std::clamp(x, double{INT32_MIN}, double{INT32_MAX})); };
  waist_ = keep(100 * 0.5 * (w + (43.0 - age) + 0.3 * h));
  hips_ = keep(100 * (0.8 * (w - 0.81 * (h - 100) - 0.2 * (18.0 - age)) + 0.52 * h));
}

// Writing the extra bust calls this so that the cup follows at once.
void Musume::UpdateCup() {
  const I64 s = I64{top_under_} + extra_bust_;
  int cup = 0;
  // Counts the limits 1000, 1250, 1500 and so on that the sum exceeds. 1600 passes three of them
  // and gives 3; exactly 1000 gives 0, as the test is strict. Above 3000 the count stops at 9, the
  // top of the code's range.
  for (int limit = 1000; cup < 9 && s > limit; limit += 250) ++cup;
  cup_ = static_cast<int16_t>(cup);
}

// Terms up to 2 give stage 0, terms 3 to 5 give 1 and later ones 2. Without a calendar the stage
// stays as it was.
void Musume::UpdateSchoolStage() {
  if (!cCalendar) return;
  int term = 1;
  cCalendar->GetTerm(&term);
  school_stage_ = term <= 2 ? 0 : term <= 5 ? 1 : 2;
}

// Sets the stored maxima from the abilities, then refills fighting spirit, HP and MP. The maxima
// are rounded to whole points: 25049 gives 25000 and 25050 gives 25100.
void Musume::RecalcBattleMax() {
  battle_[2] = static_cast<int>(std::clamp<I64>((I64{ability_[0]} + 50) / 100 * 100, 0, 99900));
  battle_[3] =
      static_cast<int>(std::clamp<I64>((I64{ability_[3]} * 8 / 10 + I64{trait_[2]} * 2 + 50) / 100 * 100, 0, 99900));
  // Must follow the two lines above, since CalcSeni reads battle_[2] and battle_[3].
  battle_[4] = CalcSeni();
  // Asks for more than can be had and lets SetParam clamp to the current maximum. That maximum is
  // the read of kMaxHp, which uses ability_[0] unrounded, so it can differ slightly from
  // battle_[2]. Both refills also go to the change log.
  SetParam(mp::kHp, 99900);
  SetParam(mp::kMp, 99900);
}

// Uses the stored fields without bonuses. With battle_[2] and battle_[3] at 30000 and 20000, t is
// 10000; with ability_[1] at 40000 and stress at 10000, u is 21000. Then 3100 + 1050 = 4150, cut
// to 4100. The 1050 is a base of 1000 plus 50 for rounding. Stress above ability_[1] makes u
// negative, and the clamp holds the result at 1000 or more.
int Musume::CalcSeni() const {
  const I64 t = (I64{battle_[2]} + battle_[3]) * 5 / 10 * 4 / 10;
  const I64 u = (I64{ability_[1]} - stress_) * 7 / 10;
  return static_cast<int>(std::clamp<I64>(((t + u) / 10 + 1050) / 100 * 100, 1000, 10000));
}

// Refills the fighting spirit alone, leaving HP, MP and their maxima as they are. It writes the
// field directly, so nothing is logged.
void Musume::UpdateSeni() { battle_[4] = CalcSeni(); }

// With ability_[3] at 50000, ability_[1] at 30000 and magic level 2: (35000 + 9000) / 10 + 1000 =
// 5400. The bonus is left out here because reading the code adds it.
void Musume::UpdateMaryoku() {
  battle_[7] = Sat((I64{ability_[3]} * 7 / 10 + I64{ability_[1]} * 3 / 10) / 10 + SkillLevel(kSkillMagic) * 500);
}

// With a sword the fighting skill still counts, at a tenth of its weight; without one swordplay
// counts for nothing. For ability_[2] at 40000 and ability_[0] at 30000 the first part is 5550.
// Swordplay 3 and fighting 2 then make 7150 with a sword and 6550 without.
void Musume::UpdateAttack() {
  const int sword = SkillLevel(mp::kSwordplay), fight = SkillLevel(mp::kFighting);
  battle_[5] = Sat((I64{ability_[2]} * 7 / 10 + I64{ability_[0]} * 3 / 10) * 15 / 100 +
                   (HasSword() ? 500 * sword + 50 * fight : 500 * fight));
}

// Weighs the two abilities the opposite way from the attack and has no skill part: 40000 and 30000
// give (12000 + 21000) / 20 = 1650.
void Musume::UpdateDefense() { battle_[6] = Sat((I64{ability_[2]} * 3 / 10 + I64{ability_[0]} * 7 / 10) / 20); }

// Outside battle the enemy fields are left out, as they need not belong to a current enemy. In
// battle, 40000 against 30000 adds 1000 to the 7500; swordplay 3 and fighting 2 with a sword add
// 400, giving 8900. The limits of the code are applied on reading, not here.
void Musume::UpdateHitRate(int in_battle) {
  const int sword = SkillLevel(mp::kSwordplay), fight = SkillLevel(mp::kFighting);
  const int skill = HasSword() ? 100 * sword + 50 * fight : 100 * fight;
  battle_[9] = Sat((in_battle ? (I64{ability_[2]} - enemy_[14]) / 10 + 7500 : 7500) + skill);
}

// Compares the kept speeds, so battle_[12] and enemy_[12] must be up to date before a call in
// battle. Writing either athletic ability sets the matching one. Speeds of 3200 and 2400 give
// 1800, and fighting level 2 without a sword brings it to 2000.
void Musume::UpdateEvasion(int in_battle) {
  const int sword = SkillLevel(mp::kSwordplay), fight = SkillLevel(mp::kFighting);
  const int skill = HasSword() ? 100 * sword + 50 * fight : 100 * fight;
  battle_[10] = Sat((in_battle ? I64{battle_[12]} - enemy_[12] + 1000 : 1000) + skill);
}

// The five updates write different fields and none reads what another wrote, so their order is
// free. Magic resistance, intellect and speed are not among them because reading those codes
// recomputes them.
void Musume::UpdateBattleValues(int in_battle) {
  UpdateMaryoku();
  UpdateAttack();
  UpdateDefense();
  UpdateHitRate(in_battle);
  UpdateEvasion(in_battle);
}

// The enemy's side of UpdateHitRate, with a lower base and no skill part: 30000 against 40000
// gives 6500 - 1000 = 5500. Here the limits are applied before storing.
void Musume::UpdateBattleRate() {
  enemy_[9] = static_cast<int>(std::clamp<I64>((I64{enemy_[14]} - ability_[2]) / 10 + 6500, 2500, 10000));
}

// Condition 12 overrides the health and gives 5. Otherwise a lower health gives a higher rank,
// judged after rounding: 4450 counts as 4500 and gives 2, 4449 gives 3. Rank 0 needs 9950 or more.
int Musume::GetHealthRank() const {
  if (bad_condition_ == 12) return 5;
  const I64 h = std::clamp<I64>((I64{health_} + 50) / 100 * 100, 0, 10000);
  return h < 3000 ? 4 : h < 4500 ? 3 : h < 6000 ? 2 : h < 10000 ? 1 : 0;
}

// A kind out of range gives 0 before any random number is drawn or enemies_ is touched. Otherwise
// there is an even chance of marking the kind as known. The answer comes from KnowsEnemy and not
// from the draw, so a failed draw does not clear earlier knowledge.
int Musume::StudyEnemy(int kind) {
  if (kind < 0 || kind >= kEnemyKinds) return 0;
  if (plat::Rand() & 1) enemies_.Set(kind);
  return KnowsEnemy(kind);
}
