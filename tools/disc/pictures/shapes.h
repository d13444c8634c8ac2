#pragma once
// Outlines the drawing layer has no call for, as polygons: rounded rectangles and ellipses.

#include "tools/disc/recipes/picture_recipe.h"

#include "platform/gdi/gdi_types.h"

#include <vector>

namespace disc {

std::vector<gdi::Point> RoundedRectangle(const Area& area, int32_t radius);
std::vector<gdi::Point> EllipseOutline(const Area& area);

// a and b mixed: amount 0 gives a, 256 gives b.
gdi::ColorRef MixColours(gdi::ColorRef a, gdi::ColorRef b, int amount);

} // namespace disc
