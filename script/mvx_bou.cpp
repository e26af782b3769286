// The adventure commands: the stage choice window, the adventure progress (area, visits, months,
// defeats), the working map walk the area scripts build (links, treasure and enemy tables, walk
// steps), the adventure status panel's refresh and the current event's goal flag.
#include "model/bou_data.h"
#include "script/mvx_commands.h"
#include "script/task_link_bou.h"
#include "windows/bou_sts_win.h"
#include "windows/stg_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

constexpr int kStepWidth = 80;  // a walk step's position counts in steps of this many pixels

// The stage choice's wait states after the opening frame.
enum : int32_t { kStageWaiting = 1, kStageStored = 16, kStageDone = 0xFFFF };

struct StageState {
  int32_t resume;
  int32_t handle;
  MeveVarInt* result;
};

BouMap* Map() {
  BouMap* map = nullptr;
  if (cBouData) cBouData->GetMap(&map);
  return map;
}

int32_t Hundredths(int n) { return MeveWrap(int64_t{n} * 100); }

template <class W>
W* OpenWindowOfKind(WinKind kind, int32_t* handle) {
  BaseWin* w = nullptr;
  *handle = 0;
  if (!cWinMan || cWinMan->GetHandleOfKind(WinKindNumber(kind), handle) != 0 || cWinMan->GetWindow(*handle, &w) != 0)
    return nullptr;
  return dynamic_cast<W*>(w);
}

void SetLink(int kind, MvxOps<"iii">& ops) {
  if (BouMap* map = Map()) map->SetLink(kind, ops.Int<0>(), ops.Int<1>(), ops.Int<2>());
}

void SetEvent(int kind, MvxOps<"iiii">& ops) {
  if (BouMap* map = Map())
    map->SetEvent(kind, ops.Int<0>(), MeveWrap(int64_t{ops.Int<1>()} * kStepWidth), ops.Int<2>(), ops.Int<3>());
}

}  // namespace

// BouSelectStage stage: the stage choice window (opened, or armed again when it is open already) until
// a stage is picked (stage x 100) or the choice is cancelled (0). The window stays open, inactive
// after a pick, until BouCloseStage.
void MVX_cmd_BouSelectStage(Meve& m, MvxOps_BouSelectStage& ops) {
  MvxResume<StageState> s(m);
  switch (m.GetWait()) {
    case 0: {
      s->resume = m.pos;
      s->result = ops.IntVar<0>().get();
      if (StgWin* w = OpenWindowOfKind<StgWin>(WinKind::StgWin, &s->handle)) {
        w->Rearm();
      } else if (cWinMan) {
        WinOpenParam p;
        p.kind = WinKindNumber(WinKind::StgWin);
        if (cWinMan->Open(&s->handle, &p) != 0) s->handle = 0;
      }
      m.SetWait(kStageWaiting);
      return m.SetYield();
    }
    case kStageWaiting: {
      WinResult r{};
      BaseWin* w = nullptr;
      // A window that never opened or has gone counts as a cancel, so that the script goes on.
      const bool gone = !cWinMan || !s->handle || cWinMan->GetWindow(s->handle, &w) != 0 || !w ||
                        w->GetKind() != WinKindNumber(WinKind::StgWin);
      if (!gone) cWinMan->GetResult(s->handle, &r);
      if (gone || r[0] == kWinResCancelled) {
        MvxIntRef(s->result).Store(0);
      } else if (r[0] == kWinResDecided) {
        cWinMan->SetActive(s->handle, 0);
        MvxIntRef(s->result).Store(Hundredths(r[1]));
      } else {
        return m.SetYield();
      }
      m.SetWait(kStageStored);
      return m.SetYield();
    }
    case kStageStored: m.SetWait(kStageDone); return m.SetYield();
    default: m.SetPos(s->resume); m.SetWait(0);
  }
}

