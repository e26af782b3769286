// Skill: levels and experience, titles, and the spells of the daughter's sign.
#include "model/skill.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "platform/random.h"

namespace {

// A positive value, so callers must compare results with 0 and not test for a negative number.
constexpr int kFail = 0xffff;

// The level is both the magic skill level a spell needs and the base of its cost.
struct SignSpell {
  int16_t code;
  int16_t level;
};
// Row sign - 1 holds the four spells of a sign. Levels rise within each row, and Set and ChooseArt
// depend on that: the last usable spell is the one with the highest level.
constexpr SignSpell kMagicTable[12][4] = {
    {{0x4D0A, 1}, {0x4D0B, 3}, {0x4D0C, 6}, {0x4D0D, 8}}, {{0x4D14, 1}, {0x4D15, 3}, {0x4D16, 6}, {0x4D18, 8}},
    {{0x4D1E, 1}, {0x4D1F, 3}, {0x4D20, 6}, {0x4D22, 8}}, {{0x4D28, 1}, {0x4D29, 3}, {0x4D2A, 6}, {0x4D2B, 8}},
    {{0x4D0A, 1}, {0x4D0C, 3}, {0x4D0B, 6}, {0x4D0D, 9}}, {{0x4D14, 1}, {0x4D16, 3}, {0x4D15, 6}, {0x4D17, 9}},
    {{0x4D1E, 1}, {0x4D20, 3}, {0x4D1F, 6}, {0x4D21, 8}}, {{0x4D28, 1}, {0x4D29, 4}, {0x4D2A, 6}, {0x4D2B, 9}},
    {{0x4D0A, 1}, {0x4D0C, 4}, {0x4D0B, 7}, {0x4D0D, 9}}, {{0x4D14, 1}, {0x4D15, 4}, {0x4D17, 7}, {0x4D18, 9}},
    {{0x4D1E, 1}, {0x4D1F, 4}, {0x4D21, 7}, {0x4D22, 9}}, {{0x4D29, 1}, {0x4D28, 3}, {0x4D2B, 7}, {0x4D2A, 9}},
};

// The high half of kind is the class that KindClass extracts. The table ends with a row of code 0,
// which stops FindSpell.
struct SpellRow {
  int code;
  int kind;
  const char* name;
};
constexpr SpellRow kSpellTable[] = {
    {0x4D0A, 0x11, "火炎弓箭"},
    {0x4D0B, 0x31, "憤怒之炎"},
    {0x4D0C, 0x12, "火焰暴風"},
    {0x4D0D, 0x13, "大爆炸"},
    {0x4D14, 0x11, "小石頭"},
    {0x4D15, 0x12, "岩石彈"},
    {0x4D16, 0x31, "大地之盾"},
    {0x4D17, 0x21, "大地的束縛"},
    {0x4D18, 0x13, "岩石瀑布"},
    {0x4D1E, 0x11, "真空刃"},
    {0x4D1F, 0x12, "龍卷之牙"},
    {0x4D20, 0x21, "風的安眠曲"},
    {0x4D21, 0x43, "風的治癒之手"},
    {0x4D22, 0x13, "天之怒"},
    {0x4D28, 0x11, "水槍"},
    {0x4D29, 0x41, "治癒的露滴"},
    {0x4D2A, 0x12, "冰的子彈"},
    {0x4D2B, 0x41, "再生之海"},
    {0, 0, nullptr},
};

struct TitleRow {
  int code;
  const char* titles[3];  // levels 3-6, 7-9, 10
};
// The texts are printf formats, and some take the daughter's given name through %s. Rows are found
// by code, so their order is free.
constexpr TitleRow kSkillTitleTable[14] = {
    {0xA01, {"可愛劍士", "紅薔薇的劍士", "劍聖"}},         {0xA02, {"格鬥少女", "格鬥冠軍", "地上最強的女人"}},
    {0xA03, {"游泳少女", "飛魚%s", "人類魚雷"}},           {0xA04, {"魔法少女%s", "魔導師%s", "魔法公主"}},
    {0xA05, {"言靈使者", "言靈的創造者", "言靈的支配者"}}, {0xA06, {"街道博士", "博學少女", "理學的女神"}},
    {0xA07, {"可愛音樂家", "音樂天才", "天使的旋律"}},     {0xA08, {"可愛舞者", "舞姬%s", "天女之舞"}},
    {0xA09, {"演劇少女", "舞台之星", "奇蹟的名演員"}},     {0xA0A, {"很會畫圖", "新進畫家", "奇蹟的天才畫家"}},
    {0xA0C, {"很會打扮", "流行領袖", "媚惑女神"}},         {0xA0B, {"可愛廚師", "烹飪鐵人", "究極的廚師"}},
    {0xA0D, {"御宅少女", "御宅之星", "御宅皇后"}},         {0xA0E, {"小小商人", "領導級店員", "商業女神"}},
};

const SpellRow* FindSpell(int code) {
  for (const SpellRow* r = kSpellTable; r->code; ++r)
    if (r->code == code) return r;
  return nullptr;
}

// Masks off the low digit, so 0x11, 0x12 and 0x13 all give 0x10 while 0x31 gives 0x30. An unknown
// spell gives 0, which matches no class in the table.
int KindClass(int spell) {
  const SpellRow* r = FindSpell(spell);
  return r ? (r->kind & 0xF0) : 0;
}

void CopyText(char* buffer, size_t cap, const char* text) {
  if (!buffer || cap == 0) return;
  std::snprintf(buffer, cap, "%s", text ? text : "");
}

// Level x 10000 + experience, saturated: a loaded entry may hold any experience.
int ValueOf(const SkillEntry& e) {
  // Level 3 with 250 experience gives 30250. The 64-bit product is clamped before the cast, so
  // extreme loaded values cannot wrap round.
  return static_cast<int>(std::clamp<int64_t>(int64_t{e.level} * 10000 + e.exp, INT32_MIN, INT32_MAX));
}

}  // namespace

