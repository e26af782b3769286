// The item and dress sub-tasks' states: tell the script what is listed, wait for it, take a pick, let
// the script act on it and show the list anew; the close waits for the script to end.
#include "scenes/tsks_sc_useitem.h"

#include "core/task_registry.h"
#include "scenes/scene_script.h"
#include "windows/item_win.h"
#include "windows/win_sprite.h"

// Drives the item list and the dress list with one state machine in ItemListTask; the two
// subclasses differ in the script, window kind and tab flag they hand to its constructor. Control
// circles from a list request to its answer, to polling the window, to a pick and back to a new
// list request. The window and the command bar are switched on once the script has answered the
// list.
CV5_TASK_FACTORY(Tsks_sc_useitem)
CV5_TASK_FACTORY(Tsks_sc_kise)

int ItemListTask::ListCount() const {
  auto* w = dynamic_cast<ItemListWin*>(Window());
  return w ? w->Count() : 0;
}

int ItemListTask::Tab() const {
  auto* w = dynamic_cast<ItemWin*>(Window());
  return w ? w->GetTab() : 0;
}

int ItemListTask::Main(Tsks*) {
  ReadInput();
  switch (state) {
    case kStart:
      BeginHome();
      ScenePoke(0, 0);
      ScenePoke(1, 0);
      SceneRunScript(script_);
      OpenWindow(list_kind_);
      // Falls into kList, so the window is already open and can be counted when the first list
      // request goes out in this same call.
      state = kList;
      [[fallthrough]];
    case kList:
      if (tabs_)
        HomeRequest::Send(kRequestList, ListCount(), Tab());
      else
        HomeRequest::Send(kRequestList, 0);
      state = kListWait;
      return 0;
    case kListWait:
      if (HomeRequest::Pending()) return 0;
      SetCommandBarActive(1);
      SetWindowActive(1);
      state = kLoop;
      return 0;
    case kLoop: {
      WinResult r{};
      const int32_t code = PollWindowOrClose(&r);
      if (code == kWinResDecided) {
        SetWindowActive(0);
        SetCommandBarActive(0);
        item_ = r[1];
        if (tabs_)
          HomeRequest::Send(kRequestPick, item_, Tab());
        else
          HomeRequest::Send(kRequestPick, item_);
        state = kPickWait;
      } else if (code == kWinResTab && tabs_) {
        SetWindowActive(0);
        state = kList;
      } else if (code == kWinResCancelled) {
        if (!tabs_) SetCommandBarActive(0);
        CloseWindow();
        HomeRequest::Send(HomeRequest::kClosed);
        state = kEndWait;
      }
      return 0;
    }
    case kPickWait:
      if (HomeRequest::Pending()) return 0;
      // Refreshed before going back to kList, so the new request counts the list as it stands
      // after the script's change.
      if (auto* w = dynamic_cast<ItemListWin*>(Window())) w->Refresh();
      state = kList;
      return 0;
    // kEndWait: the script and the window must both be finished before EndHome.
    default: return SceneScriptRunning() || !WindowClosed() ? 0 : EndHome();
  }
}
