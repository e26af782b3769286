// Schedule commands: the counters and evaluations of schedule items, the week and run plans, the
// appointment calendar and the notebook task that opens on a date.
#include <cstring>

#include "core/message.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/cvx_schedule.h"
#include "model/cvx_yotei.h"
#include "model/musume.h"
#include "model/sch_man.h"
#include "platform/big5.h"
#include "script/mvx_commands.h"
#include "script/mvx_date.h"
#include "script/task_link_gnt.h"

namespace {

constexpr int kCountDone = 0, kCountGreat = 1, kCountGood = 2, kCountBad = 3, kCountSkip = 4, kCountTotal = 5;
constexpr int kFlagNo1203 = 403;

void IncCount(int item, int kind) {
  if (item >= 1000 && cSchMan) cSchMan->IncCount(item, kind);
}

template <class Ops>
void GetCount(Ops& ops, int kind) {
  const int item = ops.template Int<0>();
  ops.template IntVar<1>().Store(cSchMan ? cSchMan->GetCount(item, kind) * 100 : 0);
  ops.template IntVar<2>().Store(cSchMan ? cSchMan->GetCount(item, kind + kCountTotal) * 100 : 0);
}

// The item of an id, or null with the box that names the id.
CvxSchedule* Item(Meve& m, const char* command, int id) {
  CvxSchedule* item = nullptr;
  if (cSchMan && cSchMan->GetItem(id, &item) == 0) return item;
  MEVEerror(&m, command, FormatMessage(B5("行程表(%d)不存在"), id));
  return nullptr;
}

bool IsHidden(const char* name) { return name[0] == '*'; }

// Appointment types a script may register: 2-6, or a friend's 0x6601-0x660F.
bool IsYoteiType(int type) { return (type >= 2 && type <= 6) || (type >= 0x6601 && type <= 0x660F); }

struct GntState {
  int32_t resume;
};

}  // namespace

void MVX_cmd_SchIncDone(Meve&, MvxOps_SchIncDone& ops) { IncCount(ops.Int<0>(), kCountDone); }
void MVX_cmd_SchIncGreat(Meve&, MvxOps_SchIncGreat& ops) { IncCount(ops.Int<0>(), kCountGreat); }
void MVX_cmd_SchIncGood(Meve&, MvxOps_SchIncGood& ops) { IncCount(ops.Int<0>(), kCountGood); }
void MVX_cmd_SchIncBad(Meve&, MvxOps_SchIncBad& ops) { IncCount(ops.Int<0>(), kCountBad); }
void MVX_cmd_SchIncSkip(Meve&, MvxOps_SchIncSkip& ops) { IncCount(ops.Int<0>(), kCountSkip); }

void MVX_cmd_SchGetDone(Meve&, MvxOps_SchGetDone& ops) { GetCount(ops, kCountDone); }
void MVX_cmd_SchGetGreat(Meve&, MvxOps_SchGetGreat& ops) { GetCount(ops, kCountGreat); }
void MVX_cmd_SchGetGood(Meve&, MvxOps_SchGetGood& ops) { GetCount(ops, kCountGood); }
void MVX_cmd_SchGetBad(Meve&, MvxOps_SchGetBad& ops) { GetCount(ops, kCountBad); }
void MVX_cmd_SchGetSkip(Meve&, MvxOps_SchGetSkip& ops) { GetCount(ops, kCountSkip); }

void MVX_cmd_SchClearCount(Meve&, MvxOps_SchClearCount& ops) {
  if (!cSchMan) return;
  for (int kind = kCountDone; kind <= kCountSkip; ++kind) cSchMan->ResetCount(ops.Int<0>(), kind);
}

// SchGetPlan weekday, cell, var [, mode]: a cell of the week plan as shown (mode 1) or of the run plan.
void MVX_cmd_SchGetPlan(Meve&, MvxOps_SchGetPlan& ops) {
  const int weekday = ops.Int<0>(), cell = ops.Int<1>();
  int c[3] = {};
  if (cSchMan) {
    if (ops.Has<3>() && ops.Int<3>() == 1)
      cSchMan->GetPlanInfo(weekday, &c[0], &c[1], &c[2]);
    else
      cSchMan->GetPlan(weekday, &c[0], &c[1], &c[2]);
  }
  ops.IntVar<2>().Store(cell >= 0 && cell <= 2 ? c[cell] * 100 : 0);
}

