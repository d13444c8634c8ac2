#pragma once
// A caption written over its shadow copies, as the captioned faces (button and label) draw it.
// The shades, the 3-D box and the highlight outline they use are the drawing piece's.
//
// Interface thread only.

#include "controls/drawing/shade_colour.h"
#include "platform/gdi/gdi_types.h"

#include <string_view>

namespace controls {

// The number of shadow copies of a caption whose one line is `lineHeight` pixels high: the
// integer square root minus one (never negative).
int32_t ShadowCopies(int32_t lineHeight);
// Draws `text` in `format`: with `shadow`, first ShadowCopies(line height) copies in
// ShadeShadowColor(textColor, 50) at offsets (1, 1) to (n, n), then the text in textColor.
// The caller has selected the font and set the background mode.
void DrawCaptionText(gdi::HDC dc, std::string_view text, const gdi::Rect& rect, uint32_t format,
                     base::ColorRef textColor, bool shadow);

} // namespace controls
