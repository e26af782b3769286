// The sprite interface: draws source rectangles of textures, scaled and moved, into the back buffer.
// Promises: between Begin and End, Draw queues one piece with the device's texture-stage alpha
// operation at that moment; End rasterises the queued pieces in order with the pixel rules of
// raster.h (modulate by the colour, alpha modulate or subtract, source-alpha blending, point
// sampling at pixel centres). The blend factors are always source alpha / inverse source alpha.
// It remembers what its last rasterising End drew, so a caller can tell that a queue would draw the
// same pixels again (QueueUnchanged) and end it without drawing (Discard). It also remembers what it
// drew into each of the device's two buffers over a whole-target clear: when End finds the back
// buffer still holding one of those frames and the device's clear held back, it clears and draws only
// the area where the two queues differ, which leaves exactly the pixels of a whole redraw.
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
  // A frame drawn over a whole-target clear into a buffer tagged `tag`.
  struct Drawn {
    uint64_t tag = 0;
    uint32_t clear = 0;
    std::vector<raster::Piece> pieces;
    std::vector<uint64_t> ids;
  };
  // The areas where the queue differs from a drawn frame (a few rectangles); false when they cannot
  // be told (the whole target then).
  bool ChangedAreas(const Drawn& old, std::vector<Rect>* areas) const;
  std::vector<Rect> areas_;
  Drawn drawn_[2];  // the last two, the older first
  raster::PieceRasterizer rasterizer_;
};

}  // namespace plat
