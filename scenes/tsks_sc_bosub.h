// The adventure's two sub-screens behind the status panel's buttons: the equipment (0x1052, the
// script "bou\boeqp" on the slot the mode names) and the battle values (0x1053, the battle values
// window with "bou\bobpr" told of each page switch and pick). Both take their mode by one setter.
#pragma once
#include <cstdint>

#include "scenes/scene_script.h"
#include "scenes/scene_task.h"
#include "scenes/scene_window.h"
#include "scenes/sub_task_link.h"

class BouSubScreen : public SceneTask, public SubTaskLinkMode {
 public:
  int SetMode(int mode) override {
    mode_ = mode;
    return 0;
  }
  int Mode() const { return mode_; }

 protected:
  int32_t mode_ = 0;
  SceneScriptWait script_;
};

class Tsks_sc_boeqp : public BouSubScreen {
 public:
  int GetCode() override { return 0x1052; }
  int Main(Tsks* scheduler) override;
};

class Tsks_sc_bobpr : public BouSubScreen {
 public:
  static constexpr int32_t kClosed = 200;  // cell 0 when the window closes
  int GetCode() override { return 0x1053; }
  int Main(Tsks* scheduler) override;

 private:
  void Picked(int value);
  SceneWindow window_;
};
