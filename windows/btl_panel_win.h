// BtlPanelWin, the shape the battle's two status panels share (the daughter's command window and the
// enemy window): a frame from the battle sheet, a name label and three display-only gauges that keep
// following the parameters they show.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "windows/base_win.h"

class WinSprite;

class BtlPanelWin : public StdWin {
 public:
  static constexpr int kNameId = 1, kFirstGauge = 2, kGauges = 3;

  int32_t GetTexture() const override { return tex_; }
  int ToggleFold() override { return 0; }
  // The name label drawn again, then every part's text.
  int Restore() override;

  const std::string& Name() const { return name_; }
  WinSprite* Frame() const { return frame_; }

 protected:
  // Takes the block, the rectangle and the battle sheet (borrowed), makes the frame sprite of `pieces`
  // pieces, the name label (its texture label_w x 16) showing `name`, and the gauges of `codes`.
  void OpenPanel(const WinOpenParam& p, int x, int y, int w, int h, int pieces, int label_w, const std::string& name,
                 const std::array<int, kGauges>& codes);
  // Steps only the gauges, so that they follow the parameters while the rest takes no input.
  void StepGauges(WinInput& in);
  void DrawName();

  int32_t tex_ = 0;
  WinSprite* frame_ = nullptr;
  std::string name_;
};
