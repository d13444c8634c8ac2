#pragma once
// Rectangle arithmetic and RectRegion, a region kept as a list of disjoint rectangles. The window
// layer uses regions for update areas and for the visible region of a window; both stay small
// (a handful of rectangles), so plain lists beat a banded representation here.

#include <vector>

#include "platform/user/types.h"

namespace user {

bool IntersectRect(RECT* out, const RECT& a, const RECT& b);
// The bounding box of both; an empty rectangle does not count.
bool UnionRect(RECT* out, const RECT& a, const RECT& b);
void OffsetRect(RECT* rect, int dx, int dy);
void InflateRect(RECT* rect, int dx, int dy);
void SetRect(RECT* rect, int left, int top, int right, int bottom);
bool PtInRect(const RECT& rect, POINT point);
bool IsRectEmpty(const RECT& rect);
bool EqualRect(const RECT& a, const RECT& b);

class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const RECT& rect) { Add(rect); }

    // Adds the area of the rectangle (the list stays disjoint).
    void Add(const RECT& rect);
    void Add(const RectRegion& other);
    void Subtract(const RECT& rect);
    void Subtract(const RectRegion& other);
    void Intersect(const RECT& rect);
    void Intersect(const RectRegion& other);
    void Offset(int dx, int dy);
    void Clear() { m_rects.clear(); }

    bool Empty() const { return m_rects.empty(); }
    bool Contains(POINT point) const;
    RECT Bounds() const;
    // Total pixel count (64 bits: areas of large rectangles add up).
    int64_t Area() const;
    const std::vector<RECT>& Rects() const { return m_rects; }

private:
    std::vector<RECT> m_rects;
};

} // namespace user
