// KouyuuGem: one friend's button on the friends view: the gem frame with the friend's face and name
// plate cut from the view's background, the animated friendship or love gauge beside it, a one-second
// fade-in, then the hover frame and the click while the mouse is over it. A friend not met stays hidden.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/spr.h"

class ValueTrack;

class KouyuuGem {
 public:
  static constexpr int kIdle = 256;
  static constexpr int kWidth = 184, kHeight = 80;
  static constexpr int kLayer = 100;
  static constexpr int kGaugeX = 128;  // the gauge's offset from the gem's corner
  static constexpr int kFadeMs = 1000;
  // The daughter's school stage parameter, which picks the faces.
  static constexpr int kStageParam = 0x500;

  // One friend's gem: where it stands and what it cuts from the background texture.
  struct Row {
    int id;
    int x, y;
    int plate_x, plate_y;
    int face_x;  // the face's row is y 600 before her first school stage change, 664 after
  };
  static constexpr int kRows = 14;
  // The gems in the order the view makes them.
  static const std::array<Row, kRows>& Table();
  // The row of a friend, null for an id without a gem.
  static const Row* Find(int id);

  // The gauge a friend shows: 'b' with the friendship value or 'r' with the love value, by the
  // friend's rules (lover flag, school term, the two values).
  struct Gauge {
    char letter;
    int value;
  };
  static Gauge ChooseGauge(int id, int yujo, int love, bool lover_flag, int term);
  // The gauge step 0-6 of a value.
  static int Bucket(int value);

  KouyuuGem();
  ~KouyuuGem();
  KouyuuGem(const KouyuuGem&) = delete;
  KouyuuGem& operator=(const KouyuuGem&) = delete;

  // Makes the sprite and, for a met friend, the gauge; 0xFFFF for an id without a gem.
  int Setup(int id, int x, int y, int32_t bg_texture, int32_t gem_texture);
  // One frame: the fade, then the hover frame; the friend's id in the frame the left button is
  // released over a met friend's gem, else 0.
  int Main();
  int IsBusy() const { return state_ != kIdle ? 1 : 0; }

  // For the view and tests.
  int Id() const { return id_; }
  int Met() const { return met_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  int State() const { return state_; }
  int32_t Sprite() const { return sprite_; }
  int32_t GaugeMime() const { return mime_; }
  // The gauge's animation file ("kou\jemb5.mm"), empty when the friend has none.
  const char* GaugeName() const { return gauge_name_; }
  bool Hovered() const { return parts_[0].width != 0; }

 private:
  void SetAlpha(int alpha);
  bool Inside(int mx, int my) const { return mx >= x_ && mx < x_ + kWidth && my >= y_ && my < y_ + kHeight; }

  int32_t state_ = 0;
  int32_t id_ = 0;
  int32_t met_ = 0;
  int32_t x_ = 0, y_ = 0;
  int32_t bg_texture_ = 0;
  int32_t sprite_ = 0;
  std::array<SprPart, 4> parts_{};
  int32_t mime_ = 0;
  int32_t mime_sprite_ = 0;
  std::unique_ptr<ValueTrack> fade_;
  char gauge_name_[24] = {};
};
