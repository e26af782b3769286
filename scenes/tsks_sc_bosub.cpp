// The adventure sub-screens' steps: the equipment script to its end; the battle values window with its
// script told of the page (cell 0 = page x 100) and of the value or skill picked (cell 1 = code x 100).
#include "scenes/tsks_sc_bosub.h"

#include "core/task_registry.h"
#include "windows/btl_para_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

CV5_TASK_FACTORY(Tsks_sc_boeqp)
CV5_TASK_FACTORY(Tsks_sc_bobpr)

int Tsks_sc_boeqp::Main(Tsks* scheduler) {
  ReadInput();
  if (state == 0) {
    ScenePoke(0, mode_ * 100);
    script_.Start("bou\\boeqp");
    state = 1;
    return 0;
  }
  return script_.Done() ? FinishTo(scheduler, 0) : 0;
}

void Tsks_sc_bobpr::Picked(int value) {
  if (value == BtlParaWin::kParamsTab) {
    mode_ = BtlParaWin::kParams;
    ScenePoke(1, 0);
    ScenePoke(0, 0);
  } else if (value == BtlParaWin::kSkillsTab) {
    mode_ = BtlParaWin::kSkills;
    ScenePoke(1, 0);
    ScenePoke(0, 100);
  } else if ((value >= 0x600 && value <= 0x60C) || (value >= 0xA01 && value <= 0xA0E)) {
    ScenePoke(1, value * 100);
    ScenePoke(0, mode_ * 100);
  }
}

int Tsks_sc_bobpr::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0: {
      ScenePoke(0, mode_ * 100);
      ScenePoke(1, 0);
      script_.Start("bou\\bobpr");
      WinOpenParam p;
      p.kind = WinKindNumber(WinKind::BtlParaWin);
      p.mode = mode_;
      window_.Open(p);
      state = 1;
      return 0;
    }
    case 1: {
      const WinResult r = window_.Result();
      if (r[0] == kWinResDecided) {
        Picked(r[1]);
      } else if (r[0] == kWinResCancelled || !window_.IsOpen()) {
        ScenePoke(0, kClosed);
        window_.Close();
        state = 2;
      }
      return 0;
    }
    case 2:
      if (cWinMan && cWinMan->IsBusy()) return 0;
      return FinishTo(scheduler, 0);
    default: return FinishTo(scheduler, 0);
  }
}
