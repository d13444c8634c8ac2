#pragma once
// Boxes the controls paint where they have nothing else to show, and the label's opaque box:
// a filled rectangle with one-pixel light and dark bands. The design-time button frame is that
// box in the system colours: fill COLOR_BTNFACE, top row and left column COLOR_BTNHIGHLIGHT,
// bottom row and right column COLOR_3DDKSHADOW when raised, the two bands swapped when sunken.

#include "platform/gdi/gdi_types.h"

namespace controls {

enum class FrameStyle { Raised, Sunken };

// Fills the rectangle, then one-pixel bands: top row and left column light, bottom row and
// right column dark when raised; swapped when sunken.
void Draw3DRect(gdi::HDC dc, const gdi::Rect& rect, FrameStyle style, base::ColorRef fill,
                base::ColorRef light, base::ColorRef dark);
void DrawButtonFrame(gdi::HDC dc, const gdi::Rect& rect, FrameStyle style);

} // namespace controls
