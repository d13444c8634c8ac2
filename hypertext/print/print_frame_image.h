#pragma once
// PrintFrameImage: an inserted frame on the printed page, the whole image stretched to the
// destination with COLORONCOLOR. A frame the screen draws keyed (FramesBackStyle 1) prints with
// its pixels of the key colour left as paper; an opaque one prints every pixel.
//
// Interface thread only.

#include "hypertext/engine/engine_surfaces.h"
#include "hypertext/print/printer_access.h"

namespace hypertext {

// Nothing for a slot without an image.
void PrintFrameImage(EngineSurfaces& surfaces, int32_t frame, gdi::HDC dc, const RectXYWH& destination,
                     PrinterAccess& printer);

} // namespace hypertext
