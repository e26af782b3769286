// The battle's command side: the enemy panel and the daughter's command window, one turn at a time at
// the battle script's request: the parent's command through the fight menu and the small lists, or the
// daughter's own choice, reported as an action class and value. At its end it hands the action-use
// points and the battle totals to the adventure.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "scenes/btl_mind.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_task.h"
#include "scenes/scene_window.h"
#include "script/task_link_btl.h"
#include "windows/adv_textures.h"
#include "windows/win_owned_sheet.h"

class Tsks_sc_btl : public SceneTask, public TaskLinkBtl, private AdvSceneTextures {
 public:
  static constexpr int kIdle = 2048, kTurnStart = 0x1000, kCommand = 0x1001, kMenuOpen = 0x1080, kMenuWait = 0x1081,
                       kListOpen = 0x1100, kListWait = 0x1101, kAskOpen = 0x1400, kAskWait = 0x1401,
                       kAskClosing = 0x1402, kAutoDecide = 0x1800, kTurnEnd = 5360;
  static constexpr int kMaxAutoTurns = 10;
  static constexpr int kNameSize = 32;
  static constexpr int kHiddenPos = 1024;
  static constexpr int kAskX = 632, kAskY = 456, kAskW = 112, kYes = 10, kNo = 11;

  Tsks_sc_btl();
  ~Tsks_sc_btl() override;
  int GetCode() override { return kTaskCodeBtl; }
  int Main(Tsks* scheduler) override;

  int SetEnemy(const char* name) override;
  int SetHidden() override;
  int Start() override;
  int IsRunning() override;
  int GetResult(int32_t out[4]) override;
  int DisTalk() override;
  int SetSpareFlag() override;
  int GetSpareFlag() override { return spare_ ? 1 : 0; }
  int32_t GetTex() override { return tex_; }

  const char* EnemyName() const { return name_; }
  const std::array<int32_t, 8>& Points() const { return points_; }
  const std::array<int32_t, 6>& Totals() const { return totals_; }
  const btl::TurnRecord& Turns() const { return turns_; }
  // The daughter's choices (none without a daughter).
  const btl::BtlMind* Mind() const { return mind_ ? &*mind_ : nullptr; }
  bool AutoOn() const { return auto_; }
  int AutoTurns() const { return auto_turns_; }
  int32_t CommandWindow() const { return command_.Handle(); }

 private:
  int32_t BoukenTexture() const override { return 0; }
  int32_t BattleTexture() const override { return tex_; }

  void SetUp();
  void BeginTurn();
  void OnCommand(int value);
  void OnMenu(int value);
  void OpenList(int category);
  // The parent's decision of a list entry (the category's action).
  void OnListPick(int entry);
  void ParentChose(int cls, int value, int32_t command);
  void AutoDecide();
  void SetResult(int cls, int value);
  void EndTurn();
  void CloseSubWindows();
  // The command window takes input again (a list or the menu has closed).
  void BackToCommands();
  void CommandBackmost(int flag);
  void MoveHidden();
  bool Superior() const;

  WinOwnedSheet tex_;
  bool lent_sheet_ = false;
  SceneWindow enemy_, command_, menu_, list_, message_;
  SceneMenu ask_;
  int list_category_ = 0;
  char name_[kNameSize] = {};
  std::array<int32_t, 4> result_{};
  bool auto_ = false;
  int auto_turns_ = 0;
  bool start_pending_ = false;
  bool observed_ = false, spare_ = false, talk_disabled_ = false, hidden_ = false;
  std::array<int32_t, 8> points_{};
  std::array<int32_t, 6> totals_{};
  btl::TurnRecord turns_;
  std::optional<btl::BtlMind> mind_;
};
