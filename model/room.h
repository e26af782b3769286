// Room: the daughter's room as the holiday hub shows it, the room picture by school stage with the
// window, view outside, poster, item symbols, hot spots and her idle figure; live (changes shown
// with transitions, clicks count) or frozen (hidden, changes applied at once).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/spr.h"
#include "core/value_track.h"

class Moe;
class RoomPoster;
class RoomMainBg;
class RoomWindow;
class RoomItemSymbols;

class Room {
 public:
  static constexpr int kLayer = 196;
  Room();
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  void Step();
  int FadeIn(int duration);
  int FadeOut(int duration);
  int SetActive(int flag);
  int IsBusy() const;
  int UpdatePosters(int force);
  int UpdateItemSymbols();
  int SetTint(int red, int green, int blue);
  int ClearClick() {
    clicked_ = 0;
    return 0;
  }
  int GetClick() const { return clicked_; }
  int SetClick(int value) {
    clicked_ = value;
    return 0;
  }
  int ShowItemSymbols();
  int HideItemSymbols();
  int GetItemSymbolsMode() const;
  int GetMoe(Moe** out) const;

  // The room picture of a term: 0 for terms 1-2, 1 for 3-5, 2 from 6 on.
  static int RoomIndexOf(int term);

  // For owners and tests.
  int State() const { return state_; }
  int Live() const { return live_; }
  int Month() const { return month_; }
  int Band() const { return band_; }
  int RoomIndex() const { return room_index_; }
  int32_t Sprite() const { return sprite_; }
  int32_t Texture() const { return texture_; }
  const std::array<SprPart, 5>& Parts() const { return parts_; }
  Moe* Figure() const { return figure_.get(); }
  RoomPoster* Poster() const { return poster_.get(); }
  RoomMainBg* MainBg() const { return main_bg_.get(); }
  RoomWindow* Window() const { return window_.get(); }
  RoomItemSymbols* Symbols() const { return symbols_.get(); }

 private:
  void Build();
  void LoadRoomPicture(int index);
  void Colour(int value);
  void StepClicks();
  void ShowScene(int duration);

  int32_t state_ = 0;
  int32_t step_ = 0;
  int32_t month_ = 0, previous_month_ = 0;
  int32_t band_ = 0, previous_band_ = 0;
  int32_t room_index_ = 0, previous_room_index_ = 0;
  int32_t scene_pending_ = 0;  // a scene change waiting behind a room-picture change
  int32_t live_ = 0;
  int32_t texture_ = 0;
  int32_t sprite_ = 0;
  std::array<SprPart, 5> parts_{};
  std::unique_ptr<ValueTrack> fade_;
  std::unique_ptr<Moe> figure_;
  std::unique_ptr<RoomItemSymbols> symbols_;
  std::unique_ptr<RoomMainBg> main_bg_;
  std::unique_ptr<RoomPoster> poster_;
  std::unique_ptr<RoomWindow> window_;
  int32_t clicked_ = 0;
  int32_t fade_ms_ = 0;
};
