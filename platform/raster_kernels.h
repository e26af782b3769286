// The row kernels behind PieceRasterizer: one per path, all following the rules of raster.h.
// Internal to the rasteriser (raster*.cpp).
#pragma once
#include <cstdint>

#include "platform/raster.h"

namespace plat::raster {

// One target row of one piece. The shading is folded: for the subtract op the colour alpha is
// subtracted (saturating) first and the alpha factor of `modulate` is 255, so both ops become
// "subtract sub_alpha, then multiply by modulate"; identity means the multiply changes nothing.
struct RowSpan {
  uint32_t* dst;        // the first covered target pixel of the row
  const uint32_t* src;  // the texel row
  const int32_t* cols;  // texel column per pixel (unused when unit_x)
  int u0;               // first texel column when unit_x
  int n;                // pixels
  bool unit_x;
  uint32_t modulate;   // 0xAARRGGBB factors
  uint32_t sub_alpha;  // 0-255
  bool identity;       // modulate == 0xFFFFFFFF
  uint32_t colour;     // the piece's own colour and op, for the reference path and row ends
  AlphaOp op;
};

using RowKernel = void (*)(const RowSpan&);

void RowScalar(const RowSpan& s);
#if defined(__x86_64__) || defined(__i386__)
void RowSse2(const RowSpan& s);
void RowAvx2(const RowSpan& s);
#endif

// The reference rules for one pixel (every path uses them for the pixels left after its wide steps).
inline void PutPixel(uint32_t* d, uint32_t texel, const RowSpan& s) {
  *d = BlendPixel(ShadeTexel(texel, s.colour, s.op), *d);
}

}  // namespace plat::raster
