// The battle commands: the battle task's start with the enemy's name, one turn at a time with its four
// result values, the sound with the background's shake, the end, talk switched off, the spare flag,
// the daughter's battle values and her spells with their costs.
#include <algorithm>

#include "core/message.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/musume.h"
#include "model/skill.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"
#include "script/task_link_btl.h"
#include "script/task_link_seflash.h"

namespace {

constexpr int kTaskSeFlash = 0x1F04;
constexpr int kRecalcFlag = 1, kHiddenFlag = 2;
constexpr int kMaxSpellPairs = 4;

// The task a Create just made, as one of its links.
template <class T>
T* Created(int code) {
  uint32_t h = 0;
  Tsks_task* t = nullptr;
  if (!cTsks || cTsks->Create(code, &h) != 0 || cTsks->GetTask(h, &t) != 0) return nullptr;
  return dynamic_cast<T*>(t);
}

// Frames a waiting command has yielded.
struct Frames {
  int32_t count;
};

}  // namespace

// BtlStart enemy [, flags]: flag 1 refills her battle maximums first, flag 2 hides the command window.
void MVX_cmd_BtlStart(Meve&, MvxOps_BtlStart& ops) {
  const int flags = ops.Has<1>() ? ops.Int<1>() : 0;
  if ((flags & kRecalcFlag) && cMusume) cMusume->RecalcBattleMax();
  if (TaskLinkBtl* btl = Created<TaskLinkBtl>(kTaskCodeBtl)) {
    btl->SetEnemy(ops.Text<0>().c_str());
    if (flags & kHiddenFlag) btl->SetHidden();
  }
  if (cMusume) cMusume->UpdateBattleRate();
}

// BtlTurn class, value, cost, raw cost: starts a turn, waits while it runs, then stores its result.
void MVX_cmd_BtlTurn(Meve& m, MvxOps_BtlTurn& ops) {
  if (m.GetWait() == 0) {
    if (TaskLinkBtl* btl = FindTaskLinkBtl()) btl->Start();
    m.SetWait(1);
    return m.SetYield();
  }
  TaskLinkBtl* btl = FindTaskLinkBtl();
  if (btl && btl->IsRunning() == 1) return m.SetYield();
  if (!ops.Read(m)) return;
  int32_t result[4] = {};
  if (btl) btl->GetResult(result);
  ops.IntVar<0>().Store(result[0]);
  ops.IntVar<1>().Store(result[1]);
  ops.IntVar<2>().Store(result[2]);
  ops.IntVar<3>().Store(result[3]);
  m.SetWait(0);
}

// BtlSeFlash delay, delay 2, sound: the delays count frames of 1/15 s.
void MVX_cmd_BtlSeFlash(Meve&, MvxOps_BtlSeFlash& ops) {
  if (auto* task = Created<TaskLinkSeFlash>(kTaskSeFlash))
    task->SetParam(ops.Int<0>() * 1000 / 15, ops.Int<1>() * 1000 / 15, ops.Text<2>().c_str());
}

// BtlEnd: asks the battle task to close and gives it two frames.
void MVX_cmd_BtlEnd(Meve& m, MvxOps_BtlEnd&) {
  MvxResume<Frames> w(m);
  if (m.GetWait() == 0) {
    if (cTsks) cTsks->End(kTaskCodeBtl);
    w->count = 0;
    m.SetWait(1);
    return m.SetYield();
  }
  if (++w->count < 2) return m.SetYield();
  m.SetWait(0);
}

void MVX_cmd_BtlDisTalk(Meve& m, MvxOps_BtlDisTalk&) {
  if (TaskLinkBtl* btl = FindTaskLinkBtl())
    btl->DisTalk();
  else
    MEVEerror(&m, "BtlDisTalk", B5("戰鬥任務不存在"));
}

// BtlGetMagic code, cost {, code, cost}: every given variable is cleared, then the pairs take the
// spells she can cast now in order, as far as both the pairs and the spells go (at most four).
void MVX_cmd_BtlGetMagic(Meve&, MvxOps_BtlGetMagic& ops) {
  const int pairs = std::min(1 + ops.Repeats(), kMaxSpellPairs);
  auto code = [&](int j) { return j == 0 ? ops.IntVar<0>() : ops.IntVar<2>(j - 1); };
  auto cost = [&](int j) { return j == 0 ? ops.IntVar<1>() : ops.IntVar<3>(j - 1); };
  for (int j = 0; j < pairs; ++j) {
    code(j).Store(0);
    cost(j).Store(0);
  }
  Skill* s = nullptr;
  if (!cMusume || cMusume->GetSkillObj(&s) != 0 || !s) return;
  int codes[kMaxSpellPairs] = {}, costs[kMaxSpellPairs] = {};
  const int n = std::clamp(s->GetMagicList(codes, costs), 0, kMaxSpellPairs);
  for (int j = 0; j < std::min(n, pairs); ++j) {
    code(j).Store(MeveWrap(int64_t{codes[j]} * 100));
    cost(j).Store(MeveWrap(int64_t{costs[j]} * 100));
  }
}

void MVX_cmd_BtlSetSpare(Meve&, MvxOps_BtlSetSpare&) {
  if (TaskLinkBtl* btl = FindTaskLinkBtl()) btl->SetSpareFlag();
}

void MVX_cmd_BtlRecalc(Meve&, MvxOps_BtlRecalc&) {
  if (cMusume) cMusume->RecalcBattleMax();
}

void MVX_cmd_BtlGetSpare(Meve&, MvxOps_BtlGetSpare& ops) {
  TaskLinkBtl* btl = FindTaskLinkBtl();
  ops.IntVar<0>().Store(btl && btl->GetSpareFlag() == 1 ? 100 : 0);
}
