// The window menu (menu.h) drawn as a Dear ImGui menu bar on the GUI host: windowed, in the window's
// strip above the 800 x 600 client area, where a left press opens the menu loop; full screen, drawn
// over the frame's top rows when asked. The menu loop is where the player opens its menus and picks an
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

// The bar's height in pixels (0 without a window).
int MenuBarHeight();
// Makes menu the window's menu bar: windowed it shows above the client area from now on (the window
// grows by the bar's height) and a left press on it runs RunMenuLoop. False without a window. The menu
// must outlive the attachment; DetachMenuBar (or the GUI host's Shutdown) ends it.
bool AttachMenuBar(const Menu& menu);
void DetachMenuBar();
// Draws the closed bar over the top rows of the last presented frame until HideMenuBar (or the next
// box): the full-screen bar.
void DrawMenuBar(const Menu& menu);
void HideMenuBar();
// The menu loop, opened at the item under the pointer; the chosen item's id, or 0 when the menus were
// closed without a choice.
int RunMenuLoop(const Menu& menu);

// The label a menu text is shown with: the '&' marks removed ("檔案(&F)" shows "檔案(F)").
std::string MenuLabel(const std::string& text_utf8);

}  // namespace plat::gui
