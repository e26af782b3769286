// FullWin, the full-screen veil (kind 32): an 800x600 half-transparent picture that fades in over
// half a second when it opens and out over a second when it is closed.
#pragma once
#include <cstdint>
#include <memory>

#include "windows/base_win.h"
#include "windows/win_sprite.h"

class ValueTrack;

class FullWin : public BaseWin {
 public:
  static constexpr int kFadingIn = 33, kFadingOut = 81;
  static constexpr int kAlpha = 128, kFadeInMs = 500, kFadeOutMs = 1000;

  FullWin();
  ~FullWin() override;

  int Open(WinOpenParam& param) override;
  int Main(WinInput& in) override;
  int Move(int x, int y) override;
  int SetDepth(int depth) override;

  int Alpha() const;
  const WinSprite& Veil() const { return veil_; }

 private:
  void StartFade(double from, double to, uint32_t ms);
  // The track's value as the veil's alpha; true once the fade is over (the track is then gone).
  bool StepFade(int end_alpha);

  WinSprite veil_;
  std::unique_ptr<ValueTrack> fade_;
};
