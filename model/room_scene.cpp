// Placeholder body of the room-scene call used so far; replaced when the scene is built.
// Nothing creates a RoomScene yet, so this is never reached.
#include "model/room_scene.h"

int RoomScene::UpdatePosters(int) { return 0; }
