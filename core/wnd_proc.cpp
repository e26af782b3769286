// The main window's procedure: activation, paint, set-cursor, Alt+Enter, the system close command,
// the close confirmation, the debug keys, menu commands, private messages and the destruction that
// tears the program down.
#include "core/wnd_proc.h"

#include "core/app.h"
#include "core/grp_device.h"
#include "core/grp_state.h"
#include "core/grp_window.h"
#include "core/menu.h"
#include "core/message.h"
#include "core/owner_hooks.h"
#include "core/vp.h"
#include "platform/big5.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace {

void RunHandler(void (*handler)()) {
  if (handler) handler();
}

// The debug keys, in debug mode only.
void OnKeyDown(uintptr_t scan) {
  if (App.DebugMode != 1) return;
  switch (scan) {
    case plat::kKeyEsc: App.DebugEscape = 1; break;
    case plat::kKeyEnd: {
      // The switch is held on while its own box is up, so the box shows whatever it was.
      const int was = PopupSwitch;
      PopupSwitch = 1;
      FormatMessage("popup switch %s", was ? "ON->OFF" : "OFF->ON");
      ReportMessage("debug", MessageBuffer);
      PopupSwitch = was ? 0 : 1;
      break;
    }
    case plat::kKeyHome: RunHandler(gOwnerHooks.debug_dialog); break;
    default: break;
  }
}

void OnActivate(bool activated) {
  GrpState& g = GRPstate();
  if (activated) {
    plat::ShowSystemCursor(false);
    if (g.initialised == 1 && g.windowed == 0) {
      GRPsetForeground();
      GRPupdateDisplayMode(g.windowed);
    }
    App.ScreenChanged = 1;
    g.active = 1;
  } else {
    g.active = 0;
  }
  if (VPisPlay()) GRPpresentMovie();  // the movie window repaints
}

// Alt+Enter: the screen mode setting follows the switch.
void OnAltEnter() {
  GrpState& g = GRPstate();
  App.EnvSettings[kEnvScreenMode] = g.windowed ? 1 : 0;
  MenuUpdate();
  GRPupdateDisplayMode(g.windowed ? 0 : 1);
  App.ScreenChanged = 1;
  App.EnvSettings[kEnvScreenMode] = g.windowed ? 0 : 1;
  MenuUpdate();
  if (!VPisPlay()) return;
  // The playback is rebuilt for the changed device; full screen then shows two empty frames so that
  // the surface the movie draws into is in front.
  if (VPgetWnd()) {
    VPupdate();
    GRPpresentMovie();
  }
  if (!g.windowed) {
    for (int i = 0; i < 2; ++i) {
      if (GRPbeginScene() == 0) GRPendScene();
      GRPflip();
    }
    GRPflipAlign();
  }
}

// The quit confirmation; a refused close leaves the window as it was.
void OnClose() {
  App.MenuLoopActive = 1;
  bool confirmed = true;
  if (App.CloseNoAsk != 1)
    confirmed =
        plat::MessageBox(B5("確認"), B5("要結束Corvanta５嗎？"), plat::MsgButtons::YesNo) == plat::MsgAnswer::Yes;
  App.MenuLoopActive = 0;
  if (!confirmed) {
    App.CloseResult = 2;
    return;
  }
  App.CloseResult = 1;
  GRPstate().active = 0;                         // no further frames
  plat::DefWindowProc({plat::kMsgClose, 0, 0});  // destroys the window
}

}  // namespace

intptr_t WndProc(const plat::Message& m) {
  switch (m.id) {
    case plat::kMsgCreate: App.Instance = reinterpret_cast<void*>(m.wparam); return 0;
    case plat::kMsgActivate: OnActivate(m.wparam != 0); return plat::DefWindowProc(m);
    case plat::kMsgPaint:
      if (GRPstate().windowed || (!App.MenuLoopActive && !App.MenuBarShown)) {
        AppRedraw();
        if (VPisPlay()) GRPpresentMovie();
      }
      return 0;
    case plat::kMsgSetCursor:
      // Over the client area the game draws its own cursor.
      if (m.wparam == plat::kHitClient && GRPstate().windowed) plat::ShowSystemCursor(false);
      return 1;
    case plat::kMsgKeyDown: OnKeyDown(m.wparam); return 0;
    case plat::kMsgCommand:
      if (MenuCommand(static_cast<int>(m.wparam)) == 0) return 0;
      return plat::DefWindowProc(m);
    case plat::kMsgApp + 1: VPevent(); return 0;
    case plat::kMsgApp + 8: RunHandler(gOwnerHooks.export_dialog); return 0;
    case plat::kMsgApp + 9: RunHandler(gOwnerHooks.import_dialog); return 0;
    case plat::kMsgSysKeyUp:
      if (m.wparam == plat::kScanReturn) {
        OnAltEnter();
        return 0;
      }
      return plat::DefWindowProc(m);
    case plat::kMsgSysCommand:
      if (m.wparam == plat::kSysCmdClose) {
        App.CloseRequest = 1;
        return 0;
      }
      return plat::DefWindowProc(m);
    case plat::kMsgEnterMenuLoop: App.MenuLoopActive = 1; return 0;
    case plat::kMsgExitMenuLoop:
      plat::ShowSystemCursor(false);
      App.SystemCursorShown = 0;
      App.MenuLoopActive = 0;
      App.MenuBarShown = 0;
      return 0;
    case plat::kMsgClose: OnClose(); return 0;
    case plat::kMsgDestroy: AppTeardown(); return 0;
    default: return plat::DefWindowProc(m);
  }
}
