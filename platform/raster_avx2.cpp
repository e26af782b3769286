// The AVX2 row kernels: eight pixels at a time, the same steps as the SSE2 kernels on 256-bit
// registers (unpack and pack work per 128-bit half, so the pixel order comes back unchanged). Scaled
// rows load one or two windows of 8 texels and permute the lanes instead of loading texel by texel.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "platform/raster_kernels.h"

namespace plat::raster {
namespace {

__attribute__((target("avx2"))) inline __m256i Mul255x16(__m256i a, __m256i b) {
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i Load(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline void Store(uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The 8 texels of group g (pixels i to i + 7) of a row; off is the group's lane offsets.
template <Fetch kFetch>
__attribute__((target("avx2"))) inline __m256i Texels(const uint32_t* src, const RowBlock& b, int i, const int32_t* g,
                                                      __m256i off) {
  if constexpr (kFetch == Fetch::Unit) {
    return Load(src + b.u0 + i);
  } else if constexpr (kFetch == Fetch::Window1) {
    return _mm256_permutevar8x32_epi32(Load(src + g[0]), off);
  } else if constexpr (kFetch == Fetch::Window2) {
    const __m256i first = _mm256_permutevar8x32_epi32(Load(src + g[0]), off);
    const __m256i second = _mm256_permutevar8x32_epi32(Load(src + g[0] + 8), off);
    return _mm256_blendv_epi8(first, second, _mm256_cmpgt_epi32(off, _mm256_set1_epi32(7)));
  } else {
    const int32_t* c = b.cols + i;
    return _mm256_setr_epi32(static_cast<int>(src[c[0]]), static_cast<int>(src[c[1]]), static_cast<int>(src[c[2]]),
                             static_cast<int>(src[c[3]]), static_cast<int>(src[c[4]]), static_cast<int>(src[c[5]]),
                             static_cast<int>(src[c[6]]), static_cast<int>(src[c[7]]));
  }
}

// Rows [first, last) of a block. With kCheck, groups whose alphas all come out 255 are stored and ones
// whose alphas are all 0 skipped (the blend gives the same bytes); returns how many were.
template <Fetch kFetch, Source kSource, bool kCheck>
__attribute__((target("avx2"))) int BlendRange(const RowBlock& b, int first, int last) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi32(-1);
  const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i subv = _mm256_set1_epi32(static_cast<int>(b.sub_alpha << 24));
  const __m256i mod = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(b.modulate)), zero);
  const __m256i ff = _mm256_set1_epi16(255);
  // Each pixel's alpha byte spread over its four 16-bit lanes, for the low and high unpacked halves.
  const __m256i alpha_lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                                            3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i alpha_hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                                            -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const bool sub = b.sub_alpha != 0;
  const int n = b.n, stride = b.stride;
  int shortcuts = 0;
  for (int r = first; r < last; ++r) {
    const uint32_t* src = b.srcs[r];
    uint32_t* dst = b.dsts[r];
    const uint32_t* under = b.unders[r];
    const bool moved = under != dst;
    const int32_t* g = b.groups;
    int i = 0;
#pragma GCC unroll 2
    for (; i + 8 <= n; i += 8, g += kGroupInts) {
      __m256i off = zero;
      if constexpr (kFetch == Fetch::Window1 || kFetch == Fetch::Window2) off = Load(g + 1);
      __m256i t = Texels<kFetch>(src, b, i, g, off);
      if constexpr (kSource == Source::Ready) {
        // t holds the products; q is 255 - alpha in every byte.
        const __m256i q = Texels<kFetch>(src + stride, b, i, g, off);
        // q (255 - alpha) neither all clear nor all set: blend. Else every alpha is 255 or 0.
        if (kCheck && !_mm256_testnzc_si256(q, ones)) {
          if (_mm256_testz_si256(q, q))
            Store(dst + i, t);
          else if (moved)
            Store(dst + i, Load(under + i));
          ++shortcuts;
          continue;
        }
        const __m256i d = Load(under + i);
        const __m256i lo = Mul255x16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(q, zero));
        const __m256i hi = Mul255x16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(q, zero));
        Store(dst + i, _mm256_add_epi8(t, _mm256_packus_epi16(lo, hi)));
        continue;
      }
      __m256i lo, hi;
      if constexpr (kSource == Source::Inline) {
        if (sub) t = _mm256_subs_epu8(t, subv);
        lo = Mul255x16(_mm256_unpacklo_epi8(t, zero), mod);
        hi = Mul255x16(_mm256_unpackhi_epi8(t, zero), mod);
        t = _mm256_packus_epi16(lo, hi);
      }
      // Alpha bits neither all set nor all clear: blend. Else every alpha is 255 (store) or 0 (skip).
      if (kCheck && !_mm256_testnzc_si256(t, amask)) {
        if (!_mm256_testz_si256(t, amask))
          Store(dst + i, t);
        else if (moved)
          Store(dst + i, Load(under + i));
        ++shortcuts;
        continue;
      }
      if constexpr (kSource == Source::Plain) {
        lo = _mm256_unpacklo_epi8(t, zero);
        hi = _mm256_unpackhi_epi8(t, zero);
      }
      const __m256i d = Load(under + i);
      const __m256i a_lo = _mm256_shuffle_epi8(t, alpha_lo), a_hi = _mm256_shuffle_epi8(t, alpha_hi);
      lo = _mm256_add_epi16(Mul255x16(lo, a_lo), Mul255x16(_mm256_unpacklo_epi8(d, zero), _mm256_xor_si256(a_lo, ff)));
      hi = _mm256_add_epi16(Mul255x16(hi, a_hi), Mul255x16(_mm256_unpackhi_epi8(d, zero), _mm256_xor_si256(a_hi, ff)));
      Store(dst + i, _mm256_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) PutPixel(b, r, i);
  }
  return shortcuts;
}

template <Fetch kFetch, Source kSource>
__attribute__((target("avx2"))) void BlendRows(const RowBlock& b) {
  // A first row with no group all opaque or all clear (translucent texels) is taken to speak for the
  // block: its other rows blend every group without testing.
  if (BlendRange<kFetch, kSource, true>(b, 0, 1) == 0)
    BlendRange<kFetch, kSource, false>(b, 1, b.count);
  else
    BlendRange<kFetch, kSource, true>(b, 1, b.count);
}

template <Fetch kFetch>
__attribute__((target("avx2"))) void BlendRowsFor(const RowBlock& b) {
  switch (b.source) {
    case Source::Inline: return BlendRows<kFetch, Source::Inline>(b);
    case Source::Plain: return BlendRows<kFetch, Source::Plain>(b);
    case Source::Ready: return BlendRows<kFetch, Source::Ready>(b);
  }
}

}  // namespace

