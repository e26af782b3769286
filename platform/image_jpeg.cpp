// JPEG decoding from memory with libjpeg-turbo; its fatal errors return here through a jump.
#include <csetjmp>
#include <cstdio>

#include "platform/image.h"
// jpeglib.h needs FILE declared first.
#include <jpeglib.h>

namespace plat {
namespace {

// Decodes a JPEG held in memory into 0xAARRGGBB pixels with full alpha. DecodeJpeg owns the image
// and the row buffer and lends them to Decode, which runs libjpeg line by line. A fatal library
// error goes through OnError, which jumps back to the setjmp in Decode and ends as a plain false.
// The cast in OnError needs the manager to stay the first member of its struct.
struct JumpError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JumpError*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

// Kept free of objects with destructors: the jump skips them.
bool Decode(const uint8_t* data, unsigned long size, Image* out, std::vector<uint8_t>* row) {
  jpeg_decompress_struct info;
  JumpError err;
  // Fills in the library's default handlers, so the two overrides must come after it.
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.output_message = OnMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output size is known only once decompression has started; it is checked before anything is
  // allocated from it.
  if (info.output_width == 0 || info.output_height == 0 || info.output_width > kMaxImageSide ||
      info.output_height > kMaxImageSide || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->pixels.assign(size_t(out->width) * out->height, 0);
  row->assign(size_t(out->width) * 3, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rows[1] = {row->data()};
    size_t y = info.output_scanline;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    for (int x = 0; x < out->width; ++x) {
      const uint8_t* p = row->data() + x * 3;
      // Bytes 12 34 56 (hex) become 0xFF123456.
      out->pixels[y * out->width + x] = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> data, Image* out) {
  Image img;
  std::vector<uint8_t> row;
  if (data.empty() || !Decode(data.data(), data.size(), &img, &row)) return false;
  *out = std::move(img);
  return true;
}

}  // namespace plat
