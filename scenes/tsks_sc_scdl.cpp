// Schedule information's states: the script's go-ahead, the planner's picks told to the script, the
// close told to it, and its last word.
#include "scenes/tsks_sc_scdl.h"

#include "core/task_registry.h"
#include "scenes/scene_script.h"

CV5_TASK_FACTORY(Tsks_sc_scdl)

int Tsks_sc_scdl::SetMode(int mode) {
  mode_ = mode;
  return 0;
}

namespace {
// The script is still talking: cell 86 holds the task's word and the script runs.
bool Talking() { return SceneScriptRunning() && ScenePeek(Tsks_sc_scdl::kTalkCell) == Tsks_sc_scdl::kTalk; }
}  // namespace

void Tsks_sc_scdl::Tell(int32_t value) {
  ScenePoke(kValueCell, value);
  ScenePoke(kTalkCell, kTalk);
}

int Tsks_sc_scdl::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case 0:
      BeginHome();
      SetCommandBarActive(0);
      ScenePoke(kTalkCell, kTalk);
      ScenePoke(kValueCell, 0);
      SceneRunScript("sys\\scdl");
      state = 1;
      return 0;
    case 1: {
      if (Talking()) return 0;
      if (ScenePeek(kValueCell) == kRefused) return EndHome();
      WinOpenParam p;
      p.mode = mode_;
      OpenWindow(WinKind::SchWin, p);
      state = 2;
      return 0;
    }
    case 2: {
      if (Talking()) return 0;
      WinResult r{};
      const int32_t code = PollWindowOrClose(&r);
      if (code == kWinResDecided) Tell(r[1] * 100);
      if (code == kWinResExtra) Tell(r[2] * 100);
      if (code == kWinResCancelled) {
        CloseWindow();
        state = 3;
      }
      return 0;
    }
    case 3:
      if (!WindowClosed()) return 0;
      Tell(0);
      state = 4;
      return 0;
    default: return Talking() ? 0 : EndHome();
  }
}