// BouCloseStage: the stage choice window closes (when open) and the script waits while windows move.
void MVX_cmd_BouCloseStage(Meve& m, MvxOps_BouCloseStage&) {
  if (m.GetWait() == 0) {
    int32_t handle = 0;
    if (OpenWindowOfKind<StgWin>(WinKind::StgWin, &handle)) cWinMan->Close(handle);
    m.SetWait(1);
    return m.SetYield();
  }
  if (cWinMan && cWinMan->IsBusy()) return m.SetYield();
  m.SetWait(0);
}

void MVX_cmd_BouGetArea(Meve&, MvxOps_BouGetArea& ops) {
  ops.IntVar<0>().Store(Hundredths(cBouData ? cBouData->GetArea() : 0));
}

void MVX_cmd_BouSetLink0(Meve&, MvxOps_BouSetLink0& ops) { SetLink(0, ops); }
void MVX_cmd_BouSetLink1(Meve&, MvxOps_BouSetLink1& ops) { SetLink(1, ops); }
void MVX_cmd_BouSetLink2(Meve&, MvxOps_BouSetLink2& ops) { SetLink(2, ops); }

void MVX_cmd_BouGetAreaCount(Meve&, MvxOps_BouGetAreaCount& ops) {
  ops.IntVar<1>().Store(Hundredths(cBouData ? cBouData->GetAreaCount(ops.Int<0>()) : 0));
}

void MVX_cmd_BouSetTreasure(Meve&, MvxOps_BouSetTreasure& ops) {
  if (BouMap* map = Map()) map->SetTreasure(ops.Int<0>(), ops.Text<1>().c_str());
}

// BouSetEnemy kind, rate [, kind, rate [, kind, rate]]: the kinds as computed (in hundredths), the
// rates in whole percent; pairs not given are 0.
void MVX_cmd_BouSetEnemy(Meve&, MvxOps_BouSetEnemy& ops) {
  if (BouMap* map = Map())
    map->AddEnemy(ops.Value<0>(), ops.Int<1>(), ops.Value<2>(), ops.Int<3>(), ops.Value<4>(), ops.Int<5>());
}

void MVX_cmd_BouSetEvent0(Meve&, MvxOps_BouSetEvent0& ops) { SetEvent(0, ops); }
void MVX_cmd_BouSetEvent1(Meve&, MvxOps_BouSetEvent1& ops) { SetEvent(1, ops); }
void MVX_cmd_BouSetEvent2(Meve&, MvxOps_BouSetEvent2& ops) { SetEvent(2, ops); }

void MVX_cmd_BouGetDefeats(Meve&, MvxOps_BouGetDefeats& ops) {
  ops.IntVar<1>().Store(Hundredths(cBouData ? cBouData->GetDefeatCount(ops.Int<0>()) : 0));
}

void MVX_cmd_BouGetAreaMonths(Meve&, MvxOps_BouGetAreaMonths& ops) {
  ops.IntVar<1>().Store(Hundredths(cBouData ? cBouData->GetAreaMonths(ops.Int<0>()) : 0));
}

void MVX_cmd_BouBuild(Meve&, MvxOps_BouBuild& ops) {
  if (BouMap* map = Map()) map->Build(ops.Int<0>());
}

void MVX_cmd_BouGetMode(Meve&, MvxOps_BouGetMode& ops) {
  BouMap* map = Map();
  ops.IntVar<0>().Store(Hundredths(map ? map->GetMode() : 0));
}

void MVX_cmd_BouStsRefresh(Meve&, MvxOps_BouStsRefresh&) {
  int32_t handle = 0;
  if (BouStsWin* w = OpenWindowOfKind<BouStsWin>(WinKind::BouStsWin, &handle)) w->Refresh();
}

void MVX_cmd_BouMapClear(Meve&, MvxOps_BouMapClear&) {
  if (BouMap* map = Map()) map->Clear();
}

void MVX_cmd_BouClearEvent(Meve&, MvxOps_BouClearEvent&) {
  if (TaskLinkBou* bou = FindTaskLinkBou()) bou->ClearEvent();
}
