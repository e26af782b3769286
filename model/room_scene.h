// The room scene as the daughter's interests and the items reach it: choosing the posters again and
// refreshing the item symbols. To be completed by the room-view work; the global pointer stays null
// until the scene exists, and a change of interests or owned items then changes nothing shown.
#pragma once

class RoomScene {
 public:
  int UpdatePosters(int force);
  int UpdateItemSymbols();
};

inline RoomScene* cRoomScene = nullptr;
