// The row kernels behind PieceRasterizer: one set per path, all following the rules of raster.h.
// Internal to the rasteriser (raster*.cpp).
#pragma once
#include <cstdint>

#include "platform/raster.h"

namespace plat::raster {

// Where a kernel's texels come from. Inline: texture texels shaded per pixel. Plain: texels the
// shading leaves as they are (texture texels, or texels shaded beforehand). Ready: texels shaded
// beforehand and multiplied by their alpha, a row of products p followed (stride words on) by a row
// of 255 - alpha in all four bytes, so a pixel becomes p + dst * (255 - alpha) per channel.
enum class Source : uint8_t { Inline, Plain, Ready };

// The rows of one piece inside one band. The inline shading is folded: for the subtract op the colour
// alpha is subtracted (saturating) first and the alpha factor of `modulate` is 255, so both ops become
// "subtract sub_alpha, then multiply by modulate".
struct RowBlock {
  const uint32_t* const* srcs;  // per row: texel column 0 of its texel row
  uint32_t* const* dsts;        // per row: its first covered target pixel
  // Per row: where the pixels under the piece are read, its dsts entry, or the opaque texel row that
  // an earlier piece would have copied there (the row is then written once, by this piece).
  const uint32_t* const* unders;
  int count;              // rows
  const int32_t* cols;    // texel column per pixel (every fetch but Unit; the row end of windows)
  const int32_t* groups;  // Window1/Window2: per 8 pixels the window's first column, 8 lane offsets
  int u0;                 // first texel column when Unit
  int n;                  // pixels per row
  Fetch fetch;
  Source source;
  int stride;          // Ready: words from a product row to its 255 - alpha row
  uint32_t modulate;   // Inline: 0xAARRGGBB factors
  uint32_t sub_alpha;  // Inline: 0-255
  uint32_t colour;     // the piece's colour and op, for the reference rules of single pixels
  AlphaOp op;
};

constexpr int kGroupInts = 9;  // one window group: first column and 8 lane offsets

using RowKernel = void (*)(const RowBlock&);
// Shades n texels from src into out with the folded shading.
using ShadeKernel = void (*)(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
// Makes n texels from src ready (shaded with the folded shading, then multiplied by their alpha):
// products to p, 255 - alpha to q.
using ReadyKernel = void (*)(uint32_t* p, uint32_t* q, const uint32_t* src, int n, uint32_t modulate,
                             uint32_t sub_alpha);

void RowScalar(const RowBlock& b);
void ShadeScalar(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
void ReadyScalar(uint32_t* p, uint32_t* q, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
#if defined(__x86_64__) || defined(__i386__)
void RowSse2(const RowBlock& b);
void ShadeSse2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
void ReadySse2(uint32_t* p, uint32_t* q, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
void RowAvx2(const RowBlock& b);
void ShadeAvx2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
void ReadyAvx2(uint32_t* p, uint32_t* q, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha);
#endif

inline int ColumnAt(const RowBlock& b, int i) { return b.fetch == Fetch::Unit ? b.u0 + i : b.cols[i]; }

// The folded shading of one texel (equal to ShadeTexel with the piece's colour and op).
inline uint32_t ShadeFolded(uint32_t texel, uint32_t modulate, uint32_t sub_alpha) {
  uint32_t a = texel >> 24;
  a = a > sub_alpha ? a - sub_alpha : 0;
  return ShadeTexel(a << 24 | (texel & 0x00FFFFFF), modulate, AlphaOp::Modulate);
}

// One shaded texel made ready: its channels multiplied by its alpha, and 255 - alpha in every byte.
inline void ReadyTexel(uint32_t shaded, uint32_t* p, uint32_t* q) {
  const uint32_t a = shaded >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= Mul255((shaded >> shift) & 0xFF, a) << shift;
  *p = out;
  *q = (255 - a) * 0x01010101u;
}

// The rules for pixel i of row r (every path uses them for the pixels left after its wide steps).
inline void PutPixel(const RowBlock& b, int r, int i) {
  const uint32_t under = b.unders[r][i];
  const uint32_t* src = b.srcs[r];
  const int c = ColumnAt(b, i);
  if (b.source != Source::Ready) {
    b.dsts[r][i] = BlendPixel(ShadeTexel(src[c], b.colour, b.op), under);
    return;
  }
  const uint32_t p = src[c], ia = src[b.stride + c] & 0xFF;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= (((p >> shift) & 0xFF) + Mul255((under >> shift) & 0xFF, ia)) << shift;
  b.dsts[r][i] = out;
}

}  // namespace plat::raster
