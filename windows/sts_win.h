// StsWin (kind 5): the daughter's full status sheet in three tabs (abilities with her skills, battle
// values with her equipment, body data with her profile), opened beside a money label; while it is
// open the custom status window stands compact beside it.
#pragma once
#include <string>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class WinSprite;

// What the status window asks of the custom status window (kind 2): stand fixed beside it, or go back.
class CstCompactMode {
 public:
  virtual ~CstCompactMode() = default;
  virtual int SetCompact(int on) = 0;
};

class StsWin : public StdWin {
 public:
  static constexpr int kX = 8, kY = 104, kW = 504, kH = 276;
  enum Tab : int { kAbilities = 0, kBattle = 1, kBody = 2 };
  static constexpr int kCloseId = 1, kTitleId = 2, kFirstTabButton = 3;
  static constexpr int kFirstGauge = 10, kFirstSkill = 100, kSkills = 14, kNoSkillId = 180;
  static constexpr int kFirstBattleGauge = 200, kFirstEquipName = 210, kProfileId = 300;

  StsWin();
  int Open(WinOpenParam& p) override;
  int Close() override;
  int Restore() override;
  int ToggleFold() override { return 0; }

  int CurrentTab() const { return tab_; }
  int SelectTab(int tab);
  // Fills the skill slots with the skills she has, in code order; the number shown.
  int FillSkills();
  WinSprite* Frame() const { return frame_; }
  int32_t GetTexture() const override { return tex_; }
  int32_t MoneyLabel() const { return money_; }

 protected:
  void OnActive(WinInput& in) override;

 private:
  void DrawTab();
  void DrawEquipment();
  void DrawProfile();
  void ShowList(int tab, bool shown);

  WinOwnedSheet tex_;
  WinSprite* frame_ = nullptr;
  int32_t money_ = 0;
  int tab_ = kAbilities;
};
