// FlagArray (byte flags) and ParamArray (int32 values): sized arrays with bounds-checked access and a
// save form of an int32 count followed by the elements. The daughter, the parent, the friends and the
// unlock registry keep their flags and free values in them.
#pragma once
#include <cstdint>
#include <vector>

class ByteReader;
class ByteWriter;

class FlagArray {
 public:
  FlagArray() = default;
  // Replaces the array by n cleared flags (a negative n gives an empty array and 0xffff).
  int Create(int n);
  void Clear();
  // 0, or 0xffff when i is outside 0..size-1 (nothing is written then).
  int Set(int i);
  int Reset(int i);
  // The stored byte (0-255), 0 for an index out of range.
  int Get(int i) const;
  void Free();
  int Size() const { return static_cast<int>(data_.size()); }

  // int32 n, then n bytes.
  int Save(ByteWriter& w) const;
  // Reads a count and that many flags. A larger count than the current size re-creates the array with
  // that size; otherwise the array is cleared and keeps its size, and the flags beyond the count stay 0.
  // A count that is negative or more than the bytes left refuses the load: the stream fails, 0xffff is
  // returned and the flags are left as they were.
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  std::vector<uint8_t> data_;
};

class ParamArray {
 public:
  ParamArray() = default;
  int Create(int n);
  // Zeroes every value; 0xffff when there is no array.
  int Clear();
  // 0, or 0xffff when i is out of range (the output is then untouched).
  int Set(int i, int32_t value);
  int Get(int i, int32_t* out) const;
  void Free();
  int Size() const { return static_cast<int>(data_.size()); }
  bool Allocated() const { return allocated_; }

  // int32 n, then n int32 values.
  int Save(ByteWriter& w) const;
  // Re-creates the array with exactly the saved count and reads the values. A count that is negative or
  // more than the values left refuses the load (stream failed, 0xffff, the array unchanged).
  int Load(ByteReader& r);
  template <class Self, class IO>
  static int Transfer(Self& s, IO& io);

 private:
  std::vector<int32_t> data_;
  bool allocated_ = false;
};
