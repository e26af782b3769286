// Big5 text helpers: the system's texts are Big5 bytes at run time; source literals are UTF-8.
// B5() converts a UTF-8 literal to Big5 once and keeps the result for the life of the program.
// Big5ToUtf8() is the boundary conversion (window title, boxes, menus, logs, file names on disk).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 -> Big5 (CP950). A byte 0x81 that is not part of valid UTF-8 is copied through together with
// the byte after it, so "\x81\x69" in a literal stays the two raw bytes. Characters Big5 lacks become '?'.
std::string Utf8ToBig5(std::string_view utf8);

// Big5 -> UTF-8. Pairs the CP950 table refuses whose lead byte is 0x81 are read as code page 932
// (the same punctuation row); any other refused pair, or a lone lead byte, becomes U+FFFD.
std::string Big5ToUtf8(std::string_view big5);

// The Unicode code point of one Big5 pair, with the same fallback rule; 0xFFFD when none.
char32_t Big5PairToUnicode(uint8_t lead, uint8_t trail);

// Converts a whole buffer between two iconv encodings; false (out untouched) when any byte is refused.
bool ConvertStrict(const char* to, const char* from, std::string_view in, std::string& out);

// True when c is a Big5 lead byte (0x81-0xFE): the next byte belongs to the same character.
inline bool IsBig5Lead(uint8_t c) { return c >= 0x81 && c <= 0xFE; }

// True when c can be the second byte of a Big5 character (0x40-0x7E, 0xA1-0xFE).
inline bool IsBig5Trail(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE); }

// The length (1 or 2) of the character at s[i] where only a real pair counts as one: a lead byte
// followed by a separator, a control byte or the end stays a byte of its own.
inline size_t Big5CharLen(std::string_view s, size_t i) {
  return IsBig5Lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() && IsBig5Trail(static_cast<uint8_t>(s[i + 1])) ? 2
                                                                                                                   : 1;
}

// The game's text layout rule: any byte with bit 7 set begins a two-byte character.
inline bool StartsTextPair(char c) { return (static_cast<uint8_t>(c) & 0x80) != 0; }

}  // namespace plat

// The Big5 form of a UTF-8 literal, converted at first use and cached (the pointer stays valid).
const char* B5(const char* utf8_literal);
