// The sprite interface: draws source rectangles of textures, scaled and moved, into the back buffer.
// Promises: between Begin and End, Draw queues one piece with the device's texture-stage alpha
// operation at that moment; End rasterises the queued pieces in order with the pixel rules of
// raster.h (modulate by the colour, alpha modulate or subtract, source-alpha blending, point
// sampling at pixel centres). The blend factors are always source alpha / inverse source alpha.
// Never: keeps a texture beyond End. The interface must be released before its device is reset.
#pragma once
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/raster.h"

namespace plat {

class Sprite {
 public:
  // Null and *result = InvalidCall without a device.
  static std::unique_ptr<Sprite> Create(Device* device, DeviceResult* result = nullptr);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  DeviceResult Begin();
  // The source rectangle src of texture, scaled by (scale_x, scale_y) and then translated to
  // (x, y): its top-left corner lands at (x, y), its size is src size * scale. colour is 0xAARRGGBB.
  DeviceResult Draw(const Texture* texture, const Rect& src, float scale_x, float scale_y, float x, float y,
                    uint32_t colour);
  DeviceResult End();

  size_t Queued() const { return pieces_.size(); }

 private:
  explicit Sprite(Device* device);
  Device* device_;
  bool begun_ = false;
  std::vector<raster::Piece> pieces_;
  raster::PieceRasterizer rasterizer_;
};

}  // namespace plat
