// The town's places for the outings: the place list, which places are open, their hour values, their
// icons on the outing map with the hover and click tests, the place picture and the visit counters that
// go into the saved game.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/spr.h"
#include "core/value_track.h"

// Keeps up to 88 places in slots owned by one manager, with a state number for the per-frame step
// that builds the icons, shows them, tests the mouse and closes. A place carries its own text,
// position, counters and hour table. The manager holds what they share: the enable flag, the
// scroll offset, the hovered and selected ids, and one picture with its slide. Some calls name a
// place by handle and others by id, so the two must not be mixed up.
class ByteReader;
class ByteWriter;

constexpr int kSpotSlots = 88;
constexpr int32_t kSpotHandleBase = 0xE0000;

class BaseSpot {
 public:
  BaseSpot();
  virtual ~BaseSpot() = default;

  void SetId(int id) { id_ = id; }
  int GetId() const { return id_; }
  void SetArea(int area) { area_ = area; }
  int GetArea() const { return area_; }
  int SetIconTypeAndXY(int kind, int x, int y);
  int SetName(const char* text);
  // No capacity is passed, so the caller's buffer must have room for the stored text; 64 bytes
  // hold whatever fits the name field.
  int GetName(char* buffer) const;
  int SetComment(const char* text);
  int GetComment(char* buffer) const;
  const char* Name() const { return name_; }
  const char* Comment() const { return comment_; }
  // 0 not under the mouse, 1 under it, 2 clicked in this frame; fills the icon part when enabled.
  int HitTest(int scroll_x, int scroll_y, SprPart* part) const;
  // Writes only the second tag cell; the first keeps its value.
  int SetTag(int value) {
    tag_[1] = value;
    return 0;
  }
  // Clears just the two tags. The id, position, counters, hours and enabled state stay as they
  // are.
  int Reset() {
    tag_[0] = tag_[1] = 0;
    return 0;
  }
  void ClearRaiten() { raiten_ = 0; }
  void SetRaiten(int v) { raiten_ = v; }
  int GetRaiten() const { return raiten_; }
  void IncRaiten() { ++raiten_; }
  void ClearComeIn() { come_in_ = 0; }
  void SetComeIn(int v) { come_in_ = v; }
  int GetComeIn() const { return come_in_; }
  void IncComeIn() { ++come_in_; }
  void Disable() { enabled_ = 0; }
  void Enable() { enabled_ = 1; }
  int IsEnable() const { return enabled_; }
  void GetIconSize(int* width, int* height) const;
  void ClearHours();
  int SetHour(int hour, const int32_t values[4]);
  int GetHour(int hour, int32_t values[4]) const;
  int X() const { return x_; }
  int Y() const { return y_; }

 private:
  int32_t id_ = 0;
  int32_t enabled_ = 0;
  int32_t tag_[2] = {};
  int32_t area_ = 0;
  int32_t x_ = 0, y_ = 0;
  int16_t icon_w_ = 0, icon_h_ = 0;
  int16_t src_x_ = 0, src_y_ = 0;
  int16_t hover_x_ = 0, hover_y_ = 0;
  char name_[64] = {};
  char comment_[128] = {};
  int32_t raiten_ = 0;
  int32_t come_in_ = 0;
  // Nine rows of four values, so a row index is valid from 0 to 8.
  int32_t hours_[9][4] = {};
};

// Has no data of its own. The manager's slots use this type, while SearchSpot() hands out the base
// type.
class Spot : public BaseSpot {
 public:
  ~Spot() override = default;
};

class SpotMan {
 public:
  // States of the per-frame step.
  static constexpr int kBuildIcons = 256, kShow = 512, kHitTest = 513, kClicked = 1024, kClose = 3840, kClosed = 3841;

  SpotMan();
  ~SpotMan();
  // The slots and icon parts have a single owner, so copying is ruled out; declaring these two
  // also keeps the compiler from generating a move.
  SpotMan(const SpotMan&) = delete;
  SpotMan& operator=(const SpotMan&) = delete;

  int LoadSpotList();
  void Main();
  int Start();
  void Close() { state_ = kClose; }
  int SetEnable(int flag) {
    enabled_ = flag;
    return 0;
  }
  int SetIconTexture(int32_t texture);
  int SetScroll(int x, int y);
  int GetHoverSpot() const { return hover_id_; }
  int GetSelectSpot() const { return selected_id_; }
  int ClearSelect();
  int CreateSpot(int32_t* handle, int area, int id, int x, int y, int kind);
  int32_t SearchFreeSpotHandle() const;
  int ResetAll();
  int SetSpotName(int32_t handle, const char* text);
  int SetSpotComment(int32_t handle, const char* text);
  int SearchSpot(int id, BaseSpot** out) const;
  int ClearComeIn();
  int EnableAll();
  int DisableSpot(int id);
  int GetSpotHour(int id, int32_t values[4]) const;
  int OpenPicture(int n);
  int SlidePicture(int direction);
  void UpdatePicture();
  int ClosePicture();
  int Save(ByteWriter& w) const;
  int Load(ByteReader& r);
  // A new game: the visit counters of an earlier play-through start again from 0.
  void ClearCounters();

  int State() const { return state_; }
  // The slot is not checked: it must lie inside the icon array, which must already be allocated.
  const SprPart& IconPart(int slot) const { return icon_parts_[static_cast<size_t>(slot)]; }
  const SprPart& PicturePart() const { return picture_part_; }
  int32_t IconSprite() const { return icon_sprite_; }
  int32_t PictureSprite() const { return picture_sprite_; }
  void GetPicturePosition(int* x, int* y) const { *x = pic_x_, *y = pic_y_; }

 private:
  void TestHover();
  void ApplyOpeningRules();

  int32_t state_ = 0;
  int32_t enabled_ = 1;
  // An unused slot is a null pointer, so a walk over the array must test each entry before using
  // it.
  std::array<std::unique_ptr<Spot>, kSpotSlots> places_;
  std::unique_ptr<SprPart[]> icon_parts_;
  int32_t icon_sprite_ = 0;
  int32_t hover_id_ = 0;
  int32_t selected_id_ = 0;
  SprPart picture_part_{};
  int32_t picture_sprite_ = 0;
  int32_t picture_texture_ = 0;
  std::unique_ptr<ValueTrack> slide_;
  int32_t pic_x_ = 0, pic_y_ = 0;
  int32_t from_x_ = 0, from_y_ = 0, to_x_ = 0, to_y_ = 0;
  int32_t scroll_x_ = 0, scroll_y_ = 0;
};

// One pointer shared by all sources that include the header; it is null until a manager is
// assigned.
inline SpotMan* cSpotMan = nullptr;
