// Oya: salary and bonus rules, policies, records, allowance, parent codes and the save block.
#include "model/oya.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "platform/random.h"

// Keeps the parent's pay, records and policies in step with the calendar's month count, from which
// YearIndex picks the salary, bonus and count rows. SetJobCategory fills those rows through
// SetupKyuuyo and must come before Reset, which takes the first salary as starting money.
// AddRecord notes dated entries, and GetRecordState condenses them into the values by which
// GetKyuuyo and GetBonus lower the pay. Policies wait in next_ until ApplyPolicy moves them to
// policy_, where GetAllowance reads its choice. Transfer fixes one field order for both saving and
// loading.
Oya* cOya = nullptr;

namespace {

constexpr int kFail = 0xffff;

// Months count from 1, which is why YearIndex subtracts 1 first: month 12 is still year 0 and
// month 13 begins year 1. Without a calendar everything falls in year 0.
int MonthCount() { return cCalendar ? cCalendar->GetMonthCount() : 1; }
// The school year 0-7 of the current month.
int YearIndex() { return static_cast<int>(std::clamp<int64_t>((int64_t{MonthCount()} - 1) / 12, 0, 7)); }
// Money from a save is taken as it stands: payments saturate at the int range.
int32_t AddMoney(int32_t money, int64_t amount) {
  return static_cast<int32_t>(std::clamp<int64_t>(money + amount, INT32_MIN, INT32_MAX));
}
// The fallback month 4 is not a bonus month, so GetBonus gives 0 while there is no calendar.
int CurrentMonth() {
  int month = 4;
  if (cCalendar) cCalendar->GetDate(nullptr, &month, nullptr);
  return month;
}

// Returns how many bytes of the text fit into max without splitting a two-byte character. With max
// 31, fifteen double-byte characters use 30 bytes and a sixteenth would reach 32, so the result is
// 30. A lead byte at the very end of the text counts as one byte; null gives 0.
size_t CutBig5(const char* text, size_t max) {
  const size_t len = text ? std::strlen(text) : 0;
  size_t i = 0;
  while (i < len) {
    const size_t step = plat::IsBig5Lead(static_cast<uint8_t>(text[i])) && i + 1 < len ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i;
}

}  // namespace

Oya::Oya() {
  SetFamilyName(B5("大道寺"));
  SetGivenName(B5("信長"));
  SetBirthday(2, 2);
  SetBlood(1);
  SetSex(0);
  title_ = B5("父親");
  SetJobName(B5("未定義的職業名稱"));
  std::fill(std::begin(policy_), std::end(policy_), 1);
  std::fill(std::begin(next_), std::end(next_), 1);
  // The size matches the codes 0 to 127 that SetParam and GetParam pass on to this array.
  values_.Create(128);
  SetJobCategory(1);
}

int Oya::Reset() {
  static constexpr int kStart[kPolicies] = {1, 2, 3, 1, 2, 1, 2, 2};
  // Uses the salary table as it stands; job category, salary and bonus survive a Reset.
  money_ = salary_[0];
  std::copy(std::begin(kStart), std::end(kStart), policy_);
  std::copy(std::begin(kStart), std::end(kStart), next_);
  std::fill(std::begin(streak_), std::end(streak_), 0);
  // How long each policy stood and the savings belong to the earlier play-through.
  std::fill(std::begin(unchanged_), std::end(unchanged_), 0);
  savings_ = 0;
  year_flags_ = 0;
  for (Record& r : records_) r = Record();
  std::memset(counts_, 0, sizeof counts_);
  values_.Clear();
  return 0;
}

// Changes the policy in force at once. next_ is untouched, so the following ApplyPolicy replaces
// this value with the planned one.
int Oya::SetPolicy(int i, int v) {
  if (i < 0 || i >= kPolicies || v < 0 || v > 3) return kCharaNotFound;
  policy_[i] = v;
  return 0;
}

int Oya::SetNextPolicy(int i, int v) {
  if (i < 0 || i >= kPolicies || v < 0 || v > 3) return kCharaNotFound;
  next_[i] = v;
  return 0;
}

int Oya::GetPolicy(int i, int* out) const {
  if (i < 0 || i >= kPolicies) return kCharaNotFound;
  if (out) *out = policy_[i];
  return 0;
}

int Oya::GetNextPolicy(int i, int* out) const {
  if (i < 0 || i >= kPolicies) return kCharaNotFound;
  if (out) *out = next_[i];
  return 0;
}

int Oya::GetPolicyMonths(int i, int* out) const {
  if (i < 0 || i >= kPolicies) {
    // A bad index still yields a defined 0 here, whereas GetPolicy and GetNextPolicy leave the
    // output alone.
    if (out) *out = 0;
    return kCharaNotFound;
  }
  if (out) *out = unchanged_[i];
  return 0;
}

int Oya::GetPolicyFlags(int* s0, int* s1, int* s2, int* s3) const {
  if (s0) *s0 = streak_[0];
  if (s1) *s1 = streak_[1];
  if (s2) *s2 = streak_[2];
  if (s3) *s3 = streak_[3];
  return 0;
}

// Counts and policies from a save are taken as they stand: the sum and the month counts saturate at the
// int range.
int Oya::ApplyPolicy() {
  auto next = [](int32_t v) { return v < INT32_MAX ? v + 1 : v; };
  int64_t sum = 0;
  for (int i = 0; i < kPolicies; ++i) {
    // Must compare before policy_ is overwritten. A policy kept after 3 months goes to 4; a
    // changed one restarts at 1, since its first month already counts.
    unchanged_[i] = policy_[i] == next_[i] ? next(unchanged_[i]) : 1;
    policy_[i] = next_[i];
    sum += policy_[i];
  }
  // The thresholds overlap: a sum of 6 extends the first two streaks, 18 extends the last two, and
  // 11 to 14 resets all four. The starting policies of Reset add up to 14.
  streak_[0] = sum <= 7 ? next(streak_[0]) : 0;
  streak_[1] = sum <= 10 ? next(streak_[1]) : 0;
  streak_[2] = sum >= 15 ? next(streak_[2]) : 0;
  streak_[3] = sum >= 17 ? next(streak_[3]) : 0;
  return 0;
}

int Oya::SetJobCategory(int category) {
  category_ = category;
  return SetupKyuuyo();
}

const char* Oya::GetJobCategoryName(int category) {
  static const char* const kNames[6] = {"（沒有種類）", "知識份子", "經營者", "公務員", "公司職員", "自由業"};
  return B5(kNames[category >= 1 && category <= 5 ? category : 0]);
}

int Oya::SetJobName(const char* text) {
  std::memset(job_, 0, sizeof job_);
  // The cut at 31 bytes leaves the last byte of the cleared field zero, so job_ stays terminated.
  if (text) std::memcpy(job_, text, CutBig5(text, kJobName - 1));
  return 0;
}

int Oya::GetJobName(char* buffer, size_t cap) const {
  if (!buffer || cap == 0) return kCharaNoOutput;
  std::snprintf(buffer, cap, "%s", job_);
  return 0;
}

int Oya::SetTitleText(const char* text) {
  title_.assign(text ? text : "", text ? CutBig5(text, kTitleBuffer - 2) : 0);
  return 0;
}

int Oya::GetTitleText(char* buffer, size_t cap) const {
  if (!buffer || cap == 0) return kCharaNoOutput;
  std::snprintf(buffer, cap, "%s", title_.c_str());
  return 0;
}

int Oya::SetupKyuuyo() {
  // Records, yearly counts and flags are wiped together with the tables, so entries made under one
  // job category never lower the pay of the next.
  for (Record& r : records_) r = Record();
  std::memset(counts_, 0, sizeof counts_);
  year_flags_ = 0;
  std::fill(std::begin(salary_), std::end(salary_), 0);
  std::fill(std::begin(bonus_), std::end(bonus_), 0);
  auto fill = [&](int s_lo, int s_hi, int b_lo, int b_hi) {
    // School years 0-3 get the low values and 4-7 the high ones: category 4 earns 30000 with a
    // bonus of 80000, later 40000 with 100000.
    for (int y = 0; y < 8; ++y) salary_[y] = y < 4 ? s_lo : s_hi, bonus_[y] = y < 4 ? b_lo : b_hi;
  };
  switch (category_) {
    case 1: fill(50000, 50000, 0, 0); break;
    case 2: fill(40000, 60000, 0, 0); break;
    case 3: fill(40000, 40000, 60000, 60000); break;
    case 4: fill(30000, 40000, 80000, 100000); break;
    case 5: {
      static constexpr int kFree[8] = {20000, 20000, 30000, 30000, 70000, 70000, 80000, 80000};
      std::copy(std::begin(kFree), std::end(kFree), salary_);
      // Sixteen random swaps only reorder the eight salaries, so the sum over all years stays
      // 400000 whatever the order.
      for (int i = 0; i < 16; ++i) {
        const int a = plat::Rand() & 7;
        const int b = plat::Rand() & 7;
        if (a != b) std::swap(salary_[a], salary_[b]);
      }
      break;
    }
    default:
      ReportMessage(B5("Oya::SetupKyuuyo"),
                    FormatMessage(B5("親人的職業種類異常(cat=%d)\n的給予值沒有被正確的設定"), category_));
      break;
  }
  return 0;
}

// What is paid is what the policy window shows for the allowance policy in force.
int Oya::GetAllowance() const { return CalcAllowance(policy_[1]); }

int Oya::CalcAllowance(int choice) const {
  // At stage 2 the base is 3000, so choices 1, 2 and 3 give 6000, 3000 and 1500. Choice 0 and any
  // value outside 1-3 give 12000.
  const int stage = DaughterParamValue(mp::kSchoolStage);
  const int base = stage * 1000 + 1000;
  switch (choice) {
    case 1: return base * 2;
    case 2: return base;
    case 3: return base / 2;
    default: return base * 4;
  }
}

// Keeps the current month and the two before it, the span GetRecordState looks at: in month 10,
// records of month 7 or earlier are freed.
void Oya::FreeOld(int m) {
  for (Record& r : records_)
    if (r.month != -99 && r.month <= int64_t{m} - 3) r = Record();
}

int Oya::AddRecord(int type) {
  if (type != 1 && type != 2) return kCharaNotFound;
  const int m = MonthCount(), y = YearIndex();
  FreeOld(m);
  for (Record& r : records_) {
    if (r.month != -99) continue;
    r.month = static_cast<int16_t>(m);
    r.type = static_cast<int16_t>(type);
    break;
  }
  // The flag is set one bit ahead because it is read a year later: a record in year 0 sets bit 1,
  // which GetRecordState tests once the year index is 1.
  year_flags_ |= 1 << (y + 1);
  ++counts_[y][type - 1];
  return 0;
}

int Oya::GetRecordState(int* state, int* last, int* before) {
  const int m = MonthCount(), y = YearIndex();
  int s = 0;
  // Judges the previous school year as a whole: 1 when type 1 was at least as frequent as type 2,
  // otherwise 2, and 0 without records in that year.
  if (y >= 1 && (year_flags_ & (1 << y))) s = counts_[y - 1][0] >= counts_[y - 1][1] ? 1 : 2;
  FreeOld(m);
  int l = 0, b = 0;
  for (const Record& r : records_) {
    if (r.month == -99) continue;
    // Records of the current month are not reported yet; they show as last from the next month on.
    if (r.month == int64_t{m} - 1) l = r.type;
    if (r.month == int64_t{m} - 2) b = r.type;
  }
  if (state) *state = s;
  if (last) *last = l;
  if (before) *before = b;
  return 0;
}

int Oya::RemoveRecord(int type) {
  const int m = MonthCount();
  Record* oldest = nullptr;
  // Picks the earliest matching record from before the current month. Only the dated slot is
  // freed; the yearly counts and flags keep the entry.
  for (Record& r : records_)
    if (r.month != -99 && r.type == type && r.month < m && (!oldest || r.month < oldest->month)) oldest = &r;
  if (!oldest) return kCharaNotFound;
  *oldest = Record();
  return 0;
}

int Oya::GetBaseKyuuyo() const { return salary_[YearIndex()]; }

int Oya::GetKyuuyo() {
  int state = 0, last = 0, before = 0;
  GetRecordState(&state, &last, &before);
  int s = salary_[YearIndex()];
  // The fixed deduction precedes the halving: 40000 becomes 35000, then 17500. Records in both
  // earlier months still halve only once. Categories 3 and 4 lose on the bonus instead.
  if (state != 0 && (category_ == 1 || category_ == 2 || category_ == 5)) s -= 5000;
  if (last || before) s /= 2;
  return s;
}

int Oya::GetBonus() {
  const int month = CurrentMonth();
  if (month != 7 && month != 12) return 0;
  int state = 0, last = 0, before = 0;
  GetRecordState(&state, &last, &before);
  int b = bonus_[YearIndex()];
  if (state != 0 && (category_ == 3 || category_ == 4)) b /= 2;
  if (last || before) b /= 2;
  return b;
}

int Oya::PayKyuuyo() {
  money_ = AddMoney(money_, GetKyuuyo());
  return 0;
}

int Oya::PayBonus() {
  money_ = AddMoney(money_, GetBonus());
  return 0;
}

int Oya::PayAllowance() {
  const int allowance = GetAllowance();
  if (cMusume) {
    int savings = 0, pocket = 0;
    cMusume->GetSavings(&savings);
    cMusume->GetMoney(&pocket);
    // The unspent pocket money must move to the savings before SetMoney overwrites it with the new
    // allowance.
    cMusume->SetSavings(AddMoney(savings, pocket));
    cMusume->SetMoney(cMusume->GetCondition() == 10 ? 0 : allowance);
  }
  money_ = AddMoney(money_, -int64_t{allowance});
  return 0;
}

int Oya::SetParam(int code, int value) {
  if (code >= 0 && code <= 127) return values_.Set(code, value) == 0 ? 0 : kCharaNotFound;
  ReportMessage(B5("Oya::SetParam"), FormatMessage(B5("對此參數(%X)無法進行連結"), code));
  return kCharaNotFound;
}

int Oya::GetParam(int code, int* out) {
  int v = 0;
  if (code >= 0 && code <= 127) {
    int32_t x = 0;
    if (values_.Get(code, &x) != 0) return kCharaNotFound;
    v = x;
  } else if (code >= 4096 && code <= 4103) {
    // The codes from 4096 up are computed or copied from fields and can only be read; SetParam
    // accepts just 0 to 127.
    v = policy_[code - 4096];
  } else if (code == 4352) {
    // Limits only the reported value; money_ itself keeps its full amount.
    v = std::clamp(money_, -20000000, 20000000);
  } else if (code == 4608) {
    v = sex_;
  } else if (code == 4609) {
    v = category_;
  } else if (code == 4610) {
    v = GetKyuuyo();
  } else if (code == 4611) {
    v = GetBonus();
  } else if (code == 4612) {
    v = birth_month_;
  } else if (code == 4613) {
    v = birth_day_;
  } else {
    ReportMessage(B5("Oya::GetParam"), FormatMessage(B5("對此參數(%X)無法進行連結"), code));
    return kCharaNotFound;
  }
  if (out) *out = v;
  return 0;
}

int Oya::DumpDebug(std::string& text) const {
  char line[96];
  text += B5("■親人 - ");
  text += GetJobCategoryName(category_);
  text += "\r\n";
  for (int i = 0; i < kRecords; ++i) {
    if (records_[i].month == -99) continue;
    std::snprintf(line, sizeof line, "[%d] mc=%d, type=%d\r\n", i, records_[i].month, records_[i].type);
    text += line;
  }
  text += "\r\n";
  std::snprintf(line, sizeof line, "yearflag=%04Xh\r\n\r\n", year_flags_);
  text += line;
  return 0;
}

template <class Self, class IO>
int Oya::Transfer(Self& s, IO& io) {
  io.Block(s.ProfilePart());
  // The title: an int32 of its length + 2, the text and two zero bytes.
  int32_t n = static_cast<int32_t>(s.title_.size()) + 2;
  io.Field(n);
  if constexpr (IO::kLoading) {
    // The length is checked before any text is read, because it decides how many bytes go into the
    // local buffer. At the limit of 120 one zero byte still remains.
    if (!io.Ok() || n < 1 || n > kTitleBuffer) return kFail;
    char title[kTitleBuffer + 1] = {};
    io.Bytes(title, static_cast<size_t>(n));
    if (!io.Ok()) return kFail;
    s.SetTitleText(title);
  } else {
    io.Bytes(s.title_.data(), s.title_.size());
    io.Gap(2);
  }
  io.Field(s.category_);
  io.Bytes(s.job_, sizeof s.job_);
  // The saved bytes need not contain a zero, and GetJobName prints the field as a C string.
  if constexpr (IO::kLoading) s.job_[kJobName - 1] = '\0';
  io.Field(s.policy_);
  io.Field(s.next_);
  io.Field(s.reserved_);
  io.Field(s.unchanged_);
  io.Field(s.streak_);
  io.Block(s.values_);
  io.Field(s.salary_);
  io.Field(s.bonus_);
  io.Field(s.year_flags_);
  io.Field(s.counts_);
  // Saves before version 2 hold two records; the others are then free.
  const int saved = io.Version() < 2 ? 2 : kRecords;
  for (int i = 0; i < kRecords; ++i) {
    // Clearing every slot before the skip below frees slots 2 to 9 when an old save supplies only
    // two.
    if constexpr (IO::kLoading) s.records_[i] = Record();
    if (i >= saved) continue;
    io.Field(s.records_[i].month);
    io.Field(s.records_[i].type);
  }
  return io.Ok() ? 0 : kFail;
}

int Oya::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int Oya::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }
