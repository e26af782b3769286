// The opening movie: "CV5OP.MPG" from the game folder, else from the disc, else none; a click or
// Space stops it. Afterwards the system cursor is hidden and drawing is switched back on.
#pragma once
#include <string>

#include "scenes/scene_task.h"

class Tsks_c_opening : public SceneTask {
 public:
  int GetCode() override { return 0x18; }
  int Main(Tsks* scheduler) override;

  // The movie to play: the game folder's when it opens, else the disc drive's, else empty.
  static std::string MoviePath();
};
