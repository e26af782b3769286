// The parameter gauge (a parameter's label, bar and value) and the skill icon (icon, level and
// experience bar), both kept up to date every frame and both drag sources for the custom status
// window, which they reach through CstDropTarget.
#pragma once
#include "windows/wm_parts.h"

// What the custom status window (kind 2) takes from a dragged gauge or skill icon.
class CstDropTarget {
 public:
  virtual ~CstDropTarget() = default;
  virtual int DropParam(int code) = 0;
  virtual int RemoveParam(int code) = 0;
  virtual int DropIcon(int code) = 0;
  virtual int RemoveIcon(int code) = 0;
};

// The drag of a gauge or icon: open hand over it, grabbing hand while dragged, the sprite following
// the mouse at half alpha; on release the drop or take-out. Shared by both classes.
class WMparts_DragSource : public WMparts {
 protected:
  // One frame of the drag; `ready` says the part has something to drag. Ends with WinMan::SetCursor.
  void StepDrag(WinInput& in, bool ready, bool skill);
  // Click mode: event on release inside after a press inside.
  void StepClick(WinInput& in, int32_t event, int32_t value);
  bool OwnerFolded() const;
  int OwnerKind() const;

  int code_ = 0;
  int dragging_ = 0;
};

class WMparts_ParaGauge : public WMparts_DragSource {
 public:
  static constexpr int kType = kPartParaGauge;
  static constexpr int kNone = 0xFFFF;

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override { return MoveSprite(win_x, win_y); }
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;
  int RedrawText() override { return SetParam(code_); }

  int SetParam(int code);
  int Param() const { return code_; }
  // The fill width the gauge drew last.
  int FillWidth() const { return sprite_.PieceCount() > 2 ? sprite_.Piece(2).width : 0; }

 private:
  void Draw();
  int drawn_value_ = 0, drawn_min_ = 0, drawn_max_ = 0;
};

class WMparts_SkillIcon : public WMparts_DragSource {
 public:
  static constexpr int kType = kPartSkillIcon;

  void Setup() override;
  int Main(WinInput& in) override;
  int Move(int win_x, int win_y) override;
  int SetPos(int x, int y) override;
  int SetPriority(int layer) override { return SetSpritePriority(layer); }
  int SetHidden(int flag) override;

  int SetSlot(int code);
  int Skill() const { return code_; }
  // A fixed tooltip group for the icon, taken when its tooltip is first made (by SetSlot); without
  // one the group follows from the id (id - 63, or id - 70 in the custom status window).
  int SetTipGroup(int group);
  // The icon's source x in the icon sheet for a skill code.
  static int IconX(int code);

 private:
  void Draw(int level, int exp);
  int drawn_level_ = 0, drawn_exp_ = 0;
  int tip_group_ = -1;
};
