// VP: the opening-movie player, a procedural module with static state. It plays one movie file over
// the whole client area with the sound at the master volume, turns the frame step's drawing off while
// it plays, and reports the movie's end through the private window message kVPnotifyMessage, which
// the window procedure answers with VPevent.
#pragma once
#include <cstdint>
#include <functional>

constexpr uint32_t kVPnotifyMessage = 0x8000 + 1;  // the private message WM_APP+1

// How VP posts its message to the main window (the window layer installs it at start-up). Without
// one, events wait in the graph until VPevent is called.
void VPsetPostHook(std::function<void(uint32_t message)> post);

void VPinit();
void VPterm();
// Plays a movie (a game path) from a position in 100 ns units given in two halves, low first.
// 0, or 0xFFFF when the file cannot be played.
int VPplay(const char* name, uint32_t position_low, int32_t position_high);
int VPstop();
int VPisPlay();
void VPevent();
void VPupdate();
intptr_t VPgetWnd();  // non-zero while the video is shown
