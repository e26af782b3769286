// The mapping of one axis of a piece onto target pixels and texels: a multiply per pixel, with the
// division kept only where rounding could decide the texel.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/raster.h"

namespace plat::raster {
namespace {

constexpr double kLarge = 0x1p30;  // beyond any target or texture

// True when |scale| is a power of two, so that multiplying by 1 / scale is exactly the division.
bool PowerOfTwo(double s) {
  int exp = 0;
  return std::fabs(std::frexp(s, &exp)) == 0.5;
}

}  // namespace

bool MapAxis(float pos, float scale, int src0, int len, int tex_len, int target_len, int* d0, int* d1,
             std::vector<int32_t>& out) {
  if (len <= 0 || !std::isfinite(pos) || !std::isfinite(scale) || scale == 0.0f) return false;
  const double p = pos, s = scale;
  double lo = std::min(p, p + len * s), hi = std::max(p, p + len * s);
  if (hi < -1.0 || lo > target_len + 1.0) return false;
  int a = std::max(0, static_cast<int>(std::floor(std::max(lo, -2.0))) - 1);
  int b = std::min(target_len, static_cast<int>(std::ceil(std::min(hi, target_len + 2.0))) + 1);
  if (s == 1.0 && p == std::floor(p) && std::fabs(p) < kLarge) {
    // Unscaled at a whole position: pixel d samples texel src0 + d - pos exactly.
    const int ip = static_cast<int>(p);
    const int first = std::max(0, ip);
    const int end = static_cast<int>(std::min<int64_t>(target_len, static_cast<int64_t>(ip) + len));
    if (first >= end) return false;
    const size_t start = out.size();
    out.resize(start + static_cast<size_t>(end - first));
    int32_t* next = out.data() + start;
    for (int d = first; d < end; ++d) *next++ = std::clamp(src0 + d - ip, 0, tex_len - 1);
    *d0 = first;
    *d1 = end;
    return true;
  }
  // The product differs from the rounded quotient by a few units in the last place (53 bits), so
  // away from whole numbers both lie between the same two integers and decide everything alike.
  const double inv = 1.0 / s;
  const bool exact = PowerOfTwo(s);
  constexpr double kNear = 0x1p-44, kRound = 0x1.8p52;
  const size_t start = out.size(), need = start + static_cast<size_t>(std::max(0, b - a));
  if (out.capacity() < need) out.reserve(std::max(need, 2 * out.capacity()));
  out.resize(need);
  int32_t* next = out.data() + start;
  int first = -1, last = -1;
  for (int d = a; d < b; ++d) {
    const double x = d + 0.5 - p;
    double u = x * inv;
    if (!exact) {
      // Adding and taking away 1.5 * 2^52 rounds to a whole number (for |u| below 2^51).
      const double whole = (u + kRound) - kRound, mag = std::fabs(u);
      if (mag >= kLarge || std::fabs(u - whole) <= kNear * std::max(1.0, mag)) u = x / s;
    }
    if (!(u >= 0.0 && u < len)) {
      if (first >= 0) break;  // the mapping is monotonic: the covered run has ended
      continue;
    }
    if (first < 0) first = d;
    last = d;
    int texel = src0 + std::min(static_cast<int>(u), len - 1);
    *next++ = std::clamp(texel, 0, tex_len - 1);
  }
  out.resize(static_cast<size_t>(next - out.data()));
  if (first < 0) return false;
  *d0 = first;
  *d1 = last + 1;
  return true;
}

}  // namespace plat::raster
