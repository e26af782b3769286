// The weekday fixed-event commands: the periodic-event window with its result motions and stamps, a
// caption strip cut from the "heijitu" sheet, and that sheet as the room's background. The sheet, the
// window's handle and the strip are one state shared by every context, made at start-up.
#include <cstring>

#include "core/grp_device.h"
#include "core/message.h"
#include "core/spr.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/room_scene.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"
#include "windows/teiki_event_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
constexpr const char* kSheet = "heijitu";
constexpr int kStripX = 316, kStripY = 40, kStripW = 168, kStripH = 40, kStripLayer = 1;
constexpr int kBgFadeMs = 500;
// The strip's source in the sheet for captions 1-8.
constexpr int kStripSource[8][2] = {{80, 640},  {80, 688},  {80, 736},  {80, 784},
                                    {256, 640}, {256, 688}, {256, 736}, {256, 784}};

struct HtState {
  int32_t texture = 0;
  int32_t window = 0;  // 0 while closed
  int32_t strip = 0;
  SprPart part{};
};
HtState g_ht;

void HtInit() {
  g_ht = HtState{};
  // Without a screen (tools, headless checks) no picture can be made: the sheet is left out quietly.
  if (GRPgetDevice() && TPXload(&g_ht.texture, kSheet) != 0) g_ht.texture = 0;  // the pool has reported it
  g_ht.part = SprPart{0, 0, g_ht.texture, kStripSource[0][0], kStripSource[0][1], kStripW, kStripH};
  const SprRec desc = SPRdesc(kStripLayer, kStripX, kStripY, &g_ht.part);
  if (SPRcreate(&g_ht.strip, &desc) != 0) g_ht.strip = 0;
  if (g_ht.strip) SPRshow(g_ht.strip, 0);
}

void HtTerm() {
  if (g_ht.strip) SPRrelease(&g_ht.strip);
  if (g_ht.texture) TPXrelease(g_ht.texture);
  g_ht = HtState{};
}

// The open periodic-event window, or null (a window closed elsewhere also clears the handle).
TeikiEventWin* Window() {
  BaseWin* w = nullptr;
  if (!g_ht.window || !cWinMan || cWinMan->GetWindow(g_ht.window, &w) != 0) {
    g_ht.window = 0;
    return nullptr;
  }
  return dynamic_cast<TeikiEventWin*>(w);
}

enum class Result { kGreat, kOk, kNg };

// Plays the result's picture motion and waits for its end; with the stamp, then the stamp and waits
// for it too. Without an open window the three result commands report and end.
void PlayResult(Meve& m, Result result, bool stamp, const char* command) {
  TeikiEventWin* w = Window();
  if (!w) {
    if (m.GetWait() == 0 && stamp)
      MEVEerror(&m, command, FormatMessage(B5("HtOpen並沒有被呼叫，因此%s無法執行"), command));
    m.SetWait(0);  // a window closed under the wait ends it
    return;
  }
  switch (m.GetWait()) {
    case 0:
      if (result == Result::kGreat) w->PlayGreat();
      if (result == Result::kOk) w->PlayOk();
      if (result == Result::kNg) w->PlayNg();
      m.SetWait(1);
      break;
    case 1:
      if (w->IsPictureDone() == 1) m.SetWait(stamp ? 2 : 4);
      break;
    case 2:
      if (result == Result::kGreat) w->StampGreat();
      if (result == Result::kOk) w->StampOk();
      if (result == Result::kNg) w->StampNg();
      m.SetWait(3);
      break;
    case 3:
      if (w->IsStampDone() == 1) m.SetWait(4);
      break;
    default: m.SetWait(0); return;
  }
  m.SetYield();
}
}  // namespace

extern const MvxFamily MVX_family_Ht = {HtInit, HtTerm, nullptr};

// HtOpen event [, picture]: waits while windows move, then opens the periodic-event window of the
// event code over the "heijitu" frame.
void MVX_cmd_HtOpen(Meve& m, MvxOps_HtOpen& ops) {
  if (!cWinMan) return;
  if (cWinMan->IsBusy()) return m.SetYield();
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::TeikiEventWin);
  p.text = ops.Text<0>().c_str();
  p.picture = ops.Text<1>().c_str()[0] ? ops.Text<1>().c_str() : nullptr;
  p.value = g_ht.texture;
  int32_t h = 0;
  if (cWinMan->Open(&h, &p) != 0 || h == 0) {
    MEVEerror(&m, "HtOpen", FormatMessage(B5("平日定期事件'%s'的開啟失敗了"), ops.Text<0>().c_str()));
    return;
  }
  g_ht.window = h;
}

void MVX_cmd_HtClose(Meve&, MvxOps_HtClose&) {
  if (Window()) cWinMan->Close(g_ht.window);
  g_ht.window = 0;
}

void MVX_cmd_HtGreat(Meve& m, MvxOps_HtGreat&) { PlayResult(m, Result::kGreat, true, "HtGreat"); }
void MVX_cmd_HtOk(Meve& m, MvxOps_HtOk&) { PlayResult(m, Result::kOk, true, "HtOk"); }
void MVX_cmd_HtNg(Meve& m, MvxOps_HtNg&) { PlayResult(m, Result::kNg, true, "HtNg"); }
void MVX_cmd_HtPlay(Meve& m, MvxOps_HtPlay&) { PlayResult(m, Result::kGreat, false, "HtPlay"); }

// HtLabelOn n: shows the caption strip of caption n (1-8; another n shows the first).
void MVX_cmd_HtLabelOn(Meve&, MvxOps_HtLabelOn& ops) {
  const int n = ops.Int<0>();
  const int i = n >= 1 && n <= 8 ? n - 1 : 0;
  g_ht.part.src_x = kStripSource[i][0];
  g_ht.part.src_y = kStripSource[i][1];
  if (g_ht.strip) SPRshow(g_ht.strip, 1);
}

void MVX_cmd_HtLabelOff(Meve&, MvxOps_HtLabelOff&) {
  if (g_ht.strip) SPRshow(g_ht.strip, 0);
}

void MVX_cmd_HtBgIn(Meve&, MvxOps_HtBgIn&) {
  if (cRoomScene) cRoomScene->SetBg(kSheet, kBgFadeMs);
}

void MVX_cmd_HtBgOut(Meve&, MvxOps_HtBgOut&) {
  if (cRoomScene) cRoomScene->FadeBgOut(kBgFadeMs);
}