// Code 0 marks a free entry and is never found, so asking for skill 0 does not return an empty
// place.
SkillEntry* Skill::Find(int code) {
  for (SkillEntry& e : entries_)
    if (e.code != 0 && e.code == code) return &e;
  return nullptr;
}

const SkillEntry* Skill::Find(int code) const { return const_cast<Skill*>(this)->Find(code); }

int Skill::Level(int code) const {
  const SkillEntry* e = Find(code);
  return e ? e->level : 0;
}

int Skill::Get(int code, int* level, int* exp) const {
  const SkillEntry* e = Find(code);
  if (level) *level = e ? e->level : 0;
  if (exp) *exp = e ? e->exp : 0;
  return e ? 0 : kFail;
}

int Skill::GetValue(int code, int* value) const {
  const SkillEntry* e = Find(code);
  if (value) *value = e ? ValueOf(*e) : 0;
  return e ? 0 : kFail;
}

// Updates the skill's entry or takes the first free one. With all 14 taken it fails before
// anything has changed.
int Skill::Set(int code, int level, int exp) {
  SkillEntry* e = Find(code);
  if (!e) {
    for (SkillEntry& f : entries_)
      if (f.code == 0) {
        e = &f;
        break;
      }
    if (!e) return kFail;
  }
  int before = 0;
  int usable_before[4];
  // Must run before the entry is written, because GetUsableMagic reads the magic level from that
  // same entry.
  if (code == kSkillMagic)
    before = GetUsableMagic(usable_before);
  else
    before = e->code == code ? e->level : 0;
  e->code = code;
  e->level = static_cast<int16_t>(level);
  e->exp = exp;
  // Without a calendar the week is 0, which ChooseArt reads as "never risen".
  const int week = cCalendar ? cCalendar->GetWeekCount() : 0;
  if (code == kSkillMagic) {
    int usable[4];
    const int n = GetUsableMagic(usable);
    // Magic is stamped by spells gained, not by level. For sign 1, reaching level 6 adds 0x4D0C of
    // class 0x10 and sets the week, provided MP covers the spell; reaching level 3 adds 0x4D0B of
    // class 0x30 and does not. n is at least 1 here because it exceeds before.
    if (n > before && KindClass(usable[n - 1]) == 0x10) e->week = static_cast<int16_t>(week);
  } else if (level > before) {
    e->week = static_cast<int16_t>(week);
  }
  return 0;
}

