// The balloon and message-window commands: opening and closing the two talk windows (only one of them
// stands at a time), printing lines into them, clearing them, and the click waits with the fixed,
// event, schedule or given time-out.
#include "script/mvx_talk.h"

#include <algorithm>
#include <cstring>

#include "core/env.h"
#include "core/pad.h"
#include "model/musume.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"
#include "windows/talk_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
const int kMsgKind = WinKindNumber(WinKind::MsgWin);
const int kBalloonKind = WinKindNumber(WinKind::BalloonWin);
constexpr int32_t kNoTimeout = -1;
}  // namespace

TalkWin* MvxTalkWin(int kind) {
  BaseWin* w = nullptr;
  if (!cWinMan || cWinMan->SearchKind(kind, &w) != 0) return nullptr;
  return dynamic_cast<TalkWin*>(w);
}
TalkWin* MvxBalloon() { return MvxTalkWin(kBalloonKind); }
TalkWin* MvxMsgWin() { return MvxTalkWin(kMsgKind); }
bool MvxWindowsBusy() { return cWinMan && cWinMan->IsBusy(); }

void MvxVoiceName(char* name) {
  const int v = DaughterParamValue(0x500);
  for (char* c = name; *c; ++c)
    if (*c == '*') *c = v != 0 ? 'b' : 'a';
}

bool MvxSkipPressed() { return (PADgetMouse()->pressed & kPadMouseLeft) || (PADgetKeys()->held & kPadFast); }

// Opens a talk window of the kind (variant: the balloon's layout); false when it did not open.
static bool OpenTalk(int kind, int variant) {
  if (!cWinMan) return false;
  WinOpenParam p;
  p.kind = kind;
  p.variant = variant;
  int32_t h = 0;
  return cWinMan->Open(&h, &p) == 0;
}

static void CloseWin(TalkWin* w) { cWinMan->Close(w->GetHandle()); }

// ---- opening and closing

// BlnOpen: the balloon opens once neither talk window stands; one that does is closed first.
static void OpenBalloon(Meve& m, int variant) {
  if (!cWinMan) return;
  if (MvxWindowsBusy()) return m.SetYield();
  TalkWin* found = MvxBalloon();
  if (!found) found = MvxMsgWin();
  if (!found) {
    OpenTalk(kBalloonKind, variant);
    return;
  }
  CloseWin(found);
  m.SetYield();
}
void MVX_cmd_BlnOpen(Meve& m, MvxOps_BlnOpen&) { OpenBalloon(m, 0); }
void MVX_cmd_Bln2Open(Meve& m, MvxOps_Bln2Open&) { OpenBalloon(m, 1); }

void MVX_cmd_MsgOpen(Meve& m, MvxOps_MsgOpen&) {
  if (!cWinMan) return;
  if (MvxWindowsBusy()) return m.SetYield();
  if (m.GetWait() == 0) {
    TalkWin* found = MvxBalloon();
    if (!found) found = MvxMsgWin();
    if (found)
      CloseWin(found);
    else
      m.SetWait(1);
    return m.SetYield();
  }
  OpenTalk(kMsgKind, 0);
  m.SetWait(0);
}

static void CloseTalk(Meve& m, int kind) {
  if (!cWinMan) return;
  if (MvxWindowsBusy()) return m.SetYield();
  if (m.GetWait() != 0) return m.SetWait(0);
  TalkWin* w = MvxTalkWin(kind);
  if (!w) return;
  CloseWin(w);
  m.SetWait(1);
  m.SetYield();
}
void MVX_cmd_BlnClose(Meve& m, MvxOps_BlnClose&) { CloseTalk(m, kBalloonKind); }
void MVX_cmd_Bln2Close(Meve& m, MvxOps_Bln2Close&) { CloseTalk(m, kBalloonKind); }
void MVX_cmd_MsgClose(Meve& m, MvxOps_MsgClose&) { CloseTalk(m, kMsgKind); }

// ---- printing