void MVX_cmd_SchCalcPoint(Meve& m, MvxOps_SchCalcPoint& ops) {
  CvxSchedule* item = Item(m, "SchCalcPoint", ops.Int<0>());
  if (!item) return;
  item->CalcPoint();
  ops.IntVar<1>().Store(item->GetEval() * 100);
}

// The name of today's appointment at 8, else 10, else 17 o'clock, leaving out the hidden ones.
void MVX_cmd_SchGetTodayYotei(Meve&, MvxOps_SchGetTodayYotei& ops) {
  const MvxDate t = MvxToday();
  char name[sizeof YoteiEntry::name] = {};
  if (cSchMan)
    for (int hour : {8, 10, 17}) {
      char found[sizeof YoteiEntry::name] = {};
      if (cSchMan->Yotei().GetEntryAt(t.year, t.month, t.day, hour, nullptr, nullptr, found, nullptr) == 0 &&
          !IsHidden(found)) {
        std::memcpy(name, found, sizeof name);
        break;
      }
    }
  ops.StrVar<0>().Store(name);
}

void MVX_cmd_SchCancelItem(Meve& m, MvxOps_SchCancelItem& ops) {
  const int id = ops.Int<0>();
  if (!Item(m, "SchCancelItem", id)) return;
  for (int n = 1; n <= 6; ++n) {
    int c[3] = {};
    cSchMan->GetPlanInfo(n, &c[0], &c[1], &c[2]);
    for (int& cell : c)
      if (cell == id) cell = SchMan::kNothing;
    cSchMan->SetPlanDay(n, c[0], c[1], c[2]);
  }
}

// SchSetYotei month, day, hour, type, name, text [, code]: registers an appointment.
void MVX_cmd_SchSetYotei(Meve& m, MvxOps_SchSetYotei& ops) {
  const int month = ops.Int<0>(), day = ops.Int<1>(), hour = ops.Int<2>(), type = ops.Int<3>();
  if (!IsYoteiType(type)) {
    MEVEerror(&m, "SchSetYotei", FormatMessage(B5("種類(%d)有異常。無法登錄"), type));
    return;
  }
  const int year = MvxDateYear(month, day, true);
  if (!MvxCheckDate(m, "SchSetYotei", year, month, day) || !cSchMan) return;
  cSchMan->Yotei().SetEntryYotei(type, year, month, day, hour, ops.Text<4>().c_str(), ops.Text<5>().c_str(),
                                 ops.Has<6>() ? ops.Int<6>() : 8000);
}

// SchGetYotei month, day, hour, type [, name, text [, code]]: the first appointment of the date; a
// date without one (or with a hidden one) gives type and code 0 and leaves the rest.
void MVX_cmd_SchGetYotei(Meve& m, MvxOps_SchGetYotei& ops) {
  const int month = ops.Int<0>(), day = ops.Int<1>();
  const int year = MvxDateYear(month, day, true);
  if (!MvxCheckDate(m, "SchGetYotei", year, month, day)) return;
  YoteiEntry e;
  if (!cSchMan || cSchMan->Yotei().GetEntry(year, month, day, &e) != 0 || IsHidden(e.name)) {
    ops.IntVar<3>().Store(0);
    ops.IntVar<6>().Store(0);
    return;
  }
  ops.IntVar<2>().Store(e.hour * 100);
  ops.IntVar<3>().Store(e.type * 100);
  ops.StrVar<4>().Store(std::string_view(e.name, strnlen(e.name, sizeof e.name)));
  ops.StrVar<5>().Store(std::string_view(e.text, strnlen(e.text, sizeof e.text)));
  ops.IntVar<6>().Store(e.code % 10000 * 100);
}

