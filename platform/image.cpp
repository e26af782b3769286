// The format dispatcher, and BMP, PPM, TGA and DIB through the precompiled stb_image.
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

bool StbDecode(std::span<const uint8_t> data, Image* out) {
  if (data.size() > INT32_MAX) return false;
  int w = 0, h = 0, comp = 0;
  stbi_uc* rgba = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &w, &h, &comp, 4);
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

// stb fills a truncated PNM or uncompressed TGA with zeros; such data is refused here instead.
bool PpmComplete(std::span<const uint8_t> d) {
  size_t pos = 2;
  uint64_t field[3] = {};
  for (uint64_t& f : field) {
    while (pos < d.size() && (d[pos] == ' ' || d[pos] == '\t' || d[pos] == '\r' || d[pos] == '\n' || d[pos] == '#')) {
      if (d[pos] == '#')
        while (pos < d.size() && d[pos] != '\n') ++pos;
      else
        ++pos;
    }
    if (pos >= d.size() || d[pos] < '0' || d[pos] > '9') return false;
    while (pos < d.size() && d[pos] >= '0' && d[pos] <= '9' && f < (1u << 30)) f = f * 10 + (d[pos++] - '0');
  }
  ++pos;  // the single blank after the maximum value
  uint64_t channels = d[1] == '6' ? 3 : 1;
  uint64_t need = field[0] * field[1] * channels * (field[2] > 255 ? 2 : 1);
  return pos <= d.size() && d.size() - pos >= need;
}

bool TgaComplete(std::span<const uint8_t> d) {
  uint8_t type = d[2];
  if (type != 2 && type != 3) return true;  // run-length data is checked by the decoder as it goes
  uint64_t pixels = uint64_t(U16At(d, 12)) * U16At(d, 14);
  uint64_t need = 18 + uint64_t(d[0]) + pixels * ((d[16] + 7) / 8);
  return d.size() >= need;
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
  return StbDecode(file, out);
}

}  // namespace

bool DecodeImage(std::span<const uint8_t> data, Image* out, ImageFormat* format) {
  Image img;
  ImageFormat f = ImageFormat::None;
  if (Starts(data, "BM")) {
    if (StbDecode(data, &img)) f = ImageFormat::Bmp;
  } else if (LooksLikePpm(data)) {
    if (PpmComplete(data) && StbDecode(data, &img)) f = ImageFormat::Ppm;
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
