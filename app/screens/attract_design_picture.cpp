#include "app/screens/attract_design_picture.h"

#include "app/picture_recipe.h"

namespace screens {

base::GlobalBlock AttractDesignPicture() {
    return app::DrawPictureRecipe(AttractDesignRecipe()).picture;
}

} // namespace screens
