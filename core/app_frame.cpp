// The message loop, the frame step with its cursor and full-screen menu band, the redraw, and the quit
// protocol's requests. Per loop tick: the movie and the mixer advance, scripted input, shots and the
// frame limit act.
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/app.h"
#include "core/cursor.h"
#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/grp_window.h"
#include "core/mime_ctrl.h"
#include "core/pad.h"
#include "core/snd_man.h"
#include "core/spr.h"
#include "core/tex_man.h"
#include "core/timer_man.h"
#include "core/tips.h"
#include "core/tsks.h"
#include "core/vp.h"
#include "model/bdy.h"
#include "model/room_scene.h"
#include "model/spot_man.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/menu_bar.h"
#include "platform/messages.h"
#include "platform/movie.h"
#include "platform/test_settings.h"
#include "platform/window.h"
#include "script/meve_sys.h"
#include "windows/win_man.h"

namespace {

long g_ticks = 0;
uint64_t g_movie_serial_shown = 0;  // the movie picture last presented by a tick

// A press on the shown bar opens its menus (the menu loop; the chosen command arrives as a message).
void MenuBarPress() {
  if (PADgetMouse()->pressed & 1) plat::gui::RunMenuLoop(plat::WindowMenu());
}

// Every sprite by layer into one presented frame. When nothing drawn has changed and both buffers
// already hold that frame, the frame step (may_skip) neither draws nor presents: only the flip parity
// moves, as a present of the same picture would move it, and the window shows what it shows.
void DrawFrame(bool may_skip) {
  const bool queued = SPRqueue() == 1;
  const bool unchanged = queued && SPRqueueUnchanged() == 1;
  if (may_skip && unchanged && GRPcanRepeatFrame()) {
    SPRdiscard();
    GRPrepeatFrame();
    plat::RefreshWindow();
    return;
  }
  GRPbeginScene();
  if (queued) SPRrender();
  GRPendScene();
  GRPflipFrame(unchanged ? 1 : 0);
}

// Microseconds until the frame gate opens again (0 when it is open): the loop may sleep that long and
// never longer.
int64_t UsUntilDue() {
  const GrpState& g = GRPstate();
  if (!g.frame_gate_started) return 0;
  const int64_t freq = plat::PerformanceFrequency();
  const int64_t due = g.last_frame_counter + (freq + 59) / 60;
  const int64_t left = due - plat::PerformanceCounter();
  if (left <= 0) return 0;
  return left / freq * 1000000 + left % freq * 1000000 / freq;
}

// Idle until the next frame is due or a message arrives: whole milliseconds waiting for messages, then
// the last fraction of one asleep (a message then waits less than a millisecond), never spinning.
void IdleUntilDue() {
  const int64_t us = UsUntilDue();
  if (us >= 1000)
    plat::WaitMessage(static_cast<int>(us / 1000));
  else if (us > 0)
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

// The full-screen menu band and the cursor; false when the frame is to stop here.
bool CursorAndMenuBand() {
  GrpState& g = GRPstate();
  int x = 0, y = 0;
  plat::GetCursorClientPos(&x, &y);
  if (g.windowed) {
    const bool inside = x >= 0 && x < 800 && y >= 0 && y < 600;
    if (inside && App.SystemCursorShown == 1) {
      plat::ShowSystemCursor(false);
      App.SystemCursorShown = 0;
    } else if (!inside && App.SystemCursorShown == 0) {
      plat::ShowSystemCursor(true);
      App.SystemCursorShown = 1;
    }
    return App.MenuBarShown != 1;
  }
  if (App.MenuLoopActive == 1) return App.MenuBarShown != 1;
  const bool band = y < 2;
  const bool was = App.MenuBarShown == 1;
  App.MenuBarShown = band ? 1 : 0;
  if (band || was) g.frames_alike = 0;  // the bar is drawn over, or taken off, the shown frame
  if (band && was) {
    MenuBarPress();
    return false;
  }
  if (band) {
    // The front buffer has to be the one the menu bar is drawn into.
    if (g.flip_parity == 0) AppRedraw();
    plat::ShowSystemCursor(true);
    App.SystemCursorShown = 1;
    plat::gui::DrawMenuBar(plat::WindowMenu());
    return false;
  }
  if (was) {
    plat::gui::HideMenuBar();
    plat::ShowSystemCursor(false);
    App.SystemCursorShown = 0;
    if (VPisPlay()) GRPpresentBlank();
  }
  return true;
}

}  // namespace

long AppLoopTicks() { return g_ticks; }
void AppResetLoopTicks() { g_ticks = 0; }

void AppSetQuitNoAsk(int ask) {
  App.CloseRequest = 1;
  App.CloseResult = 0;
  App.CloseNoAsk = ask == 0 ? 1 : 0;
}

int AppGetQuitResult() { return App.CloseResult; }

void AppRedraw() {
  GrpState& g = GRPstate();
  if (g.initialised != 1 || !(g.active == 1 || g.windowed == 1) || !g.device || g.render_enable != 1) return;
  DrawFrame(false);
}

int AppFrame() {
  GrpState& g = GRPstate();
  if (App.ScreenToggleRequest == 1) {
    App.ScreenToggleRequest = 0;
    plat::SendMessage(plat::kMsgSysKeyUp, plat::kScanReturn);
    return 1;
  }
  // In full screen a close waits until the front buffer is the one the box is drawn into.
  if (App.CloseRequest == 1 && (g.windowed == 1 || g.flip_parity == 1)) {
    App.CloseRequest = 0;
    plat::SendMessage(plat::kMsgClose);
    return 1;
  }
  if (!GRPwaitFrame()) return 1;
  ++g_ticks;
  if (g.active != 1 || g.initialised != 1) return 1;
  PADmain();
  if (!CursorAndMenuBand()) return 1;
  App.InFrame = 1;
  if (cTimerMan) cTimerMan->Update();
  if (cSpotMan) cSpotMan->Main();
  if (cMscsr) cMscsr->Main();
  if (cTsks) cTsks->Main();
  if (cWinMan) cWinMan->Main();
  if (cTexMan) cTexMan->Main();
  if (cMeveSys) cMeveSys->Exec();
  if (cMimeCtrl) cMimeCtrl->Main();
  if (cTips) cTips->Main();
  if (cBdy) cBdy->Step();
  if (cRoomScene) cRoomScene->Step();
  if (lpcSndMan) lpcSndMan->Main();
  if (g.render_enable == 1) DrawFrame(true);
  App.ScreenChanged = 0;
  App.InFrame = 0;
  return 1;
}

void AppTickEnd(long tick) {
  plat::MovieTick();
  plat::AudioTick();
  // While the frame step draws nothing, the movie's video window is what the screen shows; a picture
  // already on screen is not presented again (paint and activation re-show it themselves).
  if (GRPgetRenderEnable() != 1 && plat::MoviePictureSerial() != g_movie_serial_shown) {
    g_movie_serial_shown = plat::MoviePictureSerial();
    GRPpresentMovie();
  }
  plat::WriteShotIfWanted(tick);
}

int AppMessageLoop() {
  const plat::TestSettings& ts = plat::GetTestSettings();
  const bool fixed = plat::FixedStepOn();
  g_ticks = 0;
  bool limit_reached = false;
  auto check_limit = [&] {
    if (!limit_reached && ts.max_frames && g_ticks >= *ts.max_frames) {
      limit_reached = true;
      AppSetQuitNoAsk(0);
    }
  };
  // Scripted input of a tick is posted before that tick's frame step, so it is dispatched in time.
  ts.input.PostFrame(0);
  ts.input.PostFrame(1);
  check_limit();
  for (;;) {
    plat::Message m;
    if (plat::PeekMessage(&m)) {
      if (m.id == plat::kMsgQuit) return static_cast<int>(m.wparam);
      plat::DispatchMessage(m);
      continue;
    }
    const long before = g_ticks;
    if (fixed) plat::SetFixedStepTick(static_cast<uint64_t>(g_ticks) + 1);  // every tick is a due frame
    AppFrame();
    if (g_ticks != before) {
      AppTickEnd(g_ticks);
      check_limit();
      ts.input.PostFrame(g_ticks + 1);
    }
    if (!fixed && plat::QueuedMessageCount() == 0) IdleUntilDue();
  }
}
