// The daughter's friends (Tomodachi: friendship and love with an affection threshold, a love block,
// 64 flags, 128 values, profile lines and notes for the friend window) and the princes (Ouji), with
// the fixed tables they are made from and their save records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/flag_array.h"
#include "model/profile.h"

// One row of the friends' table; texts are UTF-8 and null when missing.
struct FriendRow {
  int id;  // 0 ends the table
  const char* family;
  const char* given;
  int sex;  // 0 male, 1 female
  int month, day;
  int base_age;
  int blood;
  int threshold;         // 999: never reached
  int cooldown;          // 999: never
  const char* texts[6];  // profile lines A and B, notes N1-N4
};
// The 14 friends in table order, followed by a row with id 0.
const FriendRow* FriendTable();

struct PrinceRow {
  int id;  // 0 ends the table
  const char* family;
  const char* given;
};
const PrinceRow* PrinceTable();

class Tomodachi : public Profile {
 public:
  static constexpr int kFlags = 64;
  static constexpr int kValues = 128;
  static constexpr int kTextField = 52;  // bytes of a profile line or note, padded with blanks
  static constexpr size_t kSaveSize = 656;

  // Flags and values with a fixed meaning; the scripts own the others.
  enum Flag { kLover = 1, kPromised = 2, kQuarrel = 3, kJealous = 14, kAffection = 15, kMet = 27 };
  enum Value {
    kCloseness = 3,
    kNoticedWeek = 14,   // x100
    kRival = 15,         // id x100, 0 none
    kJealousLeft = 17,   // x100
    kCandidate = 18,     // id x100
    kCooldownLeft = 19,  // x100
    kCandidateIsLover = 20,
  };

  Tomodachi();
  // A friend made from its table row.
  explicit Tomodachi(const FriendRow& row);

  int SetYujo(int value) override;
  int SetLove(int value) override;
  int AddYujo(int d);
  int AddLove(int d);
  int TickLoveBlock();
  int SetLoveBlock(int n) {
    love_block_ = n;
    return 0;
  }
  int GetLoveBlock() const { return love_block_; }
  int Hello() { return flags_.Set(kMet); }
  int IsMet() const { return flags_.Get(kMet) ? 1 : 0; }
  int SetLf();
  int ClearLf() { return flags_.Reset(kLover); }
  int GetLf() const { return flags_.Get(kLover) ? 1 : 0; }
  int GetFlags(FlagArray** out) {
    if (out) *out = &flags_;
    return 0;
  }
  const FlagArray& Flags() const { return flags_; }
  int SetParam(int i, int v) { return values_.Set(i, v); }
  int GetParam(int i, int* out) const;
  // A value, 0 when out of range.
  int Value(int i) const;
  int GetThreshold() const { return threshold_; }
  int GetCooldown() const { return cooldown_; }
  int GetAffection() const;
  int BreakUp();
  int Reset();
  // Profile line, note and relation word for the friend window (Big5).
  int GetProfileText(char* buffer, size_t cap) const;

  int Save(ByteWriter& w) const;
  // Reads the record; more than 64 flags or 128 values, or a short record, refuse the load (0xffff,
  // stream failed, nothing changed).
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  const std::string& Text(int i) const { return texts_[i]; }

  std::string texts_[7];  // lines A and B, an empty slot, notes N1-N4 (Big5, padded)
  FlagArray flags_;
  ParamArray values_;
  int32_t love_block_ = 0;
  int32_t threshold_ = 100;
  int32_t cooldown_ = 8;
};

class Ouji : public Profile {
 public:
  Ouji() = default;
  explicit Ouji(const PrinceRow& row);
  int Reset();
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
};
