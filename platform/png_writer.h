// Writing 0xAARRGGBB pixels as an 8-bit RGB or RGBA PNG file with libpng.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// pitch in pixels. with_alpha false writes RGB (the alpha byte is dropped). False with a reason.
bool WritePng(const std::string& path, const uint32_t* argb, int width, int height, int pitch_px, bool with_alpha,
              std::string* error = nullptr);

}  // namespace plat
