/*
 * Presents the engine's drawing surface on the given context, doing nothing when either is not
 * ready and never passing a negative width.
 */
#include "hypertext/paint/presentation.h"

#include "hypertext/engine/text_engine.h"

#include <algorithm>

namespace hypertext {

void PaintToDC(TextEngine& engine, gdi::HDC dc, int32_t scrollbarWidth) {
    if (!dc || !engine.Ready())
        return;
    int32_t width = std::max(0, engine.Width() - std::max(0, scrollbarWidth));
    engine.Surfaces().PresentDrawing(dc, RectXYWH{0, 0, width, engine.Height()});
}

} // namespace hypertext
