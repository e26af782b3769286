// Standing-picture commands: the daughter's standing picture for the scripts, created and loaded for
// her current look, faded in and out (a second each) or slid in from and out to a side (200 ms),
// centred and deleted. All contexts share the one picture.
#include <cstdint>

#include "model/bdy.h"
#include "platform/big5.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"
#include "script/mvx_family.h"

namespace {

constexpr uint32_t kShowMs = 1000;
constexpr int kSlideMs = 200;

int32_t g_handle = 0;  // the standing picture, 0 when none

struct TimedWait {
  uint32_t start;
  int32_t resume;
};

// The picture, or null when there is none (or its slot was emptied elsewhere).
BdyPict* Picture() { return g_handle && cBdy ? cBdy->Get(g_handle) : nullptr; }

BdyPict* PictureOrReport(Meve& m, const char* command) {
  BdyPict* p = Picture();
  if (!p) MEVEerror(&m, command, B5("站立圖案不存在"));
  return p;
}

// Starts the movement in state 0, then waits the time and goes on behind the operands.
template <class Start>
void TimedMove(Meve& m, uint32_t ms, Start start) {
  MvxResume<TimedWait> w(m);
  switch (m.GetWait()) {
    case 0:
      start();
      w->start = mev::NowMs();
      w->resume = m.pos;
      m.SetWait(1);
      m.SetYield();
      return;
    case 1:
      if (mev::NowMs() - w->start >= ms) m.SetWait(2);
      m.SetYield();
      return;
    default:
      m.SetPos(w->resume);
      m.SetWait(0);
      return;
  }
}

void MVX_BdyInit() { g_handle = 0; }

}  // namespace

extern const MvxFamily MVX_family_Bdy = {MVX_BdyInit, nullptr, nullptr};

void MVX_cmd_BdyLoad(Meve&, MvxOps_BdyLoad&) {
  if (!cBdy) return;
  if (!Picture() && cBdy->Create(&g_handle) != 0) g_handle = 0;
  if (g_handle) cBdy->Load(g_handle);
}

void MVX_cmd_BdyShow(Meve& m, MvxOps_BdyShow&) {
  if (m.GetWait() == 0 && !Picture()) return;
  TimedMove(m, kShowMs, [] { cBdy->Show(g_handle); });
}

void MVX_cmd_BdyHide(Meve& m, MvxOps_BdyHide&) {
  if (m.GetWait() == 0 && !Picture()) return;
  TimedMove(m, kShowMs, [] { cBdy->Hide(g_handle); });
}

void MVX_cmd_BdyDelete(Meve&, MvxOps_BdyDelete&) {
  if (Picture()) cBdy->Delete(g_handle);
  g_handle = 0;
}

void MVX_cmd_BdySlideIn(Meve& m, MvxOps_BdySlideIn& ops) {
  if (m.GetWait() == 0 && !PictureOrReport(m, "BdySlideIn")) return;
  const int side = ops.Int<0>();
  TimedMove(m, kSlideMs, [side] { cBdy->SlideIn(g_handle, side, kSlideMs); });
}

void MVX_cmd_BdySlideOut(Meve& m, MvxOps_BdySlideOut& ops) {
  if (m.GetWait() == 0 && !PictureOrReport(m, "BdySlideOut")) return;
  const int side = ops.Int<0>();
  TimedMove(m, kSlideMs, [side] { cBdy->SlideOut(g_handle, side, kSlideMs); });
}

void MVX_cmd_BdySetCenter(Meve& m, MvxOps_BdySetCenter& ops) {
  if (PictureOrReport(m, "BdySetCenter")) cBdy->SetCenter(g_handle, ops.Int<0>());
}
