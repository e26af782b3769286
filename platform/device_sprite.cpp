// The sprite interface: queues pieces between Begin and End and rasterises them at End.
#include "platform/device_sprite.h"

#include <bit>

namespace plat {
namespace {

bool SamePiece(const raster::Piece& a, const raster::Piece& b) {
  // Scales and positions compare by bits: the rasteriser sees bits, and NaN equals itself here.
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return a.texture == b.texture && a.src_x == b.src_x && a.src_y == b.src_y && a.width == b.width &&
         a.height == b.height && bits(a.scale_x) == bits(b.scale_x) && bits(a.scale_y) == bits(b.scale_y) &&
         bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && a.colour == b.colour && a.op == b.op;
}

}  // namespace

std::unique_ptr<Sprite> Sprite::Create(Device* device, DeviceResult* result) {
  if (result) *result = device ? DeviceResult::Ok : DeviceResult::InvalidCall;
  if (!device) return nullptr;
  return std::unique_ptr<Sprite>(new Sprite(device));
}

Sprite::Sprite(Device* device) : device_(device) {
  device_->AddSpriteRef();
  pieces_.reserve(512);
}

Sprite::~Sprite() { device_->ReleaseSpriteRef(); }

DeviceResult Sprite::Begin() {
  if (begun_) return DeviceResult::InvalidCall;
  begun_ = true;
  pieces_.clear();
  return DeviceResult::Ok;
}

DeviceResult Sprite::Draw(const Texture* texture, const Rect& src, float scale_x, float scale_y, float x, float y,
                          uint32_t colour) {
  if (!begun_ || !texture) return DeviceResult::InvalidCall;
  raster::AlphaOp op =
      device_->States().alpha_op == TextureOp::Subtract ? raster::AlphaOp::Subtract : raster::AlphaOp::Modulate;
  pieces_.push_back(
      {texture, src.left, src.top, src.right - src.left, src.bottom - src.top, scale_x, scale_y, x, y, colour, op});
  return DeviceResult::Ok;
}

DeviceResult Sprite::End() {
  if (!begun_) return DeviceResult::InvalidCall;
  begun_ = false;
  have_last_ = false;
  if (device_->TestCooperativeLevel() == DeviceResult::Ok) {
    rasterizer_.Draw(device_->BackBuffer(), pieces_, raster::ActivePath());
    last_ids_.clear();
    for (const raster::Piece& p : pieces_) last_ids_.push_back(p.texture->ContentId());
    std::swap(last_pieces_, pieces_);
    have_last_ = true;
  }
  pieces_.clear();
  return DeviceResult::Ok;
}

DeviceResult Sprite::Discard() {
  if (!begun_) return DeviceResult::InvalidCall;
  begun_ = false;
  pieces_.clear();
  return DeviceResult::Ok;
}

bool Sprite::QueueUnchanged() const {
  if (!have_last_ || pieces_.size() != last_pieces_.size()) return false;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const raster::Piece& p = pieces_[i];
    if (!SamePiece(p, last_pieces_[i]) || p.texture->Locked() || p.texture->ContentId() != last_ids_[i]) return false;
  }
  return true;
}

}  // namespace plat
