// BtlActWin, the fight menu of a battle (kind 35): four buttons (fight, magic, skill, item) that slide
// open in a row; magic, skill and item are offered only when the daughter has a spell she can cast,
// a performance skill or an item for the battle.
#pragma once

#include "windows/btl_slide_win.h"

class BtlActWin : public BtlSlideWin {
 public:
  static constexpr int kX = 536, kY = 371, kW = 256, kH = 32;
  static constexpr int kFightId = 10, kMagicId = 11, kSkillId = 12, kItemId = 13;

  int Open(WinOpenParam& param) override;
  // 1 enables the buttons by what the daughter can do now; the flag alone otherwise.
  int SetActive(int flag) override;
  int Restore() override { return 0; }

 protected:
  int SlideLength() const override { return 192; }
  void PlaceAt(int a) override;
  void OnPick(WinInput& in) override;
};
