// The format dispatcher, and BMP, TGA and DIB through the precompiled stb_image once their headers
// show a picture within the size limit whose pixel data is all in the file.
#include "platform/image.h"

#include <stb/stb_image.h>

#include <cstring>

namespace plat {
namespace {

bool Starts(std::span<const uint8_t> d, const char* magic) {
  size_t n = std::strlen(magic);
  return d.size() >= n && std::memcmp(d.data(), magic, n) == 0;
}

uint32_t U32At(std::span<const uint8_t> d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}
uint16_t U16At(std::span<const uint8_t> d, size_t at) { return static_cast<uint16_t>(d[at] | d[at + 1] << 8); }

int32_t S32At(std::span<const uint8_t> d, size_t at) { return static_cast<int32_t>(U32At(d, at)); }

// stb allocates and fills the whole picture before anything is checked, so the size is read from the
// header first and refused over the limit.
bool StbDecode(std::span<const uint8_t> data, Image* out) {
  if (data.size() > INT32_MAX) return false;
  int w = 0, h = 0, comp = 0;
  const int size = static_cast<int>(data.size());
  if (!stbi_info_from_memory(data.data(), size, &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
  stbi_uc* rgba = stbi_load_from_memory(data.data(), size, &w, &h, &comp, 4);
  if (!rgba) return false;
  bool ok = w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide;
  if (ok) {
    out->width = w;
    out->height = h;
    out->pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < out->pixels.size(); ++i) {
      const stbi_uc* p = rgba + i * 4;
      out->pixels[i] = uint32_t(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
  }
  stbi_image_free(rgba);
  return ok;
}

bool LooksLikePpm(std::span<const uint8_t> d) {
  return d.size() >= 3 && d[0] == 'P' && (d[1] == '5' || d[1] == '6') &&
         (d[2] == ' ' || d[2] == '\n' || d[2] == '\r' || d[2] == '\t');
}

// stb fills missing rows with zeros: every row, padded to four bytes, must be in the file after the
// pixel offset.
bool BmpComplete(std::span<const uint8_t> d) {
  if (d.size() < 26) return false;
  uint32_t offset = U32At(d, 10), header = U32At(d, 14);
  int64_t w, h;
  uint32_t bits;
  if (header == 12) {
    w = U16At(d, 18);
    h = U16At(d, 20);
    bits = U16At(d, 24);
  } else {
    if (d.size() < 30) return false;
    w = S32At(d, 18);
    h = S32At(d, 22);
    bits = U16At(d, 28);
  }
  if (h < 0) h = -h;  // top row first
  if (w <= 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide || bits == 0 || bits > 32) return false;
  uint64_t stride = (uint64_t(w) * bits + 31) / 32 * 4;
  return d.size() >= uint64_t(offset) + stride * uint64_t(h);
}

// stb reads past the end of a short TGA as zeros: the palette and the pixels, raw or as run-length
// packets walked one by one, must all be in the file.
bool TgaComplete(std::span<const uint8_t> d) {
  const uint8_t type = d[2], bits = d[16];
  const bool indexed = d[1] == 1, runs = type >= 8;
  uint64_t at = 18 + uint64_t(d[0]);
  if (indexed) at += U16At(d, 3) + uint64_t(U16At(d, 5)) * ((d[7] + 7) / 8);
  const uint64_t pixel = (bits + 7) / 8, pixels = uint64_t(U16At(d, 12)) * U16At(d, 14);
  if (!runs) return d.size() >= at + pixels * pixel;
  for (uint64_t done = 0; done < pixels;) {
    if (at >= d.size()) return false;
    const uint8_t packet = d[at++];
    const uint64_t count = (packet & 0x7F) + 1u;
    at += packet & 0x80 ? pixel : count * pixel;
    if (at > d.size()) return false;
    done += count;
  }
  return true;
}

// A TGA has no magic: accept only headers whose fields are all plausible, so that stb is asked to
// decode as little else as possible.
bool LooksLikeTga(std::span<const uint8_t> d) {
  if (d.size() < 18) return false;
  uint8_t cmap = d[1], type = d[2], bits = d[16];
  if (cmap > 1) return false;
  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11) return false;
  if ((type == 1 || type == 9) != (cmap == 1)) return false;
  if (U16At(d, 12) == 0 || U16At(d, 14) == 0) return false;
  if (cmap == 0 && bits != 8 && bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
  return true;
}

// A DIB is a bitmap without its 14-byte file header: it starts with the info header's size.
bool DecodeDib(std::span<const uint8_t> d, Image* out) {
  if (d.size() < 16) return false;
  uint32_t header = U32At(d, 0);
  if (header != 12 && header != 40 && header != 52 && header != 56 && header != 108 && header != 124) return false;
  if (d.size() < header) return false;
  uint32_t bits, colours = 0, compression = 0;
  size_t entry = 4;
  if (header == 12) {
    bits = U16At(d, 10);
    entry = 3;
  } else {
    bits = U16At(d, 14);
    compression = U32At(d, 16);
    colours = U32At(d, 32);
  }
  if (bits == 0 || bits > 32) return false;
  uint64_t palette = 0;
  if (bits <= 8) palette = uint64_t(colours ? colours : (1u << bits)) * entry;
  if (header == 40 && (compression == 3 || compression == 6)) palette += compression == 3 ? 12 : 16;
  uint64_t offset = 14 + uint64_t(header) + palette;
  if (offset > d.size() + 14u || d.size() + 14 > INT32_MAX) return false;
  std::vector<uint8_t> file(14 + d.size());
  file[0] = 'B';
  file[1] = 'M';
  uint32_t total = static_cast<uint32_t>(file.size());
  auto off = static_cast<uint32_t>(offset);
  std::memcpy(&file[2], &total, 4);
  std::memcpy(&file[10], &off, 4);
  std::memcpy(&file[14], d.data(), d.size());
  return BmpComplete(file) && StbDecode(file, out);
}

}  // namespace

bool DecodeImage(std::span<const uint8_t> data, Image* out, ImageFormat* format) {
  Image img;
  ImageFormat f = ImageFormat::None;
  if (Starts(data, "BM")) {
    if (BmpComplete(data) && StbDecode(data, &img)) f = ImageFormat::Bmp;
  } else if (LooksLikePpm(data)) {
    if (DecodePnm(data, &img)) f = ImageFormat::Ppm;
  } else if (Starts(data, "DDS ")) {
    if (DecodeDds(data, &img)) f = ImageFormat::Dds;
  } else if (data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    if (DecodeJpeg(data, &img)) f = ImageFormat::Jpeg;
  } else if (Starts(data, "\x89PNG\r\n\x1a\n")) {
    if (DecodePng(data, &img)) f = ImageFormat::Png;
  } else if (LooksLikeTga(data) && TgaComplete(data) && StbDecode(data, &img)) {
    f = ImageFormat::Tga;
  } else if (DecodeDib(data, &img)) {
    f = ImageFormat::Dib;
  }
  if (format) *format = f;
  if (f == ImageFormat::None) return false;
  *out = std::move(img);
  return true;
}

}  // namespace plat
