// The system menu's states: the menu, the save/load task and its result, the settings menu and its
// windows, the title request and the quit with its confirmation.
#include "scenes/tsks_sc_sysmenu.h"

#include "core/app.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "platform/big5.h"
#include "scenes/file_mode_link.h"
#include "scenes/hub_link.h"

CV5_TASK_FACTORY(Tsks_sc_sysmenu)

int Tsks_sc_sysmenu::SetArgument(int32_t value) {
  argument_ = value;
  return 0;
}

int Tsks_sc_sysmenu::Finish() {
  menu_.Close();
  return EndHome();
}

// A save/load task that is not there (or refuses the link) ends the step as if cancelled.
int Tsks_sc_sysmenu::StartFile(int mode) {
  result_ = 0;
  file_mode_ = mode;
  file_task_ = 0;
  Tsks_task* t = nullptr;
  FileModeLink* link = nullptr;
  if (cTsks && cTsks->Create(kFileTask, &file_task_) == 0 && cTsks->GetTask(file_task_, &t) == 0)
    link = dynamic_cast<FileModeLink*>(t);
  if (link) {
    link->SetMode(mode);
    link->SetResultPtr(&result_);
  } else if (t) {
    cTsks->Delete(file_task_);
    file_task_ = 0;
  }
  state = kFileWait;
  return 0;
}

int Tsks_sc_sysmenu::Main(Tsks*) {
  ReadInput();
  int32_t code = 0;
  switch (state) {
    case kStart:
      BeginHome();
      if (argument_ == kArgSave) return StartFile(0);
      if (argument_ == kArgLoad) return StartFile(1);
      if (argument_ == kArgTitle) {
        if (HubLink* hub = FindHub()) hub->SetRequest(HubLink::kRequestTitle);
        return Finish();
      }
      state = kMenu;
      [[fallthrough]];
    case kMenu:
      if (menu_.OpenCommands(0, 0, 5, 1, B5("系統選項"))) {
        menu_.Add(kSave, B5("保存"));
        menu_.Add(kLoad, B5("讀取"));
        menu_.Add(kSettings, B5("環境設定"));
        menu_.Add(kTitle, B5("回到標題"));
        menu_.Add(kQuit, B5("結束遊戲"));
      }
      state = kMenuWait;
      return 0;
    case kMenuWait: {
      if (CloseRequested() || !menu_.IsOpen()) return Finish();
      const int v = menu_.Poll(&code);
      if (code == 0) return 0;
      menu_.Close();
      if (code == kWinResCancelled) return Finish();
      switch (v) {
        case kSave: return StartFile(0);
        case kLoad: return StartFile(1);
        case kSettings: state = kSettingsMenu; return 0;
        case kTitle:
          if (HubLink* hub = FindHub()) hub->SetRequest(HubLink::kRequestTitle);
          return Finish();
        case kQuit:
          AppSetQuitNoAsk(1);
          state = kQuitWait;
          return 0;
        default: state = kMenu; return 0;
      }
    }
    case kFileWait: {
      Tsks_task* t = nullptr;
      const bool running = file_task_ && cTsks && cTsks->GetTask(file_task_, &t) == 0;
      if (result_ == 0 && running && !CloseRequested()) return 0;
      if (running && CloseRequested()) return 0;  // the save/load task answers for itself
      if (file_mode_ == 1 && (result_ & kLoadedMask) == kLoaded) {
        if (HubLink* hub = FindHub()) hub->SetRequest(HubLink::kRequestLoad | (result_ & 0xFF));
        return Finish();
      }
      if (argument_ != 0 || CloseRequested()) return Finish();
      state = kMenu;
      return 0;
    }
    case kSettingsMenu:
      if (menu_.OpenCommands(0, 0, 2, 2, B5("環境設定"))) {
        menu_.Add(kSound, B5("聲音設定"));
        menu_.Add(kDisplay, B5("顯示模式設定"));
      }
      state = kSettingsWait;
      return 0;
    case kSettingsWait: {
      if (CloseRequested() || !menu_.IsOpen()) return Finish();
      const int v = menu_.Poll(&code);
      if (code == 0) return 0;
      menu_.Close();
      if (code == kWinResDecided && (v == kSound || v == kDisplay)) {
        OpenWindow(v == kSound ? WinKind::ConfSndWin : WinKind::ConfDispWin);
        state = kSettingsWindow;
      } else {
        state = kMenu;
      }
      return 0;
    }
    case kSettingsWindow:
      if (CloseRequested()) return Finish();
      if (WindowGone() || PollWindow() == kWinResCancelled) {
        CloseWindow();
        state = kSettingsMenu;
      }
      return 0;
    case kQuitWait:
      // The program asks first; a refusal leaves the game running and the menu comes back.
      if (AppGetQuitResult() == 2) state = kMenu;
      return 0;
    default: return Finish();
  }
}
