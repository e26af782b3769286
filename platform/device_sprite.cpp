// The sprite interface: queues pieces between Begin and End and rasterises them at End.
#include "platform/device_sprite.h"

namespace plat {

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
  if (device_->TestCooperativeLevel() == DeviceResult::Ok)
    rasterizer_.Draw(device_->BackBuffer(), pieces_, raster::ActivePath());
  pieces_.clear();
  return DeviceResult::Ok;
}

}  // namespace plat