// BlnPrint: a balloon is opened first (the lines go in a later frame); each string and a line break.
template <class Ops>
static void PrintBalloon(Meve& m, Ops& ops, int variant) {
  if (!cWinMan) return;
  if (MvxWindowsBusy()) return m.SetYield();
  TalkWin* w = MvxBalloon();
  if (!w) {
    OpenTalk(kBalloonKind, variant);
    return m.SetYield();
  }
  const int32_t h = w->GetHandle();
  cWinMan->SetTopPrw(h);
  for (int i = 0; i <= std::min(ops.Repeats(), kMvxOpenRepeat); ++i) {
    cWinMan->SetText(h, i == 0 ? ops.template Text<0>().c_str() : ops.template Text<1>(i - 1).c_str());
    cWinMan->SetText(h, "\n");
  }
}
void MVX_cmd_BlnPrint(Meve& m, MvxOps_BlnPrint& ops) { PrintBalloon(m, ops, 0); }
void MVX_cmd_Bln2Print(Meve& m, MvxOps_Bln2Print& ops) { PrintBalloon(m, ops, 1); }

// MsgPrintLn opens the window and prints in the same frame; MsgPrint prints a frame later.
template <class Ops>
static void PrintMsg(Meve& m, Ops& ops, bool lines) {
  if (!cWinMan) return;
  if (MvxWindowsBusy()) return m.SetYield();
  TalkWin* w = MvxMsgWin();
  if (!w) {
    if (!OpenTalk(kMsgKind, 0)) return;
    if (!lines) return m.SetYield();
    w = MvxMsgWin();
    if (!w) return;
  }
  const int32_t h = w->GetHandle();
  cWinMan->SetTopPrw(h);
  for (int i = 0; i <= std::min(ops.Repeats(), kMvxOpenRepeat); ++i) {
    const MvxText& t = i == 0 ? ops.template Text<0>() : ops.template Text<1>(i - 1);
    if (!t.empty()) cWinMan->SetText(h, t.c_str());
    if (lines) cWinMan->SetText(h, "\n");
  }
}
void MVX_cmd_MsgPrintLn(Meve& m, MvxOps_MsgPrintLn& ops) { PrintMsg(m, ops, true); }
void MVX_cmd_MsgPrint(Meve& m, MvxOps_MsgPrint& ops) { PrintMsg(m, ops, false); }

static void ClearBalloon(Meve& m) {
  if (MvxWindowsBusy()) return m.SetYield();
  if (TalkWin* w = MvxBalloon()) w->Clear();
}
void MVX_cmd_BlnClear(Meve& m, MvxOps_BlnClear&) { ClearBalloon(m); }
void MVX_cmd_Bln2Clear(Meve& m, MvxOps_Bln2Clear&) { ClearBalloon(m); }

void MVX_cmd_MsgClear(Meve& m, MvxOps_MsgClear&) {
  if (m.GetWait() != 0) return m.SetWait(0);
  TalkWin* w = MvxMsgWin();
  if (!w) return;
  w->Clear();
  m.SetWait(1);
  m.SetYield();
}

// ---- click waits

namespace {
struct ClickWait {
  int32_t kind;
  uint32_t start;
};

enum class Timeout { None, Fixed, Event, Schedule };

// The time-out in milliseconds, or kNoTimeout while the automatic progress it belongs to is off.
int32_t TimeoutMs(Timeout t) {
  const int speed = EnvSettings[kEnvWaitTime];
  switch (t) {
    case Timeout::Fixed: return 2000;
    case Timeout::Event:
      if (EnvSettings[kEnvEventAuto] != 1) return kNoTimeout;
      return speed == 2 ? 4000 : speed == 3 ? 2000 : 12000;
    case Timeout::Schedule:
      if (EnvSettings[kEnvScheduleAuto] != 1) return kNoTimeout;
      return speed == 2 ? 1000 : speed == 3 ? 500 : 4000;
    case Timeout::None: break;
  }
  return kNoTimeout;
}

// A context given up while it waits hides the wait icon it showed.
void HideWaitIcon(Meve& m) {
  MvxResume<ClickWait> s(m);
  if (TalkWin* w = MvxTalkWin(s->kind)) w->SetWait(0);
}
}  // namespace

