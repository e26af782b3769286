// Window layouts as data: a kind lists its parts as a table of {id, type, offset, size, images,
// tooltip} and builds them with one call, instead of a run of AddPart, FindPart and setters.
#pragma once
#include <cstdint>
#include <span>

class WMpartsList;

// Which texture a part's images come from.
enum class WinSheet { Parts, Icon, Cal, Label, Own };

struct WinPartSpec {
  int id;
  int type;  // a part type code
  int x, y;
  int w = 0, h = 0;  // 0: the class's own size
  WinSheet sheet = WinSheet::Parts;
  // Image sources: normal, hover, pressed, disabled (x, y); a hover or pressed of (-1, -1) repeats
  // the normal one, a disabled of (-1, -1) stays empty. Image buttons take all four; one-line
  // buttons the first three (their background).
  int nx = -1, ny = -1, hx = -1, hy = -1, px = -1, py = -1, dx = -1, dy = -1;
  const char* tip = nullptr;  // Big5, with its fixed tooltip group
  int tip_group = 0;
};

// Adds every part of the table in order; returns the number added (a refused type adds nothing).
int WinBuildParts(WMpartsList& list, std::span<const WinPartSpec> specs, int32_t own_texture = 0);
// The texture of a sheet (0 while the window manager or the sheet does not exist).
int32_t WinSheetTexture(WinSheet sheet, int32_t own_texture);
