/*
 * Paints bevelled boxes as a solid fill overlaid with four one-pixel bands, each a separate filled
 * rectangle. The button frame is the same box with its three colours read from the system on each
 * call.
 */
#include "controls/drawing/design_frame.h"

#include "platform/base/display.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"

#include <utility>

namespace controls {
namespace {

void FillWith(gdi::HDC dc, const gdi::Rect& rect, gdi::ColorRef colour) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    if (!brush)
        return;
    (void)gdi::FillRect(dc, rect, brush);
    gdi::DeleteObject(brush);
}

} // namespace

void Draw3DRect(gdi::HDC dc, const gdi::Rect& rect, FrameStyle style, base::ColorRef fill,
                base::ColorRef light, base::ColorRef dark) {
    if (style == FrameStyle::Sunken)
        std::swap(light, dark);
    // The order settles the corners: the fill goes first so the bands stay visible, and the bottom
    // and right bands go last, so the top-right and bottom-left pixels are dark when raised and
    // light when sunken.
    FillWith(dc, rect, fill);
    FillWith(dc, {rect.left, rect.top, rect.right, rect.top + 1}, light);
    FillWith(dc, {rect.left, rect.top, rect.left + 1, rect.bottom}, light);
    FillWith(dc, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, dark);
    FillWith(dc, {rect.right - 1, rect.top, rect.right, rect.bottom}, dark);
}

void DrawButtonFrame(gdi::HDC dc, const gdi::Rect& rect, FrameStyle style) {
    Draw3DRect(dc, rect, style, gdi::GetSysColor(base::COLOR_BTNFACE),
               gdi::GetSysColor(base::COLOR_BTNHIGHLIGHT), gdi::GetSysColor(base::COLOR_3DDKSHADOW));
}

} // namespace controls
