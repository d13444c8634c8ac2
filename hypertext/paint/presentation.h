#pragma once
// PaintToDC: shows a stand-alone control's own off-screen surface in its window: the surface
// from its top-left over the control's height and its width less what the internal scroll bar
// takes.
//
// Interface thread only.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace hypertext {

class TextEngine;

void PaintToDC(TextEngine& engine, gdi::HDC dc, int32_t scrollbarWidth);

} // namespace hypertext
