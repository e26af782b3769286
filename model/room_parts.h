// The parts of the daughter's room: the poster chosen by her interests, the view outside by season
// and time band, the window animation by stage, month and band, and the symbols of the ornamental
// items she owns with the room's seven hot spots.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/spr.h"
#include "core/value_track.h"

// Sets red, green and blue of every bank sprite of an animation.
void RoomTintAnim(int32_t anim, int red, int green, int blue, int banks_mask = 0xF);

class RoomPoster {
 public:
  static constexpr int kPriority = 192;
  RoomPoster();
  ~RoomPoster();
  RoomPoster(const RoomPoster&) = delete;
  RoomPoster& operator=(const RoomPoster&) = delete;

  // The poster number the daughter's interests (or work cell 112) ask for.
  static int Choose();
  int Update(int force);
  int SetActive(int flag);
  int SetTint(int red, int green, int blue);
  int Shown() const { return shown_; }
  int32_t Anim() const { return anim_; }

 private:
  int32_t live_ = 0;
  int32_t texture_ = 0;
  int32_t anim_ = 0;
  int32_t shown_ = 0;
};

class RoomMainBg {
 public:
  static constexpr int kLayerA = 198, kLayerB = 197;
  static constexpr int kY = 368, kWidth = 288, kHeight = 232;
  RoomMainBg();
  ~RoomMainBg();
  RoomMainBg(const RoomMainBg&) = delete;
  RoomMainBg& operator=(const RoomMainBg&) = delete;

  // The source corner of the cell of a season and band.
  static void CellOf(int season, int band, int* x, int* y);
  int SetScene(int season, int band, int duration);
  int SetShow(int flag);
  int IsBusy() const { return state_ == 512 ? 1 : 0; }
  int SetTint(int red, int green, int blue);
  void Step();
  int32_t SpriteA() const { return sprite_a_; }
  int32_t SpriteB() const { return sprite_b_; }
  void SetTexture(int32_t texture);

 private:
  int32_t season_ = 0, band_ = 0;
  int32_t shown_ = 0;
  int32_t state_ = 0;
  int32_t texture_ = 0;
  int32_t sprite_a_ = 0, sprite_b_ = 0;
  SprPart part_a_{}, part_b_{};
  ValueTrack track_;
};

class RoomWindow {
 public:
  static constexpr int kX = 144, kY = 0;
  static constexpr int kPriority = 195, kSparePriority = 194;
  RoomWindow();
  ~RoomWindow();
  RoomWindow(const RoomWindow&) = delete;
  RoomWindow& operator=(const RoomWindow&) = delete;

  // The animation and texture names of a stage, month and band.
  static void NamesOf(int stage, int month, int band, char* anim, char* texture, int size);
  int SetScene(int season, int band, int duration);
  int SetActive(int flag);
  int SetTint(int red, int green, int blue);
  void Step();
  int State() const { return state_; }
  int32_t Current() const { return current_; }
  int32_t Spare() const { return spare_; }

 private:
  void TakeSpare();
  int32_t state_ = 0;
  int32_t current_ = 0, spare_ = 0;
  int32_t red_ = 255, green_ = 255, blue_ = 255;
  int32_t fade_ms_ = 0;
  std::unique_ptr<ValueTrack> track_;
};

struct RoomHotSpot {
  int id;
  int32_t points[8];
  const char* tip;  // UTF-8 source of the Big5 text
};
// The seven hot spots, in the order they are tested.
const std::array<RoomHotSpot, 7>& RoomHotSpotTable();

struct RoomSymbol {
  const char* anim;
  std::array<int, 6> items;  // 0 ends the list
};
const std::array<RoomSymbol, 4>& RoomSymbolTable();

class RoomItemSymbols {
 public:
  static constexpr int kTipOwner = 56;
  static constexpr int kPriority = 192;
  RoomItemSymbols();
  ~RoomItemSymbols();
  RoomItemSymbols(const RoomItemSymbols&) = delete;
  RoomItemSymbols& operator=(const RoomItemSymbols&) = delete;

  int SetShow(int flag);
  int SetActive(int flag);
  int Update();
  int HitTest(int* clicked);
  int SetTint(int red, int green, int blue);
  int Shown() const { return shown_; }
  int Live() const { return live_; }
  int Owned(int i) const { return owned_[static_cast<size_t>(i)]; }
  int32_t Anim(int i) const { return anims_[static_cast<size_t>(i)]; }
  int32_t TipGroup() const { return tips_; }

 private:
  void Apply();
  int32_t shown_ = 0;
  int32_t live_ = 0;
  int32_t tips_ = 0;
  std::array<int32_t, 7> hits_{};
  int32_t texture_ = 0;
  std::array<int32_t, 4> anims_{};
  std::array<int32_t, 4> owned_{};
};
