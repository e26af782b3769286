// The ".apkg" package format: header, directory entries and the byte transform of entry data.
// The one definition used by the reader (a_filepkg) and by the writer (a_filepkg_write, cvtool).
#pragma once
#include <cstdint>

constexpr char kApkgMagic[4] = {'A', 'P', 'K', 'G'};
constexpr uint32_t kApkgHeaderSize = 12;  // magic, u32 directory offset, u32 entry count
constexpr uint32_t kApkgEntrySize = 40;   // name[32], u32 offset, u32 size
constexpr uint32_t kApkgNameSize = 32;

// Entry bytes are stored rotated left by 3 and xored with 0x6B; reading undoes it.
inline uint8_t a_filepkg_encode_byte(uint8_t b) { return static_cast<uint8_t>(((b << 3) | (b >> 5)) ^ 0x6B); }
inline uint8_t a_filepkg_decode_byte(uint8_t b) {
  uint8_t x = static_cast<uint8_t>(b ^ 0x6B);
  return static_cast<uint8_t>((x >> 3) | (x << 5));
}
