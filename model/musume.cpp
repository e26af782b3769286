// Musume: construction, titles, effect strings, equipment, dress, clubs, electives and the save block.
#include "model/musume.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/message.h"
#include "core/save_transfer.h"
#include "model/sch_man.h"
#include "platform/big5.h"

// Stores the daughter's own fields and turns effect text into parameter changes. An effect string
// is cut into pieces by GetEffectParamFromStr, and WalkEffects hands each piece to
// CalcEffectParam, which writes the parameter or adds to its bonus; taking an effect away runs the
// same path with the sign reversed. Saving and loading share one Transfer routine, so the field
// order is written down once. Outside code reaches her through this pointer, which may be null,
// and the free functions below then answer 0.
Musume* cMusume = nullptr;

int DaughterParamValue(int code) {
  int v = 0;
  if (cMusume) cMusume->GetParamValue(code, &v, nullptr, nullptr);
  return v;
}

// Goes through GetParam, which is not const and may refresh computed fields, so this read can
// change the daughter where DaughterParamValue cannot.
int DaughterParamBase(int code) {
  if (!cMusume) return 0;
  MusumeParam p;
  p.code = code;
  cMusume->GetParam(&p);
  return p.base;
}

namespace {

// The byte length of a Big5 text cut to at most max bytes without splitting a character.
size_t CutBig5(const char* text, size_t len, size_t max) {
  // Counts whole characters. With max 39, a two-byte character starting at byte 38 would end at
  // 40, so the cut falls at 38. A lead byte with nothing after it counts as one byte.
  size_t i = 0;
  while (i < len && i < max) {
    const size_t step = plat::IsBig5Lead(static_cast<uint8_t>(text[i])) && i + 1 < len ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i;
}

}  // namespace

// The order matters: the birthday must be set before the base age is worked out, and the flags
// must be created before ResetNewGameFields clears them.
Musume::Musume() {
  SetFamilyName("Undefine");
  SetGivenName("Undefine");
  SetBirthday(1, 1);
  SetBlood(0);
  // The dividing day is 8 April: a birthday on 7 April gives 9, one on 8 April gives 10.
  base_age_ = (birth_month_ < 4 || (birth_month_ == 4 && birth_day_ < 8)) ? 9 : 10;
  flags_.Create(kEventFlags);
  enemies_.Create(kEnemyKinds);
  ResetNewGameFields();
  skill_.SetOwner(this);
  shumi_.SetOwner(this);
}

// Leaves the name, birthday, title, skills, known enemies and change log as they are;
// ClearPlayThrough deals with the last four, and SetupInitParam calls both.
void Musume::ResetNewGameFields() {
  school_stage_ = 0;
  growth_type_ = 0;
  height_ = weight_ = bust_ = waist_ = hips_ = eyesight_ = 0;
  cup_ = max_cup_ = init_cup_ = extra_cup_ = bust_phase_ = body_type_ = 0;
  extra_bust_ = top_under_ = under_bust_ = 0;
  // The table of initial values sets these; a parameter it lacks starts at 0, not at an earlier value.
  std::fill(std::begin(ability_), std::end(ability_), 0);
  std::fill(std::begin(trait_), std::end(trait_), 0);
  stress_ = 0;
  health_ = 10000;
  cavities_ = 0;
  low_health_months_ = low_health_month_ = bust_phase_steps_ = strict_count_ = 0;
  growth_state_ = growth_start_ = growth_target_ = 0;
  bad_condition_ = personality_ = 0;
  std::fill(std::begin(club_), std::end(club_), 0);
  std::fill(std::begin(elective_), std::end(elective_), 0);
  flags_.Clear();
  std::fill(std::begin(equip_), std::end(equip_), 0);
  dress_ = 80;
  relation_[0] = 3000;
  relation_[1] = 1000;
  relation_[2] = relation_[3] = 0;
  std::fill(std::begin(battle_), std::end(battle_), 0);
  std::fill(enemy_, enemy_ + 14, 0);  // 0x680-0x68D; the enemy's athletics and special values stay
  std::fill(std::begin(bonus_), std::end(bonus_), 0);
}

int Musume::GetTitle(char* buffer, size_t cap) const {
  if (!buffer || cap == 0) return kCharaNoOutput;
  std::snprintf(buffer, cap, "%s", title_.empty() ? B5("沒有稱號") : title_.c_str());
  return 0;
}

// Null and empty text both clear the title and ignore the count. For other text the count is how
// many UpdateTitle calls the title outlives.
int Musume::SetTitle(const char* text, int count) {
  const size_t len = text ? std::strlen(text) : 0;
  if (len == 0) {
    title_.clear();
    title_count_ = 0;
    return 0;
  }
  // The saved field holds 40 bytes with its terminator.
  title_.assign(text, CutBig5(text, len, kTitleField - 1));
  title_count_ = count;
  return 0;
}

// A null interests pointer leaves her interests alone; otherwise it must point to four entries.
int Musume::SetDebugState(int body_type, int personality, int bad_condition, const int* interests) {
  body_type_ = static_cast<int16_t>(body_type);
  personality_ = personality;
  bad_condition_ = bad_condition;
  if (interests) shumi_.SetDebug(interests, 4);
  return 0;
}

// Returns the bytes read, so the caller can step to the comma. Text without a sign gives 0 bytes
// and code 0xffff. An unknown name also gives 0xffff, but with its length and amount filled in.
int Musume::GetEffectParamFromStr(const char* text, int* code, int* amount) {
  int c = 0xffff, a = 0;
  size_t used = 0;
  if (text) {
    size_t i = 0;
    // The name: the bytes before the sign; any byte with the high bit set takes the next byte with it,
    // never the terminator.
    while (text[i] && text[i] != '+' && text[i] != '-')
      i += ((static_cast<uint8_t>(text[i]) & 0x80) && text[i + 1]) ? 2 : 1;
    if (text[i]) {
      const size_t name_len = i;
      const int sign = text[i] == '+' ? 1 : -1;
      ++i;
      long long whole = 0;
      int frac = 0, frac_digits = 0;
      bool point = false;
      for (; (text[i] >= '0' && text[i] <= '9') || text[i] == '.'; ++i) {
        if (text[i] == '.') {
          point = true;
        } else if (!point) {
          whole = std::min(whole * 10 + (text[i] - '0'), 10000000LL);  // saturates far above any range
        } else {
          // Digits past the third are counted but not added, so a long fraction cannot overflow
          // frac.
          if (frac_digits < 3) frac = frac * 10 + (text[i] - '0');
          ++frac_digits;
        }
      }
      // One decimal digit means tenths, so "+12.5" gives 12 * 100 + 50 = 1250. Three or more
      // digits count as no fraction: "+1.234" gives 100.
      const int hundredths = frac_digits == 1 ? frac * 10 : frac_digits == 2 ? frac : 0;
      // The cap on whole keeps this product at or below 1,000,000,000, which fits an int.
      a = sign * static_cast<int>(whole * 100 + hundredths);
      used = i;
      c = name_len ? GetParamCode(std::string_view(text, name_len)) : 0xffff;
    }
  }
  if (code) *code = c;
  if (amount) *amount = c == 0xffff && used == 0 ? 0 : a;
  return static_cast<int>(used);
}

namespace {
// Stops at the first piece whose name is unknown; pieces before it stay applied and those after it
// are not reached. A known code that CalcEffectParam refuses does not stop the walk, because its
// result is ignored.
int WalkEffects(Musume& m, const char* text, int sign) {
  if (!text) return 0;
  const char* p = text;
  for (;;) {
    int code = 0, amount = 0;
    const int used = Musume::GetEffectParamFromStr(p, &code, &amount);
    if (code == 0xffff) break;
    m.CalcEffectParam(code, sign * amount);
    p += used;
    if (*p != ',') break;
    ++p;
  }
  return 0;
}
}  // namespace

int Musume::ApplyEffectStr(const char* text) { return WalkEffects(*this, text, 1); }
int Musume::RemoveEffectStr(const char* text) { return WalkEffects(*this, text, -1); }

int Musume::CalcEffectParam(int code, int amount) {
  const ParamEffect effect = EffectOf(code);
  if (effect == ParamEffect::kSet) {
    int value = 0;
    GetParamValue(code, &value, nullptr, nullptr);
    // The stored spirit is compared before and after the write, so UpdateSeni runs only when it
    // really changed.
    const int before = ability_[1];
    SetParam(code, value + amount);
    if (code == mp::kSpirit && ability_[1] != before) UpdateSeni();
    return 0;
  }
  if (effect == ParamEffect::kBonus) {
    // Bonuses are not clamped, but they saturate at the int range however many pieces add to them.
    int32_t& bonus = bonus_[BonusSlotOf(code)];
    // The sum is formed in 64 bits, so it cannot wrap before the clamp sees it.
    bonus = static_cast<int32_t>(std::clamp<int64_t>(int64_t{bonus} + amount, INT32_MIN, INT32_MAX));
    return 0;
  }
  ReportMessage(B5("Musume::CalcEffectParam"),
                FormatMessage(B5("參數%04Xh的修正(%d.%02d)不被允許"), code, amount / 100, std::abs(amount) % 100));
  return kCharaNotFound;
}

// Accepts slots 0 to 2; the fourth element of equip_ is refused here, though the save block
// carries it.
int Musume::SetEquipItem(int slot, int item) {
  if (slot < 0 || slot > 2) {
    ReportMessage(B5("Musume::SetEquipItem"), B5("不合適的裝備位置"));
    return kCharaNotFound;
  }
  equip_[slot] = item;
  return 0;
}

// A bad slot is reported and answers 0, the same value as an empty slot.
int Musume::GetEquipItem(int slot) const {
  if (slot < 0 || slot > 2) {
    ReportMessage(B5("Musume::GetEquipItem"), B5("不合適的裝備位置"));
    return 0;
  }
  return equip_[slot];
}

int Musume::IsEquipped(int item) const {
  // 0 marks an empty slot, so without this test asking about item 0 would match any free slot.
  if (item == 0) return 0;
  return item == dress_ || item == equip_[0] || item == equip_[1] || item == equip_[2] ? 1 : 0;
}

// Terms 1 to 8 map to elements 0 to 7. Club 0 means none and is passed on to the schedule like a
// real club. A refused term or club changes nothing.
int Musume::SetBukatsu(int term, int club) {
  if (term < 1 || term > 8) return kCharaNotFound;
  if (club != 0 && (club < 3000 || club > 3099)) {
    ReportMessage(B5("Musume::SetBukatsu"), FormatMessage(B5("所指定的社團活動編號%04d並不是社團"), club));
    return kCharaNotFound;
  }
  club_[term - 1] = club;
  if (cSchMan) {
    cSchMan->SetClubPlan(club);
    cSchMan->EnterContestDays(term, club);
  }
  return 0;
}

// Follows the rules of SetBukatsu with the range 3800 to 3899, but the schedule is not told.
int Musume::SetSentaku(int term, int elective) {
  if (term < 1 || term > 8) return kCharaNotFound;
  if (elective != 0 && (elective < 3800 || elective > 3899)) {
    ReportMessage(B5("Musume::SetSentaku"), FormatMessage(B5("所指定的編號%04d不是選修課程"), elective));
    return kCharaNotFound;
  }
  elective_[term - 1] = elective;
  return 0;
}

// The order of the calls is the save format, so moving, adding or dropping one makes existing
// saves unreadable. The battle and enemy values and the change log are not part of the block.
template <class Self, class IO>
int Musume::Transfer(Self& s, IO& io) {
  io.Block(s.ProfilePart());
  for (auto* v : {&s.school_stage_, &s.growth_type_, &s.height_, &s.weight_, &s.bust_, &s.extra_bust_, &s.waist_,
                  &s.hips_, &s.eyesight_})
    io.Field(*v);
  for (auto* v :
       {&s.cup_, &s.max_cup_, &s.init_cup_, &s.extra_cup_, &s.bust_phase_, &s.bust_phase_steps_, &s.body_type_})
    io.Field(*v);
  io.Field(s.top_under_);
  io.Field(s.under_bust_);
  io.Field(s.ability_);
  for (auto* v : {&s.stress_, &s.health_, &s.cavities_}) io.Field(*v);
  for (auto* v : {&s.low_health_months_, &s.low_health_month_, &s.strict_count_}) io.Field(*v);
  for (auto* v : {&s.growth_state_, &s.growth_start_, &s.growth_target_, &s.bad_condition_, &s.personality_})
    io.Field(*v);
  io.Field(s.club_);
  io.Field(s.elective_);
  // Stops before the nested blocks if the stream has already failed.
  if (!io.Ok()) return 0xffff;
  io.Block(s.shumi_);
  io.Block(s.skill_);
  io.Block(s.flags_);
  io.Block(s.enemies_);
  if (!io.Ok()) return 0xffff;
  io.Field(s.equip_);
  io.Field(s.dress_);
  io.Field(s.trait_);
  io.Field(s.relation_);
  io.Field(s.bonus_);
  // The title: its count, then a 40-byte field that need not hold a terminator.
  io.Field(s.title_count_);
  // The extra zero byte ends the text even when all 40 loaded bytes are in use. When saving, at
  // most 39 bytes are copied, so the last one written is zero.
  char title[kTitleField + 1] = {};
  if constexpr (!IO::kLoading) std::memcpy(title, s.title_.data(), std::min(s.title_.size(), size_t{kTitleField - 1}));
  io.Bytes(title, kTitleField);
  if constexpr (IO::kLoading) {
    if (!io.Ok()) return 0xffff;
    // Going through SetTitle cuts the loaded text to 39 bytes again and drops the count of an
    // empty title.
    s.SetTitle(title, s.title_count_);
  }
  return 0;
}

int Musume::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

// Read into a copy so that a refused block leaves the daughter as she was.
int Musume::Load(ByteReader& r) { return LoadBlock(*this, r, 0xffff); }
