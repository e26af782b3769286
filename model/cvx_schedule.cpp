// The schedule item: counters, evaluation and rank cycle, texts, hours and pay, the offer conditions
// and the 16-value record block.
#include "model/cvx_schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/byte_stream.h"
#include "core/message.h"
#include "core/save_transfer.h"
#include "model/calendar.h"
#include "model/musume.h"
#include "model/sch_man.h"
#include "platform/big5.h"

namespace {

constexpr int kFail = 0xffff;
// Marks an unused slot in the keyed tables, so it must not be used as a real key: FindOrAppend
// would match it to the first unused slot without raising the count.
constexpr int kFree = 0xFFFF;
constexpr int kNightJob = 1203;
constexpr int kNightJobFlag = 403;

// The smallest integer not below q for q >= 0, else q truncated toward zero.
int RoundEval(double q) { return q >= 0 ? static_cast<int>(std::ceil(q)) : static_cast<int>(std::trunc(q)); }

// Looks through all slots for the key before taking an unused one, so a repeated key reuses its
// slot and appears once. Returns -1 when the key is new and no slot is left.
template <size_t N>
int FindOrAppend(int32_t (&keys)[N], int32_t& count, int key) {
  for (size_t i = 0; i < N; ++i)
    if (keys[i] == key) return static_cast<int>(i);
  for (size_t i = 0; i < N; ++i)
    if (keys[i] == kFree) {
      keys[i] = key;
      ++count;
      return static_cast<int>(i);
    }
  return -1;
}

}  // namespace

// Setting a known key again overwrites its value; a third different key fails and changes nothing.
int SchPairTable::Set(int key, int value) {
  const int i = FindOrAppend(keys, count, key);
  if (i < 0) return kFail;
  values[i] = value;
  return 0;
}

int SchRangeTable::Entry(int key) { return FindOrAppend(keys, count, key); }

int SchRangeTable::SetBelow(int key, double bound) {
  const int i = Entry(key);
  if (i < 0) return kFail;
  // The flag is added, not assigned, so that one entry can hold both bounds.
  flags[i] |= kBelow;
  below[i] = bound;
  return 0;
}

int SchRangeTable::SetAtLeast(int key, double bound) {
  const int i = Entry(key);
  if (i < 0) return kFail;
  flags[i] |= kAtLeast;
  at_least[i] = bound;
  return 0;
}

int SchRangeTable::Check() const {
  for (int i = 0; i < 4; ++i) {
    if (!flags[i]) continue;
    // Parameters are kept in hundredths while the bounds are in whole units: a stored 2550 is
    // compared as 25.5.
    const double v = DaughterParamValue(keys[i]) * 0.01;
    // The first flagged entry decides; a below bound hides an at-least bound of the same entry.
    if (flags[i] & kBelow) return v < below[i] ? 1 : 0;
    return v >= at_least[i] ? 1 : 0;
  }
  return 1;
}

int SchTripleTable::Set(int key, double va, double vb, double vc) {
  const int i = FindOrAppend(keys, count, key);
  if (i < 0) return kFail;
  a[i] = va;
  b[i] = vb;
  c[i] = vc;
  return 0;
}

// Clears only the running record; thresholds, texts, hours, pay and conditions stay as they were
// set up.
int CvxSchedule::ResetCounts() {
  std::fill(std::begin(period_), std::end(period_), 0);
  std::fill(std::begin(total_counts_), std::end(total_counts_), 0);
  eval_ = total_ = last_day_ = rank_flags_ = rank_ = 0;
  return 0;
}

// Kinds 0-4 are done, excellent, good, bad and skipped, as CalcPoint reads them. Each event is
// counted twice because CalcPoint clears the period counter, while the total runs on.
int CvxSchedule::IncCount(int kind) {
  if (kind < 0 || kind > 4) {
    ReportMessage(B5("CvxSchedule::IncCount"), FormatMessage(B5("不當的種類(%d)"), kind));
    return kFail;
  }
  ++period_[kind];
  ++total_counts_[kind];
  return 0;
}

// Kinds 0-4 address the period counters and 5-9 the totals, so 7 sets the total of kind 2.
int CvxSchedule::SetCount(int kind, int value) {
  if (kind < 0 || kind > 9) {
    ReportMessage(B5("CvxSchedule::IncCount"), FormatMessage(B5("不當的種類(%d)"), kind));
    return kFail;
  }
  (kind < 5 ? period_[kind] : total_counts_[kind - 5]) = value;
  return 0;
}

int CvxSchedule::GetCount(int kind) const {
  if (kind < 0 || kind > 9) {
    ReportMessage(B5("CvxSchedule::GetCount"), FormatMessage(B5("所指定的種類(%d)不存在"), kind));
    // An unknown kind gives 0, which a caller cannot tell from an empty counter.
    return 0;
  }
  return kind < 5 ? period_[kind] : total_counts_[kind - 5];
}

