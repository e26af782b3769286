// ItemWin, the home item window (kind 13): the family's items in four tabs (consumables, owned
// things, adventure equipment, event items) as rows to pick; and KiseWin, the dress window (kind 14):
// the same list without tabs, showing the clothes. Their owner uses, equips or puts on what is picked.
#pragma once
#include "windows/item_list_win.h"

class ItemWin : public ItemListWin {
 public:
  static constexpr int kX = 232, kY = 64;
  static constexpr int kFirstRowId = 100, kScrollId = 10, kTitleId = 20;
  static constexpr int kFirstTabId = 4, kTabs = 4;
  // The item group each tab lists.
  static constexpr int kTabGroups[kTabs] = {1, 2, 3, 6};

  ItemWin();
  int Open(WinOpenParam& param) override;

  int GetTab() const { return tab_; }

 protected:
  void BeforeRefresh(int* pos) override;
  void OnKindEvent(WinInput& in) override;

 private:
  int tab_ = 0;
  int last_tab_ = -1;
};

class KiseWin : public ItemListWin {
 public:
  static constexpr int kX = 424, kY = 64;
  static constexpr int kFirstRowId = 10, kScrollId = 7;
  static constexpr int kClothes = 4, kMaxClothes = 40;

  KiseWin();
  int Open(WinOpenParam& param) override;

 protected:
  void BeforeRefresh(int* pos) override;
};
