// The room scene as a loaded game reaches it: only what it calls.
// To be completed by the room work (posters, item symbols, the room's pictures); the global pointer
// stays null until the scene is created, and nothing is chosen again then.
#pragma once

class RoomScene {
 public:
  int UpdatePosters(int force);
};

inline RoomScene* cRoomScene = nullptr;
