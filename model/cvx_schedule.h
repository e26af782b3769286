// CvxSchedule: one schedule item (job, lesson, club or elective) with its texts, hours, pay by rank,
// the conditions under which it is offered and its running record (counters, evaluations, rank),
// and the three small keyed tables it carries. Built by the schedule manager from "et\40.b".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;

struct SchPairTable {
  int32_t keys[2] = {0xFFFF, 0xFFFF};
  int32_t values[2] = {};
  int32_t count = 0;
  int Set(int key, int value);
};

struct SchRangeTable {
  static constexpr int kBelow = 1;
  static constexpr int kAtLeast = 2;
  int32_t keys[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  int32_t flags[4] = {};
  double below[4] = {};
  double at_least[4] = {};
  int32_t count = 0;
  int SetBelow(int key, double bound);
  int SetAtLeast(int key, double bound);
  // 1 when the daughter meets the first flagged condition (or there is none), else 0.
  int Check() const;

 private:
  int Entry(int key);
};

struct SchTripleTable {
  int32_t keys[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  double a[8] = {}, b[8] = {}, c[8] = {};
  int32_t count = 0;
  int Set(int key, double va, double vb, double vc);
};

class CvxSchedule {
 public:
  static constexpr int kRecordValues = 16;
  static constexpr int kTexts = 6;

  CvxSchedule() = default;

  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }
  int ResetCounts();
  int IncCount(int kind);
  int SetCount(int kind, int value);
  int GetCount(int kind) const;
  int GetEval() const { return eval_; }
  int GetTotal() const { return total_; }
  int SetTotal(int value) {
    total_ = value;
    return 0;
  }
  int CalcPoint();
  int GetRank() const { return rank_; }
  int GetRankFlags() const { return rank_flags_; }
  int UpdateRank();
  int SetThresholds(int first, int second);
  int SetName(int type, const char* text);
  int GetName(int type, char* buffer, size_t cap) const;
  int SetHours(int hours);
  int GetHours(int* hours) const;
  int SetMinStage(int stage);
  int GetMinStage() const { return min_stage_; }
  int SetPicturePos(int first, int second);
  int GetPicturePos(int* first, int* second) const;
  int SetPay(int rank0, int rank1, int rank2);
  int GetPay() const;
  int SetPairValue(int key, int value) { return pairs_.Set(key, value); }
  int SetParamBelow(int code, double bound) { return ranges_.SetBelow(code, bound); }
  int SetParamAtLeast(int code, double bound) { return ranges_.SetAtLeast(code, bound); }
  int SetEffect(int key, double a, double b, double c) { return triples_.Set(key, a, b, c); }
  const SchRangeTable& Ranges() const { return ranges_; }
  int IsAvailable() const;

  // The 16-value record block: id, period counters, total counters, evaluation, accumulated evaluation,
  // last accumulation, rank flags, rank.
  int SaveCount(ByteWriter& w) const;
  int LoadCount(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  int32_t id_ = 0;
  int32_t period_[5] = {};
  int32_t total_counts_[5] = {};
  int32_t eval_ = 0;
  int32_t total_ = 0;
  int32_t last_day_ = 0;
  int32_t rank_flags_ = 0;
  int32_t rank_ = 0;
  int32_t first_threshold_ = 500;
  int32_t second_threshold_ = 1000;
  std::string texts_[kTexts];
  bool has_text_[kTexts] = {};
  int32_t hours_ = 0;
  int32_t min_stage_ = 0;
  int32_t picture_[2] = {};
  int32_t pay_[3] = {};
  SchPairTable pairs_;
  SchRangeTable ranges_;
  SchTripleTable triples_;
};
