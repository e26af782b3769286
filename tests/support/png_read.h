// Reading back a PNG that the program wrote (shots, the PNG writer), as 0xAARRGGBB words.
#pragma once
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// The pixels, rows packed; empty (and the sizes untouched) when the file cannot be read.
inline std::vector<uint32_t> ReadPngArgb(const std::string& path, int* width, int* height) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
  img.format = PNG_FORMAT_BGRA;  // little-endian words of 0xAARRGGBB
  std::vector<uint32_t> px(static_cast<size_t>(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&img);
    return {};
  }
  *width = static_cast<int>(img.width);
  *height = static_cast<int>(img.height);
  return px;
}
