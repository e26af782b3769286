// The answers the tooltips, the cursor and the menu need from the window manager (its parts sheet, the
// window under a point, the hovered kind, whether the command bar takes commands), asked of it
// directly, and from the standing pictures ("any moving") and the event pictures ("slot shown")
// through their owner hooks. Every answer is the "absent" one while its owner does not exist: no
// texture, no window under the point, nothing hovered, nothing active, nothing moving.
#pragma once
#include <cstdint>

#include "core/owner_hooks.h"

// WinMan::GetPartsTex, 0 while there is no window manager.
int32_t UiPartsTexture();
// WinMan::HitTest: 1 when a window (backmost ones too) lies under (x, y).
int UiWindowAt(int x, int y);
// WinMan::GetHoverKind: the kind of the window hovered in this frame's step, 0 none.
int UiHoverKind();
// WinMan::IsActive(CmdBarWinHandle).
int UiCommandBarActive();
inline int UiAnyBodyMoving() { return gOwnerHooks.any_body_moving ? gOwnerHooks.any_body_moving() : 0; }
inline int UiEventPictureActive(int slot) {
  return gOwnerHooks.event_picture_active ? gOwnerHooks.event_picture_active(slot) : 0;
}
