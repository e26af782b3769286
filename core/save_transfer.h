// One description of a save block serves both directions: a block's Transfer walks its fields once
// over a SaveLoader (reading) or a SaveWriter (writing), with the version branches inside it. LoadBlock
// reads into a copy and keeps it only when the whole block was read, so a cut or refused block leaves
// the object as it was.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/byte_stream.h"

// The save version this program writes ("C"); writers take the branches of the newest layout.
constexpr int kSaveVersionWritten = 3;

// Reading side: Field fills the value from the stream (zero once the stream has failed).
class SaveLoader {
 public:
  static constexpr bool kLoading = true;
  explicit SaveLoader(ByteReader& r) : r_(r) {}

  template <typename T>
  void Field(T& v) {
    if constexpr (std::is_array_v<T>) {
      for (auto& e : v) Field(e);
    } else {
      r_.Get(v);
    }
  }
  void Bytes(void* p, size_t n) { r_.Read(p, n); }
  // Bytes the writer leaves zero and the reader passes over.
  void Gap(size_t n) { r_.Skip(n); }
  // A block of its own that has its own Save and Load.
  template <typename B>
  void Block(B& b) {
    if (b.Load(r_) != 0) r_.Fail();
  }
  bool Ok() const { return r_.Ok(); }
  int Version() const { return r_.Version(); }
  ByteReader& Stream() { return r_; }

 private:
  ByteReader& r_;
};

// Writing side: the same calls append the values.
class SaveWriter {
 public:
  static constexpr bool kLoading = false;
  explicit SaveWriter(ByteWriter& w) : w_(w) {}

  template <typename T>
  void Field(const T& v) {
    if constexpr (std::is_array_v<T>) {
      for (const auto& e : v) Field(e);
    } else {
      w_.Put(v);
    }
  }
  void Bytes(const void* p, size_t n) { w_.Write(p, n); }
  void Gap(size_t n) { w_.Zeros(n); }
  template <typename B>
  void Block(const B& b) {
    b.Save(w_);
  }
  bool Ok() const { return true; }
  int Version() const { return kSaveVersionWritten; }
  ByteWriter& Stream() { return w_; }

 private:
  ByteWriter& w_;
};

// Writes a block through its Transfer (a static template taking the block and the side).
template <typename B>
int SaveBlock(const B& b, ByteWriter& w) {
  SaveWriter io(w);
  return B::Transfer(b, io);
}

// Reads a block through its Transfer into a copy; on success the copy replaces the object. On failure
// the stream is failed, the object is untouched and `refused` is returned.
template <typename B>
int LoadBlock(B& b, ByteReader& r, int refused) {
  B next(b);
  SaveLoader io(r);
  if (B::Transfer(next, io) != 0 || r.Failed()) {
    r.Fail();
    return refused;
  }
  b = std::move(next);
  return 0;
}

// A fixed run of int32 cells (work areas, stored layouts): written as they stand, and read into a
// copy that replaces them only when the whole run was there (else `refused`, the stream failed).
inline int SaveCells(std::span<const int32_t> cells, ByteWriter& w) {
  SaveWriter io(w);
  for (int32_t v : cells) io.Field(v);
  return 0;
}

inline int LoadCells(std::span<int32_t> cells, ByteReader& r, int refused) {
  std::vector<int32_t> next(cells.size());
  SaveLoader io(r);
  for (int32_t& v : next) io.Field(v);
  if (r.Failed()) return refused;
  std::copy(next.begin(), next.end(), cells.begin());
  return 0;
}
