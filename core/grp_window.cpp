// GRP, window half: window creation on the platform's window, the presenter that shows each
// presented frame (the movie's picture in its place while the video is shown), the movie's
// notification message, the display-mode switch and the release.
#include "core/grp_window.h"

#include "core/app.h"
#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/vp.h"
#include "core/wnd_proc.h"
#include "platform/big5.h"
#include "platform/device.h"
#include "platform/device_trace.h"
#include "platform/menu.h"
#include "platform/menu_bar.h"
#include "platform/messages.h"
#include "platform/movie.h"
#include "platform/window.h"

int GRPsetWindowInfo(int windowed) {
  GrpState& g = GRPstate();
  g.width = 800;
  g.height = 600;
  g.windowed = windowed ? 1 : 0;
  g.initialised = 0;
  g.active = 0;
  g.flip_parity = 1;
  g.frame_gate_started = false;  // the first check opens the gate
  return 0;
}

int GRPcreate(void* instance, int /*show_command*/) {
  GrpState& g = GRPstate();
  plat::WindowDesc desc;
  desc.title_utf8 = kGrpWindowTitle;
  desc.client_width = g.width;
  desc.client_height = g.height;
  desc.fullscreen = g.windowed == 0;
  std::string error;
  if (!plat::OpenWindow(desc, &error)) {
    plat::DebugTrace(B5("CreateWindowEx失敗！\n"));
    return kGrpWindowFailed;
  }
  // Menu 104 is the window's menu bar: windowed it sits above the client area.
  plat::gui::AttachMenuBar(plat::WindowMenu());
  plat::SetWindowProc(WndProc);
  plat::SendMessage(plat::kMsgCreate, reinterpret_cast<uintptr_t>(instance));
  // The video picture lies over the whole client area: while it shows, it is what gets presented.
  plat::SetPresentHandler([](const plat::Surface& frame) {
    if (plat::MoviePictureShown())
      GRPpresentMovie();
    else
      plat::PresentFrame(frame.pixels, frame.width, frame.height, frame.pitch);
  });
  VPsetPostHook([](uint32_t message) { plat::PostMessage(message); });
  // The windowed block takes the desktop's format; the frame is always shown as X8R8G8B8.
  g.windowed_params = plat::PresentParams{};
  g.windowed_params.windowed = true;
  g.fullscreen_params.windowed = false;
  g.fullscreen_params.format = plat::PixelFormat::X8R8G8B8;
  g.fullscreen_params.interval = 1;
  if (g.fullscreen_params.refresh_hz == 0) g.fullscreen_params.refresh_hz = 75;
  int r = GRPcreateDevice();
  if (r != 0) return r;
  plat::SendMessage(plat::kMsgPaint);  // shown and updated
  return 0;
}

void GRPsetForeground() { plat::SetForegroundWindow(); }

void GRPpresentMovie() {
  if (!plat::MoviePictureShown()) return;
  GRPstate().frames_alike = 0;  // the window shows the picture, not the device's frame
  plat::PresentFrame(plat::MoviePicture(), plat::kMovieWidth, plat::kMovieHeight, plat::kMovieWidth);
}

int GRPupdateDisplayMode(int windowed) {
  GrpState& g = GRPstate();
  g.initialised = 0;
  g.windowed = windowed ? 1 : 0;
  GRPreset();  // selects the block of the new mode
  plat::SetWindowFullscreen(g.windowed == 0);
  GRPsetForeground();
  plat::ShowSystemCursor(false);
  App.SystemCursorShown = 0;
  g.initialised = 1;
  return 0;
}

void GRPrelease() {
  GRPreleaseDevice();
  plat::gui::DetachMenuBar();
  plat::SetPresentHandler({});
  VPsetPostHook(nullptr);
  // The menu goes with the window it was attached to.
  plat::WindowMenu().Clear();
}