// Waits for the player's decision on the talk window, at most timeout_ms (kNoTimeout: none). The wait
// starts once no drag is in progress; a window closed meanwhile ends it.
static void ClickWaitOn(Meve& m, int kind, int32_t timeout_ms) {
  MvxResume<ClickWait> s(m);
  TalkWin* w = MvxTalkWin(kind);
  if (m.GetWait() == 0) {
    if (!w) return;
    if (PADgetMouse()->drag_state == 0) {
      w->SetWait(1);
      s->kind = kind;
      s->start = mev::NowMs();
      m.SetWait(1);
      m.SetAbandon(HideWaitIcon);
    }
    return m.SetYield();
  }
  if (m.GetWait() == 1) {
    if (!w) {
      m.SetWait(0xFFFF);
    } else {
      if (timeout_ms != kNoTimeout && mev::NowMs() - s->start >= static_cast<uint32_t>(timeout_ms)) m.SetWait(0xFFFF);
      WinResult r{};
      if (cWinMan->GetResult(w->GetHandle(), &r) == 0 && r[0] == kWinResDecided) m.SetWait(0xFFFF);
    }
    return m.SetYield();
  }
  if (w) w->SetWait(0);
  m.SetWait(0);
}

void MVX_cmd_BlnWait(Meve& m, MvxOps_BlnWait&) { ClickWaitOn(m, kBalloonKind, TimeoutMs(Timeout::Fixed)); }
void MVX_cmd_Bln2Wait(Meve& m, MvxOps_Bln2Wait&) { ClickWaitOn(m, kBalloonKind, TimeoutMs(Timeout::Fixed)); }
void MVX_cmd_BlnWaitEv(Meve& m, MvxOps_BlnWaitEv&) { ClickWaitOn(m, kBalloonKind, TimeoutMs(Timeout::Event)); }
void MVX_cmd_Bln2WaitEv(Meve& m, MvxOps_Bln2WaitEv&) { ClickWaitOn(m, kBalloonKind, TimeoutMs(Timeout::Event)); }
void MVX_cmd_BlnWaitSch(Meve& m, MvxOps_BlnWaitSch&) { ClickWaitOn(m, kBalloonKind, TimeoutMs(Timeout::Schedule)); }
void MVX_cmd_Bln2WaitSch(Meve& m, MvxOps_Bln2WaitSch&) { ClickWaitOn(m, kBalloonKind, TimeoutMs(Timeout::Schedule)); }
void MVX_cmd_BlnWaitClick(Meve& m, MvxOps_BlnWaitClick&) { ClickWaitOn(m, kBalloonKind, kNoTimeout); }
void MVX_cmd_Bln2WaitClick(Meve& m, MvxOps_Bln2WaitClick&) { ClickWaitOn(m, kBalloonKind, kNoTimeout); }
void MVX_cmd_MsgWait(Meve& m, MvxOps_MsgWait&) { ClickWaitOn(m, kMsgKind, TimeoutMs(Timeout::Fixed)); }
void MVX_cmd_MsgWaitEv(Meve& m, MvxOps_MsgWaitEv&) { ClickWaitOn(m, kMsgKind, TimeoutMs(Timeout::Event)); }
void MVX_cmd_MsgWaitSch(Meve& m, MvxOps_MsgWaitSch&) { ClickWaitOn(m, kMsgKind, TimeoutMs(Timeout::Schedule)); }
void MVX_cmd_MsgWaitClick(Meve& m, MvxOps_MsgWaitClick&) { ClickWaitOn(m, kMsgKind, kNoTimeout); }

// MsgWaitTime ms: the time-out is read on every entry, which also leaves the position behind it; a
// negative time-out is none at all (the wait ends in the frame after it starts).
void MVX_cmd_MsgWaitTime(Meve& m, MvxOps_MsgWaitTime& ops) {
  if (m.GetWait() != 0 && !ops.Read(m)) return;
  ClickWaitOn(m, kMsgKind, std::max(ops.Int<0>(), 0));
}
