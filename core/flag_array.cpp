// FlagArray and ParamArray: bounds-checked arrays and their save forms through the bounded stream.
#include "core/flag_array.h"

#include <algorithm>

#include "core/save_transfer.h"

namespace {
// Two bounds-checked arrays, one of bytes and one of int32 values, saved as a count followed by
// the elements. One Transfer template per class serves both directions, and the IO type's kLoading
// switches in the checks on the count. A count read from a stream is tested before it sizes
// anything, so a refused one leaves the array as it was. On load FlagArray keeps its size when
// that is the larger, while ParamArray takes the saved size exactly.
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

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
void FlagArray::Free() { std::vector<uint8_t>().swap(data_); }

template <class Self, class IO>
int FlagArray::Transfer(Self& s, IO& io) {
  int32_t n = s.Size();
  io.Field(n);
  if constexpr (IO::kLoading) {
    if (!io.Ok() || n < 0 || !io.Stream().Fits(static_cast<uint64_t>(n), 1)) return kFail;
    // With 144 flags held and 100 in the stream the size stays 144 and flags 100 to 143 read 0;
    // with 200 in the stream it grows to 200.
    if (n > s.Size())
      s.Create(n);
    else
      s.Clear();
  }
  // In both directions n is at most Size() here, so the transfer stays inside data_.
  io.Bytes(s.data_.data(), static_cast<size_t>(n));
  return io.Ok() ? 0 : kFail;
}

int FlagArray::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int FlagArray::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }

int ParamArray::Create(int n) {
  data_.assign(static_cast<size_t>(std::max(n, 0)), 0);
  // Set for a count of 0 or below as well, so Clear succeeds on an empty array that was created
  // and fails only before Create or after Free.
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

template <class Self, class IO>
int ParamArray::Transfer(Self& s, IO& io) {
  int32_t n = s.Size();
  io.Field(n);
  if constexpr (IO::kLoading) {
    // Each value takes 4 bytes: with 10 bytes left a count of 2 passes and 3 is refused, before
    // Create drops the old values.
    if (!io.Ok() || n < 0 || !io.Stream().Fits(static_cast<uint64_t>(n), 4)) return kFail;
    s.Create(n);
  }
  for (auto& v : s.data_) io.Field(v);
  return io.Ok() ? 0 : kFail;
}

int ParamArray::Save(ByteWriter& w) const { return SaveBlock(*this, w); }

int ParamArray::Load(ByteReader& r) { return LoadBlock(*this, r, kFail); }
