// CPU textures: creation with power-of-two sides, lock and unlock.
#include "platform/texture.h"

namespace plat {

std::unique_ptr<Texture> Texture::Create(int width, int height) {
  if (!ValidSide(width) || !ValidSide(height)) return nullptr;
  return std::unique_ptr<Texture>(new Texture(width, height));
}

bool Texture::Lock(LockedRect* out) {
  if (locked_ || !out) return false;
  locked_ = true;
  out->pixels = pixels_.data();
  out->pitch = width_;
  return true;
}

bool Texture::Unlock() {
  if (!locked_) return false;
  locked_ = false;
  return true;
}

}  // namespace plat
