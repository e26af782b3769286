// The piece drawer: maps each piece onto target pixels once (shared by every path), then runs the
// chosen path's row kernel band by band. Also the scalar reference kernel and the path choice.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/device.h"
#include "platform/raster_kernels.h"
#include "platform/texture.h"

namespace plat::raster {
namespace {

constexpr int kBandRows = 32;
constexpr size_t kShadedLookBack = 32;

Path InitialPath() {
  const char* env = std::getenv("CV5_RASTER");
  if (env) {
    for (Path p : {Path::Scalar, Path::Sse2, Path::Avx2})
      if (std::strcmp(env, PathName(p)) == 0 && PathSupported(p)) return p;
  }
  return BestPath();
}

Path& Active() {
  static Path path = InitialPath();
  return path;
}

struct Kernels {
  RowKernel row;
  ShadeKernel shade;
};

Kernels KernelsFor(Path p) {
#if defined(__x86_64__) || defined(__i386__)
  if (p == Path::Avx2) return {RowAvx2, ShadeAvx2};
  if (p == Path::Sse2) return {RowSse2, ShadeSse2};
#else
  (void)p;
#endif
  return {RowScalar, ShadeScalar};
}

// Smallest and largest+1 of a table.
void Range(const int32_t* v, size_t n, int* lo, int* hi) {
  auto [mn, mx] = std::minmax_element(v, v + n);
  *lo = *mn;
  *hi = *mx + 1;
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
  for (int i = 0; i < s.n; ++i) PutPixel(s.dst + i, TexelAt(s, i), s);
}

void ShadeScalar(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha) {
  for (int i = 0; i < n; ++i) out[i] = ShadeFolded(src[i], modulate, sub_alpha);
}

int PieceRasterizer::FindShaded(const Prepared& p, int c0, int c1, int r0, int r1) {
  // Pieces that share their shading are mostly drawn close together: look at the latest entries only.
  const Texture* tex = p.piece->texture;
  for (size_t i = shaded_.size() > kShadedLookBack ? shaded_.size() - kShadedLookBack : 0; i < shaded_.size(); ++i) {
    const Shaded& e = shaded_[i];
    if (e.texture == tex && e.modulate == p.modulate && e.sub == p.sub && e.c0 == c0 && e.c1 == c1 && e.r0 == r0 &&
        e.r1 == r1)
      return static_cast<int>(i);
  }
  Shaded e{};
  e.texture = tex;
  e.modulate = p.modulate;
  e.sub = p.sub;
  e.c0 = c0;
  e.c1 = c1;
  e.r0 = r0;
  e.r1 = r1;
  e.stride = c1 - c0 + 16;  // room for a two-window load from any column
  shaded_.push_back(e);
  return static_cast<int>(shaded_.size() - 1);
}

// Chooses the window fetch when every group of 8 pixels reads at most 8 (or 16) neighbouring texels,
// and writes each group's first column (kept so that the load stays inside a row of row_len texels)
// and lane offsets.
void PieceRasterizer::PlanWindows(Prepared& p, int row_len, Path path) {
  const int n = p.x1 - p.x0;
  if (path != Path::Avx2 || n < 8) return;
  const int32_t* c = cols_.data() + p.cols;
  int span = 0;
  for (int g = 0; g + 8 <= n; g += 8) {
    int lo, hi;
    Range(c + g, 8, &lo, &hi);
    span = std::max(span, hi - lo);
  }
  const int width = span <= 8 ? 8 : span <= 16 ? 16 : 0;
  if (width == 0 || row_len < width) return;
  p.fetch = width == 8 ? Fetch::Window1 : Fetch::Window2;
  p.groups = groups_.size();
  for (int g = 0; g + 8 <= n; g += 8) {
    int lo, hi;
    Range(c + g, 8, &lo, &hi);
    const int base = std::min(lo, row_len - width);
    groups_.push_back(base);
    for (int k = 0; k < 8; ++k) groups_.push_back(c[g + k] - base);
  }
}

void PieceRasterizer::Draw(const Surface& target, std::span<const Piece> pieces, Path path) {
  if (!PathSupported(path)) path = Path::Scalar;
  const Kernels kernels = KernelsFor(path);
  const bool reference = path == Path::Scalar;
  prepared_.clear();
  cols_.clear();
  rows_.clear();
  groups_.clear();
  shaded_.clear();
  for (const Piece& pc : pieces) {
    if (!pc.texture || pc.width <= 0 || pc.height <= 0) continue;
    Prepared p{};
    p.piece = &pc;
    p.cols = cols_.size();
    p.rows = rows_.size();
    p.shaded = -1;
    if (!MapAxis(pc.x, pc.scale_x, pc.src_x, pc.width, pc.texture->Width(), target.width, &p.x0, &p.x1, cols_)) {
      cols_.resize(p.cols);
      continue;
    }
    if (!MapAxis(pc.y, pc.scale_y, pc.src_y, pc.height, pc.texture->Height(), target.height, &p.y0, &p.y1, rows_)) {
      cols_.resize(p.cols);
      rows_.resize(p.rows);
      continue;
    }
    const size_t n = static_cast<size_t>(p.x1 - p.x0), m = static_cast<size_t>(p.y1 - p.y0);
    const int32_t* c = cols_.data() + p.cols;
    const int32_t* r = rows_.data() + p.rows;
    p.fetch = Fetch::Unit;
    for (size_t i = 1; i < n && p.fetch == Fetch::Unit; ++i)
      if (c[i] != c[i - 1] + 1) p.fetch = Fetch::Table;
    // Subtract: texel alpha minus colour alpha, and the alpha factor of the multiply becomes 255.
    const bool sub = pc.op == AlphaOp::Subtract;
    p.modulate = sub ? 0xFF000000u | (pc.colour & 0x00FFFFFF) : pc.colour;
    p.sub = sub ? pc.colour >> 24 : 0;
    p.identity = p.modulate == 0xFFFFFFFFu && p.sub == 0;
    if (!reference && !p.identity) {
      int c0, c1, r0, r1;
      Range(c, n, &c0, &c1);
      Range(r, m, &r0, &r1);
      p.shaded = FindShaded(p, c0, c1, r0, r1);
      Shaded& e = shaded_[static_cast<size_t>(p.shaded)];
      e.pixels += n * m;
      e.rows_used += m;
      e.users += 1;
      for (size_t i = 1; i < m && !e.repeats_rows; ++i) e.repeats_rows = r[i] == r[i - 1];
    }
    prepared_.push_back(p);
  }

  // Shade texels beforehand where pixels reuse them enough to pay for the extra pass.
  size_t arena = 0, flags = 0;
  for (Shaded& e : shaded_) {
    const size_t cols = static_cast<size_t>(e.c1 - e.c0);
    const size_t rows = e.users > 1 || e.repeats_rows ? std::min<size_t>(e.r1 - e.r0, e.rows_used) : e.rows_used;
    e.enabled = e.pixels * 4 > cols * rows * 5;
    e.transient = e.users == 1 && !e.repeats_rows;
    if (!e.enabled || e.transient) continue;
    e.offset = arena;
    e.flags = flags;
    arena += static_cast<size_t>(e.r1 - e.r0) * static_cast<size_t>(e.stride);
    flags += static_cast<size_t>(e.r1 - e.r0);
  }
  if (shaded_pixels_.size() < arena) shaded_pixels_.resize(arena);
  shaded_done_.assign(flags, 0);
  for (Prepared& p : prepared_) {
    const Texture& tex = *p.piece->texture;
    int row_len = tex.Width();
    if (p.shaded >= 0) {
      const Shaded& e = shaded_[static_cast<size_t>(p.shaded)];
      if (!e.enabled) {
        p.shaded = -1;
      } else {
        // The shaded rows hold texel columns [c0, c1) from 0.
        for (size_t i = p.cols; i < p.cols + static_cast<size_t>(p.x1 - p.x0); ++i) cols_[i] -= e.c0;
        row_len = e.stride;
        if (e.transient && line_.size() < static_cast<size_t>(e.stride)) line_.resize(static_cast<size_t>(e.stride));
      }
    }
    if (p.fetch == Fetch::Table) PlanWindows(p, row_len, path);
  }

  for (int band = 0; band < target.height; band += kBandRows) {
    const int band_end = std::min(band + kBandRows, target.height);
    for (const Prepared& p : prepared_) {
      const int y0 = std::max(p.y0, band), y1 = std::min(p.y1, band_end);
      if (y0 >= y1) continue;
      const Texture& tex = *p.piece->texture;
      const Shaded* e = p.shaded >= 0 ? &shaded_[static_cast<size_t>(p.shaded)] : nullptr;
      RowSpan s{};
      s.cols = cols_.data() + p.cols;
      s.groups = groups_.data() + p.groups;
      s.u0 = cols_[p.cols];
      s.n = p.x1 - p.x0;
      s.fetch = p.fetch;
      s.identity = p.identity || e;
      s.modulate = s.identity ? 0xFFFFFFFFu : p.modulate;
      s.sub_alpha = s.identity ? 0 : p.sub;
      s.colour = e ? 0xFFFFFFFFu : p.piece->colour;
      s.op = e ? AlphaOp::Modulate : p.piece->op;
      // Opaque texels under no shading replace the target as they are.
      const bool copy = !reference && p.fetch == Fetch::Unit && p.identity;
      for (int y = y0; y < y1; ++y) {
        s.dst = target.pixels + static_cast<size_t>(y) * target.pitch + p.x0;
        const int texel_row = rows_[p.rows + static_cast<size_t>(y - p.y0)];
        const uint32_t* row = tex.Pixels() + static_cast<size_t>(texel_row) * tex.Pitch();
        if (e) {
          const int width = e->c1 - e->c0;
          if (e->transient) {
            kernels.shade(line_.data(), row + e->c0, width, e->modulate, e->sub);
            s.src = line_.data();
          } else {
            const size_t index = static_cast<size_t>(texel_row - e->r0);
            uint32_t* out = shaded_pixels_.data() + e->offset + index * static_cast<size_t>(e->stride);
            if (!shaded_done_[e->flags + index]) {
              kernels.shade(out, row + e->c0, width, e->modulate, e->sub);
              shaded_done_[e->flags + index] = 1;
            }
            s.src = out;
          }
        } else {
          s.src = row;
        }
        if (copy && tex.RowOpaque(texel_row))
          std::memcpy(s.dst, row + s.u0, static_cast<size_t>(s.n) * sizeof(uint32_t));
        else
          kernels.row(s);
      }
    }
  }
}

}  // namespace plat::raster
