// The adventure driven the way a player drives it on the sample game, for any in-process game
// fixture: the stage choice's one panel, the walk with the fast-forward key held, every battle turn
// commanded "fight" through the command window and its fight menu, the scripts' lines clicked away,
// and home through the status panel's button.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/tsks.h"
#include "core/tsks_find.h"
#include "platform/input.h"
#include "scenes/scene_script.h"
#include "scenes/tsks_sc_bou.h"
#include "scenes/tsks_sc_boumap.h"
#include "scenes/tsks_sc_btl.h"
#include "windows/base_win.h"
#include "windows/btl_act_win.h"
#include "windows/btl_cmd_win.h"
#include "windows/stg_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/wm_stage_panel.h"

// What a drive saw.
struct AdventureSeen {
  std::vector<int> events;  // event ids handed to the adventure, in order
  int battles = 0, turns = 0, treasures = 0, won = 0, lost = 0;
};

template <class Fixture>
class AdventureDriving : public Fixture {
 protected:
  static constexpr int kStageCode = 0x102D, kBattleCode = 0x1030;
  static constexpr int kAreaEventState = 4096, kAreaScriptState = 4097, kTreasureState = 8192;
  static constexpr int kAskHomeState = 31745, kGoodbyeState = 31747, kEndScriptState = 32001;

  static Tsks_sc_bou* Bou() { return FindTaskAs<Tsks_sc_bou>(kTaskCodeBou); }
  static Tsks_sc_boumap* Walk() { return FindTaskAs<Tsks_sc_boumap>(kTaskCodeBouMap); }
  static Tsks_sc_btl* Battle() { return FindTaskAs<Tsks_sc_btl>(kBattleCode); }
  static int BouState() { return Bou() ? Bou()->GetState() : -1; }
  static bool Walking() { return Walk() && Walk()->IsWalking(); }

  // The stage choice open and still, and the centre of its first panel as the window placed it.
  static bool StageChoiceShown() {
    BaseWin* w = nullptr;
    return cWinMan && cWinMan->SearchKind(WinKindNumber(WinKind::StgWin), &w) == 0 && !cWinMan->IsBusy();
  }
  static int StagePanels() {
    BaseWin* w = nullptr;
    if (!cWinMan || cWinMan->SearchKind(WinKindNumber(WinKind::StgWin), &w) != 0) return -1;
    auto* stages = dynamic_cast<StgWin*>(w);
    return stages ? stages->Count() : -1;
  }
  static bool FirstStagePanel(int* x, int* y) {
    BaseWin* w = nullptr;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    if (!cWinMan || cWinMan->SearchKind(WinKindNumber(WinKind::StgWin), &w) != 0) return false;
    if (cWinMan->GetRect(w->GetHandle(), &wx, &wy, &ww, &wh) != 0) return false;
    *x = wx + 8 + WMparts_StagePanel::kWidth / 2;
    *y = wy + 32 + WMparts_StagePanel::kHeight / 2;
    return true;
  }

  // Plays on until `stop` holds (true) or the adventure is over (false): the walk with the
  // fast-forward key held, every battle turn commanded "fight" through the command window and its
  // fight menu (`on_command` is told of each turn before it is commanded, 0 the first), every line of
  // the scripts clicked away.
  bool DriveAdventure(AdventureSeen* seen, const std::function<bool()>& stop,
                      const std::function<void(int turn)>& on_command = {}, int limit = 6000) {
    int last_state = -1;
    bool battle_seen = false;
    for (int i = 0; i < limit; ++i) {
      if (stop()) return true;
      if (!cTsks->IsExist(kTaskCodeBou)) return false;
      const int s = BouState();
      if (s != last_state) {
        if (s == kAreaEventState || s == kTreasureState) seen->events.push_back(Bou()->GetSpot());
        if (s == kTreasureState) ++seen->treasures;
        if (last_state == kAreaScriptState) {  // the area script's answer, as the adventure reads it
          const int r = ScenePeek(0) / 100;
          seen->won += r == 10;
          seen->lost += r == 21;
        }
        last_state = s;
      }
      Tsks_sc_btl* b = Battle();
      if (b && !battle_seen) ++seen->battles;
      battle_seen = b != nullptr;
      if (b && b->GetState() == Tsks_sc_btl::kCommand && !cWinMan->IsBusy()) {
        if (on_command) on_command(seen->turns);
        ++seen->turns;
        this->Frames(4);
        TapAt(BtlCmdWin::kX + 28 + 8, BtlCmdWin::kY + 164 + 8);  // fight
        this->Frames(16);
        TapAt(BtlActWin::kX + 20, BtlActWin::kY + 16);  // the fight menu's fight
        this->Frames(2);
      } else if (Walking()) {
        this->Frame(40, 560, 0, {plat::kKeyLCtrl});
      } else if (!b && (i % 8) == 0) {
        this->Click(40, 560);  // a line of a script waiting for a click
      } else {
        this->Frame(40, 560);
      }
    }
    return false;
  }

  // Home through the status panel's button and the question's "是", up to the end script's start.
  void AdventureGoHome() {
    this->Frames(2);
    TapAt(520 + 100, 352 + 178);
    ASSERT_TRUE(this->Until([] { return BouState() == kAskHomeState; }, 30)) << BouState();
    ASSERT_TRUE(this->Until([] { return !cWinMan->IsBusy(); }, 60));
    TapAt(632 + 24, 456 + 16 + 10);
    ASSERT_TRUE(this->Until([] { return BouState() == kGoodbyeState || BouState() >= 32000; }, 30)) << BouState();
    if (BouState() == kGoodbyeState) {  // the goodbye stays until the button goes up
      this->Frames(5);
      this->Click(400, 300);
    }
    ASSERT_TRUE(this->Until([] { return BouState() == kEndScriptState; }, 60)) << BouState();
  }

  // The pointer on the spot for a frame, then a click there.
  void TapAt(int x, int y) {
    this->Frame(x, y);
    this->Click(x, y);
  }
};
