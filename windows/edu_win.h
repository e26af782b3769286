// EduWin, the upbringing policy window (kind 6): the parent's eight policies as drop-down lists of
// four choices, the household money and the allowance the chosen allowance policy gives. Its owner
// writes the choices into next month's policies with Apply; it can be opened view-only.
#pragma once
#include <cstdint>
#include <string>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class WinSprite;

class EduWin : public StdWin {
 public:
  static constexpr int kX = 216, kY = 16, kW = 352, kH = 408;
  static constexpr int kGroups = 8, kFirstList = 10, kAllowanceList = 11;
  static constexpr int kCloseId = 1, kMoneyId = 20, kAllowanceId = 21, kResetId = 30;

  EduWin() = default;

  int Open(WinOpenParam& param) override;
  int SetActive(int v) override;
  int ToggleFold() override { return 0; }
  int Restore() override;

  // Next month's policies become the lists' choices (value 3 - row).
  int Apply();
  // The allowance the allowance list's current choice gives.
  int GetAllowance() const;
  int SetViewOnly(int v);
  // 1: the money line also counts this month's salary and bonus.
  int SetMoneyMode(int v);

  // The value (3 - row) list g shows.
  int Choice(int group) const;
  int ViewOnly() const { return view_only_; }
  int MoneyMode() const { return money_mode_; }
  const std::string& MoneyText() const { return money_text_; }
  const std::string& AllowanceText() const { return allowance_text_; }

 protected:
  bool OnBeforeParts(WinInput& in) override;
  void OnActive(WinInput& in) override;

 private:
  void DrawMoney();
  void DrawAllowance(int value);
  void SetChoice(int group, int value);
  void SetCloseImages();

  WinOwnedSheet tex_;
  int view_only_ = 0;
  int money_mode_ = 0;
  std::string money_text_, allowance_text_;
};
