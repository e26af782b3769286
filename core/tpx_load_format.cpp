// Picture names and the ".bm" file form shared by the texture loader and the picture tool.
#include "core/tpx_load_format.h"

#include "platform/image.h"

namespace {

// Settles picture file names and converts between images and a TGA file whose first 16 bytes are
// altered to begin with "BM". TpxWriteBm writes the plain TGA and then disguises it;
// TpxDecodePicture undoes the disguise, judged by name and first two bytes, before decoding. Both
// directions share XorHeader, so its key and range must stay the same for existing files to remain
// readable.
constexpr size_t kHeaderEnd = 16;

// The sum is cut to its low byte: for i = 2, 0xC3 + 0xB6 = 0x179 gives 0x79.
uint8_t HeaderKey(size_t i) { return static_cast<uint8_t>(0xC3 + 0x5B * i); }

void XorHeader(uint8_t* data, size_t size) {
  // Applying the same XOR twice gives back the original bytes. Bytes 0 and 1 are left out because
  // the callers overwrite them.
  for (size_t i = 2; i < kHeaderEnd && i < size; ++i) data[i] ^= HeaderKey(i);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::char_traits<char>::length(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (Lower(s[s.size() - n + i]) != tail[i]) return false;
  return true;
}

}  // namespace

std::string TpxPictureName(const std::string& name) {
  std::string out = name;
  size_t n = out.size();
  bool has_ext = false;
  // Only a dot followed by one to three characters counts as an extension, so "a.jpeg" becomes
  // "a.jpeg.bm".
  for (size_t back = 2; back <= 4; ++back)
    if (n >= back && out[n - back] == '.') has_ext = true;
  if (!has_ext) {
    out += ".bm";
  } else if (EndsWithNoCase(out, ".tga")) {
    out.replace(n - 3, 3, "bm");
  }
  return out;
}

bool TpxIsBmName(const std::string& file_name) { return EndsWithNoCase(file_name, ".bm"); }

void TpxDisguiseHeader(uint8_t* data, size_t size) {
  if (size >= 1) data[0] = 'B';
  if (size >= 2) data[1] = 'M';
  XorHeader(data, size);
}

void TpxRestoreHeader(uint8_t* data, size_t size) {
  // The disguise lost the first two bytes; zero is right for files from TpxWriteTga, which leaves
  // both at 0.
  if (size >= 1) data[0] = 0;
  if (size >= 2) data[1] = 0;
  XorHeader(data, size);
}

std::vector<uint8_t> TpxWriteTga(const plat::Image& image) {
  std::vector<uint8_t> out(18, 0);
  out[2] = 2;  // uncompressed true colour
  // Sizes are stored low byte first in 16 bits: 300 is written as 0x2C, 0x01.
  out[12] = static_cast<uint8_t>(image.width);
  out[13] = static_cast<uint8_t>(image.width >> 8);
  out[14] = static_cast<uint8_t>(image.height);
  out[15] = static_cast<uint8_t>(image.height >> 8);
  out[16] = 32;
  out[17] = 0x28;  // top-left origin, 8 alpha bits
  out.reserve(18 + image.pixels.size() * 4);
  // Low byte first puts a pixel out as blue, green, red, alpha, the order TGA uses.
  for (uint32_t p : image.pixels) {
    out.push_back(static_cast<uint8_t>(p));
    out.push_back(static_cast<uint8_t>(p >> 8));
    out.push_back(static_cast<uint8_t>(p >> 16));
    out.push_back(static_cast<uint8_t>(p >> 24));
  }
  return out;
}

std::vector<uint8_t> TpxWriteBm(const plat::Image& image) {
  std::vector<uint8_t> out = TpxWriteTga(image);
  TpxDisguiseHeader(out.data(), out.size());
  return out;
}

// The header is restored inside data itself, so the caller's buffer is changed by the call.
bool TpxDecodePicture(const std::string& file_name, uint8_t* data, size_t size, plat::Image* out) {
  // Only ".bm" names carry the disguise, so a genuine BMP under its own name still decodes.
  if (TpxIsBmName(file_name) && size >= 2 && data[0] == 'B' && data[1] == 'M') TpxRestoreHeader(data, size);
  return plat::DecodeImage(std::span<const uint8_t>(data, size), out);
}
