// Moe, the daughter's idle figure in her room: an endless chain of short cell animations chosen at
// random from the action and motion tables by her condition, health, stress, friends, a script cell,
// personality and interests, with a tooltip over the current motion and a hit test for clicks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "model/moe_table.h"

class Moe {
 public:
  static constexpr int kPriority = 190;
  static constexpr int kTipOwner = 55;
  static constexpr int kNoRecord = 8703;
  static constexpr int kStopped = 0xffff;

  Moe();
  ~Moe();
  Moe(const Moe&) = delete;
  Moe& operator=(const Moe&) = delete;

  void Step();
  int Main();
  int NextAction();
  int Halt();
  int SetMotion(const char* name);
  int SetActive(int flag);
  int IsPlaying() const;
  int StopAll();
  int PlayO02bs();
  int PlayO01fs();
  int EndSpecial();
  int PlayDefaultMotion();
  int SetTint(int red, int green, int blue);
  int HitTest(int x, int y) const;

  // The action code rules; each roll is a draw of the random generator modulo 101.
  int ChooseAction();
  int ChoosePersonalAction();
  int ChooseInterestAction();

  // For owners and tests.
  int State() const { return state_; }
  void SetState(int state) { state_ = state; }
  int Live() const { return live_; }
  int Special() const { return special_; }
  int ActionCode() const { return action_code_; }
  int32_t Current() const { return current_; }
  int32_t Spare() const { return spare_; }
  int32_t Shown() const { return shown_; }
  int32_t TipGroup() const { return tips_; }
  int32_t HitArea() const { return hit_; }
  const MoeAction& CurrentAction() const { return action_; }
  char Variant() const { return variant_; }
  // The name (without ".mm") of the motion last prepared in the spare animation.
  const std::string& NextName() const { return next_name_; }
  const MoeTable& Table() const { return *table_; }

 private:
  void LoadNext();
  void ShowCurrent();
  void ClearTips();
  void ApplyTint(int32_t anim);
  void RebuildHitArea();

  int32_t special_ = 1;
  int32_t live_ = 1;
  int32_t state_ = 0;
  int32_t saved_state_ = 0;
  int32_t shown_ = 0;
  int32_t current_ = 0, spare_ = 0;
  int32_t tips_ = 0;
  int32_t hit_ = 0;
  int32_t x_ = 400, y_ = 300;
  char variant_ = 0;
  MoeAction action_{};
  MoeMotion motion_{};
  int32_t action_code_ = 0;
  int32_t next_x_ = 400, next_y_ = 300;
  char next_variant_ = 0;
  MoeAction next_action_{};
  MoeMotion next_motion_{};
  std::string next_name_;
  std::string motion_name_;
  std::unique_ptr<MoeTable> table_;
  int32_t tint_alpha_ = 255, tint_red_ = 255, tint_green_ = 255, tint_blue_ = 255;
};
