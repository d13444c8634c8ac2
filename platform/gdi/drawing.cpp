/*
 * Draws rectangles, polygons, lines, pixels and regions on the device behind a context. Each call
 * looks up its context, takes a colour from a brush, the selected pen or the caller, maps logical
 * coordinates to device pixels and limits the drawing to EffectiveClip. FillDeviceRect and Frame
 * expect rectangles that are already mapped, whereas Line maps its own points, so passing it
 * device points would apply the origins twice. MoveToEx and LineTo share the context's current
 * position.
 */
#include "platform/gdi/drawing.h"

#include <vector>

#include "platform/gdi/colours.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/regions.h"

namespace gdi {
namespace {

// Sorts the corners so that they may come in any order: (30, 5, 10, 25) becomes (10, 5, 30, 25).
Rect Ordered(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// The colour of a brush handle; the system also takes a system colour index + 1 as a brush.
std::optional<ColorRef> BrushColourOf(const DeviceContext& context, HBRUSH brush) {
    // Real brushes are looked up first. No colour can mean a null brush or an unknown handle;
    // FillRect and FrameRect look the brush up again to tell the two apart.
    if (auto found = LookupBrush(brush)) {
        if (found->brush.lbStyle == BS_NULL)
            return std::nullopt;
        return context.Resolve(found->brush.lbColor);
    }
    // Handle value 6 stands for system colour 5. Zero is excluded, so a null handle is never taken
    // for a colour.
    if (brush.value >= 1 && brush.value <= static_cast<uint32_t>(base::kSystemColourCount))
        return GetSysColor(static_cast<int>(brush.value - 1));
    return std::nullopt;
}

std::optional<ColorRef> SelectedBrushColour(const DeviceContext& context) {
    if (!context.brush || context.brush->brush.lbStyle == BS_NULL)
        return std::nullopt;
    return context.Resolve(context.brush->brush.lbColor);
}

bool PenDraws(const DeviceContext& context) {
    return context.pen && context.pen->pen.lopnStyle != PS_NULL;
}

void FillDeviceRect(DeviceContext& context, const Rect& rect, ColorRef colour) {
    if (rect.IsEmpty())
        return;
    context.device->FillArea(context.EffectiveClip().Intersect(rect), Paint{colour, 0xF0});
}

void Frame(DeviceContext& context, const Rect& outer, int32_t width, ColorRef colour) {
    // The frame is the outer rectangle minus one shrunk by width on each side: (0, 0, 10, 8) at
    // width 1 loses (1, 1, 9, 7). Filling the bands as one region paints no corner twice.
    Region bands = Region(outer).Subtract(
        Region(Rect{outer.left + width, outer.top + width, outer.right - width, outer.bottom - width}));
    context.device->FillArea(context.EffectiveClip().Intersect(bands), Paint{colour, 0xF0});
}

void Line(DeviceContext& context, Point from, Point to) {
    if (!PenDraws(context))
        return;
    // The pen width is passed on unmapped, as device pixels.
    Paint paint{context.Resolve(context.pen->pen.lopnColor), 0xF0};
    context.device->DrawLine(context.ToDevice(from), context.ToDevice(to), context.pen->pen.lopnWidth.x,
                             paint, context.EffectiveClip());
}

} // namespace

bool FillRect(HDC dc, const Rect& rect, HBRUSH brush) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    // A null brush draws nothing and still succeeds; a handle that is neither a brush nor a system
    // colour fails.
    std::optional<ColorRef> colour = BrushColourOf(*context, brush);
    if (!colour)
        return LookupBrush(brush) != nullptr;
    FillDeviceRect(*context, context->ToDevice(rect), *colour);
    return true;
}

bool FrameRect(HDC dc, const Rect& rect, HBRUSH brush) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    std::optional<ColorRef> colour = BrushColourOf(*context, brush);
    if (!colour || rect.IsEmpty())
        return colour.has_value() || LookupBrush(brush) != nullptr;
    Frame(*context, context->ToDevice(rect), 1, *colour);
    return true;
}

bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    Rect rect = context->ToDevice(Ordered(left, top, right, bottom));
    if (rect.IsEmpty())
        return true;
    std::optional<ColorRef> fill = SelectedBrushColour(*context);
    if (!PenDraws(*context)) {
        // Without a pen the system fills one pixel less on the right and at the bottom.
        if (fill)
            FillDeviceRect(*context, Rect{rect.left, rect.top, rect.right - 1, rect.bottom - 1}, *fill);
        return true;
    }
    const LogPen& pen = context->pen->pen;
    // A pen of width 0 still draws a one-pixel outline.
    int32_t width = std::max(1, pen.lopnWidth.x);
    Rect outer = rect;
    // For the rectangle (10, 10, 50, 40) a width of 4 gives (8, 8, 51, 41): the left band covers
    // pixels 8 to 11 and the right one 47 to 50, each reaching two pixels before its edge pixel
    // and one after. PS_INSIDEFRAME keeps the whole outline within the rectangle.
    if (pen.lopnStyle != PS_INSIDEFRAME && width > 1) {
        // A wide pen is centred on the outline of the rectangle.
        int32_t grow = width / 2;
        outer = Rect{rect.left - grow, rect.top - grow, rect.right + (width - 1) / 2,
                     rect.bottom + (width - 1) / 2};
    }
    // Only the area inside the frame is filled, so brush and pen never paint the same pixel. A pen
    // wide enough to use up the interior leaves an empty rectangle, which FillDeviceRect skips.
    if (fill)
        FillDeviceRect(*context,
                       Rect{outer.left + width, outer.top + width, outer.right - width, outer.bottom - width},
                       *fill);
    Frame(*context, outer, width, context->Resolve(pen.lopnColor));
    return true;
}

bool Polygon(HDC dc, std::span<const Point> points) {
    auto context = LookupContext(dc);
    if (!context || points.size() < 2)
        return false;
    std::vector<Point> device;
    device.reserve(points.size());
    for (const Point& p : points)
        device.push_back(context->ToDevice(p));
    // The fill goes first so that the outline drawn afterwards stays on top of it.
    if (std::optional<ColorRef> fill = SelectedBrushColour(*context))
        context->device->FillPolygon(device, static_cast<PolyFillMode>(context->polyFillMode),
                                     Paint{*fill, 0xF0}, context->EffectiveClip());
    // The modulo closes the figure: with four points the last line joins point 3 to point 0.
    // Logical points are used here because Line maps them.
    for (size_t i = 0; i < points.size(); ++i)
        Line(*context, points[i], points[(i + 1) % points.size()]);
    return true;
}

bool Polyline(HDC dc, std::span<const Point> points) {
    auto context = LookupContext(dc);
    if (!context || points.size() < 2)
        return false;
    // The figure stays open, and the current position is neither used nor moved.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        Line(*context, points[i], points[i + 1]);
    return true;
}

bool MoveToEx(HDC dc, int32_t x, int32_t y, Point* previous) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    if (previous)
        *previous = context->currentPosition;
    // The position is kept in logical coordinates, so changing an origin before LineTo also shifts
    // where the line starts.
    context->currentPosition = Point{x, y};
    return true;
}

bool LineTo(HDC dc, int32_t x, int32_t y) {
    auto context = LookupContext(dc);
    if (!context)
        return false;
    Line(*context, context->currentPosition, Point{x, y});
    // The position advances even when the selected pen draws nothing.
    context->currentPosition = Point{x, y};
    return true;
}

ColorRef SetPixel(HDC dc, int32_t x, int32_t y, ColorRef colour) {
    auto context = LookupContext(dc);
    if (!context)
        return CLR_INVALID;
    Point point = context->ToDevice(Point{x, y});
    // A point outside the clip leaves the device untouched and answers CLR_INVALID, the same
    // answer as for an unknown context.
    if (!context->EffectiveClip().Contains(point))
        return CLR_INVALID;
    return context->device->SetPixel(point, context->Resolve(colour));
}

ColorRef GetPixel(HDC dc, int32_t x, int32_t y) {
    auto context = LookupContext(dc);
    if (!context)
        return CLR_INVALID;
    Point point = context->ToDevice(Point{x, y});
    // Reading is limited by the clip region as well, not only writing.
    if (!context->EffectiveClip().Contains(point))
        return CLR_INVALID;
    return context->device->GetPixel(point);
}

bool FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    auto context = LookupContext(dc);
    auto found = LookupRegion(region);
    if (!context || !found)
        return false;
    std::optional<ColorRef> colour = BrushColourOf(*context, brush);
    if (!colour)
        return true;
    // The region is in logical coordinates, so a copy is shifted by where the logical origin
    // lands, leaving the caller's region object unmoved. With window origin (10, 0), viewport
    // origin (30, 5) and a device origin of zero, the shift is (20, 5).
    Region area = found->region;
    Point zero = context->ToDevice(Point{0, 0});
    area.Offset(zero.x, zero.y);
    context->device->FillArea(context->EffectiveClip().Intersect(area), Paint{*colour, 0xF0});
    return true;
}

} // namespace gdi
