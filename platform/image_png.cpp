// PNG decoding and writing with libpng's simplified interface, straight to and from A8R8G8B8.
#include <png.h>

#include <cstring>

#include "platform/image.h"

namespace plat {

// PNG_FORMAT_BGRA puts blue, green, red, alpha in memory order, which is a little-endian A8R8G8B8 word.
bool DecodePng(std::span<const uint8_t> data, Image* out) {
  png_image png;
  // libpng wants the struct zeroed, with only the version set, before the first call.
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, data.data(), data.size())) return false;
  png.format = PNG_FORMAT_BGRA;
  // Only the header has been read so far, so an oversized picture is refused before its pixels are
  // allocated.
  if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide || png.height > kMaxImageSide) {
    png_image_free(&png);
    return false;
  }
  Image img;
  img.width = static_cast<int>(png.width);
  img.height = static_cast<int>(png.height);
  img.pixels.assign(size_t(png.width) * png.height, 0);
  // A row stride of 0 means tightly packed rows, which matches the pixel vector.
  if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  *out = std::move(img);
  return true;
}

bool EncodePng(const Image& image, std::vector<uint8_t>* out) {
  // libpng gets no buffer length, so the pixel count must match the sides exactly.
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * image.height) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // This is a macro that takes png and size by name and does a trial write to learn the length.
  if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) return false;
  out->resize(size);
  if (!png_image_write_to_memory(&png, out->data(), &size, 0, image.pixels.data(), 0, nullptr)) return false;
  // Trims the buffer to the bytes really written.
  out->resize(size);
  return true;
}

}  // namespace plat
