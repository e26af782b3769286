// Placeholder bodies of the room-scene calls used so far; replaced when the scene is built.
// Nothing creates a RoomScene yet, so these are never reached.
#include "model/room_scene.h"

int RoomScene::UpdatePosters(int) { return 0; }
int RoomScene::UpdateItemSymbols() { return 0; }
