// BtlEnemyWin, the enemy's panel in a battle (kind 31): its name and gauges of its HP, MP and fighting
// spirit, which follow the values the battle keeps among the daughter's parameters. It only shows.
#pragma once

#include "windows/btl_panel_win.h"

class BtlEnemyWin : public BtlPanelWin {
 public:
  static constexpr int kX = 48, kY = 160, kW = 248, kH = 120;
  static constexpr int kMaxName = 31;

  // The block's text is the enemy's name (at most 31 bytes; none gives the unknown name).
  int Open(WinOpenParam& param) override;
  int SetActive(int) override { return 0; }

 protected:
  bool OnBeforeParts(WinInput&) override { return active_ && backmost_ != 1; }
  void OnActive(WinInput& in) override;
};
