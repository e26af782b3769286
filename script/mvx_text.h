// MvxText: the fixed-capacity text of a script string (at most 255 bytes and a terminator), the
// buffer a string expression is evaluated into. Assignments cut at the capacity, never overflow.
#pragma once
#include <cstddef>
#include <cstring>
#include <string_view>

class MvxText {
 public:
  static constexpr size_t kSize = 256;  // buffer bytes, the terminator included
  static constexpr size_t kMax = kSize - 1;

  MvxText() { buf_[0] = '\0'; }
  explicit MvxText(std::string_view s) { Assign(s); }

  // The raw buffer of kSize bytes for writers that fill it and terminate it themselves.
  char* data() { return buf_; }
  const char* c_str() const { return buf_; }
  size_t size() const { return strnlen(buf_, kMax); }
  bool empty() const { return buf_[0] == '\0'; }
  std::string_view view() const { return {buf_, size()}; }

  void Assign(std::string_view s) {
    size_t n = s.size() < kMax ? s.size() : kMax;
    std::memmove(buf_, s.data(), n);
    buf_[n] = '\0';
  }

 private:
  char buf_[kSize];
};
