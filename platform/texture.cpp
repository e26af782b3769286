// CPU textures: creation with power-of-two sides, lock and unlock.
#include "platform/texture.h"

#include <atomic>

namespace plat {
namespace {

uint64_t NextContentId() {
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
  content_id_ = NextContentId();
  out->pixels = pixels_.data();
  out->pitch = width_;
  return true;
}

bool Texture::Unlock() {
  if (!locked_) return false;
  locked_ = false;
  content_id_ = NextContentId();
  return true;
}

}  // namespace plat
