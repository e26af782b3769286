// The room scene as the daughter's interests reach it: choosing the posters again. To be completed
// by the room-view work; the global pointer stays null until the scene exists, and a change of
// interests then chooses no posters.
#pragma once

class RoomScene {
 public:
  int UpdatePosters(int force);
};

inline RoomScene* cRoomScene = nullptr;
