// The parameter gauge and the skill icon: drawing from the daughter's values, the per-frame
// redraw on change, click mode and the drag into and out of the custom status window.
#include "windows/wm_para_gauge.h"

#include <algorithm>
#include <cstdio>

#include "core/fontset.h"
#include "core/pad.h"
#include "core/tpx.h"
#include "model/musume.h"
#include "model/skill.h"
#include "windows/base_win.h"
#include "windows/win_kinds.h"
#include "windows/win_man.h"

namespace {

// Draws a parameter as label, bar and number, or a skill as icon, level digits and experience bar,
// out of shared texture sheets. SetParam and SetSlot choose the code, draw it and show the sprite;
// while that sprite is shown and the owner is not folded, Main reads the value again and redraws
// when it differs from the drawn_ fields. With enabled_ set, Main goes on to the drag, which ends
// in calls to a CstDropTarget; otherwise it reports clicks. Both follow the mouse's drag_state: 0
// idle, 1 pressed, 2 held, 3 released.
constexpr int kCstKind = WinKindNumber(WinKind::CstWin);
constexpr int kCursorNormal = 1, kCursorOpenHand = 3, kCursorGrab = 4;

// Null when the handle has no window or the window does not implement CstDropTarget, so callers
// must test the result.
CstDropTarget* CstAt(int32_t handle) {
  BaseWin* w = nullptr;
  if (!cWinMan || cWinMan->GetWindow(handle, &w) != 0 || !w) return nullptr;
  return dynamic_cast<CstDropTarget*>(w);
}

// The outputs are zeroed first because the callers here ignore the return code: without a daughter
// they go on with 0 for value and range.
int ParamValue(int code, int* v, int* lo, int* hi) {
  *v = *lo = *hi = 0;
  return cMusume ? cMusume->GetParamValue(code, v, lo, hi) : 0xFFFF;
}

// A failed lookup leaves level and exp at 0, which SetSlot treats as a skill not held and so
// empties the slot.
int SkillOf(int code, int* level, int* exp) {
  *level = *exp = 0;
  Skill* s = nullptr;
  if (!cMusume || cMusume->GetSkillObj(&s) != 0 || !s) return 0xFFFF;
  return s->Get(code, level, exp);
}

// Codes 0x600 and above whose gauge runs to a fixed 100.
bool FixedMax(int code) { return (code >= 0x604 && code <= 0x60A) || code == 0x60C || code == 0x684; }

}  // namespace

// ---- drag source

bool WMparts_DragSource::OwnerFolded() const { return cWinMan && cWinMan->IsFolded(owner_) == 1; }

int WMparts_DragSource::OwnerKind() const { return cWinMan ? cWinMan->GetKind(owner_) : 0; }

void WMparts_DragSource::StepClick(WinInput& in, int32_t event, int32_t value) {
  const PadMouse& m = *PADgetMouse();
  // Leaving the rectangle forgets the press, so dragging out, coming back and releasing inside is
  // no click.
  if (!MouseIn(in)) {
    pressed_ = 0;
    return;
  }
  if (m.drag_state == 0) pressed_ = 0;
  if (m.drag_state == 1) pressed_ = 1;
  if (m.drag_state == 3 && pressed_) {
    Report(in, event, value, id_);
    // Report does not touch detail2, so it is set separately.
    in.detail2 = 1;
  }
}

void WMparts_DragSource::StepDrag(WinInput& in, bool ready, bool skill) {
  const PadMouse& m = *PADgetMouse();
  int shape = kCursorNormal;
  const bool inside = MouseIn(in);
  // Matters on the press frame: a drag already begun goes on even if the owner stops being the
  // front window.
  const bool can = OwnerInFront(in) && ready;
  switch (m.drag_state) {
    case 0:
      if (inside && can) shape = kCursorOpenHand;
      break;
    case 1:
      if (inside) {
        dragging_ = can ? 1 : 0;
        if (can) shape = kCursorGrab;
      }
      break;
    case 2:
      if (dragging_) {
        shape = kCursorGrab;
        // Adding the mouse's travel since the press keeps the grabbed point under the cursor: a
        // press at x 100 with the mouse now at 130 shows the sprite 30 to the right of its place.
        sprite_.MoveTo(in.win_x + x_ + (m.x - m.drag_start_x), in.win_y + y_ + (m.y - m.drag_start_y));
        if (SprRec* r = sprite_.Rec()) r->alpha = 128;
      }
      break;
    case 3:
      if (dragging_) {
        // The sprite goes home at full alpha whatever the drop does; a drop passes on the code and
        // never moves the part itself.
        sprite_.MoveTo(in.win_x + x_, in.win_y + y_);
        if (SprRec* r = sprite_.Rec()) r->alpha = 255;
        if (OwnerKind() == kCstKind) {
          // Released off the custom status window: the row or slot is taken out of it.
          if (in.hovered != owner_)
            if (CstDropTarget* cst = CstAt(owner_)) skill ? cst->RemoveIcon(code_) : cst->RemoveParam(code_);
        } else if (cWinMan) {
          int32_t under = 0;
          cWinMan->HitTest(&under, m.x, m.y);
          // A folded custom status window refuses a skill icon but still takes a parameter.
          if (under && cWinMan->GetKind(under) == kCstKind && !(skill && cWinMan->IsFolded(under) == 1))
            if (CstDropTarget* cst = CstAt(under)) skill ? cst->DropIcon(code_) : cst->DropParam(code_);
        }
      }
      dragging_ = 0;
      shape = kCursorNormal;
      break;
    default: break;
  }
  if (cWinMan) cWinMan->SetCursor(shape);
}

