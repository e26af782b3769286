// GRP, window half: the game's one window with its size and mode, the switch between window and full
// screen, foreground, and the release of window and device at shutdown. The device itself is made and
// driven by the device half (grp_device.h).
#pragma once

constexpr int kGrpWindowFailed = 0x10000001;

// Size 800 x 600, the windowed flag, initialised and active 0, flip parity 1; no window yet. 0.
int GRPsetWindowInfo(int windowed);
// Creates the window (title "Corvanta Five", the window procedure of wnd_proc.h, the presenter, the
// movie player's notification posted to the window) and then the device. 0, kGrpWindowFailed, or the device's failure
// code.
int GRPcreate(void* instance, int show_command);
// Switches between window and full screen (the device is reset for the new mode). 0.
int GRPupdateDisplayMode(int windowed);
// Brings the window to the front with the keyboard focus.
void GRPsetForeground();
// Shows the movie's picture while its video is shown (the loop calls it every tick while the frame
// step draws nothing; a repaint of the movie window too); nothing otherwise.
void GRPpresentMovie();
// Releases the device and detaches and destroys the window's menu.
void GRPrelease();

// The window's title as the system shows it (UTF-8) and the window class name.
constexpr char kGrpWindowTitle[] = "Corvanta Five";
constexpr char kGrpClassName[] = "CVX_WndClass";
