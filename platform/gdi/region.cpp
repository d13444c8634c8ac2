/*
 * Turns pixman's C region calls into a value type. Rectangles enter through the constructor,
 * FromRects or Ellipse, are limited and dropped if empty, and pixman then merges them. The set
 * operations build a fresh Region and leave both operands alone, so a result may be assigned back
 * to an operand. m_region has to stay initialised from construction until the destructor hands it
 * to pixman_region32_fini.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

// pixman keeps 32-bit coordinates; rectangles beyond this range are cut so that widths and
// offsets never overflow.
constexpr int32_t kCoordinateLimit = 1 << 28;

// Two limited values differ by at most 2^29, which still fits an int32_t.
int32_t Limit(int32_t value) {
    return std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
}

pixman_box32_t ToBox(const Rect& rect) {
    return pixman_box32_t{Limit(rect.left), Limit(rect.top), Limit(rect.right), Limit(rect.bottom)};
}

} // namespace

Region::Region() {
    pixman_region32_init(&m_region);
}

// The emptiness test comes after limiting, so a rectangle wholly outside the range is empty too:
// left 300000000 and right 400000000 both become 268435456. Reversed edges also give an empty
// region.
Region::Region(const Rect& rect) {
    pixman_box32_t box = ToBox(rect);
    if (box.x2 <= box.x1 || box.y2 <= box.y1)
        pixman_region32_init(&m_region);
    else
        pixman_region32_init_rect(&m_region, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                                  static_cast<unsigned>(box.y2 - box.y1));
}

Region Region::FromRects(std::span<const Rect> rects) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const Rect& rect : rects) {
        pixman_box32_t box = ToBox(rect);
        if (box.x2 > box.x1 && box.y2 > box.y1)
            boxes.push_back(box);
    }
    Region region;
    // The default constructor has already initialised m_region and init_rects overwrites it, so it
    // is released first. If init_rects fails, a plain init leaves an empty region that the
    // destructor can release.
    pixman_region32_fini(&region.m_region);
    if (!pixman_region32_init_rects(&region.m_region, boxes.data(), static_cast<int>(boxes.size())))
        pixman_region32_init(&region.m_region);
    return region;
}

Region Region::Ellipse(const Rect& bounds) {
    // Subtracting in 64 bits keeps extreme edges from overflowing.
    int64_t width = int64_t{bounds.right} - bounds.left;
    int64_t height = int64_t{bounds.bottom} - bounds.top;
    if (width <= 0 || height <= 0)
        return Region();
    // Rows are sampled at their centres against the ellipse through the bounding box; each row
    // covers the pixels whose centres lie inside, and at least one pixel at the widest row.
    height = std::min<int64_t>(height, kCoordinateLimit);
    double a = width / 2.0;
    double b = height / 2.0;
    double centreX = bounds.left + a;
    std::vector<Rect> rows;
    rows.reserve(static_cast<size_t>(height));
    for (int64_t row = 0; row < height; ++row) {
        // For bounds 0,0,4,4, row 0 has dy = -0.75 and half about 1.32, so left = ceil(0.18) = 1
        // and right = floor(2.82) + 1 = 3: pixels 1 and 2. Row 1 covers all four.
        double dy = (row + 0.5 - b) / b;
        double span = 1.0 - dy * dy;
        if (span <= 0)
            continue;
        double half = a * std::sqrt(span);
        int32_t left = static_cast<int32_t>(std::ceil(centreX - half - 0.5));
        int32_t right = static_cast<int32_t>(std::floor(centreX + half - 0.5)) + 1;
        // A narrow tip can fall between two pixel centres: at width 2 and half 0.31, left and
        // right are both 1, and the row is left out.
        if (right <= left)
            continue;
        int32_t y = static_cast<int32_t>(bounds.top + row);
        rows.push_back(Rect{left, y, right, y + 1});
    }
    return FromRects(rows);
}

Region::~Region() {
    pixman_region32_fini(&m_region);
}

// pixman_region32_copy needs an initialised destination, hence the init first.
Region::Region(const Region& other) {
    pixman_region32_init(&m_region);
    pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
}

Region& Region::operator=(const Region& other) {
    if (this != &other)
        pixman_region32_copy(&m_region, const_cast<pixman_region32_t*>(&other.m_region));
    return *this;
}

// Moving is a copy: the source keeps its rectangles, and std::move on a Region saves no work.
Region::Region(Region&& other) noexcept : Region(static_cast<const Region&>(other)) {}

Region& Region::operator=(Region&& other) noexcept {
    return *this = static_cast<const Region&>(other);
}

bool Region::IsEmpty() const {
    return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(&m_region));
}

Rect Region::Bounds() const {
    if (IsEmpty())
        return Rect{};
    const pixman_box32_t* box = pixman_region32_extents(const_cast<pixman_region32_t*>(&m_region));
    return Rect{box->x1, box->y1, box->x2, box->y2};
}

RegionKind Region::Kind() const {
    int count = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&m_region));
    if (count == 0)
        return NULLREGION;
    return count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Right and bottom edges are outside: a region of 0,0,10,10 contains 9,9 but not 10,9.
bool Region::Contains(Point point) const {
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(&m_region), point.x, point.y,
                                          nullptr);
}

// The boxes belong to pixman, so they are copied out and the result outlives later changes to the
// region.
std::vector<Rect> Region::Rects() const {
    int count = 0;
    const pixman_box32_t* boxes =
        pixman_region32_rectangles(const_cast<pixman_region32_t*>(&m_region), &count);
    std::vector<Rect> rects;
    rects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rects.push_back(Rect{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return rects;
}

bool Region::operator==(const Region& other) const {
    return pixman_region32_equal(const_cast<pixman_region32_t*>(&m_region),
                                 const_cast<pixman_region32_t*>(&other.m_region));
}

Region Region::Intersect(const Region& other) const {
    Region result;
    pixman_region32_intersect(&result.m_region, const_cast<pixman_region32_t*>(&m_region),
                              const_cast<pixman_region32_t*>(&other.m_region));
    return result;
}

Region Region::Union(const Region& other) const {
    Region result;
    pixman_region32_union(&result.m_region, const_cast<pixman_region32_t*>(&m_region),
                          const_cast<pixman_region32_t*>(&other.m_region));
    return result;
}

Region Region::Subtract(const Region& other) const {
    Region result;
    pixman_region32_subtract(&result.m_region, const_cast<pixman_region32_t*>(&m_region),
                             const_cast<pixman_region32_t*>(&other.m_region));
    return result;
}

// For spans 0..10 and 5..15 on one row, the union 0..15 less the common 5..10 leaves 0..5 and
// 10..15.
Region Region::Xor(const Region& other) const {
    return Union(other).Subtract(Intersect(other));
}

// The distance is limited like a coordinate, so one call shifts by at most 2^28 on each axis.
void Region::Offset(int32_t dx, int32_t dy) {
    if (IsEmpty())
        return;
    pixman_region32_translate(&m_region, Limit(dx), Limit(dy));
}

} // namespace gdi
