// The save and load screen's states: the home screens closed first, the window and the script's
// greeting, the slot list, the confirmed load (refused when the file would not load) and the confirmed
// save (a failed write is told and leaves the last-save page as it was).
#include "scenes/tsks_sc_file.h"

#include "core/env.h"
#include "core/save_game.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "platform/big5.h"
#include "scenes/scene_script.h"
#include "windows/file_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

CV5_TASK_FACTORY(Tsks_sc_file)

namespace {
constexpr const char* kScript = "sys\\file";
constexpr int kCellMode = 10, kCellSpare = 11, kCellCount = 12;
constexpr int32_t kConfirmed = 100;
constexpr int kHomeScreens[] = {0x1021, 0x1022, 0x1023, 0x1024, 0x1025, 0x1026};

bool AnyButtonHeld() {
  const PadMouse* m = PADgetMouse();
  return m && (m->held & (kPadMouseLeft | kPadMouseRight));
}
bool WindowsIdle() { return !cWinMan || !cWinMan->IsBusy(); }
void LockTop() {
  if (cWinMan) cWinMan->LockTop();
}
void UnlockTop() {
  if (cWinMan) cWinMan->UnlockTop();
}
}  // namespace

Tsks_sc_file::~Tsks_sc_file() {
  CloseWindow(balloon_);
  CloseWindow(face_);
  CloseWindow(file_);
  UnlockTop();
}

FileWin* Tsks_sc_file::Window() const {
  BaseWin* w = nullptr;
  if (!cWinMan || !file_ || cWinMan->GetWindow(file_, &w) != kWinOk) return nullptr;
  return dynamic_cast<FileWin*>(w);
}

void Tsks_sc_file::CloseWindow(int32_t& handle) {
  if (cWinMan && handle) cWinMan->Close(handle);
  handle = 0;
}

void Tsks_sc_file::Finish(int32_t result) {
  if (result_) *result_ = result;
  state = kFinishing;
}

void Tsks_sc_file::RunPart(const char* label) {
  LockTop();
  // Cell 10 tells the load parts whether the load was asked for at the title (0) or in the game.
  ScenePoke(kCellMode, cTsks && cTsks->IsExist(0x24) ? 0 : kConfirmed);
  SceneRunScriptAt(kScript, label, 0);
}

// The helper's face with a balloon: the word after a save, or after a save that failed.
void Tsks_sc_file::OpenNotice(const char* text) {
  if (!cWinMan) return;
  WinOpenParam face;
  face.kind = WinKindNumber(WinKind::FaceWin);
  face.variant = 0;
  face.picture = "fa020no";
  face.text = B5("吉普");
  if (cWinMan->Open(&face_, &face) != kWinOk) face_ = 0;
  WinOpenParam balloon;
  balloon.kind = WinKindNumber(WinKind::BalloonWin);
  balloon.x = 208;
  balloon.y = 456;
  balloon.width = 400;
  balloon.height = 120;
  if (cWinMan->Open(&balloon_, &balloon) != kWinOk) balloon_ = 0;
  notice_ = text;
}

