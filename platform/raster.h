// The software rasteriser's pixel rules and its piece drawer, with one scalar reference path and
// SIMD paths (SSE2, AVX2 chosen at run time) that give bit-identical results.
// Rules: a product of two 8-bit values is round(a * b / 255), computed as t = a * b + 128,
// (t + (t >> 8)) >> 8. A texel is modulated channel by channel by the colour; the subtract alpha
// operation gives max(0, texel alpha - colour alpha) instead. Blending gives src * a + dst * (255 - a)
// per channel, alpha included. Destination pixel (x, y) samples the source at its centre
// (x + 0.5, y + 0.5) mapped back through translation and scale, truncated to a texel; a pixel is
// covered when that point falls inside the source rectangle. Texels outside the texture are clamped.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace plat {
class Texture;
struct Surface;
}  // namespace plat

namespace plat::raster {

constexpr uint32_t Mul255(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

enum class AlphaOp { Modulate, Subtract };

// The reference rules for one pixel.
constexpr uint32_t ShadeTexel(uint32_t texel, uint32_t colour, AlphaOp op) {
  uint32_t ta = texel >> 24, ca = colour >> 24;
  uint32_t a = op == AlphaOp::Modulate ? Mul255(ta, ca) : (ta > ca ? ta - ca : 0);
  uint32_t r = Mul255((texel >> 16) & 0xFF, (colour >> 16) & 0xFF);
  uint32_t g = Mul255((texel >> 8) & 0xFF, (colour >> 8) & 0xFF);
  uint32_t b = Mul255(texel & 0xFF, colour & 0xFF);
  return a << 24 | r << 16 | g << 8 | b;
}
constexpr uint32_t BlendPixel(uint32_t src, uint32_t dst) {
  uint32_t a = src >> 24, ia = 255 - a, out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= (Mul255((src >> shift) & 0xFF, a) + Mul255((dst >> shift) & 0xFF, ia)) << shift;
  return out;
}

enum class Path { Scalar, Sse2, Avx2 };
const char* PathName(Path p);
bool PathSupported(Path p);
Path BestPath();  // AVX2 where the CPU has it, else SSE2, else scalar
// The path every device uses; starts as CV5_RASTER (scalar, sse2, avx2) when supported, else BestPath.
Path ActivePath();
void SetActivePath(Path p);  // ignored when the CPU lacks it

// One queued piece: the source rectangle [src_x, src_x + width) x [src_y, src_y + height) of texture,
// scaled by (scale_x, scale_y), top-left corner at (x, y).
struct Piece {
  const Texture* texture;
  int src_x, src_y, width, height;
  float scale_x, scale_y, x, y;
  uint32_t colour;
  AlphaOp op;
};

// Draws pieces in order into a target. Keeps its scratch tables between calls (no allocation once
// warm). Works in horizontal bands so the target rows stay in cache.
class PieceRasterizer {
 public:
  void Draw(const Surface& target, std::span<const Piece> pieces, Path path);

 private:
  struct Prepared {
    const Piece* piece;
    int x0, x1, y0, y1;  // covered target pixels, clipped
    size_t cols, rows;   // offsets of the texel tables in cols_ / rows_
    bool unit_x;         // texel columns run on by one (unscaled): no table lookups
    uint32_t modulate;   // the shading folded into subtract-then-multiply (raster_kernels.h)
    uint32_t sub;
    bool identity;  // the multiply changes nothing
  };
  std::vector<Prepared> prepared_;
  std::vector<int32_t> cols_, rows_;
};

}  // namespace plat::raster