__attribute__((target("avx2"))) void RowAvx2(const RowBlock& b) {
  switch (b.fetch) {
    case Fetch::Unit: return BlendRowsFor<Fetch::Unit>(b);
    case Fetch::Window1: return BlendRowsFor<Fetch::Window1>(b);
    case Fetch::Window2: return BlendRowsFor<Fetch::Window2>(b);
    case Fetch::Table: return BlendRowsFor<Fetch::Table>(b);
  }
}

__attribute__((target("avx2"))) void ShadeAvx2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate,
                                               uint32_t sub_alpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i subv = _mm256_set1_epi32(static_cast<int>(sub_alpha << 24));
  const __m256i mod = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(modulate)), zero);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i t = _mm256_subs_epu8(Load(src + i), subv);
    Store(out + i, _mm256_packus_epi16(Mul255x16(_mm256_unpacklo_epi8(t, zero), mod),
                                       Mul255x16(_mm256_unpackhi_epi8(t, zero), mod)));
  }
  for (; i < n; ++i) out[i] = ShadeFolded(src[i], modulate, sub_alpha);
}

__attribute__((target("avx2"))) void ReadyAvx2(uint32_t* p, uint32_t* q, const uint32_t* src, int n, uint32_t modulate,
                                               uint32_t sub_alpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi32(-1);
  const __m256i subv = _mm256_set1_epi32(static_cast<int>(sub_alpha << 24));
  const __m256i mod = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(modulate)), zero);
  const __m256i alpha_lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                                            3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i alpha_hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                                            -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  // The alpha byte of each pixel into all four of its bytes.
  const __m256i alpha_all = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7,
                                             7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  const bool identity = modulate == 0xFFFFFFFFu && sub_alpha == 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i t = Load(src + i);
    if (!identity) {
      t = _mm256_subs_epu8(t, subv);
      t = _mm256_packus_epi16(Mul255x16(_mm256_unpacklo_epi8(t, zero), mod),
                              Mul255x16(_mm256_unpackhi_epi8(t, zero), mod));
    }
    const __m256i lo = Mul255x16(_mm256_unpacklo_epi8(t, zero), _mm256_shuffle_epi8(t, alpha_lo));
    const __m256i hi = Mul255x16(_mm256_unpackhi_epi8(t, zero), _mm256_shuffle_epi8(t, alpha_hi));
    Store(p + i, _mm256_packus_epi16(lo, hi));
    Store(q + i, _mm256_xor_si256(_mm256_shuffle_epi8(t, alpha_all), ones));
  }
  for (; i < n; ++i) ReadyTexel(ShadeFolded(src[i], modulate, sub_alpha), p + i, q + i);
}

}  // namespace plat::raster
#endif
