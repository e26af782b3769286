// Hit areas: rectangles, four-cornered shapes with their edge rule, the 10-shape limit and handles.
#include "core/hit_area.h"

#include <gtest/gtest.h>

namespace {

// Builds hit areas through a manager, adds shapes by handle and probes points, each listed with
// its expected result. A point hits when one of the area's shapes contains it; rectangles exclude
// their right and bottom edges, while four-cornered shapes include theirs. Each test has its own
// manager, so its slots start empty.
struct Probe {
  int x, y;
  int hit;
};

// Takes four corners as x, y pairs. It returns a value, so it must use EXPECT: gtest's ASSERT
// macros need a void function.
int32_t Quad(HitAreaMan& man, std::initializer_list<int32_t> pts) {
  int32_t h = 0;
  EXPECT_EQ(man.Create(&h), 0);
  std::vector<int32_t> p(pts);
  EXPECT_EQ(man.AddQuad(h, p.data()), 0);
  return h;
}

TEST(HitAreaTest, RectangleIncludesItsTopLeftOnly) {
  HitAreaMan man;
  int32_t h = 0;
  ASSERT_EQ(man.Create(&h), 0);
  ASSERT_EQ(man.AddRect(h, 10, 10, 20, 20), 0);
  // Position 10 plus size 20 covers 10 to 29 on both axes, so 30 already misses.
  for (Probe p : {Probe{10, 10, 1}, {29, 29, 1}, {30, 10, 0}, {9, 10, 0}, {10, 30, 0}, {20, 9, 0}})
    EXPECT_EQ(man.HitTest(h, p.x, p.y), p.hit) << p.x << "," << p.y;
}

TEST(HitAreaTest, FourCorneredShapeIncludesItsEdges) {
  HitAreaMan man;
  const int32_t box = Quad(man, {0, 0, 100, 0, 100, 50, 0, 50});
  for (Probe p : {Probe{50, 25, 1}, {100, 50, 1}, {0, 0, 1}, {50, 51, 0}, {101, 25, 0}, {-1, 0, 0}})
    EXPECT_EQ(man.HitTest(box, p.x, p.y), p.hit) << p.x << "," << p.y;
  const HitShape& s = man.Get(box)->Shape(0);
  EXPECT_EQ(s.kind, 2);
  EXPECT_EQ((std::vector<int>{s.a, s.b, s.c, s.d}), (std::vector<int>{0, 0, 100, 50}));

  // A diamond, clockwise on the screen: inside its box but outside an edge misses.
  const int32_t diamond = Quad(man, {50, 0, 100, 50, 50, 100, 0, 50});
  // The upper left edge is x + y = 50: 25 + 25 lies on it and hits, 24 + 24 = 48 misses. On the
  // lower right edge, 75 + 75 = 150 hits and 151 misses.
  for (Probe p : {Probe{50, 50, 1}, {25, 25, 1}, {24, 24, 0}, {5, 5, 0}, {95, 95, 0}, {75, 75, 1}, {76, 75, 0}})
    EXPECT_EQ(man.HitTest(diamond, p.x, p.y), p.hit) << p.x << "," << p.y;
}

TEST(HitAreaTest, EdgeHeightTruncatesTowardZero) {
  HitAreaMan man;
  // Edge (0, 50) -> (30, 0) at x = 1: 50 + (-50 * 1) / 30 = 50 - 1 = 49 (flooring would give 48).
  const int32_t h = Quad(man, {0, 50, 30, 0, 30, 60, 0, 60});
  EXPECT_EQ(man.HitTest(h, 1, 49), 1);
  // With flooring the edge would sit at 48 and this point would hit.
  EXPECT_EQ(man.HitTest(h, 1, 48), 0);
}

TEST(HitAreaTest, ShapesAreTestedInOrderAndLimitedToTen) {
  HitAreaMan man;
  int32_t h = 0;
  ASSERT_EQ(man.Create(&h), 0);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(man.AddRect(h, i * 10, 0, 5, 5), 0);
  EXPECT_EQ(man.AddRect(h, 500, 500, 5, 5), 0);  // the 11th: reported as done, not added
  EXPECT_EQ(man.Get(h)->Count(), 10);
  EXPECT_EQ(man.HitTest(h, 90, 0), 1);
  EXPECT_EQ(man.HitTest(h, 500, 500), 0);
  const int32_t pts[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  // Both shape kinds share the limit, and a full area still returns 0; only Count shows that
  // nothing was added.
  EXPECT_EQ(man.AddQuad(h, pts), 0);
  EXPECT_EQ(man.Get(h)->Count(), 10);
  // Clear drops the shapes but keeps the slot, so the handle stays valid.
  EXPECT_EQ(man.Clear(h), 0);
  EXPECT_EQ(man.HitTest(h, 90, 0), 0);
  EXPECT_EQ(man.Get(h)->Count(), 0);
}

TEST(HitAreaTest, ValuesAreKeptAsSixteenBits) {
  HitAreaMan man;
  int32_t h = 0;
  man.Create(&h);
  man.AddRect(h, 65536 + 10, 10, 5, 5);  // x wraps to 10
  EXPECT_EQ(man.HitTest(h, 10, 10), 1);
}

TEST(HitAreaTest, HandlesSlotsAndErrors) {
  HitAreaMan man;
  int32_t handles[HitAreaMan::kSlots];
  for (int i = 0; i < HitAreaMan::kSlots; ++i) {
    ASSERT_EQ(man.Create(&handles[i]), 0);
    EXPECT_EQ(handles[i], 0xD0000 | i);
  }
  // Preset to a non-zero value to show that a failed Create writes 0.
  int32_t extra = 123;
  EXPECT_EQ(man.Create(&extra), HitAreaMan::kNoSlot);
  EXPECT_EQ(extra, 0);
  int32_t h5 = handles[5];
  EXPECT_EQ(man.Delete(&h5), 0);
  EXPECT_EQ(h5, 0xD0005);  // the caller's handle is left as it was
  EXPECT_EQ(man.AddRect(h5, 0, 0, 1, 1), HitAreaMan::kBadHandle);
  EXPECT_EQ(man.Clear(h5), HitAreaMan::kBadHandle);
  // HitTest answers a bad handle with a plain miss, not an error code.
  EXPECT_EQ(man.HitTest(h5, 0, 0), 0);
  EXPECT_EQ(man.Delete(&h5), HitAreaMan::kBadHandle);
  ASSERT_EQ(man.Create(&extra), 0);
  EXPECT_EQ(extra, 0xD0005);  // the lowest free slot
  // No tag, a wrong tag, an index past the full table, and an extra bit above the right tag.
  for (int32_t bad : {0, 0xE0000, 0xD0080, 0x1D0000 | 1})
    EXPECT_EQ(man.AddRect(bad, 0, 0, 1, 1), HitAreaMan::kBadHandle) << std::hex << bad;
}

}  // namespace
