// The bounded little-endian byte stream every binary record goes through (settings, saves, blocks).
// A read past the end fails, leaves the target zeroed and sets the stream's error for good; counts and
// sizes taken from a file are checked against what is left with Fits(). The reader carries the save
// version being read so that owners can branch on it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data, int version = 0) : data_(data), version_(version) {}

  bool Read(void* out, size_t n) {
    if (error_ || n > Remaining()) {
      error_ = true;
      if (out && n) std::memset(out, 0, n);
      return false;
    }
    if (n) std::memcpy(out, data_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  template <typename T>
  bool Get(T& out) {
    static_assert(std::is_arithmetic_v<T>, "Get reads plain numbers");
    return Read(&out, sizeof(T));  // the machines are little-endian, as the files are
  }
  uint8_t U8() { return Value<uint8_t>(); }
  int16_t I16() { return Value<int16_t>(); }
  uint16_t U16() { return Value<uint16_t>(); }
  int32_t I32() { return Value<int32_t>(); }
  uint32_t U32() { return Value<uint32_t>(); }
  double F64() { return Value<double>(); }
  bool Skip(size_t n) {
    if (error_ || n > Remaining()) return error_ = true, false;
    pos_ += n;
    return true;
  }
  // True when count elements of elem_size bytes are still there; sets the error otherwise.
  bool Fits(uint64_t count, size_t elem_size) {
    if (!error_ && (elem_size == 0 || count <= Remaining() / elem_size)) return true;
    error_ = true;
    return false;
  }

  size_t Remaining() const { return data_.size() - pos_; }
  size_t Position() const { return pos_; }
  bool Ok() const { return !error_; }
  bool Failed() const { return error_; }
  void Fail() { error_ = true; }
  int Version() const { return version_; }
  void SetVersion(int v) { version_ = v; }

 private:
  template <typename T>
  T Value() {
    T v{};
    Get(v);
    return v;
  }
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  bool error_ = false;
  int version_ = 0;
};

class ByteWriter {
 public:
  void Write(const void* p, size_t n) {
    if (n == 0) return;
    const size_t at = bytes_.size();
    bytes_.resize(at + n);
    std::memcpy(bytes_.data() + at, p, n);
  }
  template <typename T>
  void Put(T v) {
    static_assert(std::is_arithmetic_v<T>, "Put writes plain numbers");
    Write(&v, sizeof(T));
  }
  void U8(uint8_t v) { Put(v); }
  void I16(int16_t v) { Put(v); }
  void U16(uint16_t v) { Put(v); }
  void I32(int32_t v) { Put(v); }
  void U32(uint32_t v) { Put(v); }
  void F64(double v) { Put(v); }
  void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};
