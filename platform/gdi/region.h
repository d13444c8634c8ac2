#pragma once
// Region: a set of pixels as sorted bands of rectangles, over pixman's region arithmetic. Used
// for region objects, clip regions, the visible region a window brings, and as the area of a
// fill. Coordinates are those of whoever holds it (device pixels for clipping).

#include <cstdint>
#include <span>
#include <vector>

#include <pixman.h>

#include "platform/gdi/gdi_types.h"

namespace gdi {

class Region {
public:
    Region();
    explicit Region(const Rect& rect);
    // The union of rectangles (empty rectangles are skipped).
    static Region FromRects(std::span<const Rect> rects);
    // An ellipse inscribed in the rectangle, one band per pixel row.
    static Region Ellipse(const Rect& bounds);
    ~Region();
    Region(const Region& other);
    Region& operator=(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region&& other) noexcept;

    bool IsEmpty() const;
    Rect Bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    RegionKind Kind() const;
    bool Contains(Point point) const;
    std::vector<Rect> Rects() const;
    bool operator==(const Region& other) const;

    Region Intersect(const Region& other) const;
    Region Union(const Region& other) const;
    Region Subtract(const Region& other) const;
    Region Xor(const Region& other) const;
    Region Intersect(const Rect& rect) const { return Intersect(Region(rect)); }
    void Offset(int32_t dx, int32_t dy);

private:
    pixman_region32_t m_region;
};

} // namespace gdi
