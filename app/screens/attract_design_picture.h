#pragma once
// The attract window's own design picture, 640 by 480 pixels, drawn from its recipe
// (content/program/attract_window.recipe), which the build puts into the program.

#include "platform/base/global_memory.h"

#include <string_view>

namespace app {

// The recipe's text, as built in.
std::string_view AttractDesignRecipe();

// A fresh packed DIB of the picture (the caller owns it); empty if the recipe cannot be drawn.
base::GlobalBlock AttractDesignPicture();

} // namespace app
