// a_wingdi: the installer's main window and its drawing: a_graph pictures stretched into a rectangle
// and Big5 text in the Ming face, on the platform's window stand-in.
#pragma once
#include <cstdint>

#include "installer/a_lib/a_graph.h"
#include "platform/dialog.h"

// Window styles the installer asks for.
constexpr unsigned kStylePopup = 0x80000000u, kStyleMaximize = 0x01000000u;
// Text formats (those of Painter::DrawText).
constexpr unsigned kDtCenter = plat::kTextCenter, kDtVCenter = plat::kTextVCenter,
                   kDtSingleLine = plat::kTextSingleLine;
// A colour value 0x00BBGGRR; kNoFill leaves the background as it is.
constexpr int64_t kNoFill = -1;

plat::Window* a_wingdi_create_window(int x, int y, int width, int height, plat::WindowProc proc, const char* title,
                                     unsigned style, plat::Window* parent);
void a_wingdi_draw_image(plat::Painter* dc, int x, int y, int width, int height, const a_graph* picture);
void a_wingdi_draw_text(plat::Painter* dc, const char* text, int height, const plat::Rect& rect, uint32_t color,
                        int64_t fill, unsigned format);
void a_rect_clear(plat::Rect* r);
void a_rect_copy(plat::Rect* to, const plat::Rect* from);