// SchGntOpen month, day, value: the notebook task opened on the date; waits until it has ended.
void MVX_cmd_SchGntOpen(Meve& m, MvxOps_SchGntOpen& ops) {
  MvxResume<GntState> s(m);
  if (m.GetWait() == 0) {
    const int month = ops.Int<0>(), day = ops.Int<1>();
    const int year = MvxDateYear(month, day, false);
    if (!MvxCheckDate(m, "SchGntOpen", year, month, day) || !cTsks) return;
    s->resume = m.pos;
    uint32_t handle = 0;
    Tsks_task* task = nullptr;
    if (cTsks->Create(kTaskCodeNotebook, &handle) == 0 && cTsks->GetTask(handle, &task) == 0)
      if (auto* link = dynamic_cast<TaskLinkGnt*>(task)) link->SetParam(year, month, day, ops.Int<2>());
    m.SetWait(1);
    m.SetYield();
    return;
  }
  if (cTsks && cTsks->IsExist(kTaskCodeNotebook)) {
    m.SetYield();
    return;
  }
  m.SetPos(s->resume);
  m.SetWait(0);
}

// SchDelYotei month, day: the appointment at 8 or else 10 o'clock that is not hidden, else the one at 17.
void MVX_cmd_SchDelYotei(Meve& m, MvxOps_SchDelYotei& ops) {
  const int month = ops.Int<0>(), day = ops.Int<1>();
  const int year = MvxDateYear(month, day, false);
  if (!MvxCheckDate(m, "SchDelYotei", year, month, day) || !cSchMan) return;
  CvxYotei& y = cSchMan->Yotei();
  for (int hour : {8, 10}) {
    char name[sizeof YoteiEntry::name] = {};
    if (y.GetEntryAt(year, month, day, hour, nullptr, nullptr, name, nullptr) == 0 && !IsHidden(name)) {
      y.DeleteEntry(year, month, day, hour);
      return;
    }
  }
  y.DeleteEntry(year, month, day, 17);
}

void MVX_cmd_SchGetTotal(Meve& m, MvxOps_SchGetTotal& ops) {
  if (CvxSchedule* item = Item(m, "SchGetTotal", ops.Int<0>())) ops.IntVar<1>().Store(item->GetTotal() * 100);
}

// Forcing an item's accumulated evaluation always shows its box, as a record that it was forced.
void MVX_cmd_SchSetTotal(Meve& m, MvxOps_SchSetTotal& ops) {
  const int id = ops.Int<0>(), value = ops.Int<1>();
  MEVEerror(&m, "SchSetTotal", FormatMessage(B5("行程表(%d)的總和評價點數強制設定成%d"), id, value));
  if (CvxSchedule* item = Item(m, "SchSetTotal", id)) item->SetTotal(value);
}

void MVX_cmd_SchGetRank(Meve& m, MvxOps_SchGetRank& ops) {
  if (CvxSchedule* item = Item(m, "SchGetRank", ops.Int<0>())) ops.IntVar<1>().Store(item->GetRank() * 100);
}

void MVX_cmd_SchUpdateRank(Meve& m, MvxOps_SchUpdateRank& ops) {
  if (CvxSchedule* item = Item(m, "SchUpdateRank", ops.Int<0>())) item->UpdateRank();
}

// The pending level flags 1 and 2: 2 when both are set, else the bits as a number.
void MVX_cmd_SchGetRflg(Meve& m, MvxOps_SchGetRflg& ops) {
  CvxSchedule* item = Item(m, "SchGetRflg", ops.Int<0>());
  if (!item) return;
  const int bits = item->GetRankFlags() & 3;
  ops.IntVar<1>().Store((bits == 3 ? 2 : bits) * 100);
}

void MVX_cmd_SchPickRandom(Meve&, MvxOps_SchPickRandom& ops) {
  int job = 0, lesson = 0;
  if (cSchMan) cSchMan->PickRandomPlan(&job, &lesson);
  ops.IntVar<0>().Store(job * 100);
  ops.IntVar<1>().Store(lesson * 100);
}

void MVX_cmd_SchBlock1203(Meve&, MvxOps_SchBlock1203&) {
  FlagArray* flags = nullptr;
  if (cMusume && cMusume->GetFlags(&flags) == 0 && flags) flags->Set(kFlagNo1203);
  if (cSchMan) cSchMan->CancelPlan1203();
}
