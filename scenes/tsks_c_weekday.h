// The weekdays: Monday to Saturday in one task. Each morning the date moves on and special days show a
// caption; school runs the day's texts, then lunch, then the week plan's after-school items hour by
// hour with the parent's 17 o'clock appointment; each evening ends with its script and the month end,
// and Saturday night with the weekly settlement, a Saturday event or the game-over check before the hub.
#pragma once
#include <cstdint>

#include "scenes/scene_script.h"
#include "scenes/scene_task.h"

class Tsks_c_weekday : public SceneTask {
 public:
  // The after-school item the 17 o'clock appointment leaves free, and the weeks whose Saturday also
  // closes the month's books.
  static constexpr int kEmptyItem = 4000;
  static bool IsSettlementWeek(int week);
  // The music of school days by the daughter's school stage: 9, 10 or 11.
  static int DayMusic();

  ~Tsks_c_weekday() override;
  int GetCode() override { return 0x05; }
  int Main(Tsks* scheduler) override;

  int32_t ScheduleCode() const { return code_; }

 private:
  // Runs a script on the main context; the state moves to `wait_state`, which waits for it.
  void Run(const char* name, int32_t wait_state);
  bool ScriptDone() const { return script_.Done(); }
  void StartMusic();
  void MorningMotion(int flags);
  void EveningDecision();
  bool AfterSchoolSlot();
  void CloseCaption();

  int32_t caption_ = 0;
  int32_t code_ = 0;
  int32_t music_ = 9;
  int32_t appointment_ = 0;
  int32_t hour_ = 0;
  int32_t spare_ = 0;
  char appointment_script_[32] = {};
  char appointment_text_[64] = {};
  uint32_t caption_start_ = 0;
  int32_t saturday_event_ = 0;
  SceneScriptWait script_;
};
