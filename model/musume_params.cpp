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

struct NameRow {
  int code;
  const char* utf8;
};
constexpr NameRow kNames[] = {
    {0x004, "身高"},   {0x005, "體重"},       {0x006, "胸圍"},
    {0x007, "腰圍"},   {0x008, "臀圍"},       {0x009, "罩杯"},
    {0x00A, "視力"},   {0x024, "追加胸圍"},   {0x100, "體力"},
    {0x101, "精神力"}, {0x102, "運動能力"},   {0x103, "智力"},
    {0x104, "領導"},   {0x105, "氣質"},       {0x106, "魅力"},
    {0x200, "壓力"},   {0x201, "健康狀態"},   {0x202, "健康狀態持續倒數"},
    {0x203, "蛀牙"},   {0x300, "愛情"},       {0x301, "道德"},
    {0x302, "細心"},   {0x303, "獨立"},       {0x304, "適應"},
    {0x305, "社交"},   {0x306, "邏輯能力"},   {0x307, "自尊心"},
    {0x308, "創造力"}, {0x400, "親子友好度"}, {0x401, "吉普友好度"},
    {0x402, "人氣"},   {0x403, "王子關係"},   {0x600, "ＨＰ"},
    {0x601, "ＭＰ"},   {0x602, "最大ＨＰ"},   {0x603, "最大ＭＰ"},
    {0x604, "戰意"},   {0x605, "攻擊力"},     {0x606, "防禦力"},
    {0x607, "魔力"},   {0x608, "抗魔力"},     {0x609, "命中率"},
    {0x60A, "迴避率"}, {0x60B, "智能"},       {0x60C, "速度"},
    {0x60E, "爆擊率"}, {0x680, "ＨＰ"},       {0x681, "ＭＰ"},
    {0x684, "戰意"},   {0xA01, "劍術"},       {0xA02, "格鬥"},
    {0xA03, "游泳"},   {0xA04, "魔法"},       {0xA05, "言靈"},
    {0xA06, "分析"},   {0xA07, "音樂"},       {0xA08, "舞蹈"},
    {0xA09, "演技"},   {0xA0A, "繪畫"},       {0xA0B, "烹飪"},
    {0xA0C, "時尚"},   {0xA0D, "御宅"},       {0xA0E, "交易"},
};
static_assert(sizeof kNames / sizeof kNames[0] == 63);

constexpr int kUnknown = kCharaOutOfRange;

// Saved fields are loaded as they stand, so the arithmetic on them is done in 64 bits and the
// results that are kept are saturated to the int range.
int Sat(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
using I64 = int64_t;

void ReportUnknown(const char* caption, int code) {
  ReportMessage(B5(caption), FormatMessage(B5("此參數名稱(%X)無法連結"), code));
}

bool Logged(int code) {
  return (code >= 0x100 && code <= 0x106) || code == 0x200 || (code >= 0x300 && code <= 0x302) ||
         (code >= 0x600 && code <= 0x60C) || (code >= 0x680 && code <= 0x684) || code == 0x68D ||
         (code >= 0xA01 && code <= 0xA0E);
}

}  // namespace

const MusumeParamRow* MusumeParamTable() {
  static const auto table = [] {
    std::array<MusumeParamRow, 64> t{};
    for (size_t i = 0; i < 63; ++i) t[i] = {kNames[i].code, B5(kNames[i].utf8)};
    t[63] = {0xffff, nullptr};
    return t;
  }();
  return table.data();
}

int Musume::GetParamCode(std::string_view name) {
  for (const MusumeParamRow* r = MusumeParamTable(); r->name; ++r) {
    const size_t n = std::strlen(r->name);
    if (name.size() >= n && std::memcmp(name.data(), r->name, n) == 0) return r->code;
  }
  return 0xffff;
}

int Musume::GetParamName(int code, char* buffer, size_t cap) {
  if (buffer && cap) buffer[0] = '\0';
  for (const MusumeParamRow* r = MusumeParamTable(); r->name; ++r) {
    if (r->code != code) continue;
    if (buffer && cap) std::snprintf(buffer, cap, "%s", r->name);
    return 0;
  }
  return kCharaNotFound;
}

