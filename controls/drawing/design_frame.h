#pragma once
// The raised or sunken button frame that controls paint where they have nothing else to show:
// the rectangle filled with COLOR_BTNFACE, then one-pixel bands, top row and left column in
// COLOR_BTNHIGHLIGHT and bottom row and right column in COLOR_3DDKSHADOW when raised, the two
// swapped when sunken.

#include "platform/gdi/gdi_types.h"

namespace controls {

enum class FrameStyle { Raised, Sunken };

void DrawButtonFrame(gdi::HDC dc, const gdi::Rect& rect, FrameStyle style);

} // namespace controls
