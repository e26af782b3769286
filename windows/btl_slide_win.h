// BtlSlideWin, the shape of the battle's two pop-up choosers (the fight menu and the small list): their
// buttons lie stacked at the window's corner when it opens and slide apart over 200 ms of the frame
// clock; then the window is active, reports one choice or a cancel (the right button) and goes inactive
// again until its owner closes it.
#pragma once
#include <cstdint>

#include "windows/base_win.h"

class BtlSlideWin : public StdWin {
 public:
  static constexpr int kSliding = 33;
  static constexpr int kSlideMs = 200;

  int Main(WinInput& in) override;
  int32_t GetTexture() const override { return tex_; }
  int ToggleFold() override { return 0; }

 protected:
  // How far the buttons travel, and where they stand `a` pixels (0 to the length) into the slide.
  virtual int SlideLength() const = 0;
  virtual void PlaceAt(int a) = 0;
  // The parts' event of an active frame other than the close event.
  virtual void OnPick(WinInput& in) = 0;

  int32_t tex_ = 0;  // the battle sheet, borrowed

 private:
  uint32_t start_ = 0;
};
