/*
 * Draws one picture by code: the recipe file is loaded through a ContentFolder, the code looked up
 * in it, and the choice handed to DrawRecipe together with the same folder, with the first step
 * that fails ending the run.
 */
#include "tools/disc/build/content_picture.h"

#include "tools/disc/content/content_folder.h"
#include "tools/disc/pictures/picture_drawing.h"

#include "platform/base/hresult.h"

namespace disc {

base::Result<std::vector<uint8_t>> DrawContentPicture(const std::string& contentFolder,
                                                      const std::string& recipeFile, const std::string& code,
                                                      std::string& diagnostic) {
    ContentFolder folder(contentFolder);
    base::Result<const RecipeFile*> recipes = folder.Recipes(recipeFile, diagnostic);
    if (!recipes)
        return base::Failure{recipes.Error()};
    std::optional<RecipeChoice> choice = FindRecipe(**recipes, code);
    if (!choice) {
        diagnostic = recipeFile + " has no picture or button for " + code;
        return base::Failure{base::E_INVALIDARG};
    }
    std::string why;
    base::Result<std::vector<uint8_t>> bytes = DrawRecipe(*choice, folder, why);
    // The reason from the drawing gains the recipe file and code in front; the error code inside
    // bytes passes through unchanged.
    if (!bytes)
        diagnostic = recipeFile + " " + code + ": " + why;
    return bytes;
}

} // namespace disc