int Skill::GetTitle(char* buffer, size_t cap, SkillEntry* best) const {
  if (buffer && cap) buffer[0] = '\0';
  const SkillEntry* b = nullptr;
  for (const SkillEntry& e : entries_) {
    if (e.code == 0) continue;
    // Compares level first, then experience, and gives a full tie to the lower code, so the result
    // does not depend on the entry order.
    if (!b || e.level > b->level || (e.level == b->level && e.exp > b->exp) ||
        (e.level == b->level && e.exp == b->exp && e.code < b->code))
      b = &e;
  }
  // Filled before the level test, so the caller gets the best entry even when the skill is too low
  // to earn a title.
  if (best) *best = b ? *b : SkillEntry{};
  if (!b || b->level < 3) return kFail;
  const int column = b->level >= 10 ? 2 : b->level >= 7 ? 1 : 0;
  for (const TitleRow& row : kSkillTitleTable) {
    if (row.code != b->code) continue;
    const char* name = owner_ ? owner_->GivenName() : "";
    // The table text itself is the format. Titles without %s simply ignore the name argument.
    if (buffer && cap) std::snprintf(buffer, cap, B5(row.titles[column]), name);
    return 0;
  }
  return kFail;
}

// Compares the combined value, unlike GetTitle: level 2 with 12000 experience (32000) beats level
// 3 with none (30000). Ties go to the higher code at both ends, and a single skill is both best
// and worst.
int Skill::GetBestWorst(int* best, int* worst) const {
  const SkillEntry *hi = nullptr, *lo = nullptr;
  auto value = [](const SkillEntry* e) { return ValueOf(*e); };
  for (const SkillEntry& e : entries_) {
    if (e.code == 0) continue;
    if (!hi || value(&e) > value(hi) || (value(&e) == value(hi) && e.code > hi->code)) hi = &e;
    if (!lo || value(&e) < value(lo) || (value(&e) == value(lo) && e.code > lo->code)) lo = &e;
  }
  if (best) *best = hi ? hi->code : 0;
  if (worst) *worst = lo ? lo->code : 0;
  return 0;
}

int Skill::ChooseArt(int* code) const {
  const SkillEntry* tied[4];
  int n = 0, latest = 0;
  for (const SkillEntry& e : entries_) {
    if (e.code != 0xA04 && e.code != 0xA07 && e.code != 0xA08 && e.code != 0xA09) continue;
    if (e.week <= 0) continue;
    // A later week throws away the ties collected so far, so only skills that rose in the latest
    // week remain. Weeks of 0 or less were passed over above.
    if (e.week > latest) latest = e.week, n = 0;
    if (e.week == latest && n < 4) tied[n++] = &e;
  }
  // One draw picks among ties; a single latest skill draws nothing.
  if (n > 0 && code) *code = tied[n > 1 ? plat::Rand() % n : 0]->code;
  // When no skill has a week, *code still holds what the caller put there and is read here, so the
  // caller must set it first.
  if (!code || *code != kSkillMagic) return 0;
  int usable[4];
  // Walks down from the highest level to the first spell of class 0x10. With 0x4D0A and 0x4D0B
  // usable it passes over 0x4D0B (0x31) and returns 0x4D0A.
  for (int i = GetUsableMagic(usable) - 1; i >= 0; --i)
    if (KindClass(usable[i]) == 0x10) return usable[i];
  return 0;
}

int Skill::Sign() const {
  int sign = 0;
  if (owner_) owner_->GetSeiza(&sign);
  return sign >= 1 && sign <= 12 ? sign : 0;  // a sign loaded out of range knows no spells
}

// A result of 0 or more also proves that Sign() is not 0, so callers may then index the table with
// Sign() - 1.
int Skill::SignSlot(int spell) const {
  const int sign = Sign();
  if (!sign) return -1;
  for (int i = 0; i < 4; ++i)
    if (kMagicTable[sign - 1][i].code == spell) return i;
  return -1;
}

// The first spell can speak for the whole row because a sign's four spells share one element:
// 0x4D1E is 30 above 0x4D00, and 30 / 10 gives 3.
int Skill::GetMagicElement() const {
  const int sign = Sign();
  return sign ? SpellElement(kMagicTable[sign - 1][0].code) : 0;
}

