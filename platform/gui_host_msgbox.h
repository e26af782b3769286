// The on-screen message boxes (OK, Yes/No, OK/Cancel) of the game and the installer: modal popups of the
// GUI host in its face,
// over the last presented frame. Return takes the first button; Esc takes OK in an OK box and Cancel in
// an OK/Cancel box (a Yes/No box has no way out but its buttons); Y and N answer a Yes/No box.
#pragma once
#include <string_view>
#include <vector>

#include "platform/msgbox.h"

namespace plat::gui {

// Shows the box and waits for the answer in the GUI host's modal loop. Caption and text are Big5.
// When the host cannot start (no window), the box is only logged and takes its first button.
MsgAnswer ScreenMessageBox(std::string_view caption, std::string_view text, MsgButtons buttons);

// Test hook: the centres of the buttons of the box last drawn, in client pixels, in button order.
struct ButtonCentre {
  float x;
  float y;
};
const std::vector<ButtonCentre>& LastBoxButtons();

// Makes ScreenMessageBox the handler of plat::MessageBox.
void InstallScreenMessageBoxes();

}  // namespace plat::gui
