#pragma once
// RectXYWH: a rectangle as left, top, width and height, the form all drawing code of the engine
// shares, and its small functions. All signed 32-bit.

#include <cstdint>

namespace imaging {

struct RectXYWH {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const RectXYWH&, const RectXYWH&) = default;
};

// (left, top, right, bottom) to (left, top, right - left, bottom - top).
RectXYWH RectToXYWH(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Clips the rect to [0, width) x [0, height). False when it lies wholly outside (left >= width,
// top >= height, left + width < 0 or top + height <= 0; the rect is then unchanged); otherwise a
// negative left or top moves to 0 with the size reduced by as much, the size is cut so that the
// rect ends within width and height, and the answer is true.
bool ClipXYWH(RectXYWH& rect, int32_t width, int32_t height);
// True when the ranges overlap or touch on both axes.
bool XYWHOverlap(const RectXYWH& a, const RectXYWH& b);
RectXYWH XYWHUnion(const RectXYWH& a, const RectXYWH& b);
// The common part; its size is negative when the two do not overlap (test XYWHOverlap first).
RectXYWH XYWHIntersect(const RectXYWH& a, const RectXYWH& b);
bool XYWHEqual(const RectXYWH& a, const RectXYWH& b);
// left <= x <= left + width and top <= y <= top + height: the edges count as inside.
bool XYWHContains(const RectXYWH& rect, int32_t x, int32_t y);

} // namespace imaging
