/*
 * Each call draws the built-in recipe again and hands on only the result's picture.
 */
#include "app/screens/attract_design_picture.h"

#include "app/picture_recipe.h"

namespace app {

base::GlobalBlock AttractDesignPicture() {
    return DrawPictureRecipe(AttractDesignRecipe()).picture;
}

} // namespace app
