// The SSE2 row kernels: four pixels at a time in 16-bit lanes. round(a * b / 255) is the high half of
// (a * b + 128) * 257. Groups that come out fully opaque are stored, fully transparent ones skipped.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "platform/raster_kernels.h"

namespace plat::raster {
namespace {

__attribute__((target("sse2"))) inline __m128i Mul255x8(__m128i a, __m128i b) {
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
  return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

__attribute__((target("sse2"))) inline __m128i Expand(uint32_t c) {
  return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(c)), _mm_setzero_si128());
}

__attribute__((target("sse2"))) inline __m128i BlendHalf(__m128i s, __m128i d) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  __m128i ia = _mm_xor_si128(a, _mm_set1_epi16(255));
  return _mm_add_epi16(Mul255x8(s, a), Mul255x8(d, ia));
}

template <Fetch kFetch, bool kIdentity>
__attribute__((target("sse2"))) void BlendRow(const RowSpan& sp) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i subv = _mm_set1_epi32(static_cast<int>(sp.sub_alpha << 24));
  const __m128i mod = Expand(sp.modulate);
  const bool sub = sp.sub_alpha != 0;
  const uint32_t* src = sp.src;
  uint32_t* dst = sp.dst;
  int i = 0;
  for (; i + 4 <= sp.n; i += 4) {
    __m128i t;
    if constexpr (kFetch == Fetch::Unit) {
      t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + sp.u0 + i));
    } else {
      const int32_t* c = sp.cols + i;
      t = _mm_setr_epi32(static_cast<int>(src[c[0]]), static_cast<int>(src[c[1]]), static_cast<int>(src[c[2]]),
                         static_cast<int>(src[c[3]]));
    }
    __m128i lo, hi;
    if constexpr (!kIdentity) {
      if (sub) t = _mm_subs_epu8(t, subv);
      lo = Mul255x8(_mm_unpacklo_epi8(t, zero), mod);
      hi = Mul255x8(_mm_unpackhi_epi8(t, zero), mod);
      t = _mm_packus_epi16(lo, hi);
    }
    const __m128i alpha = _mm_and_si128(t, amask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, amask)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), t);
      continue;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    if constexpr (kIdentity) {
      lo = _mm_unpacklo_epi8(t, zero);
      hi = _mm_unpackhi_epi8(t, zero);
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    lo = BlendHalf(lo, _mm_unpacklo_epi8(d, zero));
    hi = BlendHalf(hi, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < sp.n; ++i) PutPixel(dst + i, TexelAt(sp, i), sp);
}

}  // namespace

__attribute__((target("sse2"))) void RowSse2(const RowSpan& sp) {
  // Window fetches are planned for the AVX2 kernel only; the texel table serves them all here.
  if (sp.fetch == Fetch::Unit)
    sp.identity ? BlendRow<Fetch::Unit, true>(sp) : BlendRow<Fetch::Unit, false>(sp);
  else
    sp.identity ? BlendRow<Fetch::Table, true>(sp) : BlendRow<Fetch::Table, false>(sp);
}

__attribute__((target("sse2"))) void ShadeSse2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate,
                                               uint32_t sub_alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i subv = _mm_set1_epi32(static_cast<int>(sub_alpha << 24));
  const __m128i mod = Expand(modulate);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i t = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), subv);
    __m128i lo = Mul255x8(_mm_unpacklo_epi8(t, zero), mod), hi = Mul255x8(_mm_unpackhi_epi8(t, zero), mod);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) out[i] = ShadeFolded(src[i], modulate, sub_alpha);
}

}  // namespace plat::raster
#endif
