// CPU textures: A8R8G8B8 pixel arrays with one level and power-of-two sides, locked for access.
// Promises: a new texture is transparent black; pixels are 0xAARRGGBB words, rows `pitch` words apart;
// Lock fails while the texture is locked, Unlock fails when it is not. Sprites read Pixels() directly.
// ContentId() changes whenever the pixels may have changed (at Lock and at Unlock) and is never the
// same for two textures, so equal ids mean equal pixels.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

struct LockedRect {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
};

class Texture {
 public:
  static constexpr int kMaxSide = 2048;
  static bool ValidSide(int n) { return n >= 1 && n <= kMaxSide && (n & (n - 1)) == 0; }

  // Null unless both sides are powers of two no larger than kMaxSide.
  static std::unique_ptr<Texture> Create(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return width_; }

  bool Lock(LockedRect* out);
  bool Unlock();
  bool Locked() const { return locked_; }
  uint64_t ContentId() const { return content_id_; }

  // Read access for the rasteriser (and tests); valid while the texture lives.
  const uint32_t* Pixels() const { return pixels_.data(); }
  uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Whether every texel of row y has alpha 255; worked out once per row after each unlock (never
  // cached while locked).
  bool RowOpaque(int y) const {
    if (locked_ || y < 0 || y >= height_) return false;
    if (static_cast<size_t>(y) < row_opaque_.size() && row_opaque_[static_cast<size_t>(y)] != 0)
      return row_opaque_[static_cast<size_t>(y)] == 1;
    return ScanRow(y);
  }

 private:
  bool ScanRow(int y) const;
  Texture(int w, int h);
  int width_, height_;
  bool locked_ = false;
  uint64_t content_id_;
  std::vector<uint32_t> pixels_;
  mutable std::vector<uint8_t> row_opaque_;  // per row: 0 not known yet, 1 opaque, 2 not
};

}  // namespace plat
