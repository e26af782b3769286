// The AVX2 row kernel: eight pixels at a time, the same steps as the SSE2 kernel on 256-bit
// registers (unpack and pack work per 128-bit half, so the pixel order comes back unchanged).
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#include "platform/raster_kernels.h"

namespace plat::raster {
namespace {

__attribute__((target("avx2"))) inline __m256i Mul255x16(__m256i a, __m256i b) {
  __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i BlendHalf(__m256i s, __m256i d) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(Mul255x16(s, a), Mul255x16(d, ia));
}

}  // namespace

__attribute__((target("avx2"))) void RowAvx2(const RowSpan& sp) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i subv = _mm256_set1_epi32(static_cast<int>(sp.sub_alpha << 24));
  const __m256i mod = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(sp.modulate)), zero);
  const bool sub = sp.sub_alpha != 0, identity = sp.identity;
  int i = 0;
  for (; i + 8 <= sp.n; i += 8) {
    __m256i t;
    if (sp.unit_x) {
      t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp.src + sp.u0 + i));
    } else {
      const int32_t* c = sp.cols + i;
      t = _mm256_setr_epi32(static_cast<int>(sp.src[c[0]]), static_cast<int>(sp.src[c[1]]),
                            static_cast<int>(sp.src[c[2]]), static_cast<int>(sp.src[c[3]]),
                            static_cast<int>(sp.src[c[4]]), static_cast<int>(sp.src[c[5]]),
                            static_cast<int>(sp.src[c[6]]), static_cast<int>(sp.src[c[7]]));
    }
    if (sub) t = _mm256_subs_epu8(t, subv);
    __m256i lo = _mm256_unpacklo_epi8(t, zero), hi = _mm256_unpackhi_epi8(t, zero);
    if (!identity) {
      lo = Mul255x16(lo, mod);
      hi = Mul255x16(hi, mod);
      t = _mm256_packus_epi16(lo, hi);
    }
    __m256i alpha = _mm256_and_si256(t, amask);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, amask)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(sp.dst + i), t);
      continue;
    }
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp.dst + i));
    lo = BlendHalf(lo, _mm256_unpacklo_epi8(d, zero));
    hi = BlendHalf(hi, _mm256_unpackhi_epi8(d, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sp.dst + i), _mm256_packus_epi16(lo, hi));
  }
  for (; i < sp.n; ++i) PutPixel(sp.dst + i, sp.src[sp.unit_x ? sp.u0 + i : sp.cols[i]], sp);
}

}  // namespace plat::raster
#endif
