// The answers the tooltips, the cursor and the menu need from the window manager (its parts sheet, the
// window under a point, the hovered kind, whether the command bar takes commands), asked of it
// directly, and hooks for the two owners not built yet (the standing pictures' "any moving" and the
// event pictures' "slot shown"), which install their answer when created and remove it when
// destroyed. Every answer is the "absent" one while its owner does not exist: no texture, no window
// under the point, nothing hovered, nothing active, nothing moving.
#pragma once
#include <cstdint>

struct UiQueries {
  int (*any_body_moving)() = nullptr;          // Bdy::IsAnyMoving
  int (*event_picture_active)(int) = nullptr;  // MVX_TxmIsActive(slot)
};

extern UiQueries gUiQueries;

// WinMan::GetPartsTex, 0 while there is no window manager.
int32_t UiPartsTexture();
// WinMan::HitTest: 1 when a window (backmost ones too) lies under (x, y).
int UiWindowAt(int x, int y);
// WinMan::GetHoverKind: the kind of the window hovered in this frame's step, 0 none.
int UiHoverKind();
// WinMan::IsActive(CmdBarWinHandle).
int UiCommandBarActive();
inline int UiAnyBodyMoving() { return gUiQueries.any_body_moving ? gUiQueries.any_body_moving() : 0; }
inline int UiEventPictureActive(int slot) {
  return gUiQueries.event_picture_active ? gUiQueries.event_picture_active(slot) : 0;
}
