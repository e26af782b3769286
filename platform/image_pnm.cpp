// Binary PNM decoding (P5 grey, P6 colour) with 8- or 16-bit samples, each scaled from the file's
// maximum value to 0..255; the whole pixel block must be present.
#include "platform/image.h"

namespace plat {
namespace {

bool Blank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One decimal header field after blanks and comments; false when missing or above `limit`.
bool Field(std::span<const uint8_t> d, size_t* pos, uint32_t limit, uint32_t* value) {
  size_t p = *pos;
  while (p < d.size() && (Blank(d[p]) || d[p] == '#')) {
    if (d[p] == '#')
      while (p < d.size() && d[p] != '\n') ++p;
    else
      ++p;
  }
  if (p >= d.size() || d[p] < '0' || d[p] > '9') return false;
  uint64_t v = 0;
  while (p < d.size() && d[p] >= '0' && d[p] <= '9') {
    v = v * 10 + (d[p++] - '0');
    if (v > limit) return false;
  }
  *pos = p;
  *value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool DecodePnm(std::span<const uint8_t> d, Image* out) {
  if (d.size() < 3 || d[0] != 'P' || (d[1] != '5' && d[1] != '6') || !Blank(d[2])) return false;
  size_t pos = 2;
  uint32_t w = 0, h = 0, max = 0;
  if (!Field(d, &pos, kMaxImageSide, &w) || !Field(d, &pos, kMaxImageSide, &h) || !Field(d, &pos, 65535, &max))
    return false;
  if (w == 0 || h == 0 || max == 0 || pos >= d.size() || !Blank(d[pos])) return false;
  ++pos;  // the single blank after the maximum value
  const size_t channels = d[1] == '6' ? 3 : 1, bytes = max > 255 ? 2 : 1;
  const size_t count = size_t(w) * h;
  if (d.size() - pos < count * channels * bytes) return false;
  Image img;
  img.width = static_cast<int>(w);
  img.height = static_cast<int>(h);
  img.pixels.resize(count);
  const uint8_t* p = d.data() + pos;
  auto sample = [&]() -> uint32_t {
    uint32_t v = bytes == 2 ? uint32_t(p[0]) << 8 | p[1] : p[0];
    p += bytes;
    if (v > max) v = max;
    return (v * 255 + max / 2) / max;
  };
  for (uint32_t& px : img.pixels) {
    uint32_t r = sample(), g = r, b = r;
    if (channels == 3) {
      g = sample();
      b = sample();
    }
    px = 0xFF000000u | r << 16 | g << 8 | b;
  }
  *out = std::move(img);
  return true;
}

}  // namespace plat
