// The STR parsing and copying functions and the text-table line transform.
#include "core/str.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/big5.h"

namespace {

// The line transform rotates the 224 byte values 32-255 by a fixed step.
constexpr int kLineStep = 113;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c; }

// The length a name counts for STRicmp: up to the last dot among its last four characters.
size_t CountedLength(const char* s) {
  // For "hero.bmp" the last four characters are searched and the dot at index 4 gives 4. "a.jpeg"
  // has its dot outside them, so all 6 characters count.
  size_t n = std::strlen(s);
  size_t from = n > 4 ? n - 4 : 0;
  for (size_t i = n; i > from; --i)
    if (s[i - 1] == '.') return i - 1;
  return n;
}

// ASCII case folded copy that leaves both bytes of a Big5 character alone (trail bytes include letters).
std::string FoldCase(const char* s, size_t n) {
  std::string out(s, n);
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    // A lead byte that ends the counted part has no partner and falls through; Upper leaves it
    // unchanged.
    if (plat::IsBig5Lead(c) && i + 1 < n) {
      ++i;
      continue;
    }
    out[i] = static_cast<char>(Upper(c));
  }
  return out;
}

}  // namespace

int STRskipSpace(const char* text) {
  int n = 0;
  while (text && IsBlank(text[n])) ++n;
  return n;
}

int STRgetInt(const char* text, int* out) {
  int i = STRskipSpace(text);
  bool negative = false;
  // A sign is consumed even when no digit follows: "-" gives 0 and returns 1.
  if (text && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // 64 bits hold one digit more than the 32-bit limit. Further digits are then skipped but still
  // counted in the return value.
  int64_t value = 0;
  while (text && IsDigit(text[i])) {
    // Saturate instead of overflowing on absurd digit runs.
    if (value <= std::numeric_limits<int32_t>::max()) value = value * 10 + (text[i] - '0');
    ++i;
  }
  if (negative) value = -value;
  // Clamping after the sign is applied keeps -2147483648 exact, while 2147483648 becomes
  // 2147483647.
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) value = std::numeric_limits<int32_t>::min();
  if (out) *out = static_cast<int>(value);
  return i;
}

int STRgetHex(const char* text, int* out) {
  int i = STRskipSpace(text);
  if (text && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
  // Unsigned shifting drops the high digits of long input, keeping the last eight; "FFFFFFFF"
  // comes out as -1.
  uint32_t value = 0;
  while (text && HexValue(text[i]) >= 0) value = (value << 4) | static_cast<uint32_t>(HexValue(text[i++]));
  if (out) *out = static_cast<int>(value);
  return i;
}

int STRgetReal(const char* text, double* out) {
  int i = STRskipSpace(text);
  int start = i;
  if (text && (text[i] == '-' || text[i] == '+')) ++i;
  while (text && IsDigit(text[i])) ++i;
  if (text && text[i] == '.') {
    ++i;
    while (IsDigit(text[i])) ++i;
  }
  double value = 0.0;
  if (text && i > start) {
    // strtod sees only the characters scanned above, so an exponent is not read: "1.5e3" gives 1.5
    // and the return value points at the 'e'.
    std::string number(text + start, static_cast<size_t>(i - start));
    value = std::strtod(number.c_str(), nullptr);
  }
  if (out) *out = value;
  return i;
}

int STRgetQuoted(const char* text, char* dst, int len) {
  // With no destination the length test below fails at the first character, so nothing is copied
  // through the null pointer.
  if (!dst) len = 0;
  int i = STRskipSpace(text);
  int copied = 0;
  auto finish = [&] {
    if (dst && len > 0) dst[copied] = '\0';
  };
  if (!text || text[i] != '"') {
    finish();
    return i;
  }
  ++i;
  while (text[i] && text[i] != '"') {
    auto c = static_cast<unsigned char>(text[i]);
    int n = 1;
    if (c & 0x80) {
      if (!text[i + 1]) break;  // a lead byte without its trail byte ends the text
      n = 2;
    }
    // Only whole characters are copied. With len 4, one two-byte character fits and a second would
    // need 4 of the 3 usable bytes, so the return value points at that second one, not past the
    // closing quote.
    if (copied + n > len - 1) {
      finish();
      return i;
    }
    std::memcpy(dst + copied, text + i, static_cast<size_t>(n));
    copied += n;
    i += n;
  }
  finish();
  if (text[i] == '"') return i + 1;
  return i;
}

int STRncmp(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca > cb ? 1 : -1;
    // Both strings ended together, so nothing beyond the terminator is read.
    if (!ca) return 0;
  }
  return 0;
}