int Musume::GetParamKind(int code) {
  if ((code >= 0x004 && code <= 0x008) || code == 0x00A || (code >= 0x100 && code <= 0x106) || code == 0x200 ||
      code == 0x201 || code == 0x203 || (code >= 0x300 && code <= 0x308) || (code >= 0x400 && code <= 0x403) ||
      (code >= 0x600 && code <= 0x60E) || (code >= 0x680 && code <= 0x692) || (code >= 0xA01 && code <= 0xA0E))
    return 2;
  return 1;
}

int Musume::ParamBonus(int code) const {
  if (code >= 0x100 && code <= 0x106) return bonus_[code - 0x100];
  if (code == 0x200) return bonus_[7];
  if (code >= 0x300 && code <= 0x307) return bonus_[8 + code - 0x300];
  if (code >= 0x602 && code <= 0x60C) return bonus_[17 + code - 0x602];
  if (code == 0x60E) return bonus_[28];
  return 0;
}

int Musume::GetParam(MusumeParam* p) {
  if (!p) return kCharaNoOutput;
  const int code = p->code;
  I64 v = 0, base = 0;
  int lo = 0, hi = 0, scaled = 1;
  auto stored = [&](I64 value, int min, int max, int s = 1) { v = base = value, lo = min, hi = max, scaled = s; };
  auto with_bonus = [&](I64 stored_value, int min, int max) {
    base = stored_value, v = stored_value + ParamBonus(code), lo = min, hi = max, scaled = 1;
  };
  auto value_of = [&](int other) {
    int x = 0;
    GetParamValue(other, &x, nullptr, nullptr);
    return x;
  };
  const int sword = SkillLevel(0xA01), fight = SkillLevel(0xA02);

  switch (code) {
    case 0x003: stored(growth_type_, 0, 2, 0); break;
    case 0x004: stored(height_, 13500, 20000); break;
    case 0x005: stored(weight_, 1000, 19999); break;
    case 0x006: stored(I64{bust_} + extra_bust_, 5000, 15000); break;
    case 0x007: stored(waist_, 5000, 15000); break;
    case 0x008: stored(hips_, 5000, 15000); break;
    case 0x009:
    case 0x00F: stored(cup_, 0, 9, 0); break;
    case 0x00A: {
      const int e = eyesight_;
      stored(e >= 200 ? 200 : e >= 150 ? 150 : e >= 120 ? 120 : e >= 100 ? 100 : e / 10 * 10, 10, 200);
      break;
    }
    case 0x00B: stored(max_cup_, 0, 9, 0); break;
    case 0x00C: stored(init_cup_, 0, 1, 0); break;
    case 0x00D: stored(extra_cup_, -9, 9, 0); break;
    case 0x00E: stored(bust_phase_, 0, 2, 0); break;
    case 0x010: stored(body_type_, 0, 1, 0); break;
    case 0x011: {
      const double m = height_ / 10000.0;
      stored(m > 0 ? static_cast<int>(std::clamp((weight_ / 100.0) / (m * m), 0.0, 9999.0)) : 0, 0, 9999, 0);
      break;
    }
    case 0x024: stored(extra_bust_, -50000, 50000); break;
    case 0x025: stored(under_bust_, 0, 999900); break;
    case 0x026: stored(top_under_, 0, 999900); break;
    case 0x100:
    case 0x101:
    case 0x102:
    case 0x103:
    case 0x104:
    case 0x105: with_bonus(ability_[code - 0x100], 0, 99900); break;
    case 0x106: {
      with_bonus(ability_[6], 0, 99900);
      if (dress_ == 74 && cup_ >= 5) v += 6000;
      if (dress_ == 34 && cup_ >= 5) v += 6000;
      if (dress_ == 73 && body_type_ == 1) v -= 6000;
      break;
    }
    case 0x200: with_bonus(stress_, 0, 99900); break;
    case 0x201: stored((I64{health_} + 50) / 100 * 100, 0, 10000); break;
    case 0x202: stored(low_health_months_, 0, 100, 0); break;
    case 0x203: stored(cavities_, 0, 10000); break;
    case 0x300:
    case 0x301:
    case 0x302:
    case 0x303:
    case 0x304:
    case 0x305:
    case 0x306:
    case 0x307: with_bonus(trait_[code - 0x300], -10000, 10000); break;
    case 0x308: {
      const double a = std::max(0.0, trait_[3] / 100.0), b = std::max(0.0, trait_[4] / 100.0);
      trait_[8] = static_cast<int>(100 * std::sqrt(a * b));
      stored(trait_[8], 0, 10000);
      break;
    }
    case 0x380: stored(personality_, 0, 100, 0); break;
    case 0x381: stored(bad_condition_, 0, 100, 0); break;
    case 0x382: stored(GetHealthRank(), 0, 100, 0); break;
    case 0x400:
    case 0x401:
    case 0x402:
    case 0x403: stored(relation_[code - 0x400], 0, 10000); break;
    case 0x500: stored(school_stage_, 0, 4, 0); break;
    case 0x600: stored(battle_[0], 0, value_of(0x602)); break;
    case 0x601: stored(battle_[1], 0, value_of(0x603)); break;
    case 0x602: v = ability_[0], base = battle_[2], lo = 100, hi = 99900; break;
    case 0x603: v = I64{ability_[3]} * 8 / 10 + I64{trait_[2]} * 2, base = battle_[3], lo = 0, hi = 99900; break;
    case 0x604: stored(battle_[4], 0, 10000); break;
    case 0x605:
    case 0x606:
    case 0x607: with_bonus(battle_[code - 0x600], 0, 99900); break;
    case 0x608:
      battle_[8] = Sat((I64{ability_[3]} * 3 / 10 + I64{ability_[1]} * 7 / 10) / 20 + SkillLevel(kSkillMagic) * 100);
      with_bonus(battle_[8], 0, 99900);
      break;
    case 0x609: with_bonus(battle_[9], 2500, 10000); break;
    case 0x60A: with_bonus(battle_[10], 1000, 10000); break;
    case 0x60B:
      battle_[11] = ability_[3];
      with_bonus(battle_[11], 0, 99900);
      break;
    case 0x60C:
      battle_[12] = Sat(I64{ability_[2]} * 8 / 100);
      with_bonus(battle_[12], 0, 99900);
      break;
    case 0x60D: stored(CalcSeni(), 0, 10000); break;
    case 0x60E: {
      const I64 h = (I64{health_} + 50) / 100 * 100;
      const int term = h >= 10000 ? 200 : h >= 6000 ? 0 : h >= 4500 ? 50 : h >= 3000 ? -100 : -200;
      base = 300 + term + 100 * (HasSword() ? sword : fight);
      v = base + I64{bonus_[28]};
      if (battle_[4] >= 9000) base = base * 3 / 2, v = v * 3 / 2;
      lo = 0, hi = 10000;
      break;
    }
    case 0x61F: stored(I64{cBouData ? cBouData->GetTotalDefeats() : 0} * 100, 0, 99900); break;
    case 0x680: stored(enemy_[0], 0, value_of(0x682)); break;
    case 0x681: stored(enemy_[1], 0, value_of(0x683)); break;
    case 0x682:
    case 0x683: stored(enemy_[code - 0x680], 0, 99900); break;
    case 0x684: stored(enemy_[4], 0, value_of(0x68D)); break;
    case 0x685:
    case 0x686:
    case 0x687:
    case 0x688: stored(enemy_[code - 0x680], 0, 99900); break;
    case 0x689: stored(enemy_[9], 2500, 10000); break;
    case 0x68A:
      enemy_[10] =
          static_cast<int>(std::clamp<I64>(2000 + I64{enemy_[14]} * 8 / 100 - I64{ability_[2]} * 8 / 100, 2500, 10000));
      stored(enemy_[10], 2500, 10000);
      break;
    case 0x68B: stored(enemy_[11], 0, 99900); break;
    case 0x68C: stored(I64{enemy_[14]} * 8 / 100, 0, 99900); break;
    case 0x68D: stored(I64{enemy_[13]} + bonus_[19], 0, 99900); break;
    case 0x68E: stored(enemy_[14], 0, 99900); break;
    case 0x68F: {
      I64 c = I64{enemy_[14]} / 20 * 25 / 100;
      if (enemy_[4] >= 100) c = c * 3 / 2;
      enemy_[15] = static_cast<int>(std::clamp<I64>(c, 0, 10000));
      stored(enemy_[15], 0, 10000);
      break;
    }
    case 0x690: stored(enemy_[16], 0, 99900); break;
    case 0x691:
    case 0x692: stored(enemy_[code - 0x680], 0, 10000); break;
    default:
      if (code >= 0xA01 && code <= 0xA0E) {
        int value = 0;
        skill_.GetValue(code, &value);
        stored(value, 0, 100000);
        break;
      }
      p->scaled = 0;
      ReportUnknown("Musume::GetParam", code);
      return kUnknown;
  }
  if (hi < lo) hi = lo;  // a cap read from another value can fall below the floor
  p->value = static_cast<int>(std::clamp<I64>(v, lo, hi));
  p->base = static_cast<int>(std::clamp<I64>(base, lo, hi));
  p->min = lo;
  p->max = hi;
  p->scaled = scaled;
  return 0;
}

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

