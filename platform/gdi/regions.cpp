/*
 * Implements region handles and the clip of a device context on top of Region. Each call resolves
 * its handles first and reports failure if a needed one is not found, then works on the Region
 * value inside the object. The clip calls share the context's optional clip, where no value means
 * that no clip is set. Logical rectangles reach it through ToDevice, followed by subtracting the
 * device origin.
 */
#include "platform/gdi/regions.h"

#include "platform/gdi/device_context.h"

namespace gdi {
namespace {

HRGN NewRegion(Region region) {
    auto object = std::make_shared<RegionObject>();
    object->region = std::move(region);
    return HRGN(InsertObject(object));
}

// Accepts corners in any order: 10,10,0,0 becomes 0,0,10,10. Without this, Region would treat
// reversed corners as empty.
Rect Ordered(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Rect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

} // namespace

// Equal edges still produce a handle, to an empty region.
HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return NewRegion(Region(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const Rect& rect) {
    return CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom);
}

HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return NewRegion(Region::Ellipse(Ordered(left, top, right, bottom)));
}

HRGN CreateEllipticRgnIndirect(const Rect& rect) {
    return CreateEllipticRgn(rect.left, rect.top, rect.right, rect.bottom);
}

// The destination must already be a region handle, since its contents are replaced and no handle
// is created. An unknown mode returns before anything is assigned, so the destination keeps its
// old area.
int32_t CombineRgn(HRGN destination, HRGN source1, HRGN source2, int32_t mode) {
    auto target = LookupRegion(destination);
    auto first = LookupRegion(source1);
    if (!target || !first)
        return RGN_ERROR;
    if (mode == RGN_COPY) {
        target->region = first->region;
        return target->region.Kind();
    }
    // Looked up after the RGN_COPY branch, so a copy succeeds whatever source2 holds.
    auto second = LookupRegion(source2);
    if (!second)
        return RGN_ERROR;
    switch (mode) {
    case RGN_AND:
        target->region = first->region.Intersect(second->region);
        break;
    case RGN_OR:
        target->region = first->region.Union(second->region);
        break;
    case RGN_XOR:
        target->region = first->region.Xor(second->region);
        break;
    case RGN_DIFF:
        target->region = first->region.Subtract(second->region);
        break;
    default:
        return RGN_ERROR;
    }
    return target->region.Kind();
}

int32_t OffsetRgn(HRGN region, int32_t dx, int32_t dy) {
    auto found = LookupRegion(region);
    if (!found)
        return RGN_ERROR;
    found->region.Offset(dx, dy);
    return found->region.Kind();
}

int32_t GetRgnBox(HRGN region, Rect* out) {
    auto found = LookupRegion(region);
    if (!found || !out)
        return RGN_ERROR;
    *out = found->region.Bounds();
    return found->region.Kind();
}

// Replaces the area under the existing handle, so whoever holds that handle sees the new
// rectangle.
bool SetRectRgn(HRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto found = LookupRegion(region);
    if (!found)
        return false;
    found->region = Region(Ordered(left, top, right, bottom));
    return true;
}

bool PtInRegion(HRGN region, int32_t x, int32_t y) {
    auto found = LookupRegion(region);
    return found && found->region.Contains(Point{x, y});
}

// An unresolved handle makes the answer false, even when both arguments are the same handle.
bool EqualRgn(HRGN a, HRGN b) {
    auto first = LookupRegion(a);
    auto second = LookupRegion(b);
    return first && second && first->region == second->region;
}

int32_t SelectClipRgn(HDC dc, HRGN region) {
    auto context = LookupContext(dc);
    if (!context)
        return RGN_ERROR;
    if (!region) {
        context->clip.reset();
        return SIMPLEREGION;
    }
    auto found = LookupRegion(region);
    if (!found)
        return RGN_ERROR;
    // The clip is a separate value: offsetting or combining the region object later does not
    // change it. A failed lookup above leaves the previous clip in place.
    context->clip = found->region;
    return found->region.Kind();
}

int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto context = LookupContext(dc);
    if (!context)
        return RGN_ERROR;
    Point origin = context->device->DeviceOrigin();
    Rect rect = context->ToDevice(Ordered(left, top, right, bottom));
    // With the device origin at 100,50, a device rectangle starting at 110,60 is stored as
    // starting at 10,10.
    Region area(
        Rect{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y});
    // With no clip yet, the rectangle itself becomes the clip.
    context->clip = context->clip ? context->clip->Intersect(area) : area;
    return context->clip->Kind();
}

int32_t ExcludeClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto context = LookupContext(dc);
    if (!context)
        return RGN_ERROR;
    Point origin = context->device->DeviceOrigin();
    Rect rect = context->ToDevice(Ordered(left, top, right, bottom));
    Region area(
        Rect{rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y});
    // Subtraction needs an area to start from, so without a clip the drawable area is used,
    // shifted by minus the origin into the same coordinates as the rectangle.
    Region base = context->clip ? *context->clip : context->device->DrawableArea();
    if (!context->clip)
        base.Offset(-origin.x, -origin.y);
    context->clip = base.Subtract(area);
    return context->clip->Kind();
}

int32_t GetClipBox(HDC dc, Rect* out) {
    auto context = LookupContext(dc);
    if (!context || !out)
        return RGN_ERROR;
    Region area = context->EffectiveClip();
    Rect box = area.Bounds();
    // Taking off the device position of logical 0,0 undoes the mapping as a plain shift: with
    // zero.x = 110, a box edge at 130 is reported as 20.
    Point zero = context->ToDevice(Point{0, 0});
    *out = Rect{box.left - zero.x, box.top - zero.y, box.right - zero.x, box.bottom - zero.y};
    // The shift above would turn the default bounds of an empty area into an offset box, so it is
    // reset.
    if (area.IsEmpty())
        *out = Rect{};
    return area.Kind();
}

// The copied clip stays relative to the device origin, unlike the GetClipBox answer. When the
// result is 0 or -1, the region is left unchanged.
int32_t GetClipRgn(HDC dc, HRGN region) {
    auto context = LookupContext(dc);
    auto found = LookupRegion(region);
    if (!context || !found)
        return -1;
    if (!context->clip)
        return 0;
    found->region = *context->clip;
    return 1;
}

} // namespace gdi
