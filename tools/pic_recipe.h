// Picture recipes: a small text that describes a placeholder picture (its size, filled rectangles,
// outlines, triangles and text labels), rendered into an image for the ".bm" writer.
//   size W H [COLOUR]              the canvas, filled with COLOUR (default transparent)
//   fill X Y W H COLOUR            a filled rectangle
//   frame X Y W H COLOUR           a one-pixel outline
//   box X Y W H FILL EDGE          a filled rectangle with a one-pixel outline
//   tri X1 Y1 X2 Y2 X3 Y3 COLOUR   a filled triangle
//   text X Y PX COLOUR TEXT...     the rest of the line in the game's font, cells PX pixels high,
//                                  the top of the cell at Y
// COLOUR is RRGGBB (opaque) or AARRGGBB, in hex. Blank lines and lines starting with '#' are skipped.
// Everything drawn is clipped to the canvas; rectangles and triangles replace the pixels, text is
// blended over them.
#pragma once
#include <string>

namespace plat {
struct Image;
}

namespace cvtool {

// Renders a recipe; on error returns false with "line N: why".
bool RenderPicRecipe(const std::string& text, plat::Image* out, std::string* error);

}  // namespace cvtool
