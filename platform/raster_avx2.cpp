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

template <Fetch kFetch>
__attribute__((target("avx2"))) inline __m256i Texels(const RowSpan& sp, int i, const int32_t* g) {
  const uint32_t* src = sp.src;
  if constexpr (kFetch == Fetch::Unit) {
    return Load(src + sp.u0 + i);
  } else if constexpr (kFetch == Fetch::Window1) {
    return _mm256_permutevar8x32_epi32(Load(src + g[0]), Load(g + 1));
  } else if constexpr (kFetch == Fetch::Window2) {
    const __m256i off = Load(g + 1);
    const __m256i first = _mm256_permutevar8x32_epi32(Load(src + g[0]), off);
    const __m256i second = _mm256_permutevar8x32_epi32(Load(src + g[0] + 8), off);
    return _mm256_blendv_epi8(first, second, _mm256_cmpgt_epi32(off, _mm256_set1_epi32(7)));
  } else {
    const int32_t* c = sp.cols + i;
    return _mm256_setr_epi32(static_cast<int>(src[c[0]]), static_cast<int>(src[c[1]]), static_cast<int>(src[c[2]]),
                             static_cast<int>(src[c[3]]), static_cast<int>(src[c[4]]), static_cast<int>(src[c[5]]),
                             static_cast<int>(src[c[6]]), static_cast<int>(src[c[7]]));
  }
}

template <Fetch kFetch, bool kIdentity>
__attribute__((target("avx2"))) void BlendRow(const RowSpan& sp) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i subv = _mm256_set1_epi32(static_cast<int>(sp.sub_alpha << 24));
  const __m256i mod = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(sp.modulate)), zero);
  const __m256i ff = _mm256_set1_epi16(255);
  // Each pixel's alpha byte spread over its four 16-bit lanes, for the low and high unpacked halves.
  const __m256i alpha_lo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3, -1, 3, -1,
                                            3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i alpha_hi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1, 11, -1, 11,
                                            -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const bool sub = sp.sub_alpha != 0;
  uint32_t* dst = sp.dst;
  const int32_t* g = sp.groups;
  int i = 0;
  for (; i + 8 <= sp.n; i += 8, g += kGroupInts) {
    __m256i t = Texels<kFetch>(sp, i, g);
    __m256i lo, hi;
    if constexpr (!kIdentity) {
      if (sub) t = _mm256_subs_epu8(t, subv);
      lo = Mul255x16(_mm256_unpacklo_epi8(t, zero), mod);
      hi = Mul255x16(_mm256_unpackhi_epi8(t, zero), mod);
      t = _mm256_packus_epi16(lo, hi);
    }
    const __m256i alpha = _mm256_and_si256(t, amask);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, amask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), t);
      continue;
    }
    if (_mm256_testz_si256(alpha, alpha)) continue;
    if constexpr (kIdentity) {
      lo = _mm256_unpacklo_epi8(t, zero);
      hi = _mm256_unpackhi_epi8(t, zero);
    }
    const __m256i d = Load(dst + i);
    const __m256i a_lo = _mm256_shuffle_epi8(t, alpha_lo), a_hi = _mm256_shuffle_epi8(t, alpha_hi);
    lo = _mm256_add_epi16(Mul255x16(lo, a_lo), Mul255x16(_mm256_unpacklo_epi8(d, zero), _mm256_xor_si256(a_lo, ff)));
    hi = _mm256_add_epi16(Mul255x16(hi, a_hi), Mul255x16(_mm256_unpackhi_epi8(d, zero), _mm256_xor_si256(a_hi, ff)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
  }
  for (; i < sp.n; ++i) PutPixel(dst + i, TexelAt(sp, i), sp);
}

template <Fetch kFetch>
__attribute__((target("avx2"))) void BlendRowFor(const RowSpan& sp) {
  sp.identity ? BlendRow<kFetch, true>(sp) : BlendRow<kFetch, false>(sp);
}

}  // namespace

__attribute__((target("avx2"))) void RowAvx2(const RowSpan& sp) {
  switch (sp.fetch) {
    case Fetch::Unit: return BlendRowFor<Fetch::Unit>(sp);
    case Fetch::Window1: return BlendRowFor<Fetch::Window1>(sp);
    case Fetch::Window2: return BlendRowFor<Fetch::Window2>(sp);
    case Fetch::Table: return BlendRowFor<Fetch::Table>(sp);
  }
}

__attribute__((target("avx2"))) void ShadeAvx2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate,
                                               uint32_t sub_alpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i subv = _mm256_set1_epi32(static_cast<int>(sub_alpha << 24));
  const __m256i mod = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(modulate)), zero);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i t = _mm256_subs_epu8(Load(src + i), subv);
    __m256i lo = Mul255x16(_mm256_unpacklo_epi8(t, zero), mod), hi = Mul255x16(_mm256_unpackhi_epi8(t, zero), mod);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) out[i] = ShadeFolded(src[i], modulate, sub_alpha);
}

}  // namespace plat::raster
#endif
