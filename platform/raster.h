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
struct Rect;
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

// One axis of a piece: the target pixels [*d0, *d1) whose centres d + 0.5 map into [0, len) of the
// source, u = (d + 0.5 - pos) / scale in double, and for each of them (appended to out) the texel
// src0 + floor(u) clamped to [0, tex_len). Worked out with one multiply per pixel; the division is
// done only where the product lies so close to a whole number that it could round the other way, so
// the result is that of the division everywhere. False (and nothing appended) when nothing is covered.
bool MapAxis(float pos, float scale, int src0, int len, int tex_len, int target_len, int* d0, int* d1,
             std::vector<int32_t>& out);

// How a row kernel finds the texel of each pixel: the texel row run on by one (unscaled); one or two
// windows of 8 texels loaded whole and permuted per group of 8 pixels (AVX2); a texel table.
enum class Fetch : uint8_t { Unit, Window1, Window2, Table };

// Draws pieces in order into a target. Keeps its scratch tables between calls (no allocation once
// warm). Works in horizontal bands so the target rows stay in cache. The SIMD paths also copy opaque
// unshaded rows as they are (or, when the next piece blends over the same columns, let it read them
// from the texels), shade texels once where the pixels of a call reuse them (scaled up, or the same
// texture, rectangle and colour drawn again) and multiply them by their alpha too where the reuse is
// larger, fetch scaled rows through texel windows, and stop testing for all-opaque or all-clear
// groups in a block whose first row had none; the scalar path is the reference and applies the rules
// pixel by pixel. Every path gives the same bytes.
class PieceRasterizer {
 public:
  void Draw(const Surface& target, std::span<const Piece> pieces, Path path);
  // The same, writing only the target pixels inside clip (each of them as the whole draw would).
  void Draw(const Surface& target, std::span<const Piece> pieces, Path path, const Rect& clip);

 private:
  struct Prepared {
    const Piece* piece;
    int x0, x1, y0, y1;  // covered target pixels, clipped
    size_t cols, rows;   // offsets of the texel tables in cols_ / rows_
    size_t groups;       // offset of the window table in groups_ (Window1, Window2)
    Fetch fetch;
    uint32_t modulate;  // the shading folded into subtract-then-multiply (raster_kernels.h)
    uint32_t sub;
    bool identity;  // the shading changes nothing
    int ready;      // index into ready_ when the texels are made ready once, else -1
  };
  // The texels of one texture rectangle shaded (or made ready) with one shading.
  struct Ready {
    const Texture* texture;
    uint32_t modulate, sub;
    int c0, c1, r0, r1;  // texel columns [c0, c1) and rows [r0, r1)
    size_t pixels;       // target pixels drawn from it
    size_t rows_used;    // target rows drawn from it
    int users;
    bool repeats_rows;  // some target rows share a texel row
    bool enabled;
    bool premultiplied;  // also multiplied by their alpha (rows of products and 255 - alpha)
    bool transient;      // one piece, each texel row used once: shaded line by line as drawn
    size_t offset;       // in ready_pixels_, unless transient
    int stride;          // words per row; premultiplied rows are two: products, then 255 - alpha
  };
  int FindReady(const Prepared& p, int c0, int c1, int r0, int r1);
  void PlanWindows(Prepared& p, int row_len, Path path);

  std::vector<Prepared> prepared_;
  std::vector<int32_t> cols_, rows_, groups_;
  std::vector<Ready> ready_;
  std::vector<uint32_t> ready_pixels_, lines_;
  std::vector<const uint32_t*> srcs_;
  std::vector<uint32_t*> dsts_;
  std::vector<const uint32_t*> unders_, handed_;
};

}  // namespace plat::raster
