// TexBase: one picture layer. A picture sprite at the layout's position, and one layer below it a
// next-picture sprite (for cross-fades) and a white backdrop of 256 x 256 tiles. One timed effect at a
// time runs on a value track (fades, cross-fade, to/from black and white, flash), and a shake beside it.
#pragma once
#include <array>
#include <cstdint>

#include "core/spr.h"
#include "core/tpx.h"
#include "core/value_track.h"

class TexBase {
 public:
  // Effects; 10 right after creation, 0 idle.
  enum Effect : int32_t {
    kIdle = 0,
    kCreated = 10,
    kFadeIn = 11,
    kFadeOut = 12,
    kCrossFade = 13,
    kFadeFromBlack = 14,
    kFadeToBlack = 15,
    kFadeFromWhite = 16,
    kFadeToWhite = 17,
    kFlash = 18,
  };
  static constexpr int32_t kShaking = 19;
  static constexpr int32_t kStepDone = 0xFFFF;
  static constexpr int kTile = 256;
  static constexpr int kMaxTiles = 16;
  static constexpr uint32_t kStartDelayMs = 50;  // flash and shake wait this long before they move

  struct Layout {
    int width, height, x, y, layer;
  };
  static Layout LayoutOf(int type);  // type 1 and anything outside 2-6 give type 1's layout

  explicit TexBase(int32_t white_texture);
  ~TexBase();
  TexBase(const TexBase&) = delete;
  TexBase& operator=(const TexBase&) = delete;

  int CreateTexBase(const char* name, int type);
  int LoadTextureNext(const char* name);
  int SetXY(int x, int y);
  int SetSize(int width, int height);
  int Show(int flag);
  int IsShow() const { return shown_; }
  int SetLayer(int layer);

  // The starters store the effect, its duration and step 0; the next Main sets it up.
  int FadeIn(int ms) { return Start(kFadeIn, ms); }
  int FadeOut(int ms) { return Start(kFadeOut, ms); }
  int CrossFade(int ms) { return Start(kCrossFade, ms); }
  int FadeToBlack(int ms) { return Start(kFadeToBlack, ms); }
  int FadeFromBlack(int ms) { return Start(kFadeFromBlack, ms); }
  int FadeToWhite(int ms) { return Start(kFadeToWhite, ms); }
  int FadeFromWhite(int ms) { return Start(kFadeFromWhite, ms); }
  int Flash(int ms) { return Start(kFlash, ms); }
  int Shake(int amplitude_x, int amplitude_y) { return ShakeEx(amplitude_x, amplitude_y, 1, 1); }
  int ShakeEx(int amplitude_x, int amplitude_y, int step_x, int step_y);
  int StopShake();
  int IsEffect() const { return effect_ != kIdle ? 1 : 0; }

  int32_t GetTexture() const { return picture_texture_; }
  int32_t GetNextTexture() const { return next_texture_; }
  // The picture sprite's colour, read or written directly (the layer's own colour stays).
  int GetColor(TpxColor* out) const;
  int SetColor(const TpxColor* colour);

  void Main();

  // For owners and tests: the three sprites (0 while none) and the picture part.
  int32_t PictureSprite() const { return picture_sprite_; }
  int32_t NextSprite() const { return next_sprite_; }
  int32_t BackdropSprite() const { return backdrop_sprite_; }
  const SprPart& PicturePart() const { return part_; }
  int BackdropShown() const { return backdrop_shown_; }
  int32_t GetEffect() const { return effect_; }

 private:
  int Start(int32_t effect, int ms);
  void StepEffect();
  void SetUp();
  void Apply(double value);
  void Finish();
  void StepShake();
  void ShowBackdrop(int flag);
  void ShowNext(int flag);
  void WriteColour();  // the layer's colour into the picture sprite
  SprRec* Picture() const;
  void MakeSprite(int32_t* handle, int layer, SprPart* parts, int count);
  void ReleasePicture();

  int32_t effect_ = kCreated;
  int32_t step_ = 0;
  int32_t type_ = 0;
  int32_t picture_texture_ = 0;
  int32_t picture_sprite_ = 0;
  SprPart part_{};
  int32_t layer_ = 0;
  int32_t next_texture_ = 0;
  int32_t next_sprite_ = 0;
  SprPart next_part_{};
  int32_t white_texture_ = 0;
  int32_t backdrop_sprite_ = 0;
  std::array<SprPart, kMaxTiles> backdrop_parts_{};
  int32_t backdrop_count_ = 0;
  int32_t backdrop_shown_ = 0;
  int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  int32_t shown_ = 0;
  TpxColor colour_{255, 255, 255, 255};
  TpxColor target_{255, 255, 255, 255};
  int32_t shake_ = 0;
  int32_t shake_step_ = 0;
  ValueTrack track_;
  uint32_t duration_ = 0;
  int32_t amplitude_x_ = 0, amplitude_y_ = 0;
  int32_t shake_step_x_ = 1, shake_step_y_ = 1;
  int32_t direction_x_ = 0, direction_y_ = 0;
  uint32_t timer_start_ = 0;
  int32_t flash_phase_ = 0;
};
