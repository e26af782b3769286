// The adventure (0x102C): the room gives way to the adventure screen with the area's name plate, the
// map walk and the status panel; each event the walk draws runs its area script or the treasure
// scene, the panel opens the sub-screens or the question to go home, and at the end the gains and
// results go to "bou\bouexit" before the room comes back at 19 o'clock.
#pragma once
#include <array>
#include <cstdint>

#include "core/spr.h"
#include "scenes/bou_textures.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_script.h"
#include "scenes/scene_task.h"
#include "scenes/scene_window.h"
#include "script/task_link_bou.h"

class Tsks_sc_bou : public SceneTask, public TaskLinkBou {
 public:
  static constexpr int kGains = 8, kTotals = 6;
  // Area script answers (cell 0 / 100).
  static constexpr int kDefeated = 10, kSpecialDefeat = 9916, kNoDefeatCount = 24, kSpiritEvent = 55;

  Tsks_sc_bou();
  ~Tsks_sc_bou() override;
  int GetCode() override { return kTaskCodeBou; }
  int Main(Tsks* scheduler) override;

  int32_t GetLayer() override { return layer_; }
  int32_t GetSpot() override { return event_; }
  int SetBattleResult(const int32_t points[kGains]) override;
  int AddGains() override;
  int AddBattleTotals(const int32_t totals[kTotals]) override;
  int ClearEvent() override;

  // The personality change the battle totals earn: the largest total (the first of equal ones) names
  // the parameter cell value and the step (+100 or -100); both 0 when no total counts.
  static void TotalsShift(const std::array<int32_t, kTotals>& totals, int32_t* code, int32_t* step);

  // For tests.
  int Area() const { return area_; }
  const std::array<int32_t, kGains>& Pending() const { return pending_; }
  const std::array<int32_t, kGains>& Totals() const { return totals_; }
  const std::array<int32_t, kTotals>& BattleTotals() const { return battle_; }
  int Events() const { return events_; }
  int Defeats() const { return defeats_; }
  int Goal() const { return goal_; }
  int32_t StatusWindow() const { return status_.Handle(); }

 private:
  void Walk();
  void AreaEventResult();
  void AfterSuccess();
  void FailedEvent();
  void StartTreasure();
  void EndCells();
  void OpenQuestion();
  void QuestionResult(int value);
  void OpenGoodbye();
  void ShowStatus(int x, int y, int active);
  void CreatePlate();
  void ResumeWalk(bool restore);
  bool Walking() const;
  bool EventShown() const;
  void Teardown();

  BouSceneTextures textures_{this};
  SceneWindow status_;
  SceneWindow message_;
  SceneMenu choices_;
  SceneScriptWait script_;
  int area_ = 1;
  int32_t layer_ = 0;
  int32_t plate_ = 0;
  SprPart plate_part_{};
  int32_t event_ = 0;
  int32_t goal_ = 0;
  int32_t reached_goal_ = 0;
  int32_t special_defeat_ = 0;
  int32_t treasure_ = 0;
  int32_t started_ = 0;
  int32_t last_event_ = 0;
  int events_ = 0;
  int defeats_ = 0;
  int cst_x_ = 0, cst_y_ = 0;
  int saved_music_ = 0;
  int32_t mime_ = 0;
  int sub_code_ = 0;
  std::array<int32_t, kGains> pending_{};
  std::array<int32_t, kGains> totals_{};
  std::array<int32_t, kTotals> battle_{};
};
