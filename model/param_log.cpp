// ParamLog: merging a change into the entry of its code, dropping the oldest when full.
#include "model/param_log.h"

#include "model/profile.h"

void ParamLog::Clear() {
  count_ = 0;
  for (int i = 0; i < kSlots; ++i) code_[i] = kFree, old_[i] = 0, new_[i] = 0;
}

void ParamLog::RemoveAt(int i) {
  for (int j = i; j + 1 < count_; ++j) code_[j] = code_[j + 1], old_[j] = old_[j + 1], new_[j] = new_[j + 1];
  --count_;
  code_[count_] = kFree, old_[count_] = 0, new_[count_] = 0;
}

int ParamLog::Add(int code, int old_value, int new_value) {
  if (!enabled_ || old_value == new_value) return 0;
  for (int i = 0; i < count_; ++i) {
    if (code_[i] != code) continue;
    if (old_value != new_[i]) return kCharaNotFound;  // out of step with the entry: keep it as it is
    if (new_value == old_[i])
      RemoveAt(i);
    else
      new_[i] = new_value;
    return 0;
  }
  if (count_ == kSlots) RemoveAt(0);
  code_[count_] = code, old_[count_] = old_value, new_[count_] = new_value;
  ++count_;
  return 0;
}

int ParamLog::Pop(int* code, int* old_value, int* new_value) {
  if (count_ == 0) return kCharaNotFound;
  if (code) *code = code_[0];
  if (old_value) *old_value = old_[0];
  if (new_value) *new_value = new_[0];
  RemoveAt(0);
  return 0;
}
