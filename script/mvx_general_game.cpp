// General commands that reach the game: the month report task, the snapshot of the daughter's values,
// the question which scene task runs, and the debug overwrite of the daughter's state.
#include "core/tsks.h"
#include "model/chara_man.h"
#include "model/musume.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"

namespace {
constexpr int kTaskMonthReport = 0x1F01;
constexpr int kTaskBattle = 0x1030, kTaskAdventure = 0x102C, kTaskOuting = 0x102B;

bool TaskExists(int code) { return cTsks && cTsks->IsExist(code); }
}  // namespace

// MonthReport: starts the month report and waits until it has ended.
void MVX_cmd_MonthReport(Meve& m, MvxOps_MonthReport&) {
  switch (m.GetWait()) {
    case 0:
      if (cTsks) cTsks->Create(kTaskMonthReport);
      m.SetWait(1);
      break;
    case 1:
      if (!TaskExists(kTaskMonthReport)) m.SetWait(2);
      break;
    default: m.SetWait(0); return;
  }
  m.SetYield();
}

void MVX_cmd_TakeSnapshot(Meve&, MvxOps_TakeSnapshot&) {
  ParamSnapshot* snapshot = nullptr;
  if (cCharaMan && cCharaMan->GetSnapshot(&snapshot) == 0 && snapshot) snapshot->Take();
}

// GetTaskState a [, b]: a = 1 in a battle, else 2 in an adventure, else 0; b = 1 on an outing.
void MVX_cmd_GetTaskState(Meve&, MvxOps_GetTaskState& ops) {
  const int a = TaskExists(kTaskBattle) ? 1 : TaskExists(kTaskAdventure) ? 2 : 0;
  ops.IntVar<0>().Store(a * 100);
  ops.IntVar<1>().Store(TaskExists(kTaskOuting) ? 100 : 0);
}

// DbgWrite1 body type, personality, bad condition, four interests: overwrites them, announced by a box.
void MVX_cmd_DbgWrite1(Meve& m, MvxOps_DbgWrite1& ops) {
  MEVEerror(&m, "DbgWrite1", B5("身材、性格傾向、狀況不良、興趣等進行覆蓋"));
  const int interests[4] = {ops.Int<3>(), ops.Int<4>(), ops.Int<5>(), ops.Int<6>()};
  if (cMusume) cMusume->SetDebugState(ops.Int<0>(), ops.Int<1>(), ops.Int<2>(), interests);
}
