// The continue scene's states: the picture and music, the load screen, the fade-out, and the load
// that resumes the hub. A save that will not load after all brings the slot list back instead of
// entering the hub with a game that was never set up.
#include "scenes/tsks_c_continue.h"

#include "core/app.h"
#include "core/save_game.h"
#include "core/snd_man.h"
#include "core/task_registry.h"
#include "core/tex_man.h"
#include "core/tsks.h"
#include "model/moe.h"
#include "model/room_scene.h"
#include "scenes/tsks_sc_file.h"

CV5_TASK_FACTORY(Tsks_c_continue)

namespace {
constexpr int kFadeMs = 1000;
bool LayerBusy(int32_t layer) { return cTexMan && layer && cTexMan->IsEffect(layer) == 1; }
}  // namespace

Tsks_c_continue::~Tsks_c_continue() { DeleteLayer(); }

void Tsks_c_continue::DeleteLayer() {
  if (cTexMan && layer_) cTexMan->DeleteTexBase(layer_);
  layer_ = 0;
}

int Tsks_c_continue::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0:
      if (cTexMan && cTexMan->CreateTexBase(&layer_, "in01", 4) != 0) layer_ = 0;
      if (lpcSndMan) lpcSndMan->LoadPlayMusic(3, 1);
      state = 1;
      return 0;
    case 1:
      if (cTexMan && layer_) cTexMan->FadeIn(layer_, kFadeMs);
      state = 2;
      return 0;
    case 2: {
      if (LayerBusy(layer_)) return 0;
      result_ = 0;
      Tsks_task* t = nullptr;
      if (scheduler && scheduler->Create(0x1040) == 0 && scheduler->Search(0x1040, &t) == 0) {
        if (auto* file = dynamic_cast<Tsks_sc_file*>(t)) {
          file->SetMode(Tsks_sc_file::kLoadMode);
          file->SetResultPtr(&result_);
        }
      } else {
        result_ = Tsks_sc_file::kCancelled;  // no load screen: back to the title
      }
      state = 16;
      return 0;
    }
    case 16:
      if (result_ == 0) {
        // The screen went without an answer: taken as a cancel.
        if (scheduler && !scheduler->IsExist(0x1040)) result_ = Tsks_sc_file::kCancelled;
        return 0;
      }
      if (cTexMan && layer_) cTexMan->FadeOut(layer_, kFadeMs);
      if (lpcSndMan) lpcSndMan->FadeOutMusic(300);
      state = 17;
      return 0;
    case 17:
      if (LayerBusy(layer_)) return 0;
      DeleteLayer();
      state = result_ == Tsks_sc_file::kCancelled ? 128 : 64;
      return 0;
    case 64:
      if (LoadGame(result_ & 0xFF) != 0) {
        state = 0;  // the file changed since the screen checked it: choose again
        return 0;
      }
      state = 65;
      [[fallthrough]];
    case 65: {
      App.LoadResume = 1;
      Moe* moe = nullptr;
      if (cRoomScene) cRoomScene->GetMoe(&moe);
      if (moe) {
        moe->PlayDefaultMotion();
        moe->SetActive(0);
      }
      return FinishTo(scheduler, 0x03);
    }
    case 128: return FinishTo(scheduler, 0x02);
    default: return FinishTo(scheduler, 0x02);
  }
}
