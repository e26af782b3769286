// CharaMan: every character of a play-through (the daughter, the parent, 14 friends, 2 princes) and
// the snapshot of the daughter's values at the start of a period; questions over all friends, their
// weekly jealousy bookkeeping, the new-game reset and the characters save block. One instance,
// reached through cCharaMan; it keeps the daughter and the parent behind cMusume and cOya.
#pragma once
#include <array>
#include <cstdint>

#include "model/musume.h"
#include "model/oya.h"
#include "model/tomodachi.h"

// The daughter's values remembered at the start of a period, for the month-end report.
class ParamSnapshot {
 public:
  static constexpr int kParams = 18;  // 17 listed, the last slot stays 0
  static constexpr int kSkills = 16;  // 14 listed, the last two stay 0
  static constexpr size_t kSaveSize = 140;

  int Take();
  // Current and stored value of a listed parameter; 0x40000000 for a code not in the list.
  int GetParam(int code, int* current, int* stored) const;
  int GetMoney(int* current, int* stored) const;
  // A code not in the list returns 0 and leaves the outputs.
  int GetSkill(int code, int* current, int* stored) const;
  void Clear() { *this = ParamSnapshot(); }

  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  int32_t params_[kParams] = {};
  int32_t money_ = 0;
  int32_t skills_[kSkills] = {};
};

// The characters and their save block: the daughter, the parent, the friends and princes in table
// order, the snapshot. A value type, so that a load can be read into a copy and taken whole.
struct Characters {
  static constexpr int kFriends = 14;
  static constexpr int kPrinces = 2;

  Characters();

  Musume daughter;
  Oya parent;
  std::array<Tomodachi, kFriends> friends;
  std::array<Ouji, kPrinces> princes;
  ParamSnapshot snapshot;

  int Save(ByteWriter& w) const;
  // All or nothing: a short or refused block, or a friend's or prince's record with another id than
  // its row's, leaves every character as it was (0xffff, stream failed).
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);
};

class CharaMan {
 public:
  CharaMan();
  ~CharaMan();
  CharaMan(const CharaMan&) = delete;
  CharaMan& operator=(const CharaMan&) = delete;

  int GetFriend(int id, Tomodachi** out);
  int GetOuji(int id, Ouji** out);
  int GetSnapshot(ParamSnapshot** out) {
    if (out) *out = &set_.snapshot;
    return 0;
  }
  int GetYujo(int id, int* out);
  int SetYujo(int id, int value);
  int GetLove(int id, int* out);
  int SetLove(int id, int value);
  int GetMaxYujoFriend();
  int GetMinYujoFriend();
  int GetMaxLoveFriend();
  int GetMinLoveFriend();
  int CalcPopularity();
  int GetFriendByBirthday(int month, int day, int* out);
  int GetBirthdayFriends(int* today, int* tomorrow, int* yesterday);
  int ChooseFriendPartner(int id, int* out);
  int CountBoyfriends();
  int CountJealousFriends();
  // The friends' weekly bookkeeping (love blocks, jealousy, rivals) and work cell 420.
  int MonthlyUpdate();
  // A new game: the parent, friends and princes, and whatever of an earlier play-through the
  // daughter's setup keeps; the snapshot is cleared too.
  int Reset();
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);

  Musume& Daughter() { return set_.daughter; }
  Oya& Parent() { return set_.parent; }
  const Characters& Set() const { return set_; }

 private:
  Tomodachi* Friend(int id);
  // The met friend with the highest (sign 1) or lowest (-1) value; ties go to the later friend.
  int Extreme(bool love, int sign);

  Characters set_;
};

extern CharaMan* cCharaMan;
