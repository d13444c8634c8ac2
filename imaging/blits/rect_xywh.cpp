/*
 * Plain rectangle arithmetic without state: conversion from edges, clipping, union, intersection
 * and tests. ClipXYWH changes its argument in place, the rest return a value. Clipping, overlap
 * and containment work in 64 bits so that left + width cannot overflow; union and intersection
 * form their edges in 32 bits, so those edges must fit.
 */
#include "imaging/blits/rect_xywh.h"

#include <algorithm>

namespace imaging {

RectXYWH RectToXYWH(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return {left, top, right - left, bottom - top};
}

// True can still come with a width of 0: left -5 with width 5 becomes left 0, width 0. Callers
// that need pixels test the size as well.
bool ClipXYWH(RectXYWH& rect, int32_t width, int32_t height) {
    int64_t left = rect.left, top = rect.top, w = rect.width, h = rect.height;
    if (left >= width || top >= height || left + w < 0 || top + h <= 0)
        return false;
    if (left < 0) {
        w += left;
        left = 0;
    }
    if (top < 0) {
        h += top;
        top = 0;
    }
    // Cut after the shift above, so the room is measured from the final corner: left 90 and width
    // 30 in an image 100 wide gives width 10.
    w = std::min<int64_t>(w, width - left);
    h = std::min<int64_t>(h, height - top);
    rect = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(w),
            static_cast<int32_t>(h)};
    return true;
}

bool XYWHOverlap(const RectXYWH& a, const RectXYWH& b) {
    int64_t aRight = int64_t{a.left} + a.width, aBottom = int64_t{a.top} + a.height;
    int64_t bRight = int64_t{b.left} + b.width, bBottom = int64_t{b.top} + b.height;
    return a.left <= bRight && b.left <= aRight && a.top <= bBottom && b.top <= aBottom;
}

RectXYWH XYWHUnion(const RectXYWH& a, const RectXYWH& b) {
    int32_t left = std::min(a.left, b.left);
    int32_t top = std::min(a.top, b.top);
    int32_t right = std::max(a.left + a.width, b.left + b.width);
    int32_t bottom = std::max(a.top + a.height, b.top + b.height);
    return RectToXYWH(left, top, right, bottom);
}

RectXYWH XYWHIntersect(const RectXYWH& a, const RectXYWH& b) {
    int32_t left = std::max(a.left, b.left);
    int32_t top = std::max(a.top, b.top);
    int32_t right = std::min(a.left + a.width, b.left + b.width);
    int32_t bottom = std::min(a.top + a.height, b.top + b.height);
    return RectToXYWH(left, top, right, bottom);
}

bool XYWHEqual(const RectXYWH& a, const RectXYWH& b) {
    return a == b;
}

bool XYWHContains(const RectXYWH& rect, int32_t x, int32_t y) {
    return rect.left <= x && int64_t{x} <= int64_t{rect.left} + rect.width && rect.top <= y &&
           int64_t{y} <= int64_t{rect.top} + rect.height;
}

} // namespace imaging
