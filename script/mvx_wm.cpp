// The window commands: a window's handle by kind, activating and moving a window, the upbringing-money
// window, the count picker's answer, and hiding and restoring the custom status and the calendar
// windows around an event. What they save is the family's state.
#include <cstdint>

#include "core/message.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"
#include "windows/discard_win.h"
#include "windows/money_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
int g_cst_shown = 0;   // the custom status window stood on screen when WmHideCst hid it
int g_cal_active = 0;  // the calendar window's active flag saved by WmCalOff

void WmInit() { g_cst_shown = g_cal_active = 0; }

BaseWin* OfKind(WinKind kind) {
  BaseWin* w = nullptr;
  if (!cWinMan || cWinMan->SearchKind(WinKindNumber(kind), &w) != 0) return nullptr;
  return w;
}
}  // namespace

extern const MvxFamily MVX_family_Wm = {WmInit, nullptr, nullptr};

void MVX_cmd_WmGetHnd(Meve& m, MvxOps_WmGetHnd& ops) {
  const int32_t kind = ops.Int<0>();
  int32_t h = 0;
  if (!cWinMan || cWinMan->GetHandleOfKind(kind, &h) != 0) {
    h = 0;
    MEVEerror(&m, "WmGetHnd", FormatMessage(B5("指定種類(%04Xh)視窗控制權取得失敗"), static_cast<unsigned>(kind)));
  }
  ops.IntVar<1>().Store(MeveWrap(int64_t{h} * 100));
}

// A handle that names no open window is passed on: the manager refuses it.
void MVX_cmd_WmSetActive(Meve&, MvxOps_WmSetActive& ops) {
  if (cWinMan) cWinMan->SetActive(ops.Int<0>(), ops.Int<1>() != 0 ? 1 : 0);
}
void MVX_cmd_WmMove(Meve&, MvxOps_WmMove& ops) {
  if (cWinMan) cWinMan->Move(ops.Int<0>(), ops.Int<1>(), ops.Int<2>());
}

// WmMoneyOpen mode [, x, y]: mode 1 beside the room, 2 at the top right, otherwise where given.
void MVX_cmd_WmMoneyOpen(Meve&, MvxOps_WmMoneyOpen& ops) {
  if (!cWinMan) return;
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::MoneyWin);
  const int32_t mode = ops.Int<0>();
  if (mode == 1) {
    p.x = 600, p.y = 344;
  } else if (mode == 2) {
    p.x = 624, p.y = 56;
  } else if (ops.Has<1>()) {
    p.x = ops.Int<1>(), p.y = ops.Int<2>();
  } else {
    p.x = 600, p.y = 368;
  }
  int32_t h = 0;
  if (cWinMan->Open(&h, &p) != 0) return;
  BaseWin* w = nullptr;
  cWinMan->GetWindow(h, &w);
  if (auto* money = dynamic_cast<MoneyWin*>(w)) money->SetDiffMode(1);
}

void MVX_cmd_WmMoneyClose(Meve&, MvxOps_WmMoneyClose&) {
  if (cWinMan) cWinMan->CloseSelectTypeWindow(WinKindNumber(WinKind::MoneyWin));
}

void MVX_cmd_WmHideCst(Meve&, MvxOps_WmHideCst&) {
  if (!cWinMan) return;
  g_cst_shown = 0;
  if (BaseWin* w = OfKind(WinKind::CstWin)) {
    int x, y, ww, hh;
    w->GetRect(&x, &y, &ww, &hh);
    g_cst_shown = x >= 0 && x <= 799 && y >= 0 && y <= 599 ? 1 : 0;
  }
  cWinMan->HideCstWin();
}

void MVX_cmd_WmShowCst(Meve&, MvxOps_WmShowCst&) {
  if (cWinMan && g_cst_shown == 1) cWinMan->ShowCstWin();
}

void MVX_cmd_WmCalOff(Meve&, MvxOps_WmCalOff&) {
  if (BaseWin* w = OfKind(WinKind::CalWin)) {
    g_cal_active = w->IsActive();
    w->SetActive(0);
  }
}

void MVX_cmd_WmCalRestore(Meve&, MvxOps_WmCalRestore&) {
  if (BaseWin* w = OfKind(WinKind::CalWin)) w->SetActive(g_cal_active);
}

void MVX_cmd_WmClearVars(Meve&, MvxOps_WmClearVars& ops) {
  ops.IntVar<1>().Store(0);
  ops.IntVar<2>().Store(0);
}

// The count picker's value, then the picker closes. Without an open picker the variable gets 0 and
// nothing else happens (the count of a menu that offered none).
void MVX_cmd_WmGetDiscard(Meve&, MvxOps_WmGetDiscard& ops) {
  auto* picker = dynamic_cast<DiscardWin*>(OfKind(WinKind::DiscardWin));
  const int32_t count = picker ? picker->GetValue() : 0;
  if (picker) cWinMan->CloseSelectTypeWindow(WinKindNumber(WinKind::DiscardWin));
  ops.IntVar<0>().Store(MeveWrap(int64_t{count} * 100));
}
