// FlagArray and ParamArray: bounds-checked arrays and their save forms through the bounded stream.
#include "core/flag_array.h"

#include <algorithm>

#include "core/byte_stream.h"

namespace {
constexpr int kFail = 0xffff;
}

int FlagArray::Create(int n) {
  data_.assign(static_cast<size_t>(std::max(n, 0)), 0);
  return n < 0 ? kFail : 0;
}

void FlagArray::Clear() { std::fill(data_.begin(), data_.end(), 0); }

int FlagArray::Set(int i) {
  if (i < 0 || i >= Size()) return kFail;
  data_[i] = 1;
  return 0;
}

int FlagArray::Reset(int i) {
  if (i < 0 || i >= Size()) return kFail;
  data_[i] = 0;
  return 0;
}

int FlagArray::Get(int i) const { return (i < 0 || i >= Size()) ? 0 : data_[i]; }

void FlagArray::Free() { std::vector<uint8_t>().swap(data_); }

int FlagArray::Save(ByteWriter& w) const {
  w.I32(Size());
  w.Write(data_.data(), data_.size());
  return 0;
}

int FlagArray::Load(ByteReader& r) {
  const int32_t n = r.I32();
  if (r.Failed() || n < 0 || !r.Fits(static_cast<uint64_t>(n), 1)) {
    r.Fail();
    return kFail;
  }
  if (n > Size())
    Create(n);
  else
    Clear();
  r.Read(data_.data(), static_cast<size_t>(n));
  return 0;
}

int ParamArray::Create(int n) {
  data_.assign(static_cast<size_t>(std::max(n, 0)), 0);
  allocated_ = true;
  return n < 0 ? kFail : 0;
}

int ParamArray::Clear() {
  if (!allocated_) return kFail;
  std::fill(data_.begin(), data_.end(), 0);
  return 0;
}

int ParamArray::Set(int i, int32_t value) {
  if (i < 0 || i >= Size()) return kFail;
  data_[i] = value;
  return 0;
}

int ParamArray::Get(int i, int32_t* out) const {
  if (i < 0 || i >= Size()) return kFail;
  if (out) *out = data_[i];
  return 0;
}

void ParamArray::Free() {
  std::vector<int32_t>().swap(data_);
  allocated_ = false;
}

int ParamArray::Save(ByteWriter& w) const {
  w.I32(Size());
  for (int32_t v : data_) w.I32(v);
  return 0;
}

int ParamArray::Load(ByteReader& r) {
  const int32_t n = r.I32();
  if (r.Failed() || n < 0 || !r.Fits(static_cast<uint64_t>(n), 4)) {
    r.Fail();
    return kFail;
  }
  Create(n);
  for (int32_t& v : data_) v = r.I32();
  return 0;
}
