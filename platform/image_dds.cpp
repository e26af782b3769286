// A small DDS reader: the top level of uncompressed RGB(A) surfaces given by bit masks, and the block
// compressed DXT1, DXT3 and DXT5 formats.
#include <cstring>

#include "platform/image.h"

namespace plat {
namespace {

// Decodes one DDS picture: a bounds-checked reader takes the header, then either the block path or
// the bit mask path fills a picture that reaches the caller only after everything has succeeded.
// Each path checks the body's size once before its loops, which then index the bytes without
// further tests. For DXT3 and DXT5 the colours of a block are written first and the alpha step
// then replaces their top byte, so that order must stay.
constexpr uint32_t kFourCC = 0x4;
constexpr uint32_t kRgb = 0x40;
constexpr uint32_t kLuminance = 0x20000;
constexpr uint32_t kAlphaPixels = 0x1;
constexpr uint32_t kPitchGiven = 0x8;

// Little-endian words from the front of a buffer; a read past the end fails the reader for good.
struct Words {
  std::span<const uint8_t> d;
  size_t pos = 0;
  bool ok = true;
  uint32_t U32() {
    // pos never passes the size, so the subtraction cannot wrap. A failed read gives 0, which lets
    // the caller read the whole header and test ok once.
    if (!ok || d.size() - pos < 4) return ok = false, 0;
    uint32_t v = d[pos] | d[pos + 1] << 8 | d[pos + 2] << 16 | uint32_t(d[pos + 3]) << 24;
    pos += 4;
    return v;
  }
  void Skip(size_t n) {
    if (!ok || d.size() - pos < n)
      ok = false;
    else
      pos += n;
  }
};

uint32_t FourCC(const char* s) { return s[0] | s[1] << 8 | s[2] << 16 | uint32_t(s[3]) << 24; }

// One channel of a masked pixel scaled to 8 bits (255 when the mask is empty and full is set).
uint32_t Channel(uint32_t pixel, uint32_t mask, uint32_t empty) {
  if (!mask) return empty;
  // The mask must not be 0 here: counting its trailing zeros would be undefined and max would be a
  // zero divisor.
  int shift = __builtin_ctz(mask);
  uint32_t max = mask >> shift;
  uint32_t v = (pixel & mask) >> shift;
  // Rounds to nearest: 16 in a five-bit channel gives (16 * 255 + 15) / 31 = 132. The product is
  // 64 bits wide because a wide mask would overflow 32.
  return static_cast<uint32_t>((uint64_t(v) * 255 + max / 2) / max);
}

uint32_t Expand565(uint16_t c) {
  uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // The top bits are repeated in the low ones so that full scale stays full: 31 becomes 248 | 7 =
  // 255, and 16 becomes 128 | 4 = 132.
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Weighted mean of each colour byte, rounded: 255 and 0 at weights 2 and 1 give (510 + 1) / 3 =
// 170. The top byte comes out 0, so callers add the alpha.
uint32_t Mix(uint32_t a, uint32_t b, int wa, int wb) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    uint32_t ca = (a >> s) & 255, cb = (b >> s) & 255;
    out |= ((ca * wa + cb * wb + (wa + wb) / 2) / (wa + wb)) << s;
  }
  return out;
}

// The 16 RGB colours (alpha 255, or 0 for DXT1's transparent index) of one colour block.
void ColourBlock(const uint8_t* p, bool dxt1, uint32_t out[16]) {
  uint16_t c0 = static_cast<uint16_t>(p[0] | p[1] << 8), c1 = static_cast<uint16_t>(p[2] | p[3] << 8);
  uint32_t col[4];
  col[0] = Expand565(c0) | 0xFF000000u;
  col[1] = Expand565(c1) | 0xFF000000u;
  // In DXT1 the order of the raw endpoints picks the palette: c0 > c1 gives four opaque colours;
  // otherwise, equal values included, index 3 is transparent black. The other formats take four
  // colours in either order.
  if (!dxt1 || c0 > c1) {
    col[2] = Mix(col[0], col[1], 2, 1) | 0xFF000000u;
    col[3] = Mix(col[0], col[1], 1, 2) | 0xFF000000u;
  } else {
    col[2] = Mix(col[0], col[1], 1, 1) | 0xFF000000u;
    col[3] = 0;
  }
  uint32_t bits = p[4] | p[5] << 8 | p[6] << 16 | uint32_t(p[7]) << 24;
  for (int i = 0; i < 16; ++i) out[i] = col[(bits >> (2 * i)) & 3];
}

void AlphaDxt3(const uint8_t* p, uint32_t px[16]) {
  for (int i = 0; i < 16; ++i) {
    // Four bits a pixel, low half first: pixel 5 is the high half of p[2]. Times 17 stretches 0 to
    // 15 over 0 to 255.
    uint32_t a = (p[i / 2] >> ((i & 1) * 4)) & 15;
    px[i] = (px[i] & 0xFFFFFF) | (a * 17) << 24;
  }
}

void AlphaDxt5(const uint8_t* p, uint32_t px[16]) {
  uint32_t a[8];
  a[0] = p[0];
  a[1] = p[1];
  // The endpoint order again picks the table: six steps between them (255 and 0 give 219 first),
  // or four steps plus fixed 0 and 255.
  if (a[0] > a[1]) {
    for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1] + 3) / 7;
  } else {
    for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1] + 2) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  uint64_t bits = 0;
  // The 3-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so all 48 bits are gathered
  // first.
  for (int i = 0; i < 6; ++i) bits |= uint64_t(p[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) px[i] = (px[i] & 0xFFFFFF) | a[(bits >> (3 * i)) & 7] << 24;
}

}  // namespace

