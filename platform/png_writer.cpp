// PNG output through libpng, with fast compression (shots are written during test runs).
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace plat {

// Turns the picture into PNG rows one at a time through a single reused row buffer, so no second
// full image is held. Each exit after the file opens closes it, and error is written only on
// failure.
bool WritePng(const std::string& path, const uint32_t* argb, int width, int height, int pitch_px, bool with_alpha,
              std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (!argb || width <= 0 || height <= 0) return fail("no picture");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail("cannot create the file");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    // Either pointer may still be null here; libpng's destroy call accepts that.
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return fail("out of memory");
  }
  const int channels = with_alpha ? 4 : 3;
  // Built before setjmp, so a jump back from libpng does not skip its destructor.
  std::vector<png_byte> row(static_cast<size_t>(width) * channels);
  // libpng reports errors in the calls below by jumping back here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return fail("write failed");
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               with_alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Widened before multiplying so that large pictures do not overflow int.
    const uint32_t* src = argb + static_cast<size_t>(y) * pitch_px;
    png_byte* d = row.data();
    for (int x = 0; x < width; ++x) {
      // Shifts give PNG's byte order on any host: 0x80FF4020 becomes FF 40 20, then 80 with alpha.
      uint32_t p = src[x];
      *d++ = static_cast<png_byte>(p >> 16);
      *d++ = static_cast<png_byte>(p >> 8);
      *d++ = static_cast<png_byte>(p);
      if (with_alpha) *d++ = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only now, so a full disk can first show here.
  if (std::fclose(f) != 0) return fail("close failed");
  return true;
}

}  // namespace plat
