// The outing (0x102B): "sys\ode" decides whether it happens; then the room gives way to the town map of
// two 800-pixel screens with its places, a plate and the money corner, the player points at places,
// clicks one for the script's visit, scrolls between the screens or goes home, and the room returns.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/spr.h"
#include "core/value_track.h"
#include "scenes/scene_task.h"
#include "script/task_link_ode.h"

class Tsks_sc_ode : public SceneTask, public TaskLinkOde {
 public:
  static constexpr int kCode = kTaskCodeOde;
  static constexpr int kBank = 7;
  // Work cells shared with the script (raw values).
  static constexpr int kKeepMusicCell = 10;  // 100: the music before the outing is not played again
  static constexpr int kRequestCell = 90;    // 100 while the script handles a request; it clears it
  static constexpr int kArgCell = 91, kArg2Cell = 92;
  static constexpr int kUsedTimeCell = 94;     // 100 once an outing has used time
  static constexpr int kAnswerCell = 95;       // above 0: the outing ends
  static constexpr int32_t kFreeAction = 100;  // the script's decision that turns into the free action
  static constexpr int kHomePlace = 199;       // the place number the go-home buttons send
  static constexpr int kMusic = 15;
  static constexpr int kOutingDayFlag = 2;
  static constexpr int kScreen = 800;
  static constexpr int kScrollMs = 400;
  static constexpr int kPlateX = 624, kPlateY = 16, kMoneyX = 624, kMoneyY = 56, kAway = 800;
  static constexpr int kPlateLayer = 20, kButtonLayer = 182;
  static constexpr int kPlateSrcX = 8, kPlateLeftY = 232, kPlateRightY = 272;
  static constexpr int kScrollRight = 16, kScrollLeft = 17, kHomeLeft = 18, kHomeRight = 19;
  // States beside the start-up ones.
  static constexpr int32_t kChoosing = 256, kHovering = 257, kVisiting = 272;
  static constexpr int32_t kToRight = 32768, kToLeft = 32784, kEnding = 49152;

  struct Button {
    int id, x, y, w, h, src_x, src_y, hover_x, hover_y;
  };
  static constexpr std::array<Button, 4> kButtons{{
      {kScrollRight, 760, 232, 40, 120, 104, 0, 152, 0},
      {kScrollLeft, 800, 232, 40, 120, 8, 0, 56, 0},
      {kHomeLeft, 752, 8, 48, 48, 144, 224, 144, 272},
      {kHomeRight, 1552, 8, 48, 48, 144, 224, 144, 272},
  }};

  ~Tsks_sc_ode() override;
  int GetCode() override { return kCode; }
  int Main(Tsks* scheduler) override;

  // The view's offset: the map, the buttons and the place icons follow it.
  int SetPos(int x, int y);
  int SetPos(int x) override { return SetPos(x, 0); }
  // The plate shows the screen in view.
  int UpdateLayout() override;

  // For tests.
  int ScrollX() const { return scroll_x_; }
  int32_t ButtonSprite() const { return buttons_; }
  int32_t PlateSprite() const { return plate_; }
  const SprPart& PlatePart() const { return plate_part_; }
  const SprPart& ButtonPart(int row) const { return button_parts_[static_cast<size_t>(row)]; }
  bool ButtonsShown() const { return buttons_shown_; }
  int32_t MoneyWindow() const { return money_; }

 private:
  void Begin();
  void Decide();
  void LeaveRoom();
  void OpenMapView();
  void FadeInPlate();
  void MakeButtons();
  // The buttons' hover pictures; the id of a button the left button went up on, else 0.
  int UpdateButtons();
  // What a button does in the choosing and hovering states; false for none.
  bool ButtonAction(int id);
  void Choose();
  void StartScroll(bool right);
  void StepScroll();
  void Close();
  int AfterClose();
  void Request(int place, int click, int32_t next);
  // The script answered the request, or it can no longer answer (it is not running).
  static bool Answered();
  static bool ScriptGone();
  void MoveMoney(int x, int y);
  void ShowPlate(bool show);

  int32_t parts_ = 0;  // "ode\odeparts"
  std::unique_ptr<ValueTrack> track_;
  int cst_x_ = 0, cst_y_ = 0;
  int saved_music_ = 0;
  int scroll_x_ = 0, scroll_y_ = 0;
  int32_t plate_ = 0;
  SprPart plate_part_{};
  bool buttons_shown_ = false;
  int32_t buttons_ = 0;
  std::array<SprPart, kButtons.size()> button_parts_{};
  int32_t money_ = 0;
  bool going_home_ = false;
  int start_hour_ = 0;
};
