// Tips, the tooltips: owners register groups of {hit area, text}; when the pointer has rested for 30
// frames over a hit area of an enabled group, the text is drawn in a small framed box near it.
// Group handles are 0x590000 | slot; a group's owner index (0-63) orders the search. The tip draws on
// layer kTipLayer, above every window (windows take layers 4 and deeper) and below the cursor.
#pragma once
#include <array>
#include <cstdint>

#include "core/slot_table.h"
#include "core/spr.h"

class TipsGroup {
 public:
  static constexpr int kItems = 96;
  static constexpr int kTextSize = 64;
  struct Item {
    int32_t hit_area;
    char text[kTextSize];  // Big5, at most 63 bytes
  };

  explicit TipsGroup(int owner) : owner(owner) {}
  int AddItem(int32_t hit_area, const char* text);  // 0, or 3 when 96 items are held
  void Clear() { count = 0; }
  // 1 and the item when the point lies in one of the items' hit areas.
  int HitTest(int x, int y, int* item) const;
  // Lays out the tip of an item into parts (24 of them) around the text drawn into text_texture;
  // returns 0 and the part count and the box position, or 1 for an item beyond the count.
  int DrawItem(int item, int32_t parts_texture, int32_t text_texture, SprPart* parts, int x, int y, int* part_count,
               int* box_x, int* box_y) const;

  int32_t owner;
  int32_t count = 0;
  Item items[kItems] = {};
  int32_t enabled = 1;
  int32_t upper = 0;
};

class Tips {
 public:
  static constexpr int kSlots = 64;
  static constexpr int32_t kTag = 0x59;
  static constexpr int kRestFrames = 30;
  static constexpr int kParts = 24;
  static constexpr int kTipLayer = 2;

  Tips();
  ~Tips();
  Tips(const Tips&) = delete;
  Tips& operator=(const Tips&) = delete;

  int SearchFree(int32_t* handle);
  int Create(int32_t* handle, int owner);
  int Delete(int32_t* handle);
  int Clear(int32_t handle);
  int AddItem(int32_t handle, int32_t hit_area, const char* text);
  int SetEnable(int32_t handle, int flag);
  int SetUpper(int32_t handle, int flag);
  int Hide();
  void Main();

  // For tests and the album: the state of the tip.
  int Shown() const { return shown_; }
  int ShownSlot() const { return shown_slot_; }
  int32_t Sprite() const { return sprite_; }
  int32_t TextTexture() const { return text_texture_; }
  const SprPart* Parts() const { return parts_; }
  const TipsGroup* Group(int32_t handle) const;

 private:
  int32_t parts_texture_ = 0;
  int32_t text_texture_ = 0;
  int32_t last_x_ = -9999, last_y_ = -9999;
  int32_t rest_frames_ = 0;
  int32_t shown_ = 0;
  int32_t shown_slot_ = -1;
  int32_t sprite_ = 0;
  SprPart parts_[kParts] = {};
  std::array<int32_t, kSlots> owner_table_;
  SlotTable<TipsGroup, kSlots, kTag> slots_;
};

extern Tips* cTips;  // null until created at start-up