// ---- parameter gauge

void WMparts_ParaGauge::Setup() {
  // The field's default is 0, which this class would take for a real code; empty is kNone here,
  // while the skill icon uses 0.
  code_ = kNone;
  w_ = 224;
  h_ = 16;
  shown_ = 1;
  CreateSprite(4);
  sprite_.Show(false);
}

int WMparts_ParaGauge::SetHidden(int flag) {
  // Only 1 hides; any other flag shows. shown_ keeps the wish while the gauge is empty, and
  // SetParam applies it once a code arrives.
  shown_ = flag != 1;
  sprite_.Show(shown_ && code_ != kNone);
  return 0;
}

// There is no early return for an unchanged code, because RedrawText passes the current one to
// force a fresh draw.
int WMparts_ParaGauge::SetParam(int code) {
  if (code == kNone) {
    code_ = kNone;
    sprite_.Show(false);
    return 0;
  }
  code_ = code;
  Draw();
  sprite_.Show(shown_ != 0);
  return 0;
}

void WMparts_ParaGauge::Draw() {
  const int32_t label_tex = cWinMan ? cWinMan->GetLabelTex() : 0;
  const int32_t parts_tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  // Pieces left unset below must be blank, or a gauge given another code would keep parts of its
  // former look.
  for (int i = 0; i < 4; ++i) sprite_.Piece(i) = SprPart{};
  int lx = 0, ly = 0;
  if (WinMan::GetLabelPos(code_, &lx, &ly) != 0) return;  // no label: nothing drawn
  sprite_.Piece(0) = {0, 0, label_tex, lx, ly, 64, 16};
  // The cell for the number lies 128 pixels right of the label in the same texture.
  const int vx = lx + 128, vy = ly;
  int value = 0, lo = 0, hi = 0;
  ParamValue(code_, &value, &lo, &hi);
  // Values are held in hundredths, so 10000 is shown as 100.
  if (code_ >= 0x600 && FixedMax(code_)) hi = 10000;
  char text[32];
  if (code_ < 0x600) {
    const int span = hi - lo;
    // The bar is 128 wide over lo to hi: 2500 in 0 to 10000 fills 2500 * 128 / 10000 = 32, and 0
    // in -10000 to 10000 fills 64. An empty span gives no fill instead of a division by zero.
    const int fill = span > 0 ? std::clamp((value - lo) * 128 / span, 0, 128) : 0;
    if (lo == -10000 && hi == 10000) {
      sprite_.Piece(1) = {64, 0, parts_tex, 288, 488, 128, 16};
      sprite_.Piece(2) = {64, 0, parts_tex, 288, 472, fill, 16};
    } else {
      sprite_.Piece(2) = {64, 0, parts_tex, 0, 472, fill, 16};
    }
    std::snprintf(text, sizeof text, "   %4d", value / 100);
  } else {
    lo = 0;
    // Here the bar starts at 0 and is 104 wide: 5000 of 10000 fills 52 and prints as 50/100.
    const int fill = hi > 0 ? std::clamp(value * 104 / hi, 0, 104) : 0;
    sprite_.Piece(1) = {56, 0, parts_tex, 0, 488, 104, 16};
    sprite_.Piece(2) = {56, 0, parts_tex, 0, 472, fill, 16};
    std::snprintf(text, sizeof text, "%3d/%3d", value / 100, hi / 100);
  }
  sprite_.Piece(3) = {168, 0, label_tex, vx, vy, 64, 16};
  // The atlas cell is shared by every gauge of the parameter: cleared, then the value drawn in it.
  if (label_tex) {
    const TpxColor clear{0, 0, 0, 0}, black{255, 0, 0, 0};
    TPXfillRect(label_tex, vx, vy, 64, 16, &clear);
    if (cFontSet) cFontSet->DrawText(label_tex, 0, vx, vy, text, &black);
  }
  drawn_value_ = value;
  drawn_min_ = lo;
  drawn_max_ = hi;
}

