// Profile: names, birthday and sign, blood type, age and the 68-byte save record.
#include "model/profile.h"

#include <algorithm>
#include <cstring>

#include "core/save_transfer.h"
#include "model/calendar.h"
#include "platform/big5.h"

namespace {

// Guards a character's basic data at its setters and derives the zodiac sign and age from it. The
// setters for names, birthday, blood type and sex refuse bad input with a status code and keep the
// old value, while friendship and love are clamped instead. SetBirthday stores the sign along with
// the date, and GetAge works from the calendar on each call. Transfer lists the saved fields once
// for both directions and passes loaded names through the same setters.
constexpr int kMonthLengthTable[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The length is tested before the field is cleared, so a name that is too long leaves the old one
// intact. Fourteen bytes still leave room for the terminator; null or empty text clears the name.
int SetName(char (&field)[kNameMax + 1], const char* text) {
  const size_t n = text ? std::strlen(text) : 0;
  if (n > kNameMax) return kCharaNameTooLong;
  std::memset(field, 0, sizeof field);
  if (n) std::memcpy(field, text, n);
  return 0;
}

int Clamp50(int v) { return std::clamp(v, -50, 100); }

}  // namespace

int Profile::SetYujo(int value) {
  yujo_ = Clamp50(value);
  return 0;
}

int Profile::SetLove(int value) {
  love_ = Clamp50(value);
  return 0;
}

int Profile::SetFamilyName(const char* text) { return SetName(family_, text); }
int Profile::SetGivenName(const char* text) { return SetName(given_, text); }

int Profile::GetFamilyName(char* buffer) const {
  if (!buffer) return kCharaNoOutput;
  // Copies all 15 bytes whatever the name's length, terminator included.
  std::memcpy(buffer, family_, sizeof family_);
  return 0;
}

int Profile::GetGivenName(char* buffer) const {
  if (!buffer) return kCharaNoOutput;
  std::memcpy(buffer, given_, sizeof given_);
  return 0;
}

int Profile::CalcSeiza(int month, int day) {
  static constexpr int kBoundary[12] = {20, 19, 21, 20, 21, 22, 23, 23, 23, 24, 22, 22};
  static constexpr int kSign[12] = {10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  if (month < 1 || month > 12) return 0;
  // The boundary is the first day of the sign that follows within the month. March 20 gives 12,
  // and March 21 gives 12 % 12 + 1 = 1, which closes the circle. The day itself is not
  // range-checked here.
  return day < kBoundary[month - 1] ? kSign[month - 1] : kSign[month - 1] % 12 + 1;
}

const char* Profile::SeizaName(int sign) {
  static const char* const kNames[12] = {"牡羊", "金牛", "雙子", "巨蟹", "獅子", "處女",
                                         "天秤", "天蠍", "射手", "魔羯", "水瓶", "雙魚"};
  return sign >= 1 && sign <= 12 ? B5(kNames[sign - 1]) : nullptr;
}

int Profile::SetBirthday(int month, int day) {
  // February has 28 days in the table, so a birthday on the 29th is refused.
  if (month < 1 || month > 12 || day < 1 || day > kMonthLengthTable[month - 1]) return kCharaOutOfRange;
  birth_month_ = static_cast<int16_t>(month);
  birth_day_ = static_cast<int16_t>(day);
  seiza_ = static_cast<int16_t>(CalcSeiza(month, day));
  return 0;
}

int Profile::GetBirthday(int* month, int* day) const {
  if (month) *month = birth_month_;
  if (day) *day = birth_day_;
  return 0;
}

int Profile::GetSeiza(int* out) const {
  if (!out) return kCharaNoOutput;
  *out = seiza_;
  return 0;
}

int Profile::GetSeizaName(char* buffer) const {
  if (!buffer) return kCharaNoOutput;
  // A sign loaded out of range is treated like sign 0: the buffer is left as it is.
  if (const char* name = SeizaName(seiza_)) std::strcpy(buffer, name);
  return 0;
}

int Profile::SetBlood(int type) {
  if (type < 0 || type > 3) return kCharaOutOfRange;
  blood_ = static_cast<int16_t>(type);
  return 0;
}

int Profile::GetBlood(int* out) const {
  if (!out) return kCharaNoOutput;
  *out = blood_;
  return 0;
}

int Profile::GetBloodName(char* buffer) const {
  if (!buffer) return kCharaNoOutput;
  const char* all = B5("ＯＡＢ");  // six bytes, two per letter
  // A blood type outside 0-3, possible after loading, leaves an empty string.
  buffer[0] = '\0';
  if (blood_ >= 0 && blood_ <= 2) {
    std::memcpy(buffer, all + 2 * blood_, 2);
    buffer[2] = '\0';
  } else if (blood_ == 3) {
    // Type 3 is the second and third letter together: four bytes from offset 2, plus the
    // terminator, hence the five-byte buffer.
    std::memcpy(buffer, all + 2, 4);
    buffer[4] = '\0';
  }
  return 0;
}

int Profile::SetSex(int sex) {
  if (sex != 0 && sex != 1) return kCharaOutOfRange;
  sex_ = static_cast<int16_t>(sex);
  return 0;
}

int Profile::GetSex(int* out) const {
  if (!out) return kCharaNoOutput;
  *out = sex_;
  return 0;
}

int Profile::GetYujo(int* out) const {
  if (!out) return kCharaNoOutput;
  *out = yujo_;
  return 0;
}

int Profile::GetLove(int* out) const {
  if (!out) return kCharaNoOutput;
  *out = love_;
  return 0;
}

int Profile::GetAge(int* out) const {
  if (!out) return kCharaNoOutput;
  // Without a calendar the date is that of a new game.
  int year = 2001, month = 4, day = 8;
  if (cCalendar) cCalendar->GetDate(&year, &month, &day);
  int64_t age = int64_t{base_age_} + (int64_t{year} - 2001);  // a loaded year may be any number
  // The base age is the age before the birthday in 2001. With base 10 on April 8, 2001, a birthday
  // on April 8 or earlier in the year gives 11, and one on April 9 gives 10.
  if (birth_month_ < month || (birth_month_ == month && day >= birth_day_)) ++age;
  *out = static_cast<int>(std::clamp<int64_t>(age, INT32_MIN, INT32_MAX));
  return 0;
}

int Profile::GetMoney(int* out) const {
  if (!out) return kCharaNoOutput;
  *out = money_;
  return 0;
}

int Profile::GetSavings(int* out) const {
  if (!out) return kCharaNoOutput;
  *out = savings_;
  return 0;
}

template <class Self, class IO>
int Profile::Transfer(Self& s, IO& io) {
  static_assert(sizeof s.family_ <= kNameField && sizeof s.given_ <= kNameField);
  // Order and widths make up the saved record: 4 bytes of id, 32 of names, 12 for six short fields
  // and 20 for five long ones, 68 in total.
  io.Field(s.id_);
  char family[kNameField + 1] = {}, given[kNameField + 1] = {};  // always terminated after loading
  if constexpr (!IO::kLoading) {
    // The fields hold 15 bytes but 16 are saved, so the names pass through zeroed local buffers
    // that supply the padding.
    std::memcpy(family, s.family_, sizeof s.family_);
    std::memcpy(given, s.given_, sizeof s.given_);
  }
  io.Bytes(family, kNameField);
  io.Bytes(given, kNameField);
  io.Field(s.birth_month_);
  io.Field(s.birth_day_);
  io.Field(s.seiza_);
  io.Field(s.blood_);
  io.Field(s.sex_);
  io.Field(s.base_age_);
  io.Field(s.yujo_);
  io.Field(s.love_);
  io.Field(s.reserved_);
  io.Field(s.money_);
  io.Field(s.savings_);
  if constexpr (IO::kLoading) {
    // Names are applied only after the whole record was read, so a short stream never reaches the
    // setters.
    if (!io.Ok()) return 0xffff;
    s.SetFamilyName(family);
    s.SetGivenName(given);
  }
  return 0;
}

int Profile::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int Profile::Load(ByteReader& r) { return LoadBlock(*this, r, 0xffff); }
