// The sprite interface: draws source rectangles of textures, scaled and moved, into the back buffer.
// Promises: between Begin and End, Draw queues one piece with the device's texture-stage alpha
// operation at that moment; End rasterises the queued pieces in order with the pixel rules of
// raster.h (modulate by the colour, alpha modulate or subtract, source-alpha blending, point
// sampling at pixel centres). The blend factors are always source alpha / inverse source alpha.
// It remembers what its last rasterising End drew, so a caller can tell that a queue would draw the
// same pixels again (QueueUnchanged) and end it without drawing (Discard).
// Never: reads a texture beyond End (the remembered queue is compared by address and content id). The interface must be
// released before its device is reset.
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
  // Ends the queue without drawing it; the last rasterised queue stays the one compared against.
  DeviceResult Discard();
  // True when the queue is piece for piece the one the last End rasterised and no texture in it has
  // changed since (or is locked now): End would draw exactly the same pixels over the same target.
  bool QueueUnchanged() const;

  size_t Queued() const { return pieces_.size(); }

 private:
  explicit Sprite(Device* device);
  Device* device_;
  bool begun_ = false;
  std::vector<raster::Piece> pieces_;
  std::vector<raster::Piece> last_pieces_;  // what the last rasterising End drew
  std::vector<uint64_t> last_ids_;          // the content ids of their textures then
  bool have_last_ = false;
  raster::PieceRasterizer rasterizer_;
};

}  // namespace plat
