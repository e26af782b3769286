// BtlCmdWin, the daughter's command panel in a battle (kind 28): her name and gauges of HP, MP and
// fighting spirit over five command buttons (start the fight, observe, talk, leave it to her, flee).
// Inactive it shows only the top of the panel with the buttons off the screen; active it opens and
// keeps the chosen command highlighted until the battle clears the choice or deactivates it.
#pragma once

#include "windows/btl_panel_win.h"
#include "windows/win_sprite.h"

class BtlCmdWin : public BtlPanelWin {
 public:
  static constexpr int kX = 520, kY = 176, kW = 248, kH = 208;
  static constexpr int kFirstButton = 10, kLastButton = 14;
  static constexpr int kFightId = 10, kObserveId = 11, kTalkId = 12, kAutoId = 13, kFleeId = 14;
  static constexpr int kOffScreen = 1024;

  int Open(WinOpenParam& param) override;
  int Move(int x, int y) override;
  // 1 opens the panel with its buttons at the window's place; anything else folds it, sends the buttons
  // off the screen and forgets the choice.
  int SetActive(int flag) override;
  int SetDepth(int depth) override;

  // The remembered command is forgotten (its highlight goes from the next step on).
  int ClearChoice();
  int DisableTalk();
  // While 1 the window takes no input and counts as backmost.
  int SetBackmost(int flag);

  int Choice() const { return choice_; }
  const WinSprite& Highlight() const { return highlight_; }

 protected:
  bool OnOpening() override;
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void MoveButtons(int x, int y);
  void ShowHighlight(int id);
  void HideHighlight();

  WinSprite highlight_;
  int choice_ = 0;
};
