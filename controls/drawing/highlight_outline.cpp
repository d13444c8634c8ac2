/*
 * Strokes an unfilled rectangle with a temporary pen, then puts back the device context's previous
 * brush, pen and, if one was replaced, palette.
 */
#include "controls/drawing/highlight_outline.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"

#include <algorithm>

namespace controls {

void DrawHighlightOutline(gdi::HDC dc, gdi::HPALETTE palette, const gdi::Rect& rect, int32_t width,
                          base::ColorRef colour) {
    if (!dc)
        return;
    gdi::HPALETTE previousPalette;
    bool hasPalette = static_cast<bool>(palette);
    // Selected before the outline is drawn, so that a palette-index colour resolves against this
    // palette.
    if (hasPalette) {
        previousPalette = gdi::SelectPalette(dc, palette, false);
        (void)gdi::RealizePalette(dc);
    }
    gdi::HPEN pen = gdi::CreatePen(gdi::PS_INSIDEFRAME, std::clamp(width, 0, kMaxHiLiteWidth), colour);
    gdi::HPEN previousPen = gdi::SelectObject(dc, pen);
    gdi::HGDIOBJ previousBrush = gdi::SelectObject(dc, gdi::GetStockObject(gdi::NULL_BRUSH));
    (void)gdi::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    gdi::SelectObject(dc, previousBrush);
    // The pen has to leave the device context before DeleteObject, since GDI does not delete an
    // object that is still selected.
    gdi::SelectObject(dc, previousPen);
    gdi::DeleteObject(pen);
    if (hasPalette)
        gdi::SelectPalette(dc, previousPalette, false);
}

} // namespace controls
