// The main window and the drawing of pictures and text.
#include "installer/a_lib/a_wingdi.h"

#include <cstring>

#include "installer/a_lib/a_alloc.h"
#include "platform/big5.h"

// Opens the main window and passes pictures and Big5 text on to the platform's painter. Of the
// window arguments only the procedure and the title are used. Drawing does nothing without a
// painter, or without pixels or text to draw.
plat::Window* a_wingdi_create_window(int, int, int, int, plat::WindowProc proc, const char* title, unsigned,
                                     plat::Window*) {
  // The only window the installer makes is the maximised pop-up: it covers the screen.
  return plat::CreateMainWindow(title, std::move(proc));
}

void a_wingdi_draw_image(plat::Painter* dc, int x, int y, int width, int height, const a_graph* picture) {
  if (!dc || !picture || !picture->pixels) return;
  a_bitmap_info* info = nullptr;
  if (!a_graph_make_bitmap_info(&info, picture->width, -picture->height, picture->bpp)) return;
  // The rectangle takes edges, not sizes: x 10 with width 100 ends at 110.
  dc->DrawImage({x, y, x + width, y + height}, picture->width, picture->height, picture->bpp, picture->pitch,
                picture->pixels);
  A_FREE(info);
}

void a_wingdi_draw_text(plat::Painter* dc, const char* text, int height, const plat::Rect& rect, uint32_t color,
                        int64_t fill, unsigned format) {
  if (!dc || !text) return;
  // The fill must precede the text or it would cover it.
  if (fill != kNoFill) dc->FillRect(rect, static_cast<uint32_t>(fill));
  dc->DrawText(text, B5("細明體"), height, rect, color, format);
}

void a_rect_clear(plat::Rect* r) { *r = plat::Rect{}; }
void a_rect_copy(plat::Rect* to, const plat::Rect* from) { *to = *from; }
