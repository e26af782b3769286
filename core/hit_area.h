// HitAreaMan: 128 clickable regions, each up to 10 rectangles or four-cornered shapes, which windows
// and the room scene test the mouse against. Handles are 0xD0000 | slot.
#pragma once
#include <cstdint>

#include "core/slot_table.h"

struct HitShape {  // 28 bytes of int16
  int16_t kind;    // 1 rectangle, 2 four-cornered shape
  int16_t reserved;
  int16_t a, b, c, d;  // rectangle: x, y, width, height; shape: min x, min y, max x, max y
  int16_t points[8];   // shape: 4 x {x, y}; rectangle: 0
};

class HitArea {
 public:
  static constexpr int kMaxShapes = 10;
  int AddShape(const HitShape& shape);  // 0, or 2 when 10 shapes are held
  void Clear() { count_ = 0; }
  int HitTest(int x, int y) const;
  int Count() const { return count_; }
  const HitShape& Shape(int i) const { return shapes_[i]; }

 private:
  int32_t count_ = 0;
  HitShape shapes_[kMaxShapes] = {};
};

class HitAreaMan {
 public:
  static constexpr int kSlots = 128;
  static constexpr int32_t kTag = 0x0D;
  static constexpr int kNoSlot = 1;
  static constexpr int kBadHandle = 8;

  HitAreaMan() = default;
  ~HitAreaMan() = default;  // the owned areas go with the slots
  HitAreaMan(const HitAreaMan&) = delete;
  HitAreaMan& operator=(const HitAreaMan&) = delete;

  int SearchFree(int32_t* handle) const;
  int Create(int32_t* handle);
  int Delete(int32_t* handle);  // the caller's handle is left as it was
  int Clear(int32_t handle);
  int AddRect(int32_t handle, int x, int y, int width, int height);
  int AddQuad(int32_t handle, const int32_t points[8]);  // x0, y0, x1, y1, x2, y2, x3, y3
  int HitTest(int32_t handle, int x, int y) const;

  const HitArea* Get(int32_t handle) const;

 private:
  SlotTable<HitArea, kSlots, kTag> slots_;
};

extern HitAreaMan* cHitAreaMan;  // null until created at start-up
