// Hit areas: shapes, the point tests and the 128-slot table.
#include "core/hit_area.h"

#include <algorithm>

// Keeps clickable areas in a slot table and answers whether a point lies in one. AddRect and
// AddQuad look up the area by handle, build a HitShape and hand it to AddShape, which stores it in
// the area's fixed array. HitTest takes the same path from handle to area and stops at the first
// shape holding the point. A handle with no area gives kBadHandle from the editing calls but a
// plain miss from the test.
HitAreaMan* cHitAreaMan = nullptr;

int HitArea::AddShape(const HitShape& shape) {
  if (count_ >= kMaxShapes) return 2;
  HitShape s = shape;
  // InQuad needs these bounds for more than a quick reject: they alone limit x beside a vertical
  // edge, which its edge loop skips.
  if (s.kind == 2) {
    int min_x = 9999, min_y = 9999, max_x = -9999, max_y = -9999;
    for (int k = 0; k < 4; ++k) {
      min_x = std::min<int>(min_x, s.points[2 * k]);
      max_x = std::max<int>(max_x, s.points[2 * k]);
      min_y = std::min<int>(min_y, s.points[2 * k + 1]);
      max_y = std::max<int>(max_y, s.points[2 * k + 1]);
    }
    s.a = static_cast<int16_t>(min_x);
    s.b = static_cast<int16_t>(min_y);
    s.c = static_cast<int16_t>(max_x);
    s.d = static_cast<int16_t>(max_y);
  }
  shapes_[count_++] = s;
  return 0;
}

namespace {

// Corners must run clockwise on screen, y growing downward: an edge going right needs y at or
// below it, an edge going left y at or above it. The reverse order would reject inside points. For
// the edge (0,0) to (10,5) at x = 3, e is 5 * 3 / 10 = 1, so y = 1 passes and y = 0 fails.
bool InQuad(const HitShape& s, int x, int y) {
  if (x < s.a || x > s.c || y < s.b || y > s.d) return false;
  for (int k = 1; k <= 4; ++k) {
    const int x0 = s.points[2 * (k - 1)], y0 = s.points[2 * (k - 1) + 1];
    const int x1 = s.points[2 * (k % 4)], y1 = s.points[2 * (k % 4) + 1];
    if (x0 == x1) continue;  // a vertical edge always passes
    // The product first, then the division truncating toward zero (64 bits: 16-bit spans can overflow 32).
    const int64_t e = y0 + static_cast<int64_t>(y1 - y0) * (x - x0) / (x1 - x0);
    if (x1 > x0 ? y < e : y > e) return false;
  }
  return true;
}

}  // namespace

int HitArea::HitTest(int x, int y) const {
  for (int i = 0; i < count_; ++i) {
    const HitShape& s = shapes_[i];
    if (s.kind == 1) {
      // Right and bottom are exclusive: x 10 with width 5 covers 10 to 14.
      if (x >= s.a && x < s.a + s.c && y >= s.b && y < s.b + s.d) return 1;
    } else if (s.kind == 2) {
      if (InQuad(s, x, y)) return 1;
    }
  }
  return 0;
}

const HitArea* HitAreaMan::Get(int32_t handle) const { return slots_.Get(handle); }

// Reserves nothing: the slot stays free until Create fills it.
int HitAreaMan::SearchFree(int32_t* handle) const {
  const int slot = slots_.FirstFree();
  if (handle) *handle = slot < 0 ? 0 : slots_.HandleOf(slot);
  return slot < 0 ? kNoSlot : 0;
}

int HitAreaMan::Create(int32_t* handle) {
  const int slot = slots_.FirstFree();
  if (slot < 0) {
    if (handle) *handle = 0;
    return kNoSlot;
  }
  const int32_t h = slots_.Put(slot, std::make_unique<HitArea>());
  if (handle) *handle = h;
  return 0;
}

int HitAreaMan::Delete(int32_t* handle) {
  if (!handle || !slots_.Free(*handle)) return kBadHandle;
  return 0;
}

int HitAreaMan::Clear(int32_t handle) {
  HitArea* area = slots_.Get(handle);
  if (!area) return kBadHandle;
  area->Clear();
  return 0;
}

int HitAreaMan::AddRect(int32_t handle, int x, int y, int width, int height) {
  HitArea* area = slots_.Get(handle);
  if (!area) return kBadHandle;
  HitShape s{};
  s.kind = 1;
  s.a = static_cast<int16_t>(x);
  s.b = static_cast<int16_t>(y);
  s.c = static_cast<int16_t>(width);
  s.d = static_cast<int16_t>(height);
  area->AddShape(s);  // a full area keeps its 10 shapes; the caller still hears 0
  return 0;
}

int HitAreaMan::AddQuad(int32_t handle, const int32_t points[8]) {
  HitArea* area = slots_.Get(handle);
  if (!area || !points) return kBadHandle;
  HitShape s{};
  s.kind = 2;
  for (int i = 0; i < 8; ++i) s.points[i] = static_cast<int16_t>(points[i]);
  area->AddShape(s);
  return 0;
}

int HitAreaMan::HitTest(int32_t handle, int x, int y) const {
  const HitArea* area = slots_.Get(handle);
  return area ? area->HitTest(x, y) : 0;
}
