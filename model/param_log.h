// ParamLog: the last 32 changes of the daughter's logged parameters (code, old value, new value),
// merged per code, that the parameter-change display drains oldest first.
#pragma once
#include <cstdint>

class ParamLog {
 public:
  static constexpr int kSlots = 32;
  static constexpr int kFree = 0xffff;

  ParamLog() { Clear(); }
  int Add(int code, int old_value, int new_value);
  int Pop(int* code, int* old_value, int* new_value);
  void Clear();
  int Count() const { return count_; }
  void SetEnabled(bool on) { enabled_ = on ? 1 : 0; }
  bool Enabled() const { return enabled_ != 0; }

 private:
  void RemoveAt(int i);

  int32_t enabled_ = 1;
  int32_t count_ = 0;
  int32_t code_[kSlots];
  int32_t old_[kSlots];
  int32_t new_[kSlots];
};
