// Profile: the character base every person of the game model derives from (ids, names of at most 14
// Big5 bytes, birthday and zodiac sign, blood type, sex, age, friendship, love, money, savings), the
// character status codes, and the 68-byte Profile record of the save blocks.
#pragma once
#include <cstddef>
#include <cstdint>

class ByteReader;
class ByteWriter;

// Status codes of the character classes.
constexpr int kCharaNotFound = 0x40000000;
constexpr int kCharaNameTooLong = 0x40000001;
constexpr int kCharaOutOfRange = 0x40000002;
constexpr int kCharaNoOutput = 0x40000003;

constexpr int kNameMax = 14;           // bytes of a family or given name
constexpr size_t kProfileRecord = 68;  // bytes of the saved record

class Profile {
 public:
  Profile() = default;
  virtual ~Profile() = default;
  Profile(const Profile&) = default;
  Profile& operator=(const Profile&) = default;

  // The two replaceable slots: friendship and love toward the daughter, clamped to -50..100.
  virtual int SetYujo(int value);
  virtual int SetLove(int value);

  int SetId(int id) {
    id_ = id;
    return 0;
  }
  int GetId() const { return id_; }
  int SetBaseAge(int age) {
    base_age_ = static_cast<int16_t>(age);
    return 0;
  }
  int GetBaseAge() const { return base_age_; }
  int SetFamilyName(const char* text);
  int SetGivenName(const char* text);
  // Copy the name into a buffer of at least 15 bytes.
  int GetFamilyName(char* buffer) const;
  int GetGivenName(char* buffer) const;
  const char* FamilyName() const { return family_; }
  const char* GivenName() const { return given_; }
  int SetBirthday(int month, int day);
  int GetBirthday(int* month, int* day) const;
  int IsBirthday(int month, int day) const { return month == birth_month_ && day == birth_day_ ? 1 : 0; }
  int GetSeiza(int* out) const;
  int GetSeizaName(char* buffer) const;
  int SetBlood(int type);
  int GetBlood(int* out) const;
  // Buffer of at least 5 bytes.
  int GetBloodName(char* buffer) const;
  int SetSex(int sex);
  int GetSex(int* out) const;
  int GetYujo(int* out) const;
  int GetLove(int* out) const;
  int GetAge(int* out) const;
  int SetMoney(int value) {
    money_ = value;
    return 0;
  }
  int GetMoney(int* out) const;
  int SetSavings(int value) {
    savings_ = value < 0 ? 0 : value;
    return 0;
  }
  int GetSavings(int* out) const;

  // The sign of a birthday (0 for a month outside 1-12).
  static int CalcSeiza(int month, int day);
  // The name of a sign 1-12 (Big5), null otherwise.
  static const char* SeizaName(int sign);

  int Save(ByteWriter& w) const;
  // Reads the record; names longer than 14 bytes keep the current ones, the other fields are taken as
  // they stand. A short record refuses the load (0xffff, stream failed) and changes nothing.
  int Load(ByteReader& r);
  // The record's fields in their saved order, for both directions (see core/save_transfer.h).
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 protected:
  static constexpr size_t kNameField = 16;  // saved bytes of each name
  // The profile part of a derived character, for its own save block.
  Profile& ProfilePart() { return *this; }
  const Profile& ProfilePart() const { return *this; }

  int32_t id_ = -1;
  char family_[kNameMax + 1] = {};
  char given_[kNameMax + 1] = {};
  int16_t birth_month_ = 1;
  int16_t birth_day_ = 1;
  int16_t seiza_ = 10;
  int16_t blood_ = 1;
  int16_t sex_ = 0;
  int16_t base_age_ = 10;
  int32_t yujo_ = 0;
  int32_t love_ = 0;
  int32_t reserved_ = 0;
  int32_t money_ = 0;
  int32_t savings_ = 0;
};
