// The ending: the last Sunday's music and scripts, the room fading away, the daughter's battle values
// brought up to date for the ending selection, the record that an ending was reached, and then either
// the program closes without asking (the script's answer 100 in cell 0) or the logo comes back.
#pragma once
#include "scenes/scene_script.h"
#include "scenes/scene_task.h"

class Tsks_c_ending : public SceneTask {
 public:
  static constexpr int kMusic = 8;
  static constexpr int32_t kQuit = 100;  // cell 0 after "end\echecker": close the program

  int GetCode() override { return 0x07; }
  int Main(Tsks* scheduler) override;

 private:
  void Run(const char* name, int32_t wait_state) {
    script_.Start(name);
    state = wait_state;
  }
  SceneScriptWait script_;
};
