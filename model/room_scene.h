// RoomScene: the view behind the home scenes, the daughter's room with her idle figure, a full-screen
// background picture that covers it while other scenes run, and the outing map (OdeMap, two 800 x 600
// halves of a 1600 x 600 picture by the time of day) that the outing scene scrolls.
#pragma once
#include <cstdint>
#include <memory>

class Moe;
class Room;

class OdeMap {
 public:
  static constexpr int kLayer = 189;
  static constexpr int kFinished = 0xFF00;
  OdeMap(int fade_in_ms, int scroll_x, int scroll_y);
  ~OdeMap();
  OdeMap(const OdeMap&) = delete;
  OdeMap& operator=(const OdeMap&) = delete;

  // The letter of the pictures for an hour: 'h' up to 16, 'u' at 17, 'y' from 18.
  static char LetterOf(int hour);
  void Step();
  void Close(int fade_out_ms) {
    fade_out_ms_ = fade_out_ms;
    close_ = 1;
  }
  void Scroll(int x, int y);
  int State() const { return state_; }
  char Letter() const { return letter_; }
  int32_t Left() const { return left_; }
  int32_t Right() const { return right_; }

 private:
  void Place();
  int32_t state_ = 0;
  char letter_ = 0;
  int32_t left_ = 0, right_ = 0;
  int32_t fade_in_ms_ = 500, fade_out_ms_ = 500;
  int32_t x_ = 0, y_ = 0;
  int32_t close_ = 0;
};

class RoomScene {
 public:
  RoomScene();
  ~RoomScene();
  RoomScene(const RoomScene&) = delete;
  RoomScene& operator=(const RoomScene&) = delete;

  void Step();
  int SetBg(const char* name, int fade_ms);
  int FadeBgOut(int fade_ms);
  int IsBusy() const;
  int StartShake();
  int StopShake();
  int GetState() const { return view_; }
  int ActivateRoom(int fade_ms);
  int DeactivateRoom();
  int RoomFadeIn(int fade_ms);
  int RoomFadeOut(int fade_ms);
  int IsRoomBusy() const;
  int UpdatePosters(int force);
  int UpdateItemSymbols();
  int SetRoomTint(int red, int green, int blue);
  int32_t GetBgTexture() const;
  int GetMoe(Moe** out) const;
  int ClearMoeClick();
  int IsMoeClicked() const;
  int ShowItemSymbols();
  int HideItemSymbols();
  int SetItemSymbols(int mode) { return mode == 1 ? ShowItemSymbols() : HideItemSymbols(); }
  int GetItemSymbolsMode() const;
  int OpenMap(int fade_in_ms, int right);
  int CloseMap(int fade_out_ms);
  int ScrollMap(int x, int y);
  int GetMapColor(int* alpha, int* red, int* green, int* blue) const;

  // For owners and tests.
  int State() const { return state_; }
  int32_t Background() const { return bg_; }
  Room* GetRoom() const { return room_.get(); }
  OdeMap* Map() const { return map_.get(); }

 private:
  int32_t state_ = 0;
  int32_t view_ = 0;
  int32_t activated_ = 0;
  int32_t bg_ = 0;
  std::unique_ptr<Room> room_;
  std::unique_ptr<OdeMap> map_;
};

extern RoomScene* cRoomScene;  // null until created at start-up