int Musume::SetParam(int code, int value) {
  MusumeParam p;
  p.code = code;
  if (GetParam(&p) != 0) {
    ReportUnknown("Musume::SetParam", code);
    return kUnknown;
  }
  const int old = p.value;
  const int v = std::clamp(value, p.min, p.max);
  switch (code) {
    case 0x003:
    case 0x007:
    case 0x008:
    case 0x308: return 0;
    case 0x004: height_ = v, UpdateWaistHips(); break;
    case 0x005: weight_ = v, UpdateWaistHips(); break;
    case 0x006: bust_ = v; break;
    case 0x009: cup_ = static_cast<int16_t>(v); break;
    case 0x00A: eyesight_ = v; break;
    case 0x00B: max_cup_ = static_cast<int16_t>(v); break;
    case 0x00D: extra_cup_ = static_cast<int16_t>(v); break;
    case 0x00E: bust_phase_ = static_cast<int16_t>(v); break;
    case 0x024: extra_bust_ = v, UpdateCup(); break;
    case 0x100:
    case 0x101:
    case 0x103:
    case 0x104:
    case 0x105:
    case 0x106: ability_[code - 0x100] = v; break;
    case 0x102: ability_[2] = v, battle_[12] = v * 8 / 100; break;
    case 0x200: stress_ = v; break;
    case 0x203: cavities_ = v; break;
    case 0x300:
    case 0x301:
    case 0x302:
    case 0x303:
    case 0x304:
    case 0x305:
    case 0x306:
    case 0x307: trait_[code - 0x300] = v; break;
    case 0x400:
    case 0x401:
    case 0x402: relation_[code - 0x400] = v; break;
    case 0x600:
    case 0x601:
    case 0x602:
    case 0x603:
    case 0x604:
    case 0x605:
    case 0x606:
    case 0x607:
    case 0x608:
    case 0x609:
    case 0x60A:
    case 0x60B:
    case 0x60C: battle_[code - 0x600] = v; break;
    case 0x680:
    case 0x681:
    case 0x682:
    case 0x683:
    case 0x684:
    case 0x685:
    case 0x686:
    case 0x687:
    case 0x688:
    case 0x689:
    case 0x68B:
    case 0x690:
    case 0x691:
    case 0x692: enemy_[code - 0x680] = v; break;
    case 0x68D: enemy_[13] = v; break;
    case 0x68E: enemy_[14] = v, enemy_[12] = v * 8 / 100; break;
    case 0x68A:
    case 0x68C:
    case 0x68F: {
      // Recomputed from the athletic abilities; the value passed is not used.
      MusumeParam q;
      q.code = code;
      GetParam(&q);
      if (code == 0x68C) enemy_[12] = q.value;
      break;
    }
    default:
      if (code >= 0xA01 && code <= 0xA0E) {
        skill_.Set(code, v / 10000, v % 10000);
        break;
      }
      ReportUnknown("Musume::SetParam", code);
      return kUnknown;
  }
  if (Logged(code)) {
    int now = 0;
    GetParamValue(code, &now, nullptr, nullptr);
    log_.Add(code, old, now);
  }
  return 0;
}

