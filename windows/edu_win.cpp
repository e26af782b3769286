// The upbringing policy window: eight drop-down lists over the parent's policies, the money and
// allowance lines, the button that puts the lists back to the policies in force, and view-only mode.
#include "windows/edu_win.h"

#include <cstdio>

#include "core/pad.h"
#include "core/tpx.h"
#include "core/tpx_load.h"
#include "model/oya.h"
#include "platform/big5.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"
#include "windows/win_sprite.h"
#include "windows/wm_buttons.h"
#include "windows/wm_parts.h"
#include "windows/wm_text.h"
#include "windows/wm_title_buttons.h"

// Lets the player edit the coming policies without touching the model until the owner calls Apply.
// Open fills the lists from the next policies, Choice and SetChoice convert between list rows and
// policy values, and Apply writes the choices back. Clicks on a list are reported to the owner
// through Decide, and the allowance line follows its list at once. The money and allowance lines
// are redrawn from the model, so Restore can rebuild the display at any time.
CV5_WIN_FACTORY(EduWin)

namespace {
constexpr TpxColor kBrown{255, 47, 38, 22};
constexpr int kRows = 4, kRowW = 152, kRowH = 24;

// Row texts of each group, in list order (row r stores value 3 - r).
const char* const kTexts[EduWin::kGroups][kRows] = {
    {"減肥", "簡單", "健康取向", "豪華"},
    {"一個月給一半", "一個月給一次", "一個月給二次", "一週給一次"},
    {"下午５點", "晚上７點", "晚上９點", "沒有設定"},
    {"努力唸書", "玩要有節制", "唸書不用太認真", "盡量玩吧"},
    {"凡事都要有禮貌", "對長輩要有禮貌", "不要丟臉就好", "自由奔放"},
    {"不要信任他人", "留心陌生人", "對有困難的人要親切", "對任何人都要親切"},
    {"完全聽從他人", "尊重他人意見", "重視自己的意見", "照自己的意見做"},
    {"思考到能接受", "先從思考開始", "偶爾要重視直覺", "重視直覺"},
};

// Stays 0 without a parent object, which the lists show as their last row.
int NextPolicy(int i) {
  int v = 0;
  if (cOya) cOya->GetNextPolicy(i, &v);
  return v;
}

std::string Figure(int v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%7d", v);
  return buf;
}
}  // namespace

int EduWin::Open(WinOpenParam& param) {
  SetOpenParam(param);
  tex_.Load("win_edu");  // the pool has reported it
  x_ = kX;
  y_ = kY;
  w_ = kW;
  h_ = kH;
  draggable_ = can_fold_ = 0;
  // The view-only state must be set before the parts are built, because the close images, the
  // lists and the reset button all read it.
  view_only_ = param.kind_value;
  SetMovePolicy(MovePolicy::PartsOnly);

  WinSprite& frame = AddSprite(2);
  frame.Piece(0) = {32, 8, tex_, 48, 0, 320, 408};
  frame.Piece(1) = {0, 0, tex_, 0, 0, 48, 416};

  WMpartsList& parts = MakeParts();
  if (auto* c = parts.Add<WMparts_CloseButton>(kCloseId, 224, 368)) c->SetSize(112, 40);
  SetCloseImages();
  for (int id : {kMoneyId, kAllowanceId})
    if (auto* t = parts.Add<WMparts_StaticText>(id, 220, id == kMoneyId ? 316 : 348)) {
      t->AllocSize(128, 24);
      t->SetTextColor(kBrown);
    }
  for (int g = kGroups - 1; g >= 0; --g) {
    auto* s = parts.Add<WMparts_Selector>(kFirstList + g, 192, 53 + 32 * g);
    if (!s) continue;
    s->AllocSize(kRowW, kRowH, kRows);
    s->SetTextColor(kBrown);
    for (int r = 0; r < kRows; ++r) s->SetLine(r, 0, 0, B5(kTexts[g][r]));
    s->SetRowImage({0, 0, tex_, 0, 424, kRowW, kRowH});
    s->SetCursorImage({0, 0, tex_, 0, 456, kRowW, kRowH});
    // Rows run opposite to values: policy value 3 selects row 0, value 0 selects row 3.
    s->Select(3 - NextPolicy(g));
    // Only the value 1 locks the lists, while any nonzero value hides the reset button and changes
    // the close images. SetViewOnly keeps the same distinction.
    s->SetEnable(view_only_ != 1);
  }
  if (auto* b = parts.Add<WMparts_ImageButton>(kResetId, 112, 368)) {
    b->SetSize(112, 40);
    b->SetNormalImage({0, 0, tex_, 376, 32, 112, 40});
    b->SetDisabledImage({0, 0, tex_, 376, 32, 112, 40});
    b->SetHoverImage({0, 0, tex_, 376, 72, 112, 40});
    b->SetPressedImage({0, 0, tex_, 376, 112, 112, 40});
    b->SetHidden(view_only_ != 0);
  }
  Restore();
  state_ = kWinOpening;
  return 0;
}

