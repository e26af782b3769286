// The pieces both settings windows share: their base (the position rule and the "win_conf" sheet),
// the "返回環境設定" button and the option dots (the large one on the chosen button, the small one on
// the others).
#pragma once
#include <cstdint>

#include "windows/base_win.h"
#include "windows/win_owned_sheet.h"

class WMpartsList;

namespace conf_win {

constexpr int kX = 120, kY = 104, kW = 568, kH = 328;
constexpr int kBackButton = 5;

// The back button at (8, 32) with its images from the window's sheet.
void AddBackButton(WMpartsList& parts, int32_t tex);
// An option button's dot in all four states; `blank_disabled` shows nothing while it is disabled.
void SetDot(WMpartsList& parts, int id, bool chosen, bool blank_disabled = false);

}  // namespace conf_win

// A settings window: opened at the open block's position, or at the shared default, with the sheet
// "win_conf" loaded (and released with the window); it neither drags nor folds.
class ConfWin : public StdWin {
 public:
 protected:
  void OpenSheet(WinOpenParam& param);

  WinOwnedSheet tex_;
};