bool DecodeDds(std::span<const uint8_t> data, Image* out) {
  Words r{data};
  uint32_t magic = r.U32();
  uint32_t size = r.U32(), flags = r.U32(), height = r.U32(), width = r.U32(), pitch = r.U32();
  r.Skip(4 * 13);  // depth, mip count, reserved
  uint32_t pf_size = r.U32(), pf_flags = r.U32(), fourcc = r.U32(), bit_count = r.U32();
  uint32_t rmask = r.U32(), gmask = r.U32(), bmask = r.U32(), amask = r.U32();
  r.Skip(4 * 5);  // caps and reserved
  if (!r.ok || magic != FourCC("DDS ") || size != 124 || pf_size != 32) return false;
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  std::span<const uint8_t> body = data.subspan(r.pos);
  Image img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  img.pixels.assign(size_t(width) * height, 0);
  if (pf_flags & kFourCC) {
    int kind = fourcc == FourCC("DXT1") ? 1 : fourcc == FourCC("DXT3") ? 3 : fourcc == FourCC("DXT5") ? 5 : 0;
    if (!kind) return false;
    size_t block = kind == 1 ? 8 : 16;
    // Partial blocks count as whole ones: a 5 x 5 picture has 2 x 2 blocks, 32 bytes in DXT1.
    size_t bw = (width + 3) / 4, bh = (height + 3) / 4;
    if (body.size() / block < bw * bh) return false;
    for (size_t by = 0; by < bh; ++by) {
      for (size_t bx = 0; bx < bw; ++bx) {
        const uint8_t* p = body.data() + (by * bw + bx) * block;
        uint32_t px[16];
        // In the 16-byte blocks the alpha takes the first 8 bytes and the colours follow.
        ColourBlock(kind == 1 ? p : p + 8, kind == 1, px);
        if (kind == 3) AlphaDxt3(p, px);
        if (kind == 5) AlphaDxt5(p, px);
        for (size_t i = 0; i < 16; ++i) {
          size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
          // Blocks on the right and bottom edges may stick out of the picture; their surplus
          // pixels are dropped.
          if (x < width && y < height) img.pixels[y * width + x] = px[i];
        }
      }
    }
  } else if (pf_flags & (kRgb | kLuminance)) {
    if (bit_count != 8 && bit_count != 16 && bit_count != 24 && bit_count != 32) return false;
    size_t bytes = bit_count / 8;
    size_t row = width * bytes;
    // A stated pitch shorter than the pixels of a row is ignored, so rows never overlap.
    if ((flags & kPitchGiven) && pitch >= row) row = pitch;
    // The last row needs no padding: 3 pixels of 3 bytes, pitch 12 and height 2 need 12 + 9 = 21
    // bytes.
    if (body.size() < row * (height - 1) + width * bytes) return false;
    bool luminance = (pf_flags & kLuminance) && !(pf_flags & kRgb);
    bool alpha = (pf_flags & kAlphaPixels) && amask;
    for (size_t y = 0; y < height; ++y) {
      for (size_t x = 0; x < width; ++x) {
        const uint8_t* p = body.data() + y * row + x * bytes;
        uint32_t v = 0;
        for (size_t k = 0; k < bytes; ++k) v |= uint32_t(p[k]) << (8 * k);
        uint32_t red = Channel(v, rmask, 0);
        uint32_t green = luminance ? red : Channel(v, gmask, 0);
        uint32_t blue = luminance ? red : Channel(v, bmask, 0);
        uint32_t a = alpha ? Channel(v, amask, 255) : 255;
        img.pixels[y * width + x] = a << 24 | red << 16 | green << 8 | blue;
      }
    }
  } else {
    return false;
  }
  *out = std::move(img);
  return true;
}

}  // namespace plat
