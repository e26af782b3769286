// The daughter's own choices in a battle: the trait drawn from her personality, the action list, the
// rules of each trait and the fall-backs, with the reason texts they write.
#include "scenes/btl_mind.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "model/item_man.h"
#include "model/musume.h"
#include "model/musume_codes.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "platform/random.h"

namespace btl {

// Chooses the action code for one auto turn and logs why. Decide draws a trait once, rebuilds
// choices_ for the turn, then lets the trait's rule return a code or shorten the list. A zero from
// that rule passes control to the fall-backs: a random pick while the enemy is not known, giving
// way when HP or fighting spirit is spent, a one-blow check, then the first-turn or later-turn
// rule. These steps share trait_ and choices_, so PickTrait and BuildChoices must run before them.
int FightValue(const Musume& m) {
  const int weapon = m.GetEquipItem(0);
  // The conditional covers the whole || chain: 3105 gives 0, 3120 gives 1 as an exception, and
  // 3205 gives 1 because 3205 / 100 is 32.
  return weapon / 100 != 31 || weapon == 3120 || weapon == 3121 ? 1 : 0;
}

void ChoiceList::Add(int32_t code) {
  // Once 32 codes are held, further ones are dropped silently, so the order in which BuildChoices
  // adds them decides which survive.
  if (count_ < kMax) codes_[static_cast<size_t>(count_++)] = code;
}

int ChoiceList::Find(int32_t code) const {
  for (int i = 0; i < count_; ++i)
    if (SameAction(codes_[static_cast<size_t>(i)], code)) return i;
  return -1;
}

// Compacts in place: kept never runs ahead of i, so no entry is overwritten before it is read, and
// the order that LastOfFirstSpells depends on is kept.
void ChoiceList::Remove(int32_t code) {
  int kept = 0;
  for (int i = 0; i < count_; ++i)
    if (!SameAction(codes_[static_cast<size_t>(i)], code))
      codes_[static_cast<size_t>(kept++)] = codes_[static_cast<size_t>(i)];
  count_ = kept;
}

int32_t ChoiceList::LastOfFirstSpells() const {
  // Doubles as the mark that a run has begun, since a spell code is never 0. With fight, 0x20003,
  // 0x20007, 0x30A07 the loop stops at the art and returns 0x20007.
  int32_t last = 0;
  for (int i = 0; i < count_; ++i) {
    const bool spell = ClassOf(codes_[static_cast<size_t>(i)]) == kMagic;
    if (spell) last = codes_[static_cast<size_t>(i)];
    if (!spell && last) break;
  }
  return last;
}

int BtlMind::Param(int code) const {
  int v = 0;
  m_.GetParamValue(code, &v, nullptr, nullptr);
  return v;
}

int BtlMind::Level(int code) const {
  Skill* s = nullptr;
  // Without a skill object each skill reads as level 0, the same as one she has not learned.
  return m_.GetSkillObj(&s) == 0 && s ? s->Level(code) : 0;
}

int32_t BtlMind::TalkChoice() const { return choices_.Has(kNegotiateCode) ? kNegotiateCode : kTalkCode; }

int32_t BtlMind::FightCode() const { return kFightBare | FightValue(m_); }

void BtlMind::Append(const std::string& big5) {
  const std::string line = big5 + "\n";
  // The test comes before the subtraction because size_t would wrap to a huge room once the log is
  // full.
  const size_t room = kLogSize - 1 > log_.size() ? kLogSize - 1 - log_.size() : 0;
  // A line that does not fit is cut on a character boundary.
  size_t n = 0;
  while (n < line.size()) {
    const size_t len = plat::Big5CharLen(line, n);
    if (n + len > room) break;
    n += len;
  }
  log_.append(line, 0, n);
}

void BtlMind::Reason(const char* utf8) { Append(plat::Utf8ToBig5(utf8)); }

int BtlMind::PickTrait() {
  if (trait_ != kNoTrait) return trait_;
  struct Rule {
    int code, threshold;
    bool above;
    int trait;
  };
  static constexpr Rule kRules[] = {
      {mp::kLove, 6000, true, 16},           {mp::kLove, -6000, false, 17},       {mp::kMorals, 6000, true, 18},
      {mp::kMorals, -6000, false, 19},       {mp::kCarefulness, 6000, true, 20},  {mp::kCarefulness, -6000, false, 21},
      {mp::kIndependence, -6000, false, 23}, {mp::kAdaptability, 6000, true, 24}, {mp::kSociability, 6000, true, 26},
      {mp::kSociability, -6000, false, 27},
  };
  int matching[std::size(kRules)];
  int n = 0;
  for (const Rule& r : kRules) {
    const int v = Param(r.code);
    // High rules include their threshold and low ones do not: 6000 matches, -6000 does not.
    if (r.above ? v >= r.threshold : v < r.threshold) matching[n++] = r.trait;
  }
  // Each matching rule has the same chance: love 7000 with morals -6500 leaves 16 and 19, one of
  // which is drawn. The test on n also avoids a modulo by zero.
  trait_ = n ? matching[plat::Rand() % n] : kPlainTrait;
  return trait_;
}

void BtlMind::BuildChoices(bool talk_disabled) {
  // Starting afresh means that entries a trait removed last turn are back in the list this turn.
  choices_.Clear();
  choices_.Add(FightCode());
  Skill* s = nullptr;
  if (m_.GetSkillObj(&s) == 0 && s) {
    int spells[Skill::kEntries] = {};
    const int n = std::min(s->GetUsableMagic(spells), Skill::kEntries);
    for (int i = 0; i < n; ++i) {
      int kind = 0;
      // Only the second hex digit of kind is tested: 0x13 passes, 0x23 does not. The spells go in
      // one after another, which gives LastOfFirstSpells its run.
      if (s->FindMagic(spells[i], &kind, nullptr, 0) == 0 && (kind & 0xF0) == 0x10) choices_.Add(0x20000 | spells[i]);
    }
  }
  // The low 16 bits of an art's code are also its skill code, so 0x30A07 is listed when the level
  // of 0xA07 is above 0.
  for (int32_t art : {kMusicCode, kDanceCode, kActingCode})
    if (Level(ValueOf(art)) > 0) choices_.Add(art);
  choices_.Add(Level(mp::kAnalysis) > 0 ? kAnalyseCode : kObserveCode);
  if (!talk_disabled) {
    choices_.Add(kTalkCode);
    if (Level(mp::kSpokenSpells) > 4) choices_.Add(kNegotiateCode);
  }
  // Widened to 64 bits so that tripling cannot overflow. Against an enemy's 100 she needs 300, and
  // then sparing takes the place of escaping; the two are never added together.
  const bool superior = int64_t{Param(mp::kFightingSpirit)} >= 3 * int64_t{Param(mp::kEnemyFightingSpirit)};
  choices_.Add(superior ? kSpareCode : kEscapeCode);
}

int32_t BtlMind::DecideByTrait(const TurnRecord& turns) {
  // Ranges from 1 to 100, so r <= 80 holds for 80 of the 100 values.
  const int r = plat::Rand() % 100 + 1;
  switch (trait_) {
    case 16:
    case 18: {
      const bool love = trait_ == 16;
      if (choices_.Has(kSpareCode))
        return Because(kSpareCode,
                       love ? "[愛情>=60]因為有「放過他」所以選擇了" : "[道德>=60]因為有「放過他」所以選擇了");
      if (CanTalk() && r <= 80)
        return Because(TalkChoice(), love ? "[愛情>=60]選擇「對話‧交涉」，有80%的成功率"
                                          : "[道德>=60]選擇「對話‧交涉」，有80%的成功率");
      // With the roll lost, talking leaves the list so that the random pick in Decide cannot bring
      // it back.
      RemoveTalk();
      if (!love) Reason("[道德>=60]「對話」、「交涉」從清單中消除了");
      return 0;
    }
    case 17: choices_.Remove(kSpareCode); return 0;
    case 19: {
      choices_.Remove(kSpareCode);
      const int limit = turns.before_last == kTalkCode ? 75 : 50;
      // Has(kFightBare) finds either fight code, because SameAction compares fights by class only.
      if (r <= limit && choices_.Has(kFightBare)) return Because(FightCode(), "[道德<-60]決定選擇「戰鬥‧戰鬥」");
      return 0;
    }
    case 20:
      if (CanTalk() && r <= 50) return Because(TalkChoice(), "[細心>=60]選擇「對話‧交涉」，有50%的成功率");
      // This trait returns a code on both paths, so Decide never reaches its fall-backs with it.
      return Because(kEscapeCode, "[細心>=60]選擇「逃跑」");
    case 21:
      choices_.Remove(kObserveCode);
      Reason("[細心<-60]將「觀察」從清單中消除了");
      return 0;
    case 23: {
      const int at = turns.parent_last ? choices_.Find(turns.parent_last) : -1;
      // Returns the list's entry instead of parent_last: if the parent ordered 0x10001 and the
      // list now holds 0x10000, the fight code for her present weapon is used.
      if (at >= 0) return Because(choices_.At(at), "[獨立<-60]剛剛親人有下指令，繼續使用");
      if (choices_.Has(kFightBare)) return Because(FightCode(), "[獨立<-60]剛剛親人沒有給予指令，選擇「戰鬥‧戰鬥」");
      return 0;
    }
    case 24: {
      Skill* s = nullptr;
      int art = 0, spell = 0;
      // Both values stay 0 without a skill object, which leads to the "nothing to choose" reason
      // below.
      if (m_.GetSkillObj(&s) == 0 && s) spell = s->ChooseArt(&art);
      switch (art) {
        case kSkillMagic:
          if (spell) return Because(0x20000 | spell, "[適應性>=60]選擇魔法技能");
          break;
        case mp::kMusic: return Because(kMusicCode, "[適應性>=60]選擇音樂技能");
        case mp::kDance: return Because(kDanceCode, "[適應性>=60]選擇舞蹈技能");
        case mp::kActing: return Because(kActingCode, "[適應性>=60]選擇演技技能");
        default: break;
      }
      Reason("[適應性>=60]沒有可選擇的技能及魔法");
      return 0;
    }
    case 26:
      if (!CanTalk()) return 0;
      if (r <= 50) return Because(TalkChoice(), "[社交>=60]選擇「對話‧交涉」，有50%的成功率");
      RemoveTalk();
      Reason("[社交>=60]將「對話‧交涉」消除");
      return 0;
    case 27:
      RemoveTalk();
      Reason("[社交<-60]將「對話‧交涉」消除");
      return 0;
    default: return 0;
  }
}

int32_t BtlMind::DecideFirstTurn() {
  static constexpr int kSkills[] = {mp::kSwordplay, mp::kFighting, mp::kMagic,        mp::kMusic,
                                    mp::kDance,     mp::kActing,   mp::kSpokenSpells, mp::kAnalysis};
  int best[std::size(kSkills)];
  int n = 0, top = 1;
  for (int code : kSkills) {
    const int level = Level(code);
    if (level < top) continue;
    // A higher level discards those gathered so far: levels 3, 3, 5 leave only the last. As top
    // starts at 1, skills at level 0 never enter and n can stay 0.
    if (level > top) top = level, n = 0;
    best[n++] = code;
  }
  char line[64];
  std::snprintf(line, sizeof line, "%s%d", plat::Utf8ToBig5("[第一回合]可使用的技能數=").c_str(), n);
  Append(line);
  if (n == 0) {
    if (plat::Rand() % 2 == 1) return Because(kObserveCode, "[第一回合]因為沒有技能，以1/2的機率會選擇「觀察」");
    return Because(FightCode(), "[第一回合]因為沒有技能，以1/2的機率會選擇「戰鬥‧戰鬥」");
  }
  switch (best[plat::Rand() % n]) {
    case mp::kMagic: {
      const int32_t spell = choices_.LastOfFirstSpells();
      // Magic can be her best skill while the list holds no spell; she then fights.
      return spell ? spell : FightCode();
    }
    case mp::kSpokenSpells: return TalkChoice();
    case mp::kAnalysis: return kAnalyseCode;
    case mp::kMusic: return kMusicCode;
    case mp::kDance: return kDanceCode;
    case mp::kActing: return kActingCode;
    default: return FightCode();
  }
}

int32_t BtlMind::DecideLaterTurn() {
  const int32_t spell = choices_.LastOfFirstSpells();
  if (!spell) {
    Reason("[第二回合以後]沒有可使用的魔法");
    return Because(FightCode(), "[第二回合以後]選擇「戰鬥‧戰鬥」");
  }
  const int h = Param(mp::kHp) / 100, mp = Param(mp::kMp) / 100;
  // Both are above 0 here in play; a daughter with neither fights.
  if (h + mp <= 0) return Because(FightCode(), "[第二回合以後]選擇「戰鬥‧戰鬥」");
  // Weighs fighting against magic by HP and MP in hundreds: HP 3000 and MP 1000 give r from 1 to
  // 40, and 1 to 30 means a fight.
  const int r = plat::Rand() % (h + mp) + 1;
  if (r <= h) return Because(FightCode(), "[第二回合以後]選擇「戰鬥‧戰鬥」");
  return spell;
}

int32_t BtlMind::Decide(int auto_turn, bool talk_disabled, const TurnRecord& turns, int spot) {
  PickTrait();
  BuildChoices(talk_disabled);
  // Zero can stand for "undecided" because each action code carries a class of at least 1 in its
  // high bits.
  if (const int32_t code = DecideByTrait(turns)) return code;
  if (!m_.KnowsEnemy(spot)) {
    Reason("‧因為沒有了解敵人的特性，從道具中隨機選取");
    // Draws from the list as the trait's rule left it, so removed actions cannot come up.
    return choices_.Count() ? choices_.At(plat::Rand() % choices_.Count()) : FightCode();
  }
  if (Param(mp::kHp) <= 1000 || Param(mp::kFightingSpirit) <= 0)
    return Because(choices_.Has(kSpareCode) ? kSpareCode : kEscapeCode,
                   "‧女兒的HP<=10or戰意=0變成0，因此選擇了「逃跑‧放過他」");
  // Four fifths of her attack less the enemy's defence must exceed its HP: attack 5000 against
  // defence 1000 leaves 3000, enough for HP 2999 but not 3000.
  if (int64_t{Param(mp::kAttack)} * 8 / 10 - Param(mp::kEnemyDefence) > Param(mp::kEnemyHp))
    return Because(FightCode(), "‧因為可以用物理攻擊一擊擊倒，因此選擇了「戰鬥‧戰鬥」");
  return auto_turn == 1 ? DecideFirstTurn() : DecideLaterTurn();
}

}  // namespace btl
