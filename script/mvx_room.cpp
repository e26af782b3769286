// Room-view commands: the room's fades and tint, the outing map opened and closed, and the daughter's
// idle figure (a motion by name, waiting for it, the special entrance and exit motions).
#include <cstdint>

#include "core/message.h"
#include "model/moe.h"
#include "model/room_scene.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"

namespace {

struct ResumeAt {
  int32_t resume;
};

// Calls start in state 0, then waits while busy() and goes on behind the operands.
template <class Start, class Busy>
void WaitWhile(Meve& m, Start start, Busy busy) {
  if (!cRoomScene) return;
  MvxResume<ResumeAt> w(m);
  switch (m.GetWait()) {
    case 0:
      w->resume = m.pos;
      start();
      m.SetWait(1);
      m.SetYield();
      return;
    case 1:
      if (!busy()) m.SetWait(2);
      m.SetYield();
      return;
    default:
      m.SetPos(w->resume);
      m.SetWait(0);
      return;
  }
}

bool RoomBusy() { return cRoomScene && cRoomScene->IsRoomBusy() == 1; }
bool SceneBusy() { return cRoomScene && cRoomScene->IsBusy() == 1; }

Moe* Figure() {
  Moe* moe = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&moe);
  return moe;
}
bool Playing() {
  Moe* moe = Figure();
  return moe && moe->IsPlaying() == 1;
}

}  // namespace

void MVX_cmd_RoomFadeIn(Meve& m, MvxOps_RoomFadeIn& ops) {
  const int ms = ops.Int<0>();
  WaitWhile(
      m, [ms] { cRoomScene->RoomFadeIn(ms); }, RoomBusy);
}

void MVX_cmd_RoomFadeOut(Meve& m, MvxOps_RoomFadeOut& ops) {
  const int ms = ops.Int<0>();
  WaitWhile(
      m, [ms] { cRoomScene->RoomFadeOut(ms); }, RoomBusy);
}

void MVX_cmd_RoomSetTint(Meve&, MvxOps_RoomSetTint& ops) {
  if (cRoomScene) cRoomScene->SetRoomTint(ops.Int<0>(), ops.Int<1>(), ops.Int<2>());
}

void MVX_cmd_OdeMapOpen(Meve& m, MvxOps_OdeMapOpen& ops) {
  const int ms = ops.Int<0>(), right = ops.Int<1>();
  WaitWhile(
      m, [ms, right] { cRoomScene->OpenMap(ms, right); }, SceneBusy);
}

void MVX_cmd_OdeMapTime(Meve& m, MvxOps_OdeMapTime& ops) {
  const int ms = ops.Int<0>();
  WaitWhile(
      m, [ms] { cRoomScene->CloseMap(ms); }, SceneBusy);
}

// A motion's name begins with the letter of its folder: I, K, N, O or S.
void MVX_cmd_MoeSetMotion(Meve& m, MvxOps_MoeSetMotion& ops) {
  const char* name = ops.Text<0>().c_str();
  switch (name[0]) {
    case 'I':
    case 'i':
    case 'K':
    case 'k':
    case 'N':
    case 'n':
    case 'O':
    case 'o':
    case 'S':
    case 's':
      if (Moe* moe = Figure()) moe->SetMotion(name);
      return;
    default: MEVEerror(&m, "MoeSetMotion", FormatMessage(B5("檔案名稱(%s)錯誤\n終止讀取"), name));
  }
}

void MVX_cmd_MoeNop(Meve&, MvxOps_MoeNop&) {}

// One frame, then until the figure's motion has ended.
void MVX_cmd_MoeWait(Meve& m, MvxOps_MoeWait&) {
  if (m.GetWait() == 0 || Playing()) {
    m.SetWait(1);
    m.SetYield();
    return;
  }
  m.SetWait(0);
}

// Unless the figure is in its special state: the entrance motion to its end, the default motion, one
// more frame.
void MVX_cmd_MoeSpecialIn(Meve& m, MvxOps_MoeSpecialIn&) {
  Moe* moe = Figure();
  switch (m.GetWait()) {
    case 0:
      if (!moe || moe->Special() != 0) return;
      moe->PlayO02bs();
      m.SetWait(1);
      break;
    case 1:
      if (Playing()) break;
      if (moe) moe->PlayDefaultMotion();
      m.SetWait(2);
      break;
    default: m.SetWait(0); return;
  }
  m.SetYield();
}

// In the special state: the exit motion to its end.
void MVX_cmd_MoeSpecialOut(Meve& m, MvxOps_MoeSpecialOut&) {
  Moe* moe = Figure();
  if (m.GetWait() == 0) {
    if (!moe || moe->Special() != 1) return;
    moe->PlayO01fs();
    m.SetWait(1);
    m.SetYield();
    return;
  }
  if (Playing()) {
    m.SetYield();
    return;
  }
  m.SetWait(0);
}

void MVX_cmd_MoeIsSpecial(Meve&, MvxOps_MoeIsSpecial& ops) {
  Moe* moe = Figure();
  ops.IntVar<0>().Store(moe && moe->Special() == 1 ? 100 : 0);
}
