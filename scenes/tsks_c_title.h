// The title screen: the title picture fades in from black with the title music, idles (and goes back
// to the opening movie after 39 seconds), and on a click or key offers new game, continue, gallery
// and the script test, then fades out to the chosen scene.
#pragma once
#include <cstdint>

#include "scenes/scene_backdrop.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_task.h"

class Tsks_c_title : public SceneTask {
 public:
  static constexpr uint32_t kIdleMs = 39000;

  Tsks_c_title();
  ~Tsks_c_title() override;
  int GetCode() override { return 0x02; }
  int Main(Tsks* scheduler) override;

  // The number of menu entries the progress flags and debug mode give, and the menu's top.
  static int MenuEntries();
  static int MenuTop(int entries) { return 440 - 12 * entries; }

 private:
  void OpenMenu();

  SceneBackdrop backdrop_;
  int next_ = 0;
  uint32_t idle_start_ = 0;
  SceneMenu menu_;
};
