// The few answers the tooltips and the menu need from managers of other folders that do not offer
// them yet (the window manager's hit test, hovered kind and active test, the standing pictures, the
// event pictures). Each owner installs its answer when it is created and removes it when destroyed;
// while one is absent the caller gets the "absent" answer: no window under the point, nothing
// moving, nothing active.
#pragma once
#include <cstdint>

struct UiQueries {
  int (*window_at)(int x, int y) = nullptr;    // WinMan::HitTest: 1 when a window lies under (x, y)
  int (*hover_kind)() = nullptr;               // WinMan::GetHoverKind: kind of the hovered window, 0 none
  int (*command_bar_active)() = nullptr;       // WinMan::IsActive(CmdBarWinHandle)
  int (*any_body_moving)() = nullptr;          // Bdy::IsAnyMoving
  int (*event_picture_active)(int) = nullptr;  // MVX_TxmIsActive(slot)
};

extern UiQueries gUiQueries;

// WinMan::GetPartsTex, 0 while there is no window manager.
int32_t UiPartsTexture();
inline int UiWindowAt(int x, int y) { return gUiQueries.window_at ? gUiQueries.window_at(x, y) : 0; }
inline int UiHoverKind() { return gUiQueries.hover_kind ? gUiQueries.hover_kind() : 0; }
inline int UiCommandBarActive() { return gUiQueries.command_bar_active ? gUiQueries.command_bar_active() : 0; }
inline int UiAnyBodyMoving() { return gUiQueries.any_body_moving ? gUiQueries.any_body_moving() : 0; }
inline int UiEventPictureActive(int slot) {
  return gUiQueries.event_picture_active ? gUiQueries.event_picture_active(slot) : 0;
}
