// Picture decoding from memory, the stand-in for the texture-from-file-in-memory loader: the formats
// BMP, PPM, DDS, JPEG, PNG, TGA and DIB are tried in that order and the first that accepts the data
// decodes it to A8R8G8B8 pixels (top row first) with the source size. Also PNG writing for the tools.
// Promises: malformed data fails cleanly (false), never reads outside the buffer it was given.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace plat {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // alpha << 24 | red << 16 | green << 8 | blue, width x height
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

enum class ImageFormat { None, Bmp, Ppm, Dds, Jpeg, Png, Tga, Dib };

// Pictures larger than this on either side are refused as corrupt.
constexpr int kMaxImageSide = 16384;

bool DecodeImage(std::span<const uint8_t> data, Image* out, ImageFormat* format = nullptr);

// The single decoders, each false when the data is not its format or is damaged.
bool DecodeDds(std::span<const uint8_t> data, Image* out);
bool DecodeJpeg(std::span<const uint8_t> data, Image* out);
bool DecodePng(std::span<const uint8_t> data, Image* out);
bool DecodePnm(std::span<const uint8_t> data, Image* out);

// An 8-bit RGBA PNG of the image.
bool EncodePng(const Image& image, std::vector<uint8_t>* out);

}  // namespace plat
