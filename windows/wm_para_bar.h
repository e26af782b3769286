// The parameter-change bar: a parameter's name, a bar and the value counting from the old to the
// new value frame by frame (faster the farther it is), with the difference in blue or red.
#pragma once
#include <string>

#include "windows/win_text_texture.h"
#include "windows/wm_parts.h"

class WMparts_ParaBar : public WMparts {
 public:
  static constexpr int kType = kPartParaBar;
  static constexpr int kNone = 0xFFFF;
  enum State : int { kIdle = 0, kCounting = 1, kDone = 2 };

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override { return HideSprite(flag); }
  int RedrawText() override;

  int SetParam(int code, int start, int target);
  int Start();
  int IsDone() const { return state_ == kDone ? 1 : 0; }

  int State() const { return state_; }
  int Shown() const { return shown_value_; }
  int Target() const { return target_; }
  int FillWidth() const { return sprite_.Piece(4).width; }
  int32_t TextureHandle() const { return text_.Handle(); }
  // A hundredths value as "whole.hh" right-aligned in six characters, its sign kept below 1.
  static std::string Hundredths(int v);

 private:
  void DrawName();
  void DrawNumbers();
  static bool FastForward();

  WinTextTexture text_;
  int state_ = kIdle;
  int code_ = kNone;
  int start_ = 0, target_ = 0, shown_value_ = 0, sign_ = 1;
  int min_ = 0, max_ = 0;
  int kind_ = 0;  // 0 plain, 1 relations (0x300-0x307), 2 skills (0xA00-0xA62)
};
