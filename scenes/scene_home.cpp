// The home sub-tasks' start and end over the room scene, the idle figure and the command bar.
#include "scenes/scene_home.h"

#include "model/moe.h"
#include "model/room_scene.h"
#include "windows/win_man.h"

// Quiets the room around a home sub-task: Begin notes the command bar, the symbols' mode and
// whether the figure was playing, then changes the room, and End works from those notes, so it
// must follow Begin.
Moe* SceneHome::Figure() {
  Moe* moe = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&moe);
  return moe;
}

void SceneHome::SetCommandBarActive(int flag) {
  if (cWinMan && CmdBarWinHandle) cWinMan->SetActive(CmdBarWinHandle, flag);
}

void SceneHome::Begin(Room room) {
  room_ = room;
  bar_active_ = cWinMan && CmdBarWinHandle ? cWinMan->IsActive(CmdBarWinHandle) : 0;
  if (cRoomScene) {
    // Read before the symbols go off; otherwise kAsFound would put back 0.
    symbols_ = cRoomScene->GetItemSymbolsMode();
    cRoomScene->SetItemSymbols(0);
  }
  Moe* moe = Figure();
  playing_ = moe && moe->IsPlaying();
  if (moe && (playing_ || room_ == Room::kReset)) moe->Halt();
}

void SceneHome::End() {
  if (cRoomScene) cRoomScene->SetItemSymbols(room_ == Room::kReset ? 1 : symbols_);
  if (Moe* moe = Figure(); moe && (playing_ || room_ == Room::kReset)) moe->NextAction();
}
