// The compiled-script file "MEV\%s.BBN": header, byte-code item values, the "MEX0" pool transform and the
// structural check of a whole file. Shared by the loader (MeveSys::Load), the assembler and the listing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace mev {

// Byte-code items.
enum Item : uint8_t {
  kLineEnd = 0xBF,
  kStmtSep = 0x9F,
  kOpSep = 0xAD,
  kLabel = 0xAF,
  kIntLit = 0xB0,
  kStrLit = 0xB1,
  kIntVar = 0xB2,
  kStrVar = 0xB3,
  kAdd = 0xA6,
  kSub = 0xA7,
  kMul = 0xA8,
  kDiv = 0xA9,
  kRem = 0xAA,
  kOpen = 0xAB,
  kClose = 0xAC,
  kFnRnd = 0xC0,
  kFnPeek = 0xC1,
  kFnInt = 0xC2,
  kFnAbs = 0xC3,
  kFnSgn = 0xC4,
  kFnVal = 0xC8,
  kFnLen = 0xC9,
  kFnStr = 0xD0,
  kFnHex = 0xD1,
  kCmpGe = 0xA0,
  kCmpLe = 0xA1,
  kCmpEq = 0xA2,
  kCmpGt = 0xA3,
  kCmpLt = 0xA4,
  kCmpNe = 0xA5,
  kThen = 0x87,
  kElse = 0x88,
  kTo = 0x8A,  // the assembler's TO token: FOR steps over it unread
  kStep = 0x8B,
  kBlockStart = 0x93,
  kBlockEnd = 0x94,
  // statements
  kLet = 0x81,
  kGoto = 0x82,
  kGosub = 0x83,
  kReturn = 0x84,
  kPrint = 0x85,
  kIf = 0x86,
  kFor = 0x89,
  kNext = 0x8C,
  kEnd = 0x8E,
  kPoke = 0x91,
  kOn = 0x92,
  kLoad = 0x95,
  kRun = 0x96,
  kClear = 0x97,
  kFinalEnd = 0xBE,
};
constexpr uint8_t kAssignTok = kCmpEq;  // the '=' token of LET and FOR

// Length of the item starting with byte b under the skip rule: 2 for a command code, 5 for an operand
// item with a 32-bit value, else 1.
inline int ItemLength(uint8_t b) {
  if (b >= 0x20 && b <= 0x7F) return 2;
  if (b >= kLabel && b <= kStrVar) return 5;
  return 1;
}

constexpr size_t kHeaderSize = 16;

// The "MEX0" pool transform: a bijection on 1-255 that keeps 0, so string terminators survive.
inline uint8_t MexEncode(uint8_t b) { return b ? static_cast<uint8_t>((b - 1 + 0x5B) % 255 + 1) : 0; }
inline uint8_t MexDecode(uint8_t t) { return t ? static_cast<uint8_t>((t - 1 + 255 - 0x5B) % 255 + 1) : 0; }

inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// The regions of a checked file. The pool is [pool, labels); the code runs from code to the end.
struct Layout {
  uint32_t pool = 0, labels = 0, code = 0, size = 0;
  uint32_t label_count = 0;  // entries before the terminator
  bool mex = false;
  uint32_t PoolSize() const { return labels - pool; }
  uint32_t CodeSize() const { return size - code; }
};

// True when the first four bytes are "MEV0" or "MEX0".
bool MagicOk(std::span<const uint8_t> file);

// Checks a whole file (pool already plain): magic, 16 <= pool <= labels <= size, code inside the file,
// a label table that ends inside the file with every entry inside the code and the pool, and a pool
// whose last string is terminated. On failure returns false and says why in *why.
bool CheckImage(std::span<const uint8_t> file, Layout* out, std::string* why = nullptr);

// Undoes (or applies) the "MEX0" transform on [pool, labels) in place; offsets outside the file are
// clipped.
void FixPool(std::span<uint8_t> file, bool encode = false);

}  // namespace mev
