// The gallery (task 0x20): the title's "gallery". Over its own backdrop a category menu, the album of
// the unlocked pictures, a picture shown on its own and the music room; the menu's cancel fades back
// to the title.
#pragma once
#include <cstdint>

#include "scenes/scene_backdrop.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_task.h"

class Tsks_c_gallery : public SceneTask {
 public:
  static constexpr int kEvents = 10, kHolidays = 11, kEndings = 12;

  Tsks_c_gallery();
  ~Tsks_c_gallery() override;
  int GetCode() override { return 0x20; }
  int Main(Tsks* scheduler) override;

  int Category() const { return category_; }
  int Picture() const { return picture_; }

 private:
  // Moves the backdrop's colour by `delta`; true once it has reached 0 or 255.
  // Opens a window of the kind; its handle, or 0.
  int32_t OpenWindow(int kind, int mode = 0);
  void CloseWindow(int32_t& handle);
  // 0xAA01 / 0xAA02 of the window, with its value; 0 while undecided.
  int32_t Poll(int32_t handle, int32_t* value) const;

  SceneBackdrop backdrop_pic_;
  SceneMenu menu_;
  int32_t album_ = 0;
  int32_t backdrop_ = 0;
  int32_t music_ = 0;
  int32_t picture_win_ = 0;
  int category_ = 0;
  int picture_ = 0;
  int last_bgm_ = 0;
};