void EduWin::SetCloseImages() {
  auto* c = parts_ ? parts_->Find<WMparts_CloseButton>(kCloseId) : nullptr;
  if (!c) return;
  // The images are stacked 40 pixels apart, so the normal set uses 152, 192 and 232, then 152
  // again for the fourth.
  const int y = view_only_ != 0 ? 272 : 152;
  c->SetImages(tex_, {376, y, 376, y + 40, 376, y + 80, 376, y});
}

// Reads the choice from the list itself, so no second copy has to be kept in step. A missing list
// counts as row 0 and gives 3.
int EduWin::Choice(int group) const {
  auto* s = parts_ ? parts_->Find<WMparts_Selector>(kFirstList + group) : nullptr;
  int row = 0;
  if (s) s->GetSelected(&row);
  return 3 - row;
}

void EduWin::SetChoice(int group, int value) {
  if (auto* s = parts_ ? parts_->Find<WMparts_Selector>(kFirstList + group) : nullptr) s->Select(3 - value);
}

// Writes only the next policies; those in force, which the reset button reads, stay as they are.
int EduWin::Apply() {
  if (cOya)
    for (int g = 0; g < kGroups; ++g) cOya->SetNextPolicy(g, Choice(g));
  return 0;
}

int EduWin::GetAllowance() const { return cOya ? cOya->CalcAllowance(Choice(1)) : 0; }

void EduWin::DrawMoney() {
  int money = 0;
  if (cOya) {
    cOya->GetMoney(&money);
    // The sum is for display only; the parent's money is not changed.
    if (money_mode_ == 1) money += cOya->GetKyuuyo() + cOya->GetBonus();
  }
  money_text_ = Figure(money);
  if (auto* t = parts_ ? parts_->Find<WMparts_StaticText>(kMoneyId) : nullptr) {
    t->Fill(nullptr);
    t->SetText(0, 0, money_text_.c_str());
  }
}

void EduWin::DrawAllowance(int value) {
  allowance_text_ = Figure(cOya ? cOya->CalcAllowance(value) : 0);
  if (auto* t = parts_ ? parts_->Find<WMparts_StaticText>(kAllowanceId) : nullptr) {
    t->Fill(nullptr);
    t->SetText(0, 0, allowance_text_.c_str());
  }
}

int EduWin::Restore() {
  DrawMoney();
  DrawAllowance(Choice(1));
  // Selecting each list's own row again changes no choice, so edits not yet applied survive a
  // Restore.
  for (int g = 0; g < kGroups; ++g) SetChoice(g, Choice(g));  // redraws the shown text
  return 0;
}

int EduWin::SetActive(int v) {
  active_ = v;
  // Any value other than 1 marks the window as backmost, which makes OnBeforeParts shut out its
  // input.
  backmost_ = v == 1 ? 0 : 1;
  return 0;
}

int EduWin::SetViewOnly(int v) {
  view_only_ = v;
  if (parts_) {
    for (int g = 0; g < kGroups; ++g)
      if (auto* s = parts_->Find<WMparts_Selector>(kFirstList + g)) s->SetEnable(v != 1);
    if (auto* b = parts_->Find<WMparts_ImageButton>(kResetId)) b->SetHidden(v != 0);
  }
  SetCloseImages();
  return Restore();
}

int EduWin::SetMoneyMode(int v) {
  if (v == money_mode_) return 0;
  money_mode_ = v;
  DrawMoney();
  return 0;
}

// Only the front, active window steps its parts and takes input.
bool EduWin::OnBeforeParts(WinInput&) { return active_ && !backmost_; }

void EduWin::OnActive(WinInput& in) {
  const PadMouse* m = PADgetMouse();
  // A right press closes the window only while the pointer is over this window.
  const bool right = m && (m->pressed & 2) && in.hovered == handle_;
  if (in.event == kPartEvClose || right) {
    // Set before Cancel so that OnBeforeParts refuses further input once the window is closing.
    backmost_ = 1;
    Cancel();
    return;
  }
  if (in.event != kPartEvClick) return;
  const int g = in.value - kFirstList;
  if (g >= 0 && g < kGroups) {
    // The tens give the list counted from 1 and the units its value: row 0 of the second list
    // gives 2 * 10 + 3 = 23.
    Decide((g + 1) * 10 + Choice(g));
    if (in.value == kAllowanceList) DrawAllowance(Choice(1));
    return;
  }
  // Puts back the policies in force in the lists alone; the next policies change only at Apply.
  if (in.value == kResetId && cOya) {
    for (int i = 0; i < kGroups; ++i) {
      int v = 0;
      cOya->GetPolicy(i, &v);
      SetChoice(i, v);
    }
    DrawAllowance(Choice(1));
  }
}
