// Oya: the parent. Title text, job category with salary and bonus per school year, eight upbringing
// policies with their streaks, dated records that reduce the pay, the daughter's allowance, 128 free
// values for scripts, the parent codes and the save block. One instance, reached through cOya.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/flag_array.h"
#include "model/profile.h"

class Oya : public Profile {
 public:
  static constexpr int kPolicies = 8;
  static constexpr int kRecords = 10;
  static constexpr int kTitleBuffer = 120;  // what a saved title length (text + 2) may reach
  static constexpr int kJobName = 32;

  Oya();

  int Reset();
  int SetPolicy(int i, int v);
  int SetNextPolicy(int i, int v);
  int GetPolicy(int i, int* out) const;
  int GetNextPolicy(int i, int* out) const;
  int GetPolicyMonths(int i, int* out) const;
  int GetPolicyFlags(int* s0, int* s1, int* s2, int* s3) const;
  int ApplyPolicy();

  int SetJobCategory(int category);
  int GetJobCategory() const { return category_; }
  static const char* GetJobCategoryName(int category);
  // The job name field holds 31 bytes of text; longer texts are cut on a character boundary.
  int SetJobName(const char* text);
  int GetJobName(char* buffer, size_t cap) const;
  // Titles are kept short enough to load back (at most 118 bytes).
  int SetTitleText(const char* text);
  int GetTitleText(char* buffer, size_t cap) const;

  int GetAllowance() const;
  int CalcAllowance(int choice) const;
  int GetKyuuyo();
  int GetBaseKyuuyo() const;
  int GetBonus();
  int PayKyuuyo();
  int PayBonus();
  int PayAllowance();
  int SetupKyuuyo();

  int AddRecord(int type);
  int GetRecordState(int* state, int* last, int* before);
  int RemoveRecord(int type);

  int SetParam(int code, int value);
  int GetParam(int code, int* out);
  int DumpDebug(std::string& text) const;

  int Save(ByteWriter& w) const;
  // Reads the block; a save of version below 2 holds 2 records. A title length outside 1..120, a
  // refused value count or a short block refuses the load (0xffff, stream failed, nothing changed).
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

  int Salary(int y) const { return salary_[y]; }
  int BonusOf(int y) const { return bonus_[y]; }

 private:
  struct Record {
    int16_t month = -99;  // -99: a free slot
    int16_t type = 0;
  };
  void FreeOld(int m);

  std::string title_;
  int32_t category_ = 1;
  char job_[kJobName] = {};
  int32_t policy_[kPolicies] = {};
  int32_t next_[kPolicies] = {};
  int32_t reserved_[kPolicies] = {};
  int32_t unchanged_[kPolicies] = {};
  int32_t streak_[4] = {};
  ParamArray values_;
  int32_t salary_[8] = {};
  int32_t bonus_[8] = {};
  int32_t year_flags_ = 0;
  int16_t counts_[8][2] = {};
  Record records_[kRecords];
};

extern Oya* cOya;
