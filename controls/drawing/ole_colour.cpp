/*
 * Converts a stored colour property to a COLORREF through OleTranslateColor, masking off the top
 * byte when that call fails.
 */
#include "controls/drawing/ole_colour.h"

#include "platform/gdi/colours.h"

namespace controls {

base::ColorRef TranslateOleColour(uint32_t oleColour) {
    base::ColorRef colour = 0;
    if (gdi::OleTranslateColor(oleColour, gdi::HPALETTE{}, &colour) != base::S_OK)
        return oleColour & 0xFFFFFF;
    return colour;
}

} // namespace controls