void Musume::UpdateWaistHips() {
  int age = 0;
  GetAge(&age);
  const double w = weight_ / 100.0, h = height_ / 100.0;
  auto keep = [](double x) { return static_cast<int>(std::clamp(x, double{INT32_MIN}, double{INT32_MAX})); };
  waist_ = keep(100 * 0.5 * (w + (43.0 - age) + 0.3 * h));
  hips_ = keep(100 * (0.8 * (w - 0.81 * (h - 100) - 0.2 * (18.0 - age)) + 0.52 * h));
}

void Musume::UpdateCup() {
  const I64 s = I64{top_under_} + extra_bust_;
  int cup = 0;
  for (int limit = 1000; cup < 9 && s > limit; limit += 250) ++cup;
  cup_ = static_cast<int16_t>(cup);
}

void Musume::UpdateSchoolStage() {
  if (!cCalendar) return;
  int term = 1;
  cCalendar->GetTerm(&term);
  school_stage_ = term <= 2 ? 0 : term <= 5 ? 1 : 2;
}

void Musume::RecalcBattleMax() {
  battle_[2] = static_cast<int>(std::clamp<I64>((I64{ability_[0]} + 50) / 100 * 100, 0, 99900));
  battle_[3] =
      static_cast<int>(std::clamp<I64>((I64{ability_[3]} * 8 / 10 + I64{trait_[2]} * 2 + 50) / 100 * 100, 0, 99900));
  battle_[4] = CalcSeni();
  SetParam(0x600, 99900);
  SetParam(0x601, 99900);
}