// Closes a period. A rank takes three steps: this method sets bit 1 or 2 when the total reaches a
// threshold, UpdateRank turns it into 4 or 8, and the next call here raises the rank. Pending bits
// are used up first, so the threshold tests below see the new rank and do not flag it again. With
// both bits pending, rank 2 wins.
int CvxSchedule::CalcPoint() {
  if (rank_flags_ & 4) {
    rank_flags_ &= ~4;
    rank_ = 1;
  }
  if (rank_flags_ & 8) {
    rank_flags_ &= ~8;
    rank_ = 2;
  }
  int year = 2001, month = 1, day = 1;
  if (cCalendar) cCalendar->GetDate(&year, &month, &day);
  const int today = Calendar::GetDayIndex(year, month, day);
  const int family = SchMan::RoundItemId(id_);
  const int done = period_[0], excellent = period_[1], good = period_[2], bad = period_[3], skipped = period_[4];
  const int n = done + skipped;
  bool computed = true;
  int e = 0;
  if (family == 1000 || family == 2000) {
    if (n != 0) {
      // With 4 done, 2 excellent, 1 good and 1 skipped: (8 + 2 - 1) / 5 = 1.8, rounded up to 2.
      // The extra point needs a period with no bad result and no skip.
      e = RoundEval(static_cast<double>(excellent * 4 + good * 2 - skipped) / n);
      if (bad == 0 && skipped == 0) e += 1;
      e = std::clamp(e, -1, 5);
    }
  } else if (family == 3000 || family == 3800) {
    if (n != 0) {
      // Weights, bonus and upper limit are double those of the other families: three excellent out
      // of three give 24 / 3 = 8, plus 2, so 10.
      e = RoundEval(static_cast<double>(excellent * 8 + good * 4 - skipped) / n);
      if (bad == 0 && skipped == 0) e += 2;
      e = std::clamp(e, -1, 10);
    }
  } else {
    computed = false;
  }
  if (computed) {
    eval_ = e;
    // The total grows at most once per day index, though eval_ is replaced on each call.
    if (last_day_ != today) {
      last_day_ = today;
      total_ += e;
    }
  }
  if (rank_ < 1 && total_ >= first_threshold_) rank_flags_ |= 1;
  if (rank_ < 2 && total_ >= second_threshold_) rank_flags_ |= 2;
  std::fill(std::begin(period_), std::end(period_), 0);
  return 0;
}

int CvxSchedule::UpdateRank() {
  if (rank_flags_ & 1) rank_flags_ = (rank_flags_ & ~1) | 4;
  if (rank_flags_ & 2) rank_flags_ = (rank_flags_ & ~2) | 8;
  return 0;
}

int CvxSchedule::SetThresholds(int first, int second) {
  first_threshold_ = first;
  second_threshold_ = second;
  return 0;
}

// A null text is stored as missing, unlike an empty one, and makes GetName fail for that type.
int CvxSchedule::SetName(int type, const char* text) {
  if (type < 1 || type > kTexts) return kFail;
  texts_[type - 1] = text ? text : "";
  has_text_[type - 1] = text != nullptr;
  return 0;
}

int CvxSchedule::GetName(int type, char* buffer, size_t cap) const {
  const bool ok = type >= 1 && type <= kTexts && has_text_[type - 1];
  // The buffer is set to an empty string on failure too, so callers may print it without testing
  // the result.
  if (buffer && cap) std::snprintf(buffer, cap, "%s", ok ? texts_[type - 1].c_str() : "");
  return ok ? 0 : kFail;
}

int CvxSchedule::SetHours(int hours) {
  if (hours != 2 && hours != 4 && hours != 6) return kFail;
  hours_ = hours;
  return 0;
}

int CvxSchedule::GetHours(int* hours) const {
  if (hours) *hours = hours_;
  return 0;
}

int CvxSchedule::SetMinStage(int stage) {
  if (stage < 0 || stage > 2) return kFail;
  min_stage_ = stage;
  return 0;
}

int CvxSchedule::SetPicturePos(int first, int second) {
  picture_[0] = first;
  picture_[1] = second;
  return 0;
}

int CvxSchedule::GetPicturePos(int* first, int* second) const {
  if (first) *first = picture_[0];
  if (second) *second = picture_[1];
  return 0;
}

int CvxSchedule::SetPay(int rank0, int rank1, int rank2) {
  pay_[0] = rank0;
  pay_[1] = rank1;
  pay_[2] = rank2;
  return 0;
}

int CvxSchedule::GetPay() const {
  // Only ids 1000-2999 are paid; for others the amounts given to SetPay are ignored.
  if ((id_ >= 1000 && id_ <= 1999) || (id_ >= 2000 && id_ <= 2999)) return pay_[std::clamp(rank_, 0, 2)];
  return 0;
}

int CvxSchedule::IsAvailable() const {
  if (DaughterParamValue(mp::kSchoolStage) < min_stage_) return 0;
  // Item 1203 is withheld while the daughter's flag 403 is above 0.
  if (id_ == kNightJob && cMusume && cMusume->Flags().Get(kNightJobFlag) > 0) return 0;
  return ranges_.Check();
}

// Serves saving and loading alike, so the field order is the save format: 1 + 5 + 5 + 5 single
// values make 16. Thresholds, texts and pay are not in it and must come from the set-up.
template <class Self, class IO>
int CvxSchedule::Transfer(Self& s, IO& io) {
  io.Field(s.id_);
  io.Field(s.period_);
  io.Field(s.total_counts_);
  io.Field(s.eval_);
  io.Field(s.total_);
  io.Field(s.last_day_);
  io.Field(s.rank_flags_);
  io.Field(s.rank_);
  return io.Ok() ? 0 : kFail;
}

int CvxSchedule::SaveCount(ByteWriter& w) const { return SaveBlock(*this, w); }

int CvxSchedule::LoadCount(ByteReader& r) {
  if (LoadBlock(*this, r, kFail) != 0) return kFail;
  // The rank selects the pay; a saved rank outside 0-2 is taken as the nearest rank.
  rank_ = std::clamp(rank_, 0, 2);
  return 0;
}
