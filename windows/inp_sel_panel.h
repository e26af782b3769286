// The shared ground of the registration panels: plain objects (not windows) that own their sprites on
// layer 128, draw from the panel texture the scene hands them and from the window manager's icon sheet,
// and read the mouse themselves. Main answers 0 until the player has decided, then kInpSelDecided.
#pragma once
#include <cstdint>

#include "core/pad.h"
#include "core/spr.h"

constexpr int kInpSelDecided = 0x8000;

class InpSelPanel {
 public:
  virtual ~InpSelPanel() = default;
  InpSelPanel() = default;
  InpSelPanel(const InpSelPanel&) = delete;
  InpSelPanel& operator=(const InpSelPanel&) = delete;

 protected:
  static constexpr int kLayer = 128;

  static const PadMouse& Mouse() { return *PADgetMouse(); }
  // The mouse inside (x, y, w, h) of the screen.
  static bool MouseIn(int x, int y, int w, int h);
  // The left button went up this frame (the press may have begun anywhere).
  static bool Released() { return Mouse().drag_state == 3; }
  // The left button is down (pressed this frame or held).
  static bool Held() { return Mouse().drag_state == 1 || Mouse().drag_state == 2; }
  // The window manager's icon sheet (0 while there is none).
  static int32_t IconTex();
  static void Hide(SprPart& p) { p.width = p.height = 0; }

  int32_t panel_tex_ = 0;  // owned by the scene
};
