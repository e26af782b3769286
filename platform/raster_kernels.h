// The row kernels behind PieceRasterizer: one set per path, all following the rules of raster.h.
// Internal to the rasteriser (raster*.cpp).
#pragma once
#include <cstdint>

#include "platform/raster.h"

namespace plat::raster {

// One target row of one piece. The shading is folded: for the subtract op the colour alpha is
// subtracted (saturating) first and the alpha factor of `modulate` is 255, so both ops become
// "subtract sub_alpha, then multiply by modulate"; identity means the shading changes nothing
// (also for rows shaded beforehand).
struct RowSpan {
  uint32_t* dst;          // the first covered target pixel of the row
  const uint32_t* src;    // texel column 0 of the texel row
  const int32_t* cols;    // texel column per pixel (every fetch but Unit; the row end of windows)
  const int32_t* groups;  // Window1/Window2: per 8 pixels the window's first column, then 8 lane offsets
  int u0;                 // first texel column when Unit
  int n;                  // pixels
  Fetch fetch;
  bool identity;       // modulate == 0xFFFFFFFF and sub_alpha == 0
  uint32_t modulate;   // 0xAARRGGBB factors
  uint32_t sub_alpha;  // 0-255
  uint32_t colour;     // the shading for the reference rules of single pixels (row ends)
  AlphaOp op;
};

constexpr int kGroupInts = 9;  // one window group: first column and 8 lane offsets

using RowKernel = void (*)(const RowSpan&);
// Shades n texels from src into out with the folded shading of RowSpan.
using ShadeKernel = void (*)(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);

void RowScalar(const RowSpan& s);
void ShadeScalar(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
#if defined(__x86_64__) || defined(__i386__)
void RowSse2(const RowSpan& s);
void ShadeSse2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
void RowAvx2(const RowSpan& s);
void ShadeAvx2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
#endif

inline uint32_t TexelAt(const RowSpan& s, int i) { return s.src[s.fetch == Fetch::Unit ? s.u0 + i : s.cols[i]]; }

// The reference rules for one pixel (every path uses them for the pixels left after its wide steps).
inline void PutPixel(uint32_t* d, uint32_t texel, const RowSpan& s) {
  *d = BlendPixel(ShadeTexel(texel, s.colour, s.op), *d);
}

// The folded shading of one texel (equal to ShadeTexel with the piece's colour and op).
inline uint32_t ShadeFolded(uint32_t texel, uint32_t modulate, uint32_t sub_alpha) {
  uint32_t a = texel >> 24;
  a = a > sub_alpha ? a - sub_alpha : 0;
  return ShadeTexel(a << 24 | (texel & 0x00FFFFFF), modulate, AlphaOp::Modulate);
}

}  // namespace plat::raster
