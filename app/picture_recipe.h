#pragma once
// Pictures drawn from a recipe: a few lines of text that say what to paint, for the program's
// own pictures that must show before the asset library is read. One statement a line; blank
// lines and lines that start with "#" are skipped; numbers are pixels, colours #RRGGBB.
//
//   picture <width> <height>                      first statement: the size (1 to 2048 each)
//   fill <x> <y> <width> <height> <colour>
//   gradient <x> <y> <width> <height> <top colour> <bottom colour>   shaded row by row
//   frame <x> <y> <width> <height> <thickness> <colour>              a rectangle's outline
//   crosses <x> <y> <width> <height> <cell> <colour>                 a cross stitch per cell
//   text <centre x> <top> <height> "<face>" <colour> "<words>"       one line, centred
//
// For example, a 4 by 2 picture of a red top row over a blue bottom row:
//
//   picture 4 2
//   fill 0 0 4 1 #FF0000
//   fill 0 1 4 1 #0000FF
//
// Interface thread only (it draws through the drawing layer).

#include "platform/base/global_memory.h"

#include <string>
#include <string_view>

namespace app {

struct DrawnPicture {
    // A packed 24-bit DIB, bottom row first; empty when the recipe was refused.
    base::GlobalBlock picture;
    // Why it was refused, with the line: empty on success.
    std::string error;
};

DrawnPicture DrawPictureRecipe(std::string_view recipe);

} // namespace app
