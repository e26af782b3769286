// The parent commands: her coded values, money (changed on screen in the money window), salary, bonus,
// records, allowance, texts, and the upbringing-policy screen that a script opens and waits for.
#include <cstring>

#include "core/message.h"
#include "core/pad.h"
#include "core/tsks.h"
#include "core/tsks_task.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "script/meve_hooks.h"
#include "script/mvx_commands.h"
#include "script/task_link_policy.h"
#include "windows/edu_win.h"
#include "windows/money_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {
constexpr int kPolicyTask = 0x1022;
constexpr int kMoneyX = 600, kMoneyY = 344;
constexpr uint32_t kChangeAfterMs = 500, kShowForMs = 1500;

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// The money animation: one runs at a time in the whole system.
struct MoneyShow {
  int32_t resume = 0;
  int64_t delta = 0;
  uint32_t since = 0;
} money_show;

void ChangeMoney(int64_t delta) {
  if (!cOya) return;
  int money = 0;
  cOya->GetMoney(&money);
  cOya->SetMoney(Wrap(money + delta));
}

bool MoneyWindowOpen() {
  BaseWin* w = nullptr;
  return cWinMan && cWinMan->SearchKind(WinKindNumber(WinKind::MoneyWin), &w) == 0 && w;
}

// Adds delta (the sign given by the command) to the parent's money, shown in the money window: it
// opens, the money changes half a second later, stays 1.5 s (or until fast-forward) and closes.
void MoneyCommand(Meve& m, int64_t delta, bool show) {
  switch (m.GetWait()) {
    case 0:
      money_show.resume = m.pos;
      money_show.delta = delta;
      if (!show || !cWinMan || MoneyWindowOpen()) {
        ChangeMoney(delta);
        return;
      }
      m.SetWait(1);
      break;
    case 1: {
      WinOpenParam p;
      p.kind = WinKindNumber(WinKind::MoneyWin);
      p.x = kMoneyX;
      p.y = kMoneyY;
      int32_t handle = 0;
      BaseWin* w = nullptr;
      if (cWinMan && cWinMan->Open(&handle, &p) == 0 && cWinMan->GetWindow(handle, &w) == 0)
        if (auto* money = dynamic_cast<MoneyWin*>(w)) money->SetDiffMode(1);
      money_show.since = mev::NowMs();
      m.SetWait(2);
      break;
    }
    case 2:
      if (mev::NowMs() - money_show.since >= kChangeAfterMs) {
        ChangeMoney(money_show.delta);
        money_show.since = mev::NowMs();
        m.SetWait(3);
      }
      break;
    case 3:
      if (mev::NowMs() - money_show.since >= kShowForMs || (PADgetKeys()->held & kPadFast)) m.SetWait(4);
      break;
    case 4:
      if (cWinMan) cWinMan->CloseSelectTypeWindow(WinKindNumber(WinKind::MoneyWin));
      m.SetWait(5);
      break;
    default:
      m.SetPos(money_show.resume);
      m.SetWait(0);
      return;
  }
  m.SetYield();
}
}  // namespace

void MVX_cmd_OyaSetParam(Meve&, MvxOps_OyaSetParam& ops) {
  if (cOya) cOya->SetParam(ops.Int<0>(), ops.Value<1>() / 100);
}

void MVX_cmd_OyaGetParam(Meve&, MvxOps_OyaGetParam& ops) {
  int v = 0;
  if (cOya && cOya->GetParam(ops.Int<0>(), &v) == 0) ops.IntVar<1>().Store(Wrap(int64_t{v} * 100));
}

void MVX_cmd_OyaAddMoney(Meve& m, MvxOps_OyaAddMoney& ops) {
  MoneyCommand(m, ops.Int<0>(), !ops.Has<1>() || ops.Int<1>() != 0);
}
void MVX_cmd_OyaSubMoney(Meve& m, MvxOps_OyaSubMoney& ops) {
  MoneyCommand(m, -int64_t{ops.Int<0>()}, !ops.Has<1>() || ops.Int<1>() != 0);
}

