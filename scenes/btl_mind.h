// BtlMind: how the daughter chooses her action in a battle left to her: the personality trait of the
// battle, the list of actions open to her, the trait's rule and the fall-back rules of the first and
// the later turns, each reason written to a log. Action codes hold the class in the high 16 bits.
#pragma once
#include <array>
#include <cstdint>
#include <string>

class Musume;

namespace btl {

// Action classes and the codes of the fixed actions.
enum ActionClass : int {
  kFight = 1,
  kMagic = 2,
  kArt = 3,
  kItem = 4,
  kObserve = 5,
  kTalk = 6,
  kEscape = 8,
  kSpent = 9
};
constexpr int32_t kFightArmed = 0x10001, kFightBare = 0x10000;
constexpr int32_t kObserveCode = 0x50001, kAnalyseCode = 0x50002;
constexpr int32_t kTalkCode = 0x60001, kNegotiateCode = 0x60002;
constexpr int32_t kEscapeCode = 0x80001, kSpareCode = 0x80002;
constexpr int32_t kMusicCode = 0x30A07, kDanceCode = 0x30A08, kActingCode = 0x30A09;
constexpr int kNoTrait = 0xFFFF, kPlainTrait = 1;

constexpr int ClassOf(int32_t code) { return code >> 16; }
constexpr int ValueOf(int32_t code) { return code & 0xFFFF; }
// Two fight codes are the same action whatever their value; other codes must match whole.
constexpr bool SameAction(int32_t a, int32_t b) { return ClassOf(a) == kFight ? ClassOf(b) == kFight : a == b; }

// The fight's value for the daughter's weapon: 0 with a 31xx weapon (but 3120 and 3121), else 1.
int FightValue(const Musume& m);

// Up to 32 action codes in the order they were added.
class ChoiceList {
 public:
  static constexpr int kMax = 32;
  void Clear() { count_ = 0; }
  void Add(int32_t code);
  // The first entry that is the same action as `code`, or -1.
  int Find(int32_t code) const;
  bool Has(int32_t code) const { return Find(code) >= 0; }
  // Removes every entry that is the same action as `code`.
  void Remove(int32_t code);
  int Count() const { return count_; }
  int32_t At(int i) const { return i >= 0 && i < count_ ? codes_[static_cast<size_t>(i)] : 0; }
  // The last spell of the first run of spells, or 0 when the list holds none.
  int32_t LastOfFirstSpells() const;

 private:
  std::array<int32_t, kMax> codes_{};
  int count_ = 0;
};

// The commands of the last turns (only those the parent chose are recorded).
struct TurnRecord {
  int32_t last = 0;         // the last turn's command
  int32_t now = 0;          // this turn's command
  int32_t before_last = 0;  // the command of the turn before the last
  int32_t parent_last = 0;  // the parent's last command
};

class BtlMind {
 public:
  static constexpr size_t kLogSize = 1024;

  explicit BtlMind(Musume& m) : m_(m) {}

  // The trait for this battle, drawn once from her personality (1 when none applies).
  int PickTrait();
  // The actions open to her now.
  void BuildChoices(bool talk_disabled);
  // The trait's rule over the list (which it may shorten); 0 when it decides nothing.
  int32_t DecideByTrait(const TurnRecord& turns);
  int32_t DecideFirstTurn();
  int32_t DecideLaterTurn();
  // The whole choice of an auto turn: trait, list, the trait's rule, then the fall-backs. `spot` is the
  // adventure's current event (-1 without an adventure), `auto_turn` the count of auto turns so far.
  int32_t Decide(int auto_turn, bool talk_disabled, const TurnRecord& turns, int spot);

  int Trait() const { return trait_; }
  void SetTrait(int trait) { trait_ = trait; }
  const ChoiceList& Choices() const { return choices_; }
  ChoiceList& Choices() { return choices_; }
  // The reasons written since the last clear (Big5, a line each).
  const std::string& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

 private:
  int Param(int code) const;
  int Level(int code) const;
  // Negotiate when the list holds it, else talk.
  int32_t TalkChoice() const;
  bool CanTalk() const { return choices_.Has(kTalkCode) || choices_.Has(kNegotiateCode); }
  void RemoveTalk() {
    choices_.Remove(kTalkCode);
    choices_.Remove(kNegotiateCode);
  }
  int32_t FightCode() const;
  // Appends a reason (a UTF-8 literal) and its line feed, kept within the log's size.
  void Reason(const char* utf8);
  void Append(const std::string& big5);
  int32_t Because(int32_t code, const char* utf8) {
    Reason(utf8);
    return code;
  }

  Musume& m_;
  int trait_ = kNoTrait;
  ChoiceList choices_;
  std::string log_;
};

}  // namespace btl
