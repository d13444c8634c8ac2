#pragma once
// The look of picture buttons: a rounded face on the key colour with its label and icon, in the
// four looks of the frame suffixes.

#include "tools/disc/pictures/canvas.h"
#include "tools/disc/recipes/picture_recipe.h"

namespace disc {

// Draws over the whole canvas, which has the button's size.
void DrawButtonLook(Canvas& canvas, const ButtonRecipe& button, ButtonLook look);

} // namespace disc
