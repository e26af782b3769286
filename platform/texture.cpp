// CPU textures: creation with power-of-two sides, lock and unlock, and which rows are opaque.
#include "platform/texture.h"

#include <atomic>

namespace plat {
namespace {

uint64_t NextContentId() {
  // Relaxed order is enough because the ids only have to differ; they order no other memory.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Texture::Texture(int w, int h)
    : width_(w), height_(h), content_id_(NextContentId()), pixels_(static_cast<size_t>(w) * h, 0u) {}

std::unique_ptr<Texture> Texture::Create(int width, int height) {
  if (!ValidSide(width) || !ValidSide(height)) return nullptr;
  return std::unique_ptr<Texture>(new Texture(width, height));
}

bool Texture::Lock(LockedRect* out) {
  if (locked_ || !out) return false;
  locked_ = true;
  // The id changes here and again in Unlock, so contents seen during the lock never share an id
  // with the finished ones.
  content_id_ = NextContentId();
  row_opaque_.clear();
  out->pixels = pixels_.data();
  out->pitch = width_;
  return true;
}

bool Texture::Unlock() {
  if (!locked_) return false;
  locked_ = false;
  content_id_ = NextContentId();
  // Drops results that ScanRow may have cached while the pixels were still being written.
  row_opaque_.assign(static_cast<size_t>(height_), 0);
  return true;
}

bool Texture::ScanRow(int y) const {
  if (row_opaque_.empty()) row_opaque_.assign(static_cast<size_t>(height_), 0);
  uint8_t& known = row_opaque_[static_cast<size_t>(y)];
  // 0 is unknown, 1 opaque, 2 not opaque. ANDing the row keeps a top byte of 0xFF only if every
  // pixel has it; one 0x80 gives 2.
  if (known == 0) {
    const uint32_t* row = pixels_.data() + static_cast<size_t>(y) * width_;
    uint32_t all = 0xFFFFFFFFu;
    for (int x = 0; x < width_; ++x) all &= row[x];
    known = all >> 24 == 0xFF ? 1 : 2;
  }
  return known == 1;
}

}  // namespace plat
