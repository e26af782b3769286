// Musume: the daughter. Her coded parameters (names, ranges, read and write rules, derived body and
// battle values), the change log, effect strings, equipment, dress, clubs and electives, skills,
// interests, event and enemy flags, and her 1936-byte save block. One instance, reached through cMusume.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/flag_array.h"
#include "model/musume_codes.h"
#include "model/param_log.h"
#include "model/profile.h"
#include "model/shumi.h"
#include "model/skill.h"

// What Musume::GetParam fills in for a code.
struct MusumeParam {
  int code = 0;   // in
  int value = 0;  // the value as shown (base plus bonus, or computed)
  int base = 0;   // the stored part
  int min = 0;
  int max = 0;
  int scaled = 0;  // 1: hundredths, 0: a plain count
};

// One row of the named parameters.
struct MusumeParamRow {
  int code;
  const char* name;  // Big5; null ends the table
};
// The 63 named rows followed by {0xffff, null}.
const MusumeParamRow* MusumeParamTable();

class Musume : public Profile {
 public:
  static constexpr size_t kSaveSize = 1936;
  static constexpr int kEventFlags = 1024;
  static constexpr int kEnemyKinds = 80;
  static constexpr int kTitleField = 40;

  Musume();
  Musume(const Musume& o) : Musume() { *this = o; }
  Musume& operator=(const Musume& o) = default;

  // Parameter codes (values in hundredths where scaled).
  static int GetParamCode(std::string_view name);
  static int GetParamName(int code, char* buffer, size_t cap);
  static int GetParamKind(int code);
  // Reading keeps a few computed values in their fields (creativity, some battle bases).
  int GetParam(MusumeParam* p);
  int GetParamValue(int code, int* value, int* min, int* max) const;
  int SetParam(int code, int value);

  // Derived values.
  void UpdateWaistHips();
  void UpdateCup();
  void UpdateSchoolStage();
  void RecalcBattleMax();
  int CalcSeni() const;
  void UpdateSeni();
  void UpdateMaryoku();
  void UpdateAttack();
  void UpdateDefense();
  void UpdateHitRate(int in_battle);
  void UpdateEvasion(int in_battle);
  void UpdateBattleRate();
  // Magic power, attack, defence, hit rate and evasion refreshed together (in_battle: against the
  // enemy's values).
  void UpdateBattleValues(int in_battle);

  // Title: the held text, or "沒有稱號".
  int GetTitle(char* buffer, size_t cap) const;
  // Replaces the title (cut to 39 bytes on a character boundary); an empty text leaves none, count 0.
  int SetTitle(const char* text, int count);
  int GetTitleCount() const { return title_count_; }
  int GetHealthRank() const;
  int GetCondition() const { return bad_condition_; }
  int GetPersonality() const { return personality_; }

  // A new game: the reset values, the table "et\30.b" by her sign, the parent's job, a body by chance
  // and her first interests. 0, or 0xffff when the table cannot be opened (only the reset is done).
  int SetupInitParam(int job_category);
  // What a new game clears beyond the setup: the title, skills, known enemies, change log, pocket money
  // and savings of an earlier play-through.
  void ClearPlayThrough();
  // The rules of a holiday at home, in the order the hub runs them (update flag 1 keeps the counters).
  int UpdateHealth(int update);
  int RefreshHealth();
  int UpdateBodyType();
  int UpdateCondition();
  int UpdatePersonality();
  int UpdateGrowthStage();
  // 0 before the growth stage, 1 during it, 2 after it.
  int GetGrowthStage() const { return growth_state_ < 10 ? 0 : growth_state_ < 100 ? 1 : 2; }
  int UpdatePopularity();
  int UpdateTitle();
  // One step of the bust growth.
  int UpdateGrowth();
  // The weekly spending of her pocket money.
  int SpendAllowance();
  // An item of the list whose catalogue price lies in lowest..highest (and above 0), looked for from a
  // random entry on; 0 and price 0 when none. An empty list draws nothing.
  static int PickItem(const int* list, int count, int lowest, int highest, int* price);
  int SetDebugState(int body_type, int personality, int bad_condition, const int* interests);

  int ClearParamLog() {
    log_.Clear();
    return 0;
  }
  int GetParamLog(ParamLog** out) {
    if (out) *out = &log_;
    return 0;
  }
  int StudyEnemy(int kind);
  int KnowsEnemy(int kind) const { return kind >= 0 && kind < kEnemyKinds && enemies_.Get(kind) ? 1 : 0; }