// Opens the policy screen for next month and waits until it has gone and no window moves.
void MVX_cmd_OyaPolicy(Meve& m, MvxOps_OyaPolicy&) {
  switch (m.GetWait()) {
    case 0: {
      uint32_t handle = 0;
      Tsks_task* task = nullptr;
      if (cTsks && cTsks->Create(kPolicyTask, &handle) == 0 && cTsks->GetTask(handle, &task) == 0)
        if (auto* policy = dynamic_cast<TaskLinkPolicy*>(task)) policy->SetMode(0);
      m.SetWait(1);
      break;
    }
    case 1:
      if (!cTsks || !cTsks->IsExist(kPolicyTask)) m.SetWait(2);
      break;
    case 2:
      if (!cWinMan || !cWinMan->IsBusy()) m.SetWait(3);
      break;
    default: m.SetWait(0); return;
  }
  m.SetYield();
}

void MVX_cmd_OyaGetPolicyFlags(Meve&, MvxOps_OyaGetPolicyFlags& ops) {
  int s[4] = {};
  if (cOya) cOya->GetPolicyFlags(&s[0], &s[1], &s[2], &s[3]);
  ops.IntVar<0>().Store(Wrap(int64_t{s[0]} * 100));
  ops.IntVar<1>().Store(Wrap(int64_t{s[1]} * 100));
  ops.IntVar<2>().Store(Wrap(int64_t{s[2]} * 100));
  ops.IntVar<3>().Store(Wrap(int64_t{s[3]} * 100));
}

void MVX_cmd_OyaGetPolicyMonths(Meve&, MvxOps_OyaGetPolicyMonths& ops) {
  int months = 0;  // a code outside the eight policies reads 0
  if (cOya) cOya->GetPolicyMonths(Wrap(int64_t{ops.Int<0>()} - 4096), &months);
  ops.IntVar<1>().Store(Wrap(int64_t{months} * 100));
}

void MVX_cmd_OyaPaySalary(Meve&, MvxOps_OyaPaySalary&) {
  if (cOya) cOya->PayKyuuyo();
}
void MVX_cmd_OyaPayBonus(Meve&, MvxOps_OyaPayBonus&) {
  if (cOya) cOya->PayBonus();
}
void MVX_cmd_OyaAddRecord(Meve&, MvxOps_OyaAddRecord& ops) {
  if (cOya) cOya->AddRecord(ops.Int<0>());
}
void MVX_cmd_OyaRemoveRecord(Meve&, MvxOps_OyaRemoveRecord& ops) {
  if (cOya) cOya->RemoveRecord(ops.Int<0>());
}

void MVX_cmd_OyaGetRecordState(Meve&, MvxOps_OyaGetRecordState& ops) {
  int state = 0, last = 0, before = 0;
  if (cOya) cOya->GetRecordState(&state, &last, &before);
  ops.IntVar<0>().Store(Wrap(int64_t{state} * 100));
  ops.IntVar<1>().Store(Wrap(int64_t{last} * 100));
  ops.IntVar<2>().Store(Wrap(int64_t{before} * 100));
}

void MVX_cmd_OyaGetText(Meve&, MvxOps_OyaGetText& ops) {
  char text[Oya::kTitleBuffer + 8] = {};
  if (cOya) {
    switch (ops.Int<0>()) {
      case 1: cOya->GetGivenName(text); break;
      case 2: cOya->GetJobName(text, sizeof text); break;
      case 3: cOya->GetTitleText(text, sizeof text); break;
      default: break;
    }
  }
  ops.StrVar<1>().Store(text);
}

void MVX_cmd_OyaPayAllowance(Meve&, MvxOps_OyaPayAllowance&) {
  if (cOya) cOya->PayAllowance();
}

// Mode 9: the allowance the open policy window selects, 0 without one; otherwise the one in force.
void MVX_cmd_OyaGetAllowance(Meve&, MvxOps_OyaGetAllowance& ops) {
  int amount = 0;
  if (ops.Has<1>() && ops.Int<1>() == 9) {
    BaseWin* w = nullptr;
    if (cWinMan && cWinMan->SearchKind(WinKindNumber(WinKind::EduWin), &w) == 0)
      if (auto* edu = dynamic_cast<EduWin*>(w)) amount = edu->GetAllowance();
  } else if (cOya) {
    amount = cOya->GetAllowance();
  }
  ops.IntVar<0>().Store(Wrap(int64_t{amount} * 100));
}