int STRicmp(const char* a, const char* b) {
  size_t na = CountedLength(a);
  size_t nb = CountedLength(b);
  // Unequal lengths give -1 whichever name is longer, so the result tells equality, not a sort
  // order.
  if (na != nb) return -1;
  std::string fa = FoldCase(a, na);
  std::string fb = FoldCase(b, nb);
  // Runs from the end, so the last differing byte decides the sign: "ab" against "ba" gives 1.
  for (size_t i = na; i > 0; --i) {
    auto ca = static_cast<unsigned char>(fa[i - 1]);
    auto cb = static_cast<unsigned char>(fb[i - 1]);
    if (ca != cb) return ca > cb ? 1 : -1;
  }
  return 0;
}

int STRcpy(const char* src, char* dst) {
  int n = STRlen(src);
  // The extra byte is the terminator; dst needs room for it. A null src copies an empty string.
  std::memcpy(dst, src ? src : "", static_cast<size_t>(n) + 1);
  return n;
}

int STRncpy(const char* src, char* dst, int n) {
  int i = 0;
  while (src && i < n && src[i]) {
    dst[i] = src[i];
    ++i;
  }
  // Here n excludes the terminator, so dst needs n + 1 bytes, unlike the len of STRgetQuoted.
  dst[i] = '\0';
  return i;
}

int STRlen(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Returns the length appended, not the total.
int STRcat(const char* src, char* dst) { return STRcpy(src, dst + std::strlen(dst)); }

unsigned char StrEncodeByte(unsigned char b) {
  if (b < 32) return b;
  // Byte 200 becomes 32 + (168 + 113) % 224 = 89, wrapping within 32-255.
  return static_cast<unsigned char>(32 + (b - 32 + kLineStep) % 224);
}

unsigned char StrDecodeByte(unsigned char b) {
  if (b < 32) return b;
  // Adding 224 first keeps the dividend from going negative: 89 gives 32 + (57 + 224 - 113) % 224
  // = 200.
  return static_cast<unsigned char>(32 + (b - 32 + 224 - kLineStep) % 224);
}

int STRdecodeLine(char* line) {
  // Bytes of 32 or above stay in that range, so no terminator appears inside the line and its
  // length is kept.
  for (char* p = line; p && *p; ++p) *p = static_cast<char>(StrDecodeByte(static_cast<unsigned char>(*p)));
  return 0;
}

std::string StrEncodeLine(std::string_view plain) {
  std::string out(plain);
  for (char& c : out) c = static_cast<char>(StrEncodeByte(static_cast<unsigned char>(c)));
  return out;
}

std::string StrDecodeLine(std::string_view stored) {
  std::string out(stored);
  for (char& c : out) c = static_cast<char>(StrDecodeByte(static_cast<unsigned char>(c)));
  return out;
}

// The comma-separated fields of a decoded line. A comma inside double quotes belongs to its field;
// Big5 pairs are stepped over whole so that a trail byte is never taken for punctuation.
std::vector<std::string> StrSplitFields(const char* line) {
  // Starting with one field means an empty line yields one empty field, and "a,,b" yields three.
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; line[i]; ++i) {
    auto c = static_cast<unsigned char>(line[i]);
    if (plat::IsBig5Lead(c) && line[i + 1]) {
      fields.back() += line[i];
      fields.back() += line[++i];
      continue;
    }
    // The quote only switches the state; it is still appended to the field below.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
      continue;
    }
    if (c == '\r' || c == '\n') continue;
    fields.back() += static_cast<char>(c);
  }
  return fields;
}