  // Effect strings: "name+amount,name-amount" in hundredths with up to two decimals.
  static int GetEffectParamFromStr(const char* text, int* code, int* amount);
  int ApplyEffectStr(const char* text);
  int RemoveEffectStr(const char* text);
  int CalcEffectParam(int code, int amount);

  int SetEquipItem(int slot, int item);
  int GetEquipItem(int slot) const;
  int SetDress(int item) {
    dress_ = item;
    return 0;
  }
  int GetDress() const { return dress_; }
  int IsEquipped(int item) const;
  int SetBukatsu(int term, int club);
  int GetBukatsu(int term) const { return term >= 1 && term <= 8 ? club_[term - 1] : 0; }
  int SetSentaku(int term, int elective);
  int GetSentaku(int term) const { return term >= 1 && term <= 8 ? elective_[term - 1] : 0; }

  int GetSkillObj(Skill** out) {
    if (out) *out = &skill_;
    return 0;
  }
  int GetFlags(FlagArray** out) {
    if (out) *out = &flags_;
    return 0;
  }
  int GetShumi(Shumi** out) {
    if (out) *out = &shumi_;
    return 0;
  }
  const Skill& Skills() const { return skill_; }
  const FlagArray& Flags() const { return flags_; }
  const Shumi& Interests() const { return shumi_; }

  int Save(ByteWriter& w) const;
  // Reads the block in the same order. A short block or a refused flag count refuses the load:
  // 0xffff, the stream failed, and the daughter is left as she was.
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

  // The fields of the new-game values that do not depend on chance or on the table of initial values.
  void ResetNewGameFields();

 private:
  struct ParamRule;
  // What an effect string does to a code: nothing (refused), a write of value + amount, or an amount
  // added to its bonus.
  enum class ParamEffect : uint8_t { kNone, kSet, kBonus };
  static ParamEffect EffectOf(int code);
  // The row of a code, or null for a code that is neither read nor written.
  static const ParamRule* FindRule(int code);
  // Reads a code for its side effect of refreshing a kept computed field; the value read.
  int Reread(int code);
  // Where effects add to a code's value, or -1 when they do not.
  static int BonusSlotOf(int code);
  int SkillLevel(int code) const { return skill_.Level(code); }
  bool HasSword() const { return equip_[0] / 10 == 310; }

  int32_t school_stage_ = 0;
  std::string title_;  // Big5, at most 39 bytes; empty: no title
  int32_t title_count_ = 0;
  int32_t growth_type_ = 0;
  int32_t height_ = 0, weight_ = 0, bust_ = 0, waist_ = 0, hips_ = 0, eyesight_ = 0;
  int16_t cup_ = 0, max_cup_ = 0, init_cup_ = 0, extra_cup_ = 0, bust_phase_ = 0, body_type_ = 0;
  int32_t extra_bust_ = 0, top_under_ = 0, under_bust_ = 0;
  int32_t ability_[7] = {};  // 0x100-0x106
  int32_t stress_ = 0, health_ = 10000, cavities_ = 0;
  int16_t low_health_months_ = 0, low_health_month_ = 0, bust_phase_steps_ = 0, strict_count_ = 0;
  int32_t growth_state_ = 0, growth_start_ = 0, growth_target_ = 0;
  int32_t bad_condition_ = 0, personality_ = 0;
  int32_t club_[8] = {}, elective_[8] = {};
  Shumi shumi_;
  Skill skill_;
  FlagArray flags_;
  FlagArray enemies_;
  int32_t equip_[4] = {};
  int32_t dress_ = 80;
  int32_t trait_[9] = {};     // 0x300-0x308
  int32_t relation_[4] = {};  // 0x400-0x403
  int32_t battle_[13] = {};   // 0x600-0x60C
  int32_t enemy_[19] = {};    // 0x680-0x692
  int32_t bonus_[29] = {};
  ParamLog log_;
};

extern Musume* cMusume;

// The daughter's value of a code as shown (base plus bonus, or computed); 0 without a daughter or for
// a code that cannot be read.
int DaughterParamValue(int code);
// The stored part of a code's value; 0 likewise.
int DaughterParamBase(int code);
