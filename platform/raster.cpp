// The piece drawer: maps each piece onto target pixels once (shared by every path), then runs the
// chosen path's row kernel band by band. Also the scalar reference kernel and the path choice.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/device.h"
#include "platform/raster_kernels.h"
#include "platform/test_settings.h"
#include "platform/texture.h"

namespace plat::raster {
namespace {

constexpr int kBandRows = 32;

Path InitialPath() {
  const std::string& name = GetTestSettings().raster;
  for (Path p : {Path::Scalar, Path::Sse2, Path::Avx2})
    if (name == PathName(p) && PathSupported(p)) return p;
  return BestPath();
}

Path& Active() {
  static Path path = InitialPath();
  return path;
}

RowKernel KernelFor(Path p) {
#if defined(__x86_64__) || defined(__i386__)
  if (p == Path::Avx2) return RowAvx2;
  if (p == Path::Sse2) return RowSse2;
#else
  (void)p;
#endif
  return RowScalar;
}

// Target pixels of one axis whose centres map into [0, len) of the source: pixel d samples
// u = (d + 0.5 - pos) / scale (in double), truncated, so the texel is src0 + floor(u), clamped to the
// texture. Appends one texel index per covered pixel to out; returns false when none is covered.
bool MapAxis(float pos, float scale, int src0, int len, int tex_len, int target_len, int* d0, int* d1,
             std::vector<int32_t>& out) {
  if (len <= 0 || !std::isfinite(pos) || !std::isfinite(scale) || scale == 0.0f) return false;
  const double p = pos, s = scale;
  double lo = std::min(p, p + len * s), hi = std::max(p, p + len * s);
  if (hi < -1.0 || lo > target_len + 1.0) return false;
  int a = std::max(0, static_cast<int>(std::floor(std::max(lo, -2.0))) - 1);
  int b = std::min(target_len, static_cast<int>(std::ceil(std::min(hi, target_len + 2.0))) + 1);
  int first = -1, last = -1;
  for (int d = a; d < b; ++d) {
    double u = (d + 0.5 - p) / s;
    if (!(u >= 0.0 && u < len)) {
      if (first >= 0) break;  // the mapping is monotonic: the covered run has ended
      continue;
    }
    if (first < 0) first = d;
    last = d;
    int texel = src0 + std::min(static_cast<int>(u), len - 1);
    out.push_back(std::clamp(texel, 0, tex_len - 1));
  }
  if (first < 0) return false;
  *d0 = first;
  *d1 = last + 1;
  return true;
}

}  // namespace

const char* PathName(Path p) {
  switch (p) {
    case Path::Scalar: return "scalar";
    case Path::Sse2: return "sse2";
    case Path::Avx2: return "avx2";
  }
  return "?";
}

bool PathSupported(Path p) {
  switch (p) {
    case Path::Scalar: return true;
#if defined(__x86_64__) || defined(__i386__)
    case Path::Sse2: return __builtin_cpu_supports("sse2");
    case Path::Avx2: return __builtin_cpu_supports("avx2");
#else
    default: return false;
#endif
  }
  return false;
}

Path BestPath() {
  if (PathSupported(Path::Avx2)) return Path::Avx2;
  if (PathSupported(Path::Sse2)) return Path::Sse2;
  return Path::Scalar;
}

Path ActivePath() { return Active(); }
void SetActivePath(Path p) {
  if (PathSupported(p)) Active() = p;
}

void RowScalar(const RowSpan& s) {
  // The reference: the rules of raster.h, literally, one pixel at a time.
  for (int i = 0; i < s.n; ++i) PutPixel(s.dst + i, s.src[s.unit_x ? s.u0 + i : s.cols[i]], s);
}

void PieceRasterizer::Draw(const Surface& target, std::span<const Piece> pieces, Path path) {
  if (!PathSupported(path)) path = Path::Scalar;
  const RowKernel kernel = KernelFor(path);
  prepared_.clear();
  cols_.clear();
  rows_.clear();
  for (const Piece& pc : pieces) {
    if (!pc.texture || pc.width <= 0 || pc.height <= 0) continue;
    Prepared p{};
    p.piece = &pc;
    p.cols = cols_.size();
    p.rows = rows_.size();
    if (!MapAxis(pc.x, pc.scale_x, pc.src_x, pc.width, pc.texture->Width(), target.width, &p.x0, &p.x1, cols_)) {
      cols_.resize(p.cols);
      continue;
    }
    if (!MapAxis(pc.y, pc.scale_y, pc.src_y, pc.height, pc.texture->Height(), target.height, &p.y0, &p.y1, rows_)) {
      cols_.resize(p.cols);
      rows_.resize(p.rows);
      continue;
    }
    p.unit_x = true;
    for (int i = 1; i < p.x1 - p.x0 && p.unit_x; ++i) p.unit_x = cols_[p.cols + i] == cols_[p.cols + i - 1] + 1;
    // Subtract: texel alpha minus colour alpha, and the alpha factor of the multiply becomes 255.
    const bool sub = pc.op == AlphaOp::Subtract;
    p.modulate = sub ? 0xFF000000u | (pc.colour & 0x00FFFFFF) : pc.colour;
    p.sub = sub ? pc.colour >> 24 : 0;
    p.identity = p.modulate == 0xFFFFFFFFu;
    prepared_.push_back(p);
  }
  for (int band = 0; band < target.height; band += kBandRows) {
    const int band_end = std::min(band + kBandRows, target.height);
    for (const Prepared& p : prepared_) {
      const int y0 = std::max(p.y0, band), y1 = std::min(p.y1, band_end);
      if (y0 >= y1) continue;
      const Texture& tex = *p.piece->texture;
      RowSpan s{};
      s.cols = cols_.data() + p.cols;
      s.u0 = cols_[p.cols];
      s.n = p.x1 - p.x0;
      s.unit_x = p.unit_x;
      s.modulate = p.modulate;
      s.sub_alpha = p.sub;
      s.identity = p.identity;
      s.colour = p.piece->colour;
      s.op = p.piece->op;
      for (int y = y0; y < y1; ++y) {
        s.dst = target.pixels + static_cast<size_t>(y) * target.pitch + p.x0;
        s.src = tex.Pixels() + static_cast<size_t>(rows_[p.rows + (y - p.y0)]) * tex.Pitch();
        kernel(s);
      }
    }
  }
}

}  // namespace plat::raster
