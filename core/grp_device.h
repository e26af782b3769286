// GRP, device half: the frame gate, clear and begin of each scene, present with the flip parity, and
// the lost-device recovery that releases and reloads every texture and the sprite interface.
// The window half (GRPsetWindowInfo, GRPcreate, GRPupdateDisplayMode, GRPrelease) calls
// GRPcreateDevice / GRPreleaseDevice.
#pragma once
#include <cstdint>

namespace plat {
class Device;
}

// Creates the device for the current mode's parameters. Reports the known failures under
// "GRPcreate" and returns kGrpDeviceFailed on any failure; 0 on success.
constexpr int kGrpDeviceFailed = 0x18000002;
int GRPcreateDevice();
void GRPreleaseDevice();
plat::Device* GRPgetDevice();  // null when there is none

int GRPwaitFrame();   // 1 when a frame is due (1/60 s since the last due frame), else 0
int GRPbeginScene();  // clear to opaque black, depth 1.0, begin; always 0
void GRPendScene();
void GRPflip();
void GRPflipAlign();  // presents once more when the flip parity is 0
void GRPpresentBlank();
void GRPreset();
// The idle skip: a frame whose pieces are unchanged need not be drawn once the last two presents
// showed it (both buffers then hold it). GRPflipFrame presents a drawn frame and counts it (unchanged:
// its pieces were those of the one before); any other present, a reset or a movie picture starts over.
// GRPrepeatFrame stands for a present of the same frame: only the flip parity moves.
int GRPcanRepeatFrame();
void GRPflipFrame(int unchanged);
void GRPrepeatFrame();
void GRPsetFrameSkip(int on);  // 1 (the default) or 0: every frame is drawn
int GRPisWindowed();
int GRPgetFlipParity();
void GRPsetRenderEnable(int flag);
int GRPgetRenderEnable();