int WMparts_ParaGauge::Main(WinInput& in) {
  // A hidden or folded gauge is not refreshed; it catches up on its first frame back, since the
  // drawn_ fields still hold the old values.
  if (OwnerFolded() || !sprite_.Shown()) return 0;
  if (code_ != kNone) {
    int value = 0, lo = 0, hi = 0;
    ParamValue(code_, &value, &lo, &hi);
    bool changed = value != drawn_value_;
    // For 0x600 the value of 0x602 is compared with the drawn maximum, so a change there redraws
    // the gauge even when its own value stands still.
    if (code_ == 0x600) {
      int max_hp = 0;
      ParamValue(0x602, &max_hp, &lo, &hi);
      changed = changed || max_hp != drawn_max_;
    }
    if (changed) Draw();
  }
  if (!enabled_) {
    StepClick(in, kPartEvParam, code_);
    return 0;
  }
  StepDrag(in, code_ != kNone, false);
  return 0;
}

// ---- skill icon

int WMparts_SkillIcon::IconX(int code) { return code >= 0xA01 && code <= 0xA0E ? (code - 0xA01) * 32 : 0; }

void WMparts_SkillIcon::Setup() {
  w_ = 32;
  h_ = 34;
  shown_ = 1;
  CreateSprite(5);
  sprite_.Show(false);
}

int WMparts_SkillIcon::SetSlot(int code) {
  int level = 0, exp = 0;
  if (code != 0) SkillOf(code, &level, &exp);
  // A skill with neither level nor experience counts as an empty slot.
  if (code == 0 || (level == 0 && exp == 0)) {
    code_ = 0;
    sprite_.Show(false);
    return 0;
  }
  code_ = code;
  Draw(level, exp);
  sprite_.Show(shown_ != 0);
  char name[64] = {};
  Musume::GetParamName(code, name, sizeof name);
  // Without a fixed group, id 73 gives group 3 in the custom status window and 10 elsewhere.
  SetTip(tip_group_ >= 0 ? tip_group_ : OwnerKind() == kCstKind ? id_ - 70 : id_ - 63, name);
  return 0;
}

int WMparts_SkillIcon::SetTipGroup(int group) {
  tip_group_ = group;
  return 0;
}

void WMparts_SkillIcon::Draw(int level, int exp) {
  const int32_t icon_tex = cWinMan ? cWinMan->GetIconTex() : 0;
  const int32_t parts_tex = cWinMan ? cWinMan->GetPartsTex() : 0;
  // Only the last two digits are shown: level 37 takes the digit cells at source x 24 and 56.
  const int tens = std::clamp(level / 10 % 10, 0, 9), units = std::clamp(level % 10, 0, 9);
  sprite_.Piece(0) = {0, 0, icon_tex, IconX(code_), 0, 32, 32};
  sprite_.Piece(1) = {0, 32, parts_tex, 0, 400, 32, 2};
  // 10000 experience fills the 32 pixels, so 5000 fills 16.
  sprite_.Piece(2) = {0, 32, parts_tex, 0, 402, std::clamp(exp * 32 / 10000, 0, 32), 2};
  sprite_.Piece(3) = {16, 16, parts_tex, 8 * tens, 240, 8, 16};
  sprite_.Piece(4) = {24, 16, parts_tex, 8 * units, 240, 8, 16};
  drawn_level_ = level;
  drawn_exp_ = exp;
}

int WMparts_SkillIcon::Move(int win_x, int win_y) {
  MoveSprite(win_x, win_y);
  // MoveSprite leaves the hit area behind; SetSlot brings it along through SetTip, which takes the
  // position from the window manager and not from win_x and win_y.
  if (code_ != 0 && sprite_.Shown()) SetSlot(code_);
  return 0;
}

// Moves the sprite at once, where the base only stores the offset until the next Move.
int WMparts_SkillIcon::SetPos(int x, int y) {
  x_ = x;
  y_ = y;
  int wx = 0, wy = 0;
  OwnerPos(&wx, &wy);
  sprite_.MoveTo(wx + x_, wy + y_);
  return 0;
}

int WMparts_SkillIcon::SetHidden(int flag) {
  shown_ = flag != 1;
  ShowTip(shown_);
  sprite_.Show(shown_ && code_ != 0);
  return 0;
}

int WMparts_SkillIcon::Main(WinInput& in) {
  if (code_ == 0 || OwnerFolded() || !sprite_.Shown()) return 0;
  int level = 0, exp = 0;
  SkillOf(code_, &level, &exp);
  if (level != drawn_level_ || exp != drawn_exp_) Draw(level, exp);
  if (!enabled_) {
    StepClick(in, kPartEvSkill, code_);
    return 0;
  }
  StepDrag(in, true, true);
  return 0;
}

CV5_PART_FACTORY(WMparts_ParaGauge)
CV5_PART_FACTORY(WMparts_SkillIcon)
