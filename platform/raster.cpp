// The piece drawer: maps each piece onto target pixels once (shared by every path), plans how the
// SIMD paths fetch and shade its texels (copied rows, texels shaded or made ready once, windows), then
// runs the chosen path's kernel band by band. Also the scalar reference kernels and the path choice.
#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/device.h"
#include "platform/raster_kernels.h"
#include "platform/test_settings.h"
#include "platform/texture.h"

namespace plat::raster {
namespace {

constexpr size_t kBandRows = 32;
constexpr size_t kReadyLookBack = 32;
constexpr size_t kHandOnLookAhead = 8;
constexpr size_t kReadyBudget = size_t{4} << 20;  // words of texels shaded beforehand per call (16 MB)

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

struct Kernels {
  RowKernel row;
  ShadeKernel shade;
  ReadyKernel ready;
};

Kernels KernelsFor(Path p) {
#if defined(__x86_64__) || defined(__i386__)
  if (p == Path::Avx2) return {RowAvx2, ShadeAvx2, ReadyAvx2};
  if (p == Path::Sse2) return {RowSse2, ShadeSse2, ReadySse2};
#else
  (void)p;
#endif
  return {RowScalar, ShadeScalar, ReadyScalar};
}

// Shades (or makes ready) one texel row of a piece's texels into out.
template <class Entry>
void MakeRow(const Kernels& kernels, const Entry& e, uint32_t* out, const uint32_t* from) {
  if (e.premultiplied)
    kernels.ready(out, out + e.stride, from, e.c1 - e.c0, e.modulate, e.sub);
  else
    kernels.shade(out, from, e.c1 - e.c0, e.modulate, e.sub);
}

// Smallest and largest+1 of a texel table: the mapping is monotonic, so they are at its ends.
void Range(const int32_t* v, size_t n, int* lo, int* hi) {
  *lo = std::min(v[0], v[n - 1]);
  *hi = std::max(v[0], v[n - 1]) + 1;
}

// Narrows the pixels [*d0, *d1) of one axis, whose texel table starts at `start` of table, to
// [c0, c1); false when none are left.
bool ClipAxis(int c0, int c1, size_t start, int* d0, int* d1, std::vector<int32_t>& table) {
  const int lo = std::max(*d0, c0), hi = std::min(*d1, c1);
  if (lo >= hi) return false;
  if (lo == *d0 && hi == *d1) return true;
  const auto first = table.begin() + static_cast<std::ptrdiff_t>(start);
  table.erase(first + (hi - *d0), table.end());
  table.erase(first, first + (lo - *d0));
  *d0 = lo;
  *d1 = hi;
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

void RowScalar(const RowBlock& b) {
  // The reference: the rules of raster.h, literally, one pixel at a time.
  for (int r = 0; r < b.count; ++r)
    for (int i = 0; i < b.n; ++i) PutPixel(b, r, i);
}

void ShadeScalar(uint32_t* out, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha) {
  for (int i = 0; i < n; ++i) out[i] = ShadeFolded(src[i], modulate, sub_alpha);
}

void ReadyScalar(uint32_t* p, uint32_t* q, const uint32_t* src, int n, uint32_t modulate, uint32_t sub_alpha) {
  for (int i = 0; i < n; ++i) ReadyTexel(ShadeFolded(src[i], modulate, sub_alpha), p + i, q + i);
}

int PieceRasterizer::FindReady(const Prepared& p, int c0, int c1, int r0, int r1) {
  // Pieces that share their texels are mostly drawn close together: look at the latest entries only.
  const Texture* tex = p.piece->texture;
  for (size_t i = ready_.size() > kReadyLookBack ? ready_.size() - kReadyLookBack : 0; i < ready_.size(); ++i) {
    const Ready& e = ready_[i];
    if (e.texture == tex && e.modulate == p.modulate && e.sub == p.sub && e.c0 == c0 && e.c1 == c1 && e.r0 == r0 &&
        e.r1 == r1)
      return static_cast<int>(i);
  }
  Ready e{};
  e.texture = tex;
  e.modulate = p.modulate;
  e.sub = p.sub;
  e.c0 = c0;
  e.c1 = c1;
  e.r0 = r0;
  e.r1 = r1;
  e.stride = c1 - c0 + 16;  // room for a two-window load from any column
  ready_.push_back(e);
  return static_cast<int>(ready_.size() - 1);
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
  Draw(target, pieces, path, Rect{0, 0, target.width, target.height});
}

void PieceRasterizer::Draw(const Surface& target, std::span<const Piece> pieces, Path path, const Rect& clip) {
  if (!PathSupported(path)) path = Path::Scalar;
  const Kernels kernels = KernelsFor(path);
  const bool reference = path == Path::Scalar;
  prepared_.clear();
  cols_.clear();
  rows_.clear();
  groups_.clear();
  ready_.clear();
  for (const Piece& pc : pieces) {
    if (!pc.texture || pc.width <= 0 || pc.height <= 0) continue;
    Prepared p{};
    p.piece = &pc;
    p.cols = cols_.size();
    p.rows = rows_.size();
    p.ready = -1;
    if (!MapAxis(pc.x, pc.scale_x, pc.src_x, pc.width, pc.texture->Width(), target.width, &p.x0, &p.x1, cols_) ||
        !ClipAxis(clip.left, clip.right, p.cols, &p.x0, &p.x1, cols_)) {
      cols_.resize(p.cols);
      continue;
    }
    if (!MapAxis(pc.y, pc.scale_y, pc.src_y, pc.height, pc.texture->Height(), target.height, &p.y0, &p.y1, rows_) ||
        !ClipAxis(clip.top, clip.bottom, p.rows, &p.y0, &p.y1, rows_)) {
      cols_.resize(p.cols);
      rows_.resize(p.rows);
      continue;
    }
    const size_t n = static_cast<size_t>(p.x1 - p.x0), m = static_cast<size_t>(p.y1 - p.y0);
    const int32_t* c = cols_.data() + p.cols;
    const int32_t* r = rows_.data() + p.rows;
    // A monotonic table runs on by one exactly when its ends are n - 1 apart, rising.
    p.fetch = c[n - 1] - c[0] == static_cast<int32_t>(n - 1) ? Fetch::Unit : Fetch::Table;
    // Subtract: texel alpha minus colour alpha, and the alpha factor of the multiply becomes 255.
    const bool sub = pc.op == AlphaOp::Subtract;
    p.modulate = sub ? 0xFF000000u | (pc.colour & 0x00FFFFFF) : pc.colour;
    p.sub = sub ? pc.colour >> 24 : 0;
    p.identity = p.modulate == 0xFFFFFFFFu && p.sub == 0;
    if (!reference) {
      int c0, c1, r0, r1;
      Range(c, n, &c0, &c1);
      Range(r, m, &r0, &r1);
      p.ready = FindReady(p, c0, c1, r0, r1);
      Ready& e = ready_[static_cast<size_t>(p.ready)];
      e.pixels += n * m;
      e.rows_used += m;
      e.users += 1;
      e.repeats_rows = e.repeats_rows || static_cast<size_t>(r1 - r0) < m;
    }
    prepared_.push_back(p);
  }

  // Shade texels beforehand where pixels reuse them enough to pay for the extra pass, and multiply
  // them by their alpha too where they are reused at least twice. Texels used by one piece row by row
  // are done line by line as the rows are drawn, the others all at once here.
  size_t arena = 0, lines = 0;
  for (Ready& e : ready_) {
    e.transient = e.users == 1 && !e.repeats_rows;
    const size_t texels = static_cast<size_t>(e.c1 - e.c0) * (e.transient ? e.rows_used : e.r1 - e.r0);
    const bool identity = e.modulate == 0xFFFFFFFFu && e.sub == 0;
    e.premultiplied = e.pixels >= 2 * texels;
    e.enabled = e.premultiplied || (!identity && e.pixels * 4 > texels * 5);
    if (!e.enabled) continue;
    const size_t row_words = (e.premultiplied ? 2 : 1) * static_cast<size_t>(e.stride);
    if (e.transient) {
      lines = std::max(lines, row_words * kBandRows);
      continue;
    }
    const size_t words = static_cast<size_t>(e.r1 - e.r0) * row_words;
    if (arena + words > kReadyBudget) {  // keep the scratch bounded: shade the rest per pixel
      e.enabled = false;
      continue;
    }
    e.offset = arena;
    arena += words;
  }
  if (ready_pixels_.size() < arena) ready_pixels_.resize(arena);
  if (lines_.size() < lines) lines_.resize(lines);
  for (const Ready& e : ready_) {
    if (!e.enabled || e.transient) continue;
    const size_t row_words = (e.premultiplied ? 2 : 1) * static_cast<size_t>(e.stride);
    const Texture& tex = *e.texture;
    for (int r = e.r0; r < e.r1; ++r)
      MakeRow(kernels, e, ready_pixels_.data() + e.offset + static_cast<size_t>(r - e.r0) * row_words,
              tex.Pixels() + static_cast<size_t>(r) * tex.Pitch() + e.c0);
  }
  for (Prepared& p : prepared_) {
    int row_len = p.piece->texture->Width();
    if (p.ready >= 0) {
      const Ready& e = ready_[static_cast<size_t>(p.ready)];
      if (!e.enabled) {
        p.ready = -1;
      } else {
        // Ready rows hold texel columns [c0, c1) from 0.
        const int c0 = e.c0;
        int32_t* c = cols_.data() + p.cols;
        for (int i = 0, n = p.x1 - p.x0; i < n; ++i) c[i] -= c0;
        row_len = e.stride;
      }
    }
    if (p.fetch == Fetch::Table) PlanWindows(p, row_len, path);
  }

  srcs_.resize(kBandRows);
  dsts_.resize(kBandRows);
  unders_.resize(kBandRows);
  handed_.assign(kBandRows, nullptr);
  auto copies = [&](const Prepared& p) { return !reference && p.fetch == Fetch::Unit && p.identity; };
  for (int band = 0; band < target.height; band += static_cast<int>(kBandRows)) {
    const int band_end = std::min(band + static_cast<int>(kBandRows), target.height);
    int handed_count = 0;  // rows handed on and not yet drawn
    for (size_t j = 0; j < prepared_.size(); ++j) {
      const Prepared& p = prepared_[j];
      const int y0 = std::max(p.y0, band), y1 = std::min(p.y1, band_end);
      if (y0 >= y1) continue;
      const Texture& tex = *p.piece->texture;
      const Ready* e = p.ready >= 0 ? &ready_[static_cast<size_t>(p.ready)] : nullptr;
      RowBlock b{};
      b.srcs = srcs_.data();
      b.dsts = dsts_.data();
      b.unders = unders_.data();
      b.cols = cols_.data() + p.cols;
      b.groups = groups_.data() + p.groups;
      b.u0 = cols_[p.cols];
      b.n = p.x1 - p.x0;
      b.fetch = p.fetch;
      b.source = e ? (e->premultiplied ? Source::Ready : Source::Plain) : p.identity ? Source::Plain : Source::Inline;
      b.stride = e ? e->stride : 0;
      b.modulate = p.modulate;
      b.sub_alpha = p.sub;
      // Texels shaded beforehand take no more shading.
      b.colour = e ? 0xFFFFFFFFu : p.piece->colour;
      b.op = e ? AlphaOp::Modulate : p.piece->op;
      // Opaque texels under no shading replace the target as they are. When the next piece to touch
      // this band blends over the same columns, it reads such rows from the texels instead, and the
      // target row is written once.
      const bool copy = copies(p);
      const Prepared* over = nullptr;
      for (size_t k = j + 1; copy && k < prepared_.size() && k <= j + kHandOnLookAhead; ++k) {
        const Prepared& q = prepared_[k];
        if (q.y0 >= band_end || q.y1 <= band) continue;
        if (q.x0 == p.x0 && q.x1 == p.x1 && !copies(q)) over = &q;
        break;
      }
      const int copy_from = b.u0 + (e ? e->c0 : 0);  // ready columns count from c0
      const size_t copy_bytes = static_cast<size_t>(b.n) * sizeof(uint32_t);
      const bool transient = e && e->transient;
      const size_t row_words = e ? (e->premultiplied ? 2 : 1) * static_cast<size_t>(e->stride) : tex.Pitch();
      const uint32_t* const texels = tex.Pixels();
      const size_t pitch = tex.Pitch();
      const uint32_t* const rows_base = e && !transient ? ready_pixels_.data() + e->offset : nullptr;
      const int first_row = e ? e->r0 : 0;
      const int32_t* const texel_rows = rows_.data() + p.rows + (y0 - p.y0);
      const uint32_t** src_out = srcs_.data();
      uint32_t** dst_out = dsts_.data();
      const uint32_t** under_out = unders_.data();
      const uint32_t** handed = handed_.data();  // by target row in the band
      uint32_t* dst = target.pixels + static_cast<size_t>(y0) * target.pitch + p.x0;
      int count = 0;
      if (!copy && !transient && handed_count == 0) {
        // Every row to the kernel, from the texture or from texels shaded beforehand.
        const uint32_t* const base = rows_base ? rows_base : texels;
        const int bias = rows_base ? first_row : 0;
        const size_t words = rows_base ? row_words : pitch;
        for (int k = 0; k < y1 - y0; ++k, dst += target.pitch) {
          src_out[k] = base + static_cast<size_t>(texel_rows[k] - bias) * words;
          dst_out[k] = dst;
          under_out[k] = dst;
        }
        b.count = y1 - y0;
        kernels.row(b);
        continue;
      }
      for (int k = 0; k < y1 - y0; ++k, dst += target.pitch) {
        const int texel_row = texel_rows[k];
        const uint32_t* row = texels + static_cast<size_t>(texel_row) * pitch;
        const int y = y0 + k;
        if (copy && tex.RowOpaque(texel_row)) {
          if (over && y >= over->y0 && y < over->y1) {
            handed[y - band] = row + copy_from;
            ++handed_count;
          } else
            std::memcpy(dst, row + copy_from, copy_bytes);
          continue;
        }
        if (transient) {
          uint32_t* line = lines_.data() + static_cast<size_t>(count) * row_words;
          MakeRow(kernels, *e, line, row + e->c0);
          row = line;
        } else if (rows_base) {
          row = rows_base + static_cast<size_t>(texel_row - first_row) * row_words;
        }
        src_out[count] = row;
        dst_out[count] = dst;
        under_out[count] = dst;
        if (handed[y - band]) {
          under_out[count] = handed[y - band];
          handed[y - band] = nullptr;
          --handed_count;
        }
        ++count;
      }
      b.count = count;
      if (count > 0) kernels.row(b);
    }
  }
}

}  // namespace plat::raster
