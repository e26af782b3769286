// The effect tasks the event scripts start: a sound effect, a cell animation in the middle of the
// screen and, for some, a full-screen picture pulsing behind it or a white flash. Every effect code is a
// row of one table (its play, default sound, animation, picture and timings); one class plays any row.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "scenes/scene_task.h"

// How an effect plays.
enum class EffectPlay : int8_t {
  kSoundAnim,     // sound and animation; ends with the animation
  kPulse,         // sound, animation and the picture faded in and out; ends with the animation
  kDelayedPulse,  // as kPulse, the fade-in starting a delay after the sound
  kHeld,          // animation only, held until the task is asked to close
  kSoundPulse,    // sound and the picture faded in and out; ends with the fade-out
  kFlash,         // the white picture flashed in and out, with a sound only when one is named
};

struct EffectRow {
  int code;
  EffectPlay play;
  const char* sound;           // default sound name ("snd\<name>.wav"), null for none
  int animation;               // "bou\ef\efect<NNN>" and its ".mm", -1 for none
  const char* picture;         // the full-screen picture, null for none
  int layer;                   // draw layer the picture moves to, 0 to keep the picture layer's own
  int delay_ms;                // kDelayedPulse: from the sound to the fade-in
  bool waits_last_fade;        // kFlash: ends only once the last fade has ended
  std::array<int, 6> fades{};  // fade-in, fade-out, fade-in, ... in milliseconds
  int fade_count = 0;
};

// Every effect code in ascending order; the row of a code, or null.
std::span<const EffectRow> EffectRows();
const EffectRow* FindEffectRow(int code);

class Tsks_ef : public SceneTask {
 public:
  static constexpr int kChannel = 15;
  static constexpr int kVolume = 128;
  static constexpr int kX = 400, kY = 300;  // the animation stands in the middle of the screen
  static constexpr int kPriority = 99;
  static constexpr int kPictureType = 6;  // full screen, behind the animation

  explicit Tsks_ef(const EffectRow& row) : row_(row) {}
  ~Tsks_ef() override;
  int GetCode() override { return row_.code; }
  int Main(Tsks* scheduler) override;

  const EffectRow& Row() const { return row_; }
  int32_t Layer() const { return layer_; }
  int32_t Animation() const { return mime_; }
  // The delay is measured on a stopwatch, or on the frame clock when none was free.
  bool TimedByStopwatch() const { return stopwatch_ != 0; }

 private:
  int SoundAnim();
  int Pulse();
  int DelayedPulse();
  int Held();
  int SoundPulse();
  int Flash();

  void FillDefaultSound();  // the row's default name into an empty argument
  void LoadSound();         // "snd\<argument>.wav" into the channel, after the default
  void CreatePicture();
  void SetUpAnimation();
  void StartAnimation();
  bool AnimationDone() const;
  bool FadeDone() const;
  void StartFade(int index);
  void StartDelay();
  uint32_t DelayElapsed() const;

  const EffectRow& row_;
  int32_t layer_ = 0;
  int32_t mime_ = 0;
  uint32_t stopwatch_ = 0;
  uint32_t delay_start_ = 0;
  int32_t has_sound_ = 0;
  int fade_ = 0;  // kFlash: the next fade of the row
};