int Musume::CalcSeni() const {
  const I64 t = (I64{battle_[2]} + battle_[3]) * 5 / 10 * 4 / 10;
  const I64 u = (I64{ability_[1]} - stress_) * 7 / 10;
  return static_cast<int>(std::clamp<I64>(((t + u) / 10 + 1050) / 100 * 100, 1000, 10000));
}

void Musume::UpdateSeni() { battle_[4] = CalcSeni(); }

void Musume::UpdateMaryoku() {
  battle_[7] = Sat((I64{ability_[3]} * 7 / 10 + I64{ability_[1]} * 3 / 10) / 10 + SkillLevel(kSkillMagic) * 500);
}

void Musume::UpdateAttack() {
  const int sword = SkillLevel(0xA01), fight = SkillLevel(0xA02);
  battle_[5] = Sat((I64{ability_[2]} * 7 / 10 + I64{ability_[0]} * 3 / 10) * 15 / 100 +
                   (HasSword() ? 500 * sword + 50 * fight : 500 * fight));
}

void Musume::UpdateDefense() { battle_[6] = Sat((I64{ability_[2]} * 3 / 10 + I64{ability_[0]} * 7 / 10) / 20); }

void Musume::UpdateHitRate(int in_battle) {
  const int sword = SkillLevel(0xA01), fight = SkillLevel(0xA02);
  const int skill = HasSword() ? 100 * sword + 50 * fight : 100 * fight;
  battle_[9] = Sat((in_battle ? (I64{ability_[2]} - enemy_[14]) / 10 + 7500 : 7500) + skill);
}

void Musume::UpdateEvasion(int in_battle) {
  const int sword = SkillLevel(0xA01), fight = SkillLevel(0xA02);
  const int skill = HasSword() ? 100 * sword + 50 * fight : 100 * fight;
  battle_[10] = Sat((in_battle ? I64{battle_[12]} - enemy_[12] + 1000 : 1000) + skill);
}

void Musume::UpdateBattleRate() {
  enemy_[9] = static_cast<int>(std::clamp<I64>((I64{enemy_[14]} - ability_[2]) / 10 + 6500, 2500, 10000));
}

int Musume::GetHealthRank() const {
  if (bad_condition_ == 12) return 5;
  const I64 h = std::clamp<I64>((I64{health_} + 50) / 100 * 100, 0, 10000);
  return h < 3000 ? 4 : h < 4500 ? 3 : h < 6000 ? 2 : h < 10000 ? 1 : 0;
}

int Musume::StudyEnemy(int kind) {
  if (kind < 0 || kind >= kEnemyKinds) return 0;
  if (plat::Rand() & 1) enemies_.Set(kind);
  return KnowsEnemy(kind);
}
