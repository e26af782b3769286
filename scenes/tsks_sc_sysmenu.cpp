// The system menu's states: the menu, the save/load task and its result, the settings menu and its
// windows, the title request and the quit with its confirmation.
#include "scenes/tsks_sc_sysmenu.h"

#include <initializer_list>

#include "core/app.h"
#include "core/task_registry.h"
#include "core/tsks.h"
#include "platform/big5.h"
#include "scenes/file_mode_link.h"
#include "scenes/hub_link.h"

CV5_TASK_FACTORY(Tsks_sc_sysmenu)

namespace {

struct MenuEntry {
  int id;
  const char* text;
};

// Opens a command menu with a row for each entry; a menu that did not open stays empty.
void OpenMenu(SceneMenu& menu, int title_type, const char* title, std::initializer_list<MenuEntry> entries) {
  if (!menu.OpenCommands(0, 0, static_cast<int>(entries.size()), title_type, title)) return;
  for (const MenuEntry& e : entries) menu.Add(e.id, e.text);
}

// An open menu's answer: 0 while nothing is chosen, else the result code with the value in
// `choice`; the menu closes once it answers.
int32_t Answer(SceneMenu& menu, int* choice) {
  int32_t code = 0;
  *choice = menu.Poll(&code);
  if (code != 0) menu.Close();
  return code;
}

}  // namespace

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
  int v = 0;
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
      OpenMenu(menu_, 1, B5("系統選項"),
               {{kSave, B5("保存")},
                {kLoad, B5("讀取")},
                {kSettings, B5("環境設定")},
                {kTitle, B5("回到標題")},
                {kQuit, B5("結束遊戲")}});
      state = kMenuWait;
      return 0;
    case kMenuWait: {
      if (CloseRequested() || !menu_.IsOpen()) return Finish();
      const int32_t code = Answer(menu_, &v);
      if (code == 0) return 0;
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
      OpenMenu(menu_, 2, B5("環境設定"), {{kSound, B5("聲音設定")}, {kDisplay, B5("顯示模式設定")}});
      state = kSettingsWait;
      return 0;
    case kSettingsWait: {
      if (CloseRequested() || !menu_.IsOpen()) return Finish();
      const int32_t code = Answer(menu_, &v);
      if (code == 0) return 0;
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
