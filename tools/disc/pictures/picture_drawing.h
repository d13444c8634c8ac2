#pragma once
// Draws picture recipes (recipes/picture_recipe.h) into packed DIBs: the bytes of the library's
// picture objects.

#include "tools/disc/recipes/palette_source.h"
#include "tools/disc/recipes/picture_recipe.h"
#include "tools/disc/recipes/stitch_chart.h"

#include "platform/base/result.h"

#include <string>
#include <vector>

namespace disc {

// What drawing reads besides the recipe: palette files and stitch charts by their paths in the
// content folder. The chart stays owned by the resources and lives as long as they do.
class DrawingResources {
public:
    virtual ~DrawingResources() = default;
    [[nodiscard]] virtual base::Result<ColourTable> Palette(const std::string& path,
                                                            std::string& diagnostic) = 0;
    [[nodiscard]] virtual base::Result<const StitchChart*> Chart(const std::string& path,
                                                                 std::string& diagnostic) = 0;
};

// The colours of an 8-bit format: the stock palette or the format's palette file.
[[nodiscard]] base::Result<ColourTable> FormatColours(const PictureFormat& format,
                                                      DrawingResources& resources, std::string& diagnostic);

// The chosen entry drawn: a picture, or a button in its look.
[[nodiscard]] base::Result<std::vector<uint8_t>>
DrawRecipe(const RecipeChoice& choice, DrawingResources& resources, std::string& diagnostic);

} // namespace disc
