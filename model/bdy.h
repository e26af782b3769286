// Bdy, the daughter's standing pictures: four slots (handles 0x220000 | slot), each a 512 x 600 body
// picture chosen by her school stage, dress, body type and cup, with a face animation chosen by her
// personality and health, faded in and out or slid in from and out to either side.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/spr.h"

class ValueTrack;

// The picture names of one state of the daughter.
struct BdyNames {
  std::string body;       // "bdy\g..." body picture
  std::string face;       // face texture; empty when there is no face overlay
  std::string face_anim;  // its ".mm"
};

// The inputs of the name rules, as read from the calendar and the daughter.
struct BdyLook {
  int term = 1;
  int body_type = 0;
  int cup = 0;
  int dress = 0;
  int condition = 0;  // bad condition
  int personality = 0;
  int health_rank = 0;
};

BdyNames BdyPictureNames(const BdyLook& look);

class BdyPict {
 public:
  BdyPict() = default;
  ~BdyPict();
  BdyPict(const BdyPict&) = delete;
  BdyPict& operator=(const BdyPict&) = delete;

  int Load(const BdyLook& look);
  void Release();
  void Step();
  void Start(int state, int duration, int side);
  void SetCenter(int x) { target_x_ = x; }
  int IsShown() const;

  int State() const { return state_; }
  int X() const { return x_; }
  int32_t Sprite() const { return sprite_; }
  int32_t FaceAnim() const { return face_anim_; }

 private:
  void Place();
  void SetAlpha(int alpha);
  void ShowFace(int flag, int play);
  void StartTrack(double from, double to);

  int32_t body_texture_ = 0;
  int32_t sprite_ = 0;
  SprPart part_{};
  int32_t face_texture_ = 0;
  int32_t face_anim_ = 0;
  int32_t state_ = 0;
  std::unique_ptr<ValueTrack> track_;
  int32_t duration_ = 0;
  int32_t side_ = 0;
  int32_t x_ = 400;
  int32_t y_ = 600;
  int32_t target_x_ = 400;
};

class Bdy {
 public:
  static constexpr int kSlots = 4;
  static constexpr int32_t kHandleBase = 0x220000;
  static constexpr int kBad = 0xffff;

  Bdy() = default;
  ~Bdy();
  Bdy(const Bdy&) = delete;
  Bdy& operator=(const Bdy&) = delete;

  void Step();
  int Create(int32_t* handle);
  int Delete(int32_t handle);
  int Load(int32_t handle);
  int Show(int32_t handle);
  int Hide(int32_t handle);
  int SlideIn(int32_t handle, int side, int duration);
  int SlideOut(int32_t handle, int side, int duration);
  int SetCenter(int32_t handle, int x);
  int IsShown(int32_t handle) const;
  int IsAnyMoving() const;

  BdyPict* Get(int32_t handle) const;  // null for a refused handle

 private:
  std::array<std::unique_ptr<BdyPict>, kSlots> slots_;
};

extern Bdy* cBdy;  // null until created at start-up

// The owner hook of the standing pictures: 1 while any picture is on screen.
int BdyIsAnyMoving();
