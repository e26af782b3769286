// The system menu sub-task (0x1028): save, load, the settings (sound, display), back to the title and
// quit; or, with a main-menu argument from the hub, straight to save, load or the title. Save and load
// run in the save/load task 0x1040, which writes its result word here.
#pragma once
#include <cstdint>

#include "scenes/home_task.h"
#include "scenes/scene_menu.h"
#include "scenes/sub_task_link.h"

class Tsks_sc_sysmenu : public HomeTask, public SubTaskLinkMenuItem {
 public:
  // The main menu's items the hub hands over.
  static constexpr int kArgSave = 40015, kArgLoad = 40016, kArgTitle = 40019;
  // The menus' entries.
  enum Entry : int { kSave = 10, kLoad = 11, kSettings = 12, kTitle = 13, kQuit = 14 };
  enum SettingsEntry : int { kSound = 10, kDisplay = 11 };
  static constexpr int kFileTask = 0x1040;
  // A load's result word: 0x1000 | slot.
  static constexpr int32_t kLoadedMask = 0xFF00, kLoaded = 0x1000;

  int GetCode() override { return 0x1028; }
  int Main(Tsks* scheduler) override;
  // The hub's argument (a main-menu item or 0), set before the first frame.
  int SetArgument(int32_t value);
  int SetMenuItem(int id) override { return SetArgument(id); }
  int32_t Argument() const { return argument_; }

  // The states, exposed for the tests that follow the menu.
  enum State : int32_t {
    kStart = 0,
    kMenu = 10,
    kMenuWait,
    kFile = 20,
    kFileWait,
    kSettingsMenu = 30,
    kSettingsWait,
    kSettingsWindow,
    kQuitWait = 40,
  };

 private:
  int StartFile(int mode);
  int Finish();

  SceneMenu menu_;
  int file_mode_ = 0;
  int32_t result_ = 0;
  int32_t argument_ = 0;
  uint32_t file_task_ = 0;
};