// Asks only about sign and level; MP plays no part, unlike in Usable.
int Skill::HaveMagic(int spell) const {
  if ((spell >> 8) != 0x4D) {
    ReportMessage(B5("Skill::HaveMagic"), FormatMessage(B5("無效的魔法編號(%04Xh)被指定了"), spell));
    return 0;
  }
  const int slot = SignSlot(spell);
  return slot >= 0 && Level(kSkillMagic) >= kMagicTable[Sign() - 1][slot].level ? 1 : 0;
}

int Skill::GetMagicCostRaw(int spell, int* cost) const {
  const int slot = SignSlot(spell);
  if (slot < 0 || Level(kSkillMagic) < kMagicTable[Sign() - 1][slot].level) {
    if (cost) *cost = 0;
    return kFail;
  }
  if (cost) *cost = kMagicTable[Sign() - 1][slot].level;
  return 0;
}

// The raw cost times ten: a level 8 spell costs 80, or 0 while item 3311 is equipped. Failure also
// stores 0, so only the return value tells a free spell from an unavailable one.
int Skill::GetMagicCost(int spell, int* cost) const {
  int level = 0;
  if (GetMagicCostRaw(spell, &level) != 0) {
    if (cost) *cost = 0;
    return kFail;
  }
  const bool free_magic = owner_ && owner_->IsEquipped(3311);
  if (cost) *cost = free_magic ? 0 : level * 10;
  return 0;
}

int Skill::Usable(int* list, bool afford) const {
  const int sign = Sign();
  if (!sign) return 0;
  int mp = 0;
  // The local mp does not hide the namespace in mp::kMp, because a name before :: is looked up
  // only among namespaces and types.
  if (owner_) owner_->GetParamValue(mp::kMp, &mp, nullptr, nullptr);
  const int magic = Level(kSkillMagic);
  int n = 0;
  for (const SignSpell& s : kMagicTable[sign - 1]) {
    if (magic < s.level) continue;
    if (afford) {
      int cost = 0;
      GetMagicCost(s.code, &cost);
      // The integer division rounds down: a cost of 30 needs 3000 MP, and 2999 gives 29 and is
      // refused.
      if (mp / 100 < cost) continue;
    }
    if (list) list[n] = s.code;
    ++n;
  }
  return n;
}

int Skill::GetUsableMagic(int* list) const { return Usable(list, true); }

// Filters by the cost really paid but lists the raw cost times ten. With item 3311 equipped, a
// listed cost can therefore exceed what her MP would cover.
int Skill::GetMagicList(int* codes, int* costs) const {
  int list[4];
  const int n = Usable(list, true);
  for (int i = 0; i < n; ++i) {
    if (codes) codes[i] = list[i];
    if (costs) {
      int raw = 0;
      GetMagicCostRaw(list[i], &raw);
      costs[i] = raw * 10;
    }
  }
  return n;
}

// Looks in the full spell table, whatever the daughter's sign or level. An unknown code empties
// the name but leaves *kind as it was.
int Skill::FindMagic(int spell, int* kind, char* name, size_t cap) const {
  const SpellRow* r = FindSpell(spell);
  CopyText(name, cap, r ? B5(r->name) : "");
  if (!r) return kFail;
  if (kind) *kind = r->kind;
  return 0;
}

// Each entry takes 4 + 2 + 2 + 4 = 12 bytes, and 14 entries make the 168 of kSaveSize. The order
// of the calls is the save format.
template <class Self, class IO>
int Skill::Transfer(Self& s, IO& io) {
  for (auto& e : s.entries_) {
    io.Field(e.code);
    io.Field(e.level);
    io.Field(e.week);
    io.Field(e.exp);
  }
  return io.Ok() ? 0 : kFail;
}

int Skill::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

// Doubtful codes give one message however many there are, and the load still succeeds.
int Skill::Load(ByteReader& r) {
  if (LoadBlock(*this, r, kFail) != 0) return kFail;
  bool bad = false;
  for (const SkillEntry& e : entries_)
    if (e.code != 0 && (e.code < 0xA00 || e.code > 0xA63)) bad = true;
  if (bad) ReportMessage(B5("Skill::Load"), B5("讀取的資料有問題"));
  return 0;
}
