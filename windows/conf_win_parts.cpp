// The settings windows' back button and option dots.
#include "windows/conf_win_parts.h"

#include "core/tpx.h"
#include "core/tpx_load.h"
#include "platform/big5.h"
#include "windows/win_man.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"

namespace conf_win {

// Normal, hover and pressed pictures lie below one another in the sheet, 32 pixels apart. The six
// characters of the label at 16 pixels each fill the 96 pixel text, and the offset of 8 centres it
// in the height of 32.
void AddBackButton(WMpartsList& parts, int32_t tex) {
  auto* b = parts.Add<WMparts_TandTButton>(kBackButton, 8, 32);
  if (!b) return;
  const SprPart sets[3] = {{0, 0, tex, 0, 152, 144, 32}, {0, 0, tex, 0, 184, 144, 32}, {0, 0, tex, 0, 216, 144, 32}};
  b->SetSize(144, 32);
  b->SetNormalImages(1, &sets[0]);
  b->SetHoverImages(1, &sets[1]);
  b->SetPressedImages(1, &sets[2]);
  b->SetSpareImages(1, &sets[0]);
  b->SetSelected(0);
  b->AllocTextSize(96, 16);
  b->SetTextColor({255, 0, 0, 0});
  b->SetText(0, 0, B5("返回環境設定"));
  b->SetTextOffset(16, 8);
}

void SetDot(WMpartsList& parts, int id, bool chosen, bool blank_disabled) {
  auto* b = parts.Find<WMparts_ImageButton>(id);
  if (!b) return;
  const int32_t sheet = cWinMan ? cWinMan->GetPartsTex() : 0;
  // The small dot is 8 pixels wide and set in by 4, which centres it in the 16 pixel button.
  const SprPart img = chosen ? SprPart{0, 0, sheet, 208, 368, 16, 16} : SprPart{4, 4, sheet, 208, 352, 8, 8};
  b->SetNormalImage(img);
  b->SetHoverImage(img);
  b->SetPressedImage(img);
  // A picture of zero size draws nothing.
  b->SetDisabledImage(blank_disabled ? SprPart{0, 0, sheet, 0, 0, 0, 0} : img);
  b->Unlatch();
}

}  // namespace conf_win

void ConfWin::OpenSheet(WinOpenParam& param) {
  SetOpenParam(param);
  // Either coordinate alone is enough: (0, 50) is taken as given, and only (0, 0) means the
  // default place.
  const bool placed = param.x != 0 || param.y != 0;
  x_ = placed ? param.x : conf_win::kX;
  y_ = placed ? param.y : conf_win::kY;
  w_ = conf_win::kW;
  h_ = conf_win::kH;
  draggable_ = can_fold_ = 0;
  tex_.Load("win_conf");  // the pool has reported it
}
