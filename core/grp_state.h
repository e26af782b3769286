// The device layer's module state, shared by the device half (grp_device.cpp) and the window half
// (window creation, display-mode switch), which fill and read it.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/device.h"

struct GrpState {
  int32_t width = 800;
  int32_t height = 600;
  int32_t windowed = 1;       // 1 windowed, 0 full screen
  int32_t initialised = 0;    // the frame step runs only when 1
  int32_t active = 0;         // the window is active
  int32_t render_enable = 1;  // 0 while the opening movie plays
  int32_t flip_parity = 1;    // 1: the front buffer is the one the system draws into
  std::unique_ptr<plat::Device> device;
  plat::PresentParams windowed_params;
  plat::PresentParams fullscreen_params{800, 600, plat::PixelFormat::X8R8G8B8, 1, false, true, 75, 1};
  const plat::PresentParams* current_params = &windowed_params;
  int32_t frames_alike = 0;        // consecutive presents of one unchanged frame (2: both buffers hold it)
  int32_t frame_skip = 1;          // 0: the idle skip is off
  int64_t last_frame_counter = 0;  // the frame gate: counter at the last due frame
  bool frame_gate_started = false;
};

GrpState& GRPstate();
