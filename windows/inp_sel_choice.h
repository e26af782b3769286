// The registration panels for one fixed choice: the parent's sex and a blood type (a row of icon
// buttons on one small panel) and the parent's job category (a list of five rows).
#pragma once
#include <cstdint>
#include <vector>

#include "windows/inp_sel_panel.h"
#include "windows/win_sprite.h"

// The icon-button panel at (296, 216): background, buttons, highlight.
class InpSelButtons : public InpSelPanel {
 public:
  static constexpr int kX = 296, kY = 216;
  int Main(int* answer);
  const WinSprite& Sprite() const { return sprite_; }

 protected:
  struct Button {
    int x, y, sx, sy;  // on the panel; in the icon sheet
  };
  // The highlight keeps its place when the mouse leaves every button (else it is hidden).
  InpSelButtons(std::vector<Button> buttons, bool sticky_highlight);
  int Build(int32_t panel_texture);

 private:
  std::vector<Button> buttons_;
  bool sticky_;
  int decided_ = 0;
  int answer_ = 0;
  WinSprite sprite_;
};

// The parent's sex: 0 male, 1 female.
class InpSelSex : public InpSelButtons {
 public:
  InpSelSex();
  int Create(int32_t panel_texture) { return Build(panel_texture); }
};

// A blood type: 0 O, 1 A, 2 B, 3 AB.
class InpSelBlood : public InpSelButtons {
 public:
  InpSelBlood();
  int Create(int32_t panel_texture) { return Build(panel_texture); }
};

// The parent's job category, 1-5; the list ignores the mouse until the scene enables it.
class InpSelJob : public InpSelPanel {
 public:
  static constexpr int kX = 328, kY = 104;
  int Create(int32_t panel_texture);
  // The output is the row under the mouse while undecided (0 over none), the answer once decided.
  int Main(int* output);
  const WinSprite& Sprite() const { return sprite_; }
  int State() const { return state_; }

  int enabled = 0;  // written by the scene

 private:
  int state_ = 0;
  int answer_ = 0;
  WinSprite sprite_;
};
