// The policy sub-task's states: the script's start, the window, the choices, the close the script
// accepts or refuses, and applying the policies with the plan.
#include "scenes/tsks_sc_edu.h"

#include "core/task_registry.h"
#include "model/oya.h"
#include "model/sch_man.h"
#include "scenes/scene_script.h"
#include "windows/cal_win.h"
#include "windows/edu_win.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"

CV5_TASK_FACTORY(Tsks_sc_edu)

Tsks_sc_edu::~Tsks_sc_edu() = default;

int Tsks_sc_edu::SetMode(int mode) {
  mode_ = mode;
  return 0;
}

int Tsks_sc_edu::SetOption(int option) {
  option_ = option;
  return 0;
}

bool Tsks_sc_edu::Left(int32_t value) const { return !SceneSubRunning(sub_) || ScenePeek(kChannel) != value; }

void Tsks_sc_edu::OpenWindow(int view_only) {
  WinOpenParam p;
  p.kind = WinKindNumber(WinKind::EduWin);
  p.kind_value = view_only;
  window_.Open(p);
}

int Tsks_sc_edu::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0:
      home_.Begin();
      SceneHome::SetCommandBarActive(0);
      ScenePoke(kChannel, kStart);
      ScenePoke(kEditable, mode_ == 0 ? 100 : 0);
      SceneRunSub("sys\\edu", kBank, &sub_);
      state = kWaitStart;
      return 0;
    case kWaitStart:
      if (!Left(kStart)) return 0;
      if (ScenePeek(kChannel) == kQuit) {
        state = kWaitQuit;
        return 0;
      }
      OpenWindow(1);
      if (auto* w = window_.As<EduWin>()) w->SetMoneyMode(option_);
      state = kWaitShown;
      return 0;
    case kWaitQuit:
      if (SceneSubRunning(sub_)) return 0;
      return Finish();
    case kWaitShown:
      if (!Left(kHold)) return 0;
      if (ScenePeek(kChannel) == kQuit) {
        window_.Close();
        state = kWaitGone;
        return 0;
      }
      home_.RestoreCommandBar();
      if (!window_.IsOpen()) OpenWindow(mode_);
      if (auto* w = window_.As<EduWin>()) w->SetViewOnly(mode_);
      state = kRunning;
      return 0;
    case kRunning: {
      const WinResult r = window_.Result();
      if (CloseRequested() || r[0] == kWinResCancelled) {
        ScenePoke(kChannel, kClosing);
        SceneHome::SetCommandBarActive(0);
        state = kWaitAnswer;
      } else if (r[0] == kWinResDecided) {
        ScenePoke(kChannel, static_cast<int32_t>(static_cast<int64_t>(r[1]) * 100));
      }
      return 0;
    }
    case kWaitAnswer:
      if (!Left(kClosing)) return 0;
      // A script that has ended without answering leaves 10000: the close goes through.
      if (ScenePeek(kChannel) != 0) {
        if (auto* w = window_.As<EduWin>()) w->Apply();
        if (cOya) cOya->ApplyPolicy();
        if (cSchMan) {
          cSchMan->FixPlan();
          cSchMan->BuildRunPlan();
        }
        BaseWin* cal = nullptr;
        if (cWinMan && cWinMan->GetWindow(CalWinHandle, &cal) == kWinOk)
          if (auto* c = dynamic_cast<CalWin*>(cal)) c->RefreshPolicyIcon();
        window_.Close();
        state = kWaitGone;
        return 0;
      }
      // Refused: the window takes input again and the close request is answered and forgotten, so
      // that a later close does not write into the word of this one.
      window_.SetActive(1);
      CloseNg();
      notify = nullptr;
      closeFlag = 0;
      home_.RestoreCommandBar();
      state = kRunning;
      return 0;
    case kWaitGone:
      if (cWinMan && cWinMan->IsBusy()) return 0;
      return Finish();
    default: return Finish();
  }
}

int Tsks_sc_edu::Finish() {
  home_.RestoreCommandBar();
  home_.End();
  CloseOk();
  return kFinished;
}