int Tsks_sc_file::Main(Tsks* scheduler) {
  ReadInput();
  switch (state) {
    case 0: {
      // The other home screens go first; each is asked again every frame until none is left.
      bool any = false;
      for (int code : kHomeScreens)
        if (scheduler && scheduler->End(code) == 0) any = true;
      if (any) return 0;
      state = 1;
      return 0;
    }
    case 1: {
      WinOpenParam p;
      p.kind = WinKindNumber(WinKind::FileWin);
      p.mode = mode_;
      if (!cWinMan || cWinMan->Open(&file_, &p) != kWinOk) {
        file_ = 0;
        Finish(kCancelled);  // no window, nothing to choose
        return 0;
      }
      state = 2;
      return 0;
    }
    case 2: {
      FileWin* w = Window();
      if (!w) {
        Finish(kCancelled);
        return 0;
      }
      if (w->GetCount() < 0) return 0;
      ScenePoke(kCellCount, w->GetCount() * 100);
      state = 128;
      return 0;
    }
    case 128:
      LockTop();
      ScenePoke(kCellMode, mode_ * 100);
      ScenePoke(kCellSpare, 0);
      SceneRunScript(kScript, 0);
      state = 129;
      return 0;
    case 129:
      if (SceneScriptRunning()) return 0;
      UnlockTop();
      state = 256;
      return 0;

    case 256:
      if (FileWin* w = Window()) w->Activate();
      state = 257;
      return 0;
    case 257:
      if (AnyButtonHeld()) return 0;
      state = 258;
      return 0;
    case 258: {
      if (RightClicked()) {
        CloseWindow(file_);
        Finish(kCancelled);
        return 0;
      }
      WinResult r{};
      if (!cWinMan || !file_ || cWinMan->GetResult(file_, &r) != kWinOk) {
        Finish(kCancelled);  // the window went by itself
        return 0;
      }
      if (r[0] != kWinResDecided) return 0;
      if (r[1] < 1 || r[1] > kSaveSlots) {
        state = 256;
        return 0;
      }
      LockTop();
      slot_ = r[1];
      state = mode_ == kLoadMode ? 512 : 1024;
      return 0;
    }

    case 512:
      RunPart("LDK");
      state = 513;
      return 0;
    case 513:
      if (SceneScriptRunning()) return 0;
      UnlockTop();
      state = ScenePeek(kCellMode) == kConfirmed ? 768 : 256;
      return 0;
    case 768:
      // A slot is handed back only when its file would load: an empty slot, or a file the loader
      // refuses, is told by the script and the list stays.
      if (FileWin::Exists(slot_) && SaveCheckFile(slot_) == 0) {
        CloseWindow(file_);
        state = 769;
        return 0;
      }
      RunPart("LD_ER");
      state = 784;
      return 0;
    case 769:
      if (!WindowsIdle()) return 0;
      Finish(kChosen | slot_);
      return 0;
    case 784:
      if (SceneScriptRunning()) return 0;
      UnlockTop();
      if (FileWin* w = Window()) w->Rescan();
      state = 256;
      return 0;

    case 1024: {
      FileSlotInfo info{};
      if (FileWin* w = Window()) w->GetSlotInfo(slot_, &info);
      ScenePoke(kCellMode, info.present ? kConfirmed : 0);
      SceneRunScriptAt(kScript, "SVK", 0);
      state = 1025;
      return 0;
    }
    case 1025:
      if (SceneScriptRunning()) return 0;
      UnlockTop();
      state = ScenePeek(kCellMode) == kConfirmed ? 1280 : 256;
      return 0;
    case 1280:
      save_failed_ = SaveGame(slot_) != 0;
      if (!save_failed_) {
        int16_t& page = EnvSettings[kEnvLastSavePage];
        page = static_cast<int16_t>(page % 10 + 10 * ((slot_ - 1) / 16));
      }
      state = 1281;
      return 0;
    case 1281:
      if (FileWin* w = Window()) w->Rescan();
      // A save that could not be written is told as plainly as one that was kept.
      OpenNotice(save_failed_ ? B5("保存資料失敗了") : B5("保存資料了"));
      state = 1282;
      return 0;
    case 1282:
      // The balloon takes its text once it has opened.
      if (notice_ && balloon_ && WindowsIdle()) {
        cWinMan->SetText(balloon_, notice_);
        notice_ = nullptr;
      }
      if (!Clicked() && !RightClicked()) return 0;
      CloseWindow(balloon_);
      CloseWindow(face_);
      state = 1283;
      return 0;
    case 1283:
      if (!WindowsIdle()) return 0;
      if (save_failed_) {
        state = 256;  // back to the slot list; the last-save page was not touched
        return 0;
      }
      Finish(kChosen | slot_);
      return 0;

    default: return FinishTo(scheduler, 0);
  }
}
