/*
 * Integer rectangle helpers, and a region held as a list of rectangles that do not overlap. Add
 * and Subtract keep that rule through one step that cuts a rectangle into the bands around a hole,
 * and Intersect keeps only overlaps of rectangles already apart. Area relies on the rule to count
 * nothing twice. Touching pieces are not joined, so the same shape can be held as different lists.
 * Nothing here locks, so callers must not change a region from two threads at once.
 */
#include "platform/user/rect_region.h"

#include <algorithm>

namespace user {

// Rectangles apart give crossed edges: {0,0,10,10} and {20,0,30,10} make {20,0,10,10}, which is
// reset to a zero rectangle. The local result lets out be one of the inputs.
bool IntersectRect(RECT* out, const RECT& a, const RECT& b) {
    RECT result{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (result.Empty())
        result = RECT{};
    if (out)
        *out = result;
    return !result.Empty();
}

bool UnionRect(RECT* out, const RECT& a, const RECT& b) {
    RECT result;
    // An empty input is left out, or its corner would stretch the box: {} with {5,5,8,8} gives
    // {5,5,8,8}, not {0,0,8,8}. Bounds starts from an empty rectangle and needs this.
    if (a.Empty())
        result = b.Empty() ? RECT{} : b;
    else if (b.Empty())
        result = a;
    else
        result = RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                      std::max(a.bottom, b.bottom)};
    if (out)
        *out = result;
    return !result.Empty();
}

void OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect)
        return;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
}

void InflateRect(RECT* rect, int dx, int dy) {
    if (!rect)
        return;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
}

void SetRect(RECT* rect, int left, int top, int right, int bottom) {
    if (rect)
        *rect = RECT{left, top, right, bottom};
}

// The right and bottom edges lie outside, so a point on the edge shared by two touching rectangles
// belongs to only one of them.
bool PtInRect(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool IsRectEmpty(const RECT& rect) {
    return rect.Empty();
}

bool EqualRect(const RECT& a, const RECT& b) {
    return a == b;
}

namespace {

// Appends the parts of `piece` that lie outside `hole` (at most four bands).
void AppendDifference(std::vector<RECT>& out, const RECT& piece, const RECT& hole) {
    RECT overlap;
    if (!IntersectRect(&overlap, piece, hole)) {
        out.push_back(piece);
        return;
    }
    // The upper and lower bands take the full width, the side bands only the overlap's height, so
    // they stay disjoint. Piece {0,0,10,10} with hole {4,4,6,6} gives areas 40, 40, 8 and 8: 96,
    // which is 100 less the hole's 4.
    if (piece.top < overlap.top)
        out.push_back(RECT{piece.left, piece.top, piece.right, overlap.top});
    if (overlap.bottom < piece.bottom)
        out.push_back(RECT{piece.left, overlap.bottom, piece.right, piece.bottom});
    if (piece.left < overlap.left)
        out.push_back(RECT{piece.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < piece.right)
        out.push_back(RECT{overlap.right, overlap.top, piece.right, overlap.bottom});
}

} // namespace

void RectRegion::Add(const RECT& rect) {
    if (rect.Empty())
        return;
    // The new area minus everything already held keeps the list disjoint.
    std::vector<RECT> pieces{rect};
    // With {0,0,10,10} held, adding {5,0,15,10} stores just {10,0,15,10}. If nothing is left, the
    // area was held already.
    for (const RECT& existing : m_rects) {
        std::vector<RECT> next;
        for (const RECT& piece : pieces)
            AppendDifference(next, piece, existing);
        pieces.swap(next);
        if (pieces.empty())
            return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void RectRegion::Add(const RectRegion& other) {
    for (const RECT& rect : other.m_rects)
        Add(rect);
}

void RectRegion::Subtract(const RECT& rect) {
    if (rect.Empty() || m_rects.empty())
        return;
    std::vector<RECT> next;
    next.reserve(m_rects.size());
    for (const RECT& piece : m_rects)
        AppendDifference(next, piece, rect);
    m_rects.swap(next);
}

void RectRegion::Subtract(const RectRegion& other) {
    for (const RECT& rect : other.m_rects)
        Subtract(rect);
}

void RectRegion::Intersect(const RECT& rect) {
    std::vector<RECT> next;
    for (const RECT& piece : m_rects) {
        RECT overlap;
        if (IntersectRect(&overlap, piece, rect))
            next.push_back(overlap);
    }
    m_rects.swap(next);
}

void RectRegion::Intersect(const RectRegion& other) {
    std::vector<RECT> next;
    for (const RECT& piece : m_rects) {
        for (const RECT& rect : other.m_rects) {
            RECT overlap;
            if (IntersectRect(&overlap, piece, rect))
                next.push_back(overlap); // both lists are disjoint, so the overlaps are too
        }
    }
    // Swapped in only now, since the loops above still read the old list.
    m_rects.swap(next);
}

void RectRegion::Offset(int dx, int dy) {
    for (RECT& rect : m_rects)
        OffsetRect(&rect, dx, dy);
}

bool RectRegion::Contains(POINT point) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& rect) { return PtInRect(rect, point); });
}

RECT RectRegion::Bounds() const {
    RECT bounds;
    for (const RECT& rect : m_rects)
        UnionRect(&bounds, bounds, rect);
    return bounds;
}

int64_t RectRegion::Area() const {
    int64_t area = 0;
    // Widened before multiplying: 50000 by 50000 is 2500000000, beyond a 32-bit int.
    for (const RECT& rect : m_rects)
        area += static_cast<int64_t>(rect.Width()) * rect.Height();
    return area;
}

} // namespace user
