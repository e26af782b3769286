// The home sub-tasks' start and end over the room scene and the idle figure.
#include "scenes/scene_home.h"

#include "model/moe.h"
#include "model/room_scene.h"

Moe* SceneHome::Figure() {
  Moe* moe = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&moe);
  return moe;
}

void SceneHome::Begin() {
  if (cRoomScene) {
    symbols_ = cRoomScene->GetItemSymbolsMode();
    cRoomScene->SetItemSymbols(0);
  }
  Moe* moe = Figure();
  playing_ = moe && moe->IsPlaying();
  if (playing_) moe->Halt();
}

void SceneHome::End() {
  if (cRoomScene) cRoomScene->SetItemSymbols(symbols_);
  if (Moe* moe = Figure(); moe && playing_) moe->NextAction();
}
