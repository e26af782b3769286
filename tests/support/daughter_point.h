// A point on the daughter's idle figure as it shows now, for the fixtures that click her (her click
// opens the holiday menu).
#pragma once
#include "model/moe.h"
#include "model/room_scene.h"

inline bool DaughterPoint(int* x, int* y) {
  Moe* moe = nullptr;
  if (cRoomScene) cRoomScene->GetMoe(&moe);
  for (int yy = 100; yy < 600 && moe; yy += 8)
    for (int xx = 0; xx < 800; xx += 8)
      if (moe->HitTest(xx, yy)) {
        *x = xx, *y = yy;
        return true;
      }
  return false;
}
