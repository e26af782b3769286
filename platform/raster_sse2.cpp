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

// Each pixel's alpha over its four 16-bit lanes.
__attribute__((target("sse2"))) inline __m128i AlphaLanes(__m128i s) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
}

__attribute__((target("sse2"))) inline __m128i BlendHalf(__m128i s, __m128i d) {
  __m128i a = AlphaLanes(s);
  __m128i ia = _mm_xor_si128(a, _mm_set1_epi16(255));
  return _mm_add_epi16(Mul255x8(s, a), Mul255x8(d, ia));
}

__attribute__((target("sse2"))) inline __m128i Load(const void* p) {
  return _mm_loadu_si128(static_cast<const __m128i*>(p));
}

template <Fetch kFetch>
__attribute__((target("sse2"))) inline __m128i Texels(const uint32_t* src, const RowBlock& b, int i) {
  if constexpr (kFetch == Fetch::Unit) {
    return Load(src + b.u0 + i);
  } else {
    const int32_t* c = b.cols + i;
    return _mm_setr_epi32(static_cast<int>(src[c[0]]), static_cast<int>(src[c[1]]), static_cast<int>(src[c[2]]),
                          static_cast<int>(src[c[3]]));
  }
}

// Rows [first, last) of a block. With kCheck, groups whose alphas all come out 255 are stored and ones
// whose alphas are all 0 skipped (the blend gives the same bytes); returns how many were.
template <Fetch kFetch, Source kSource, bool kCheck>
__attribute__((target("sse2"))) int BlendRange(const RowBlock& b, int first, int last) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi32(-1);
  const __m128i amask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i subv = _mm_set1_epi32(static_cast<int>(b.sub_alpha << 24));
  const __m128i mod = Expand(b.modulate);
  const bool sub = b.sub_alpha != 0;
  const int n = b.n;
  int shortcuts = 0;
  for (int r = first; r < last; ++r) {
    const uint32_t* src = b.srcs[r];
    uint32_t* dst = b.dsts[r];
    const uint32_t* under = b.unders[r];
    const bool moved = under != dst;
    int i = 0;
#pragma GCC unroll 2
    for (; i + 4 <= n; i += 4) {
      __m128i t = Texels<kFetch>(src, b, i);
      if constexpr (kSource == Source::Ready) {
        // t holds the products; q is 255 - alpha in every byte.
        const __m128i q = Texels<kFetch>(src + b.stride, b, i);
        if constexpr (kCheck) {
          if (_mm_movemask_epi8(_mm_cmpeq_epi32(q, zero)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), t);
            ++shortcuts;
            continue;
          }
          if (_mm_movemask_epi8(_mm_cmpeq_epi32(q, ones)) == 0xFFFF) {
            if (moved) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Load(under + i));
            ++shortcuts;
            continue;
          }
        }
        const __m128i d = Load(under + i);
        const __m128i lo = Mul255x8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(q, zero));
        const __m128i hi = Mul255x8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(q, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi8(t, _mm_packus_epi16(lo, hi)));
        continue;
      }
      __m128i lo, hi;
      if constexpr (kSource == Source::Inline) {
        if (sub) t = _mm_subs_epu8(t, subv);
        lo = Mul255x8(_mm_unpacklo_epi8(t, zero), mod);
        hi = Mul255x8(_mm_unpackhi_epi8(t, zero), mod);
        t = _mm_packus_epi16(lo, hi);
      }
      if constexpr (kCheck) {
        const __m128i alpha = _mm_and_si128(t, amask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, amask)) == 0xFFFF) {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), t);
          ++shortcuts;
          continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) {
          if (moved) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Load(under + i));
          ++shortcuts;
          continue;
        }
      }
      if constexpr (kSource == Source::Plain) {
        lo = _mm_unpacklo_epi8(t, zero);
        hi = _mm_unpackhi_epi8(t, zero);
      }
      const __m128i d = Load(under + i);
      lo = BlendHalf(lo, _mm_unpacklo_epi8(d, zero));
      hi = BlendHalf(hi, _mm_unpackhi_epi8(d, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) PutPixel(b, r, i);
  }
  return shortcuts;
}

template <Fetch kFetch, Source kSource>
__attribute__((target("sse2"))) void BlendRows(const RowBlock& b) {
  // A first row with no group all opaque or all clear (translucent texels) is taken to speak for the
  // block: its other rows blend every group without testing.
  if (BlendRange<kFetch, kSource, true>(b, 0, 1) == 0)
    BlendRange<kFetch, kSource, false>(b, 1, b.count);
  else
    BlendRange<kFetch, kSource, true>(b, 1, b.count);
}

template <Fetch kFetch>
__attribute__((target("sse2"))) void BlendRowsFor(const RowBlock& b) {
  switch (b.source) {
    case Source::Inline: return BlendRows<kFetch, Source::Inline>(b);
    case Source::Plain: return BlendRows<kFetch, Source::Plain>(b);
    case Source::Ready: return BlendRows<kFetch, Source::Ready>(b);
  }
}

}  // namespace

__attribute__((target("sse2"))) void RowSse2(const RowBlock& b) {
  // Window fetches are planned for the AVX2 kernel only; the texel table serves them all here.
  if (b.fetch == Fetch::Unit)
    BlendRowsFor<Fetch::Unit>(b);
  else
    BlendRowsFor<Fetch::Table>(b);
}

__attribute__((target("sse2"))) void ShadeSse2(uint32_t* out, const uint32_t* src, int n, uint32_t modulate,
                                               uint32_t sub_alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i subv = _mm_set1_epi32(static_cast<int>(sub_alpha << 24));
  const __m128i mod = Expand(modulate);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i t = _mm_subs_epu8(Load(src + i), subv);
    const __m128i lo = Mul255x8(_mm_unpacklo_epi8(t, zero), mod), hi = Mul255x8(_mm_unpackhi_epi8(t, zero), mod);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) out[i] = ShadeFolded(src[i], modulate, sub_alpha);
}

__attribute__((target("sse2"))) void ReadySse2(uint32_t* p, uint32_t* q, const uint32_t* src, int n, uint32_t modulate,
                                               uint32_t sub_alpha) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi32(-1);
  const __m128i subv = _mm_set1_epi32(static_cast<int>(sub_alpha << 24));
  const __m128i mod = Expand(modulate);
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i t = _mm_subs_epu8(Load(src + i), subv);
    const __m128i lo = Mul255x8(_mm_unpacklo_epi8(t, zero), mod), hi = Mul255x8(_mm_unpackhi_epi8(t, zero), mod);
    const __m128i plo = Mul255x8(lo, AlphaLanes(lo)), phi = Mul255x8(hi, AlphaLanes(hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(plo, phi));
    // 255 - alpha in every byte: the alpha byte spread over its word, inverted.
    __m128i a = _mm_srli_epi32(_mm_packus_epi16(lo, hi), 24);
    a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
    a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(q + i), _mm_xor_si128(a, ones));
  }
  for (; i < n; ++i) ReadyTexel(ShadeFolded(src[i], modulate, sub_alpha), p + i, q + i);
}

}  // namespace plat::raster
#endif
