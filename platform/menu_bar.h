// The window menu (menu.h) drawn as a Dear ImGui menu bar on the GUI host, over the top rows of the
// 800 x 600 frame: the closed bar, and the menu loop in which the player opens its menus and picks an
// item.
// Promises: the loop is modal like the host's boxes (the game does not advance); it sends the window
// the enter and exit menu-loop messages around it and posts the command message of a chosen item;
// greyed items cannot be chosen; '&' marks of the texts are not shown. Without a window nothing is
// drawn and the loop returns 0 at once.
#pragma once
#include <string>

namespace plat {
class Menu;
}

namespace plat::gui {

// The bar's height in client pixels.
int MenuBarHeight();
// Draws the closed bar over the last presented frame until HideMenuBar (or the next box).
void DrawMenuBar(const Menu& menu);
void HideMenuBar();
// The menu loop, opened at the item under the pointer; the chosen item's id, or 0 when the menus were
// closed without a choice.
int RunMenuLoop(const Menu& menu);

// The label a menu text is shown with: the '&' marks removed ("檔案(&F)" shows "檔案(F)").
std::string MenuLabel(const std::string& text_utf8);

}  // namespace plat::gui
