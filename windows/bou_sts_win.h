// BouStsWin (kind 25): the daughter's panel during the adventure: her name, HP, MP and fighting
// spirit, her three equipment slots, the buttons for her parameters, skills and items, and the button
// that ends the adventure. It draws from the adventure screen's sheet; the adventure reads the button
// clicked.
#pragma once
#include "windows/base_win.h"

class WinSprite;

class BouStsWin : public StdWin {
 public:
  static constexpr int kX = 520, kY = 352, kW = 248, kH = 208;
  static constexpr int kNameId = 1, kFirstGauge = 2, kGauges = 3;
  static constexpr int kWeapon = 10, kArmour = 11, kShield = 12;
  static constexpr int kParams = 20, kSkills = 21, kItems = 22;
  static constexpr int kEndButton = 30;

  int Open(WinOpenParam& p) override;
  int SetActive(int flag) override;
  int Move(int x, int y) override;
  int Restore() override;

  // The three equipment buttons' images again from what she has equipped.
  int Refresh();

  int32_t Sheet() const { return sheet_; }
  WinSprite* Frame() const { return frame_; }
  WinSprite* Highlight() const { return highlight_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void DrawName();
  void ShowHighlightAt(int id);
  void HideHighlight();

  int32_t sheet_ = 0;  // borrowed from the adventure screen, never released here
  WinSprite* frame_ = nullptr;
  WinSprite* highlight_ = nullptr;
};
