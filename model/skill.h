// Skill: the daughter's fourteen skills (level, week of the last rise, experience), her skill titles,
// and the spells of her zodiac sign with their costs, names and kinds; the 168-byte save block.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;
class Musume;

constexpr int kSkillMagic = 0xA04;

struct SkillEntry {
  int32_t code = 0;  // 0: a free entry
  int16_t level = 0;
  int16_t week = 0;  // the calendar's week count of the last rise
  int32_t exp = 0;
};

class Skill {
 public:
  static constexpr int kEntries = 14;
  static constexpr size_t kSaveSize = 168;

  Skill() = default;
  // Copies take the entries only: a skill record belongs to the daughter that holds it.
  Skill(const Skill& o) { std::copy(o.entries_, o.entries_ + kEntries, entries_); }
  Skill& operator=(const Skill& o) {
    std::copy(o.entries_, o.entries_ + kEntries, entries_);
    return *this;
  }

  // The daughter whose sign, MP, equipment and name the spell and title rules read.
  void SetOwner(const Musume* owner) { owner_ = owner; }

  int Get(int code, int* level, int* exp) const;
  int GetValue(int code, int* value) const;
  int Set(int code, int level, int exp);
  // The best skill's title (Big5, formatted with the daughter's given name) and its entry.
  int GetTitle(char* buffer, size_t cap, SkillEntry* best) const;
  int GetBestWorst(int* best, int* worst) const;
  int ChooseArt(int* code) const;
  int GetMagicElement() const;
  int HaveMagic(int spell) const;
  int GetMagicCost(int spell, int* cost) const;
  int GetMagicCostRaw(int spell, int* cost) const;
  // Up to four spell codes; returns the count.
  int GetUsableMagic(int* list) const;
  int GetMagicList(int* codes, int* costs) const;
  int FindMagic(int spell, int* kind, char* name, size_t cap) const;
  int GetMagicName(int spell, char* name, size_t cap) const { return FindMagic(spell, nullptr, name, cap); }
  // The level of a skill (0 when absent).
  int Level(int code) const;
  const SkillEntry& Entry(int i) const { return entries_[i]; }

  int Save(ByteWriter& w) const;
  // Reads the 14 entries; codes other than 0 and 0xA00-0xA63 are reported, and what was read stays.
  // A short block refuses the load and changes nothing.
  int Load(ByteReader& r);
  // The block's fields in their saved order, for both directions (see core/save_transfer.h).
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  int Sign() const;
  // The spell's row of the owner's sign (0-3), or -1.
  int SignSlot(int spell) const;
  int Usable(int* list, bool free_magic) const;
  SkillEntry* Find(int code);
  const SkillEntry* Find(int code) const;

  SkillEntry entries_[kEntries];
  const Musume* owner_ = nullptr;
};

// The element 1-4 of a spell code.
inline int SpellElement(int spell) { return (spell - 0x4D00) / 10; }
